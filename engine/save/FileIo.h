// Whole-file reads and crash-safe whole-file replacement for the save files.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes; none when there is no such file. Throws SaveError when it exists but cannot be read.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path);

// Replaces the file's content with `bytes` so that, whatever happens (crash, power loss, full disk),
// the path holds either the old content or the new one, never a mix: the bytes go to a temporary file
// in the same directory, which is flushed to disk and then renamed over the old file, and the
// directory is flushed too. Creates the directory when missing. Throws SaveError on any failure,
// in which case the old file is untouched and no temporary file is left behind.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
