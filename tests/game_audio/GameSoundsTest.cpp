// The game's sounds, asked for through the engine's audio layer while scripts play levels as a
// player would: which sound for which moment, in which frame, and the player's switches on the
// prepare screen. The sounds' files are what their recipes make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "tests/support/engine/TempDir.h"
#include "tests/support/game/HeadlessGame.h"

namespace {

using engine::AudioRequest;

// A file that can't be opened gives an empty string and no error, so a wrong name shows only in
// what the test expects afterwards.
std::string Script(const std::string& name) {
  std::ifstream in(std::string(BR_SOURCE_DIR) + "/tests/scripts/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GameSounds : public test_support::HeadlessGame {
 protected:
  // Recording starts after the boot, so the list holds what was asked for from then on. A failed
  // Boot ends the set-up, and GoogleTest then skips the test body.
  void SetUp() override {
    HeadlessGame::SetUp();
    ASSERT_TRUE(Boot());
    engine::Runtime::Get<engine::AudioSystem>().RecordRequests(true);
  }
  const std::vector<AudioRequest>& Requests() { return engine::Runtime::Get<engine::AudioSystem>().requests(); }
  // Returns copies in the order of the requests, which stay valid while the game goes on and the
  // recorded list grows.
  std::vector<AudioRequest> Named(const std::string& name) {
    std::vector<AudioRequest> found;
    std::copy_if(Requests().begin(), Requests().end(), std::back_inserter(found),
                 [&](const AudioRequest& r) { return r.name == name; });
    return found;
  }
};

TEST_F(GameSounds, AWonLevelAsksForEachSoundAtItsMoment) {
  // Play returns an empty string when the script ran through, so a failure here prints what it
  // returned instead.
  ASSERT_EQ(Play(Script("level_01_win.txt")), "");
  ASSERT_FALSE(Requests().empty());
  EXPECT_EQ(Requests().front().name, "music_loop");
  EXPECT_EQ(Named("music_loop").size(), 1u) << "the loop goes on across the level change";
  const auto buttons = Named("button"), pickUps = Named("pick_up"), drops = Named("drop"), wins = Named("win"),
             helicopters = Named("helicopter");
  ASSERT_EQ(buttons.size(), 2u) << "StartButton and NextButton";
  ASSERT_EQ(pickUps.size(), 1u);
  ASSERT_EQ(drops.size(), 1u);
  ASSERT_EQ(wins.size(), 1u);
  ASSERT_EQ(helicopters.size(), 1u);
  EXPECT_TRUE(Named("cannot_land").empty()) << "the block was let go where it lands";
  EXPECT_TRUE(Named("lose").empty());
  EXPECT_TRUE(Named("caught").empty());
  // The first button is StartButton, pressed before there is a block to pick up; the second,
  // NextButton, has to follow the win.
  EXPECT_LT(buttons[0].frame, pickUps[0].frame);
  // The drag holds the block for 0.3 + 0.5 + 0.4 + 0.33 s of frames before the release.
  EXPECT_GE(drops[0].frame - pickUps[0].frame, 90);
  // The same frame is allowed, since the drop itself may complete the level.
  EXPECT_LE(drops[0].frame, wins[0].frame);
  EXPECT_EQ(helicopters[0].frame, wins[0].frame) << "the rescue flight sets off with the win";
  EXPECT_GT(buttons[1].frame, wins[0].frame);
  for (const AudioRequest& r : Requests()) EXPECT_TRUE(r.audible) << r.name;
}

TEST_F(GameSounds, ALostLevelSoundsTheChasersTheCatchAndTheLoss) {
  ASSERT_EQ(Play(Script("idle_lose.txt")), "");
  const auto chasers = Named("chaser_appears"), caught = Named("caught"), lose = Named("lose");
  // Several chasers may appear, so only the first one is compared with the catch.
  ASSERT_FALSE(chasers.empty());
  ASSERT_EQ(caught.size(), 1u) << "the level ends once";
  ASSERT_EQ(lose.size(), 1u);
  EXPECT_LT(chasers[0].frame, caught[0].frame);
  // The lose screen follows the catch a moment later.
  EXPECT_GT(lose[0].frame, caught[0].frame);
  // Together with the line above this puts the loss 1 to 120 frames after the catch.
  EXPECT_LE(lose[0].frame, caught[0].frame + 120);
  EXPECT_TRUE(Named("win").empty());
}

TEST_F(GameSounds, ThePrepareScreensSwitchesMuteAndAreKeptOutsideTheSave) {
  // The three clicks give three button requests in this order: effects, music, start. Each request
  // is recorded even when it is muted, with audible telling the difference.
  ASSERT_EQ(Play("expect-state GamePrepare 1200\nframes 30\nclick EffectsToggle\nframes 5\nclick MusicToggle\n"
                 "frames 5\nclick StartButton\nexpect-state GamePlaying\n"),
            "");
  engine::AudioSystem& audio = engine::Runtime::Get<engine::AudioSystem>();
  EXPECT_FALSE(audio.effectsOn());
  EXPECT_FALSE(audio.musicOn());
  const auto buttons = Named("button");
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_TRUE(buttons[0].audible) << "the click that mutes is heard";
  EXPECT_FALSE(buttons[2].audible) << "StartButton, with effects off";
  // Read while the game still runs, so the switches must have been written when they were clicked
  // and not on leaving.
  std::ifstream in(std::filesystem::path(dataDir) / "Preferences.yaml");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("music: false"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("effects: false"), std::string::npos) << text.str();
}

TEST(SoundFiles, AreWhatTheirRecipesMake) {
  const std::string tool = std::string(BR_TOOLS_DIR) + "/blockrescue-audio";
  // Only the tool's normal output is dropped; its errors still show up in the test's output. Exit
  // status 0 means that the check passed.
  EXPECT_EQ(std::system((tool + " --check > /dev/null").c_str()), 0) << "run " << tool << " and commit the files";
}

TEST(SoundFiles, ARecipeErrorNamesFileLineAndColumnAndWritesNothing) {
  struct Case {
    const char* recipe;
    const char* message;
  };
  // The numbers are line and column, both from 1. In the first case six spaces, the dash, a space,
  // the brace and "wave: " take 15 columns, so hum starts at 16. For the note the column is that
  // of the opening quote, 17, not that of H4.
  const Case cases[] = {
      {"sounds:\n  beep:\n    tones:\n      - {wave: hum}\n", ":4:16: unknown wave hum"},
      {"sounds:\n  beep:\n    tones:\n      - {volume: 2}\n", ":4:18: volume must lie between 0 and 1"},
      {"sounds:\n  beep:\n    tracks:\n      - {notes: \"C4 H4\"}\n", ":4:17: H4 is no note"},
      {"sounds:\n  beep:\n    tonez: []\n", ":3:5: unknown key tonez"},
      {"sounds:\n  ../beep:\n    tones: [{}]\n", ":2:3: a sound's name is its file name"},
  };
  for (const Case& c : cases) {
    // A new directory per case, so neither an error text nor a sound file can be left from the
    // case before.
    test_support::TempDir dir;
    const std::filesystem::path recipes = dir.path() / "sounds.yaml";
    std::ofstream(recipes) << c.recipe;
    const std::filesystem::path err = dir.path() / "err.txt";
    // std::system returns only a status, so the error output goes through a file to be compared.
    const std::string cmd =
        std::string(BR_TOOLS_DIR) + "/blockrescue-audio --recipes " + recipes.string() + " 2> " + err.string();
    const int status = std::system(cmd.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so a tool ended by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.recipe;
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(recipes.string() + c.message), std::string::npos) << text.str();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "beep.wav"));
  }
}

}  // namespace
