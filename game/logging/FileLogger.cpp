/*
 * Opens the file once, in the constructor, and appends to it until ShutDown. A null textWriter is
 * the single sign that there is no open file, and it turns Write and a repeated ShutDown into
 * no-ops.
 */
#include "game/logging/FileLogger.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"

namespace Tov {

FileLogger::FileLogger() {
  if (!engine::Runtime::TryCurrent()) return;
  const std::string& dir = engine::Application::persistentDataPath();
  if (dir.empty()) return;
  std::string path = (std::filesystem::path(dir) / kFileName).string();
  auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file) return;
  *file << "\xEF\xBB\xBF";
  file->flush();
  // Stored only once the file has opened; ShutDown leaves it set.
  path_ = std::move(path);
  textWriter = std::move(file);
}

FileLogger::~FileLogger() { ShutDown(); }

void FileLogger::ShutDown() {
  if (!textWriter) return;
  textWriter->flush();
  textWriter->close();
  textWriter.reset();
}

void FileLogger::Write(const std::string& str) {
  if (!textWriter) return;
  *textWriter << str << '\n';
  textWriter->flush();
}

}  // namespace Tov
