// blockrescue-level: the level designers' checker.
//   check [LEVEL...]         searches each level's block placements and plays the witness and an
//                            idle run through the game; every level of the level table by default
//     --write-scripts DIR    keeps the generated scripts (<scene>_win.txt, <scene>_idle.txt)
//     --chapter N            only the levels of chapter N
// Levels of one chapter checked in table order must not get easier: fewer blocks needed, or with as
// many a larger share of winning placements, fails the level.
//   preview LEVEL FILE.png   draws the level from above with the witness placement
//   bake DIR [LEVEL...]      bakes each level's navigation mesh as the game does on its first play
//                            and writes DIR/<scene>.navbake (what the build ships with the game);
//                            every level of the level table by default, and then any other .navbake
//                            in DIR goes
// LEVEL is a scene name (Level_05) or a level id (3010105). Exit codes: 0 every level passes,
// 1 a level fails, 2 usage or bad input.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Paths.h"
#include "engine/platform/ScriptArgs.h"
#include "engine/scene/SceneFile.h"
#include "tools/level/GameRun.h"
#include "tools/level/LevelBake.h"
#include "tools/level/LevelPreview.h"
#include "tools/level/LevelScript.h"
#include "tools/level/LevelSearch.h"

namespace {

using namespace level_tool;
constexpr int kOk = 0, kFailure = 1, kBadInput = 2;

// The table's rows for the names or ids given (all rows when none); a scene that is not in the table
// yet is taken as a draft (id 0). False after an unknown one.
bool Pick(const std::vector<TableLevel>& table, const std::vector<std::string>& wanted, const std::string& assets,
          std::vector<TableLevel>& out) {
  if (wanted.empty()) {
    out = table;
    return true;
  }
  for (const std::string& w : wanted) {
    bool found = false;
    for (const TableLevel& t : table) {
      if (t.scene == w || std::to_string(t.id) == w) {
        out.push_back(t);
        found = true;
        break;
      }
    }
    if (!found && engine::SceneFile::IsPlainName(w) && std::filesystem::exists(assets + "/scenes/" + w + ".yaml")) {
      out.push_back({0, w, "", 0});  // a draft: searched, not played
      found = true;
    }
    if (!found) {
      std::cerr << "blockrescue-level: no level '" << w << "' in the level table (a scene name or an id)\n";
      return false;
    }
  }
  return true;
}

std::string Percent(long part, long whole) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f%%",
                whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return buf;
}

std::string Witness(const SearchResult& r) {
  std::string s;
  for (size_t i = 0; i < r.blocks.size() && i < r.witness.size(); ++i) {
    if (r.witness[i] < 0) continue;
    const Spot& to = r.blocks[i].spots[static_cast<size_t>(r.witness[i])];
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%s to (%.1f, %.1f)", s.empty() ? "" : ", ", r.blocks[i].name.c_str(),
                  static_cast<double>(to.centre.x), static_cast<double>(to.centre.z));
    s += buf;
  }
  return s.empty() ? "nothing to move" : s;
}

bool WriteFile(const std::string& file, const std::string& text) {
  std::ofstream out(file);
  out << text;
  return static_cast<bool>(out);
}

// Checks one level and prints its table; true when it passes.
// What the difficulty order compares: the fewest blocks a win needs, then the share of placements
// that win (smaller is harder).
struct Figures {
  int fewest = -1;
  long wins = 0, placements = 0;
};
// Whether `b` is harder than or as hard as `a`.
bool NotEasier(const Figures& a, const Figures& b) {
  if (b.fewest != a.fewest) return b.fewest > a.fewest;
  // wins_b / placements_b <= wins_a / placements_a, without rounding.
  return static_cast<double>(b.wins) * static_cast<double>(a.placements) <=
         static_cast<double>(a.wins) * static_cast<double>(b.placements);
}

// `previous` (with its figures `before`) is the level checked just before, or none.
bool CheckLevel(const TableLevel& t, const std::string& assets, const std::string& game, const std::string& dir,
                const TableLevel* previous, const Figures& before, Figures& figures) {
  std::cout << t.scene << " (" << t.id << ", chapter " << t.chapter << ", \"" << t.name << "\")" << std::endl;
  SearchResult r = Search(t.scene, assets);
  std::vector<std::string> problems;
  if (!r.problem.empty()) {
    std::cout << "  problem        " << r.problem << "\n  result         FAIL\n\n";
    return false;
  }
  figures = {r.fewestBlocks, r.wins, r.placements};
  if (previous && t.id && previous->chapter == t.chapter && before.fewest >= 0 && r.fewestBlocks >= 0 &&
      !NotEasier(before, figures))
    problems.push_back("easier than " + previous->scene + ", the level before it in chapter " +
                       std::to_string(t.chapter) + " (fewest blocks, then share of winning placements)");
  std::string names;
  for (const BlockChoices& b : r.blocks) names += (names.empty() ? "" : ", ") + b.name;
  std::cout << "  blocks         " << r.blocks.size() << " (" << names << ")\n";
  std::cout << "  placements     " << r.wins << " of " << r.placements << " win (" << Percent(r.wins, r.placements)
            << ")\n";
  if (r.fewestBlocks < 0) {
    problems.push_back("no placement wins");
  } else {
    std::cout << "  fewest blocks  " << r.fewestBlocks << "\n  witness        " << Witness(r) << "\n";
  }
  std::cout << "  idle           " << (r.idleLoses ? "a chaser reaches a protagonist" : "NO chaser gets through")
            << "\n";
  if (!r.idleLoses) problems.push_back("doing nothing does not lose");
  double playMs = 0;
  auto play = [&](const std::string& kind, const std::string& text, const char* want) {
    std::string file = dir + "/" + t.scene + "_" + kind + ".txt";
    if (!WriteFile(file, text)) {
      problems.push_back("cannot write " + file);
      return;
    }
    RunResult run = PlayScript(game, file);
    playMs += run.milliseconds;
    std::cout << "  played " << kind << (kind == "win" ? "     " : "    ")
              << (run.exitCode == 0 ? want : "FAILED: " + run.failure) << "\n";
    if (run.exitCode != 0)
      problems.push_back("the " + kind + " run did not reach " + want +
                         (run.failure.find("'load-level'") != std::string::npos
                              ? " (the scripts need a development build of the game: --game build/default/blockrescue)"
                              : ""));
  };
  if (t.id == 0) {
    std::cout << "  played         not played: the scene is not in the level table\n";
  } else {
    if (r.fewestBlocks >= 0) play("win", WinScript(t.scene, t.id, r), "GameWin");
    play("idle", IdleScript(t.scene, t.id), "GameLose");
  }
  char times[96];
  std::snprintf(times, sizeof times, "%.0f ms search, %.0f ms play", r.milliseconds, playMs);
  std::cout << "  time           " << times << "\n";
  for (const std::string& p : problems) std::cout << "  problem        " << p << "\n";
  const char* verdict = !problems.empty() ? "FAIL" : t.id == 0 ? "SEARCHED (a draft, not played)" : "PASS";
  std::cout << "  result         " << verdict << "\n" << std::endl;
  return problems.empty();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Proves the levels winnable and losable.", "blockrescue-level"};
  app.require_subcommand(1);
  std::string assets = engine::DefaultAssetsDir(), game = DefaultGame();
  app.add_option("--assets", assets, "assets folder (default: the game's own, found as the game finds it)");
  app.add_option("--game", game, "the game executable (default: build/<preset>/blockrescue)");
  std::vector<std::string> levels;
  std::string scriptsDir;
  CLI::App* check = app.add_subcommand("check", "search and play each level");
  check->add_option("LEVEL", levels, "scene names or level ids (default: the whole level table)");
  check->add_option("--write-scripts", scriptsDir, "keep the generated scripts in DIR");
  // Taken as text and read by the reader the game's own options use: a refusal is one line that
  // names the option and the value.
  std::string chapterText;
  check->add_option("--chapter", chapterText, "only the levels of this chapter (CHAPTER_ID, from 1)")->type_name("N");
  std::string previewLevel, previewFile;
  CLI::App* preview = app.add_subcommand("preview", "draw a level from above with its witness placement");
  preview->add_option("LEVEL", previewLevel, "scene name or level id")->required();
  preview->add_option("FILE", previewFile, "PNG file to write")->required();
  std::string bakeDir;
  std::vector<std::string> bakeLevels;
  CLI::App* bake = app.add_subcommand("bake", "bake each level's navigation mesh into DIR/<scene>.navbake");
  bake->add_option("DIR", bakeDir, "folder of the bakes (made when missing)")->required();
  bake->add_option("LEVEL", bakeLevels, "scene names or level ids (default: the whole level table)");
  if (auto code = cli::Parse(app, "blockrescue-level", argc, argv)) return *code;
  int chapter = 0;
  if (check->count("--chapter")) {
    if (std::string why = engine::ScriptArgs::Int(chapterText, 1, engine::ScriptArgs::kIntMax, chapter); !why.empty()) {
      std::cerr << cli::UsageErrorLine("blockrescue-level", "--chapter: " + why) << "\n";
      return cli::kUsageError;
    }
  }

  if (assets.empty()) {
    std::cerr << "blockrescue-level: " << engine::FindAssetsDir().problem << " (or give --assets DIR)\n";
    return kBadInput;
  }
  std::vector<TableLevel> table = ReadLevelTable(assets);
  if (table.empty()) {
    std::cerr << "blockrescue-level: the level table of " << assets << " is empty or does not load\n";
    return kBadInput;
  }
  if (*preview) {
    std::vector<TableLevel> one;
    if (!Pick(table, {previewLevel}, assets, one)) return kBadInput;
    SearchResult r = Search(one[0].scene, assets);
    if (!r.problem.empty()) {
      std::cerr << "blockrescue-level: " << r.problem << "\n";
      return kFailure;
    }
    std::string error;
    if (!WritePreview(r, previewFile, error)) {
      std::cerr << "blockrescue-level: " << error << "\n";
      return kBadInput;
    }
    std::cout << "wrote " << previewFile << " (" << one[0].scene << ", witness: " << Witness(r) << ")\n";
    return kOk;
  }

  if (*bake) {
    std::vector<TableLevel> picked;
    if (!Pick(table, bakeLevels, assets, picked)) return kBadInput;
    std::vector<std::string> scenes;
    for (const TableLevel& t : picked) scenes.push_back(t.scene);
    const BakeReport r = BakeLevels(scenes, assets, bakeDir, bakeLevels.empty());
    if (!r.problem.empty()) {
      std::cerr << "blockrescue-level: bake: " << r.problem << "\n";
      return kFailure;
    }
    std::cout << "baked " << r.levels << (r.levels == 1 ? " level" : " levels") << " into " << bakeDir << " ("
              << (r.bytes + 512) / 1024 << " KB, " << static_cast<long>(r.milliseconds + 0.5) << " ms)\n";
    return kOk;
  }

  std::vector<TableLevel> picked;
  if (!Pick(table, levels, assets, picked)) return kBadInput;
  if (chapter) {
    std::erase_if(picked, [&](const TableLevel& t) { return t.chapter != chapter; });
    if (picked.empty()) {
      std::cerr << "blockrescue-level: no level of chapter " << chapter << " to check\n";
      return kBadInput;
    }
  }
  std::string dir = scriptsDir;
  bool temporary = dir.empty();
  if (temporary) {
    std::string pattern = (std::filesystem::temp_directory_path() / "br_level_scripts_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::cerr << "blockrescue-level: cannot make a temporary folder\n";
      return kFailure;
    }
    dir = pattern;
  } else {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      std::cerr << "blockrescue-level: cannot make " << dir << ": " << ec.message() << "\n";
      return kBadInput;
    }
  }
  // Within a chapter the levels of the table must not get easier by the figures above.
  int failed = 0;
  const TableLevel* previous = nullptr;
  Figures before;
  for (const TableLevel& t : picked) {
    Figures now;
    bool ok = CheckLevel(t, assets, game, dir, previous, before, now);
    failed += !ok;
    previous = &t;
    before = now;
  }
  if (temporary) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::cout << picked.size() - static_cast<size_t>(failed) << " of " << picked.size() << " levels pass\n";
  return failed ? kFailure : kOk;
}
