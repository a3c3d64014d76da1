// blockrescue-audio: makes the game's sounds from the recipes a designer edits (assets/audio/sounds.yaml),
// one WAV file a sound beside it; with --check it makes nothing and says which files are not what
// their recipe makes (tests run that, so a recipe changed without its file fails).
//   blockrescue-audio [--recipes FILE] [--out DIR] [--check]
// Exit codes: 0 done (or all match), 1 a file differs or cannot be written, 2 usage or a recipe error.
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "engine/core/Paths.h"
#include "tools/audio/SoundRecipe.h"
#include "tools/audio/Synth.h"
#include "tools/audio/WavFile.h"

namespace {

// Sample values may differ by one where a maths library rounds differently; more is a changed sound.
bool Matches(const audio_tool::WavData& made, const audio_tool::WavData& file) {
  if (made.sampleRate != file.sampleRate || made.samples.size() != file.samples.size()) return false;
  for (size_t i = 0; i < made.samples.size(); ++i)
    if (std::abs(made.samples[i] - file.samples[i]) > 1) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Makes the game's sounds from their recipes"};
  std::string recipes = engine::DefaultAssetsDir() + "/audio/sounds.yaml";
  std::string out;
  bool check = false;
  app.add_option("--recipes", recipes, "the recipe file")->capture_default_str();
  app.add_option("--out", out, "where the WAV files go (default: the recipe file's folder)");
  app.add_flag("--check", check, "make nothing; fail when a file is not what its recipe makes");
  if (auto code = cli::Parse(app, "blockrescue-audio", argc, argv)) return *code;
  if (out.empty()) out = std::filesystem::path(recipes).parent_path().string();

  audio_tool::RecipeBook book;
  try {
    book = audio_tool::LoadRecipes(recipes);
  } catch (const audio_tool::RecipeError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  int failed = 0;
  for (const audio_tool::Recipe& recipe : book.sounds) {
    const audio_tool::WavData made{book.sampleRate, audio_tool::Render(recipe, book.sampleRate)};
    const std::string path = (std::filesystem::path(out) / (recipe.name + ".wav")).string();
    if (check) {
      const auto file = audio_tool::ReadWav(path);
      if (!file || !Matches(made, *file)) {
        std::cerr << fmt::format("{}:{}: {} is not what this recipe makes; run blockrescue-audio\n", recipes,
                                 recipe.line, path);
        ++failed;
      }
    } else if (!audio_tool::WriteWav(path, made)) {
      std::cerr << fmt::format("cannot write {}\n", path);
      ++failed;
    } else {
      std::cout << fmt::format("{} ({:.2f} s)\n", path, static_cast<double>(made.samples.size()) / book.sampleRate);
    }
  }
  if (check && failed == 0) std::cout << fmt::format("{} sounds match their recipes\n", book.sounds.size());
  return failed ? 1 : 0;
}
