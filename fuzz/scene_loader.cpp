// Scene loader (SceneFile, with every component of the game registered and the shipped prefabs at
// hand). Any text loads or is refused with one line naming the file; either way nothing it built is
// left behind in any scene, and checking it again gives the same answer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneFile.h"
#include "fuzz/FuzzExpect.h"
#include "game/singletons/TestReset.h"

namespace {

constexpr std::string_view kFile = "fuzz.yaml";

engine::Runtime& TheRuntime() {
  static std::unique_ptr<engine::Runtime> runtime = [] {
    Tov::TestReset::All();
    return std::make_unique<engine::Runtime>(engine::RuntimeConfig{});
  }();
  return *runtime;
}

size_t Objects(engine::Runtime& rt) {
  size_t n = rt.stagingScene().GetRootGameObjects().size() + rt.persistentScene().GetRootGameObjects().size();
  if (engine::Scene* active = rt.activeScene()) n += active->GetRootGameObjects().size();
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetConsoleEcho(false);
  TheRuntime();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Runtime& rt = TheRuntime();
  const std::string text(fuzz::AsText(data, size));
  const size_t before = Objects(rt);
  const std::string why = engine::SceneFile::Check(text, std::string(kFile));
  fuzz::Expect(Objects(rt) == before, "a check left objects behind: " + (why.empty() ? "(loaded)" : why));
  if (!why.empty()) {
    // A refusal names the file, or a prefab file the text names that does not exist.
    fuzz::Expect(why.starts_with(std::string(kFile) + ":") || why.find("/prefabs/") != std::string::npos,
                 "a refusal that does not name the file: " + why);
    fuzz::Expect(why.find('\n') == std::string::npos, "a refusal on more than one line: " + why);
  }
  fuzz::Expect(engine::SceneFile::Check(text, std::string(kFile)) == why, "checked twice, the answers differ: " + why);
  return 0;
}
