// Whole-file reads and crash-safe whole-file replacement for the save files, and the clean-up after
// a crash: the temporary files a replacement left, and damaged files kept aside.
#pragma once
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The file's bytes; none when there is no such file. Throws SaveError when it exists but cannot be read.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path);

// Replaces the file's content with `bytes` so that, whatever happens (crash, power loss, full disk),
// the path holds either the old content or the new one, never a mix: the bytes go to a temporary file
// in the same directory, which is flushed to disk and then renamed over the old file, and the
// directory is flushed too. Creates the directory when missing. Throws SaveError on any failure,
// in which case the old file is untouched and no temporary file is left behind.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The temporary files that WriteFileAtomically leaves when the process dies between making one and
// renaming it over `path`: ".<file name>.XXXXXX" (six letters or digits, as mkostemp makes them) in
// the same directory. Removes those that are regular files, nothing else, and returns their paths.
// Throws nothing: a file that cannot be removed stays (and is not returned).
std::vector<std::filesystem::path> RemoveLeftoverTemporaries(const std::filesystem::path& path);

// Renames the file to "<file name>.<label>-YYYYMMDD-HHMMSS" (local time `when`) in its directory, or
// with "-2", "-3", ... added when that name is taken, so that nothing is overwritten; returns the new
// path. Throws SaveError when it cannot.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view label,
                                std::time_t when = std::time(nullptr));

}  // namespace engine
