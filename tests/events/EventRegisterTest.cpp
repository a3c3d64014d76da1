/*
 * Checks how events start actions that are described in scene files, and how components receive
 * game state events by overriding methods. The fixture writes YAML scenes into a temporary assets
 * directory and loads them; a test then raises a key and looks at the targets, the message journal
 * and the log. Frames last 0.25 s, so delays end on whole frames. LoadEvents must run before a
 * test uses the object pointers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/events/EventManager.h"
#include "game/events/EventObject.h"
#include "game/events/EventRegister.h"
#include "game/events/GameEvent.h"
#include "game/events/SceneMessages.h"
#include "tests/support/game/GameWorld.h"

// A receiver of scene messages, as a gameplay component would register one.
class MessageRecorder : public engine::Component {
 public:
  // Ping and Pong only leave their names, so the journal shows which messages arrived and in what
  // order.
  void Ping() { journal.push_back("Ping"); }
  void Pong() { journal.push_back("Pong"); }
  // Static, so it can be read after the receiving object is gone. It also outlives a test, which
  // is why the fixture's constructor clears it.
  static inline std::vector<std::string> journal;
};
// Scene files name the component and its messages as text. These registrations let the loader
// resolve the names; a name it doesn't know fails the load.
BR_REGISTER_COMPONENT(MessageRecorder);
BR_REGISTER_SCENE_MESSAGE(MessageRecorder, Ping);
BR_REGISTER_SCENE_MESSAGE(MessageRecorder, Pong);

namespace {

using test_support::GameWorld;

// Game_Win: two entries at once (in list order) and one two seconds later. Game_Prepare: actions
// that cannot run next to one that can. Game_Lose: an entry without actions.
const char* kEvents = R"(objects:
  - name: Director
    components:
      - type: EventRegister
        registerDatas:
          - registerType: Game_Win
            gameEvent:
              - {target: Banner, action: SetActive, value: true}
              - {target: Fx, action: SendMessage, message: Ping}
          - registerType: Game_Win
            delay: 0
            gameEvent:
              - {target: Fx, action: SendMessage, message: Pong}
          - registerType: Game_Win
            delay: 2
            gameEvent:
              - {target: Fx, action: Disable, component: MessageRecorder}
              - {target: Banner, action: SetActive, value: false}
          - registerType: Game_Prepare
            gameEvent:
              - {target: Banner, action: Enable, component: MessageRecorder}
              - {action: SetActive, value: true}
              - {target: Fx, action: SendMessage, message: Ping}
          - registerType: Game_Lose
  - name: Banner
    active: false
  - name: Fx
    components:
      - type: MessageRecorder
)";

class EventRegisterTest : public GameWorld {
 protected:
  // Frames of 0.25 s, and scenes of the test's own under the data directory.
  EventRegisterTest()
      : GameWorld([](engine::RuntimeConfig& config) {
          test_support::QuarterSecondFrames(config);
          config.assetsDir = config.dataDir + "/assets";
        }) {
    // Must come before Write, since opening an ofstream doesn't create missing directories and the
    // failure would go unnoticed there.
    std::filesystem::create_directories(rt.config().assetsDir + "/scenes");
    Write("Events", kEvents);
    MessageRecorder::journal.clear();
  }
  void Write(const std::string& scene, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a scene is loaded from it. An existing file is replaced, which lets one test write
    // "Bad" several times.
    std::ofstream(rt.config().assetsDir + "/scenes/" + scene + ".yaml") << text;
  }
  // A failed ASSERT leaves only this function, not the test that called it, and the pointers not
  // yet set stay null.
  void LoadEvents() {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Events", engine::LoadSceneMode::Additive));
    director = engine::GameObject::Find("Director");
    ASSERT_NE(director, nullptr);
    auto* reg = director->GetComponent<EventRegister>();
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(reg->registerDatas.size(), 5u);
    // Taken from the first action's resolved target, which also shows that a reference to an
    // object that starts inactive is resolved by the load.
    banner = reg->registerDatas[0].gameEvent[0].target.get();
    fx = engine::GameObject::Find("Fx");
    ASSERT_TRUE(banner && fx);
  }
  static void Raise(EEventType key) { EventManager::Instance().TriggerEvent(GameEvent(key)); }

  engine::GameObject* director = nullptr;
  engine::GameObject* banner = nullptr;
  engine::GameObject* fx = nullptr;
};

TEST_F(EventRegisterTest, ASceneFileEntryRunsItsActionsWithinTheEventOrAfterItsDelay) {
  LoadEvents();
  // Each entry registers its own listener, so three entries for one key count as three.
  EXPECT_EQ(EventManager::Instance().ListenerCount(static_cast<int32_t>(EEventType::Game_Win)), 3);
  auto* recorder = fx->GetComponent<MessageRecorder>();

  Raise(EEventType::Game_Win);
  EXPECT_TRUE(banner->activeSelf());
  // No frame has run since the event, so an entry with delay 0 behaves like one without a delay
  // and runs inside the trigger.
  EXPECT_EQ(MessageRecorder::journal, (std::vector<std::string>{"Ping", "Pong"}));

  Frames(7);  // 1.75 s
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_TRUE(recorder->enabled());
  rt.Frame();  // 2 s after the event
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_FALSE(recorder->enabled());

  Raise(EEventType::Game_Lose);  // an entry without actions does nothing
  EXPECT_EQ(log.CountOfType(engine::LogType::Error), 0);
}

TEST_F(EventRegisterTest, DestroyingTheObjectDuringADelayCancelsTheDelayedActions) {
  LoadEvents();
  Raise(EEventType::Game_Win);
  engine::Object::Destroy(director);
  // Twelve frames are 3 s, well past the 2 s delay. Banner was switched on by the first entry, so
  // it would be off by now had the delayed one run.
  Frames(12);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_TRUE(fx->GetComponent<MessageRecorder>()->enabled());
  Raise(EEventType::Game_Win);  // and its listeners are gone with it
  // Still the Ping and Pong of the first event; a listener left over would have made it four.
  EXPECT_EQ(MessageRecorder::journal.size(), 2u);
}

TEST_F(EventRegisterTest, AnActionThatCannotRunIsLoggedAndTheOthersStillRun) {
  LoadEvents();
  Raise(EEventType::Game_Prepare);
  // Actions are numbered from 0 within their entry. Banner exists but carries no MessageRecorder,
  // while action 1 names no target at all.
  EXPECT_EQ(
      log.Count("[Tovka] EventRegister Director: Game_Prepare action 0 (Enable) skipped: no MessageRecorder on Banner"), 1);
  EXPECT_EQ(log.Count("[Tovka] EventRegister Director: Game_Prepare action 1 (SetActive) skipped: no target"), 1);
  EXPECT_EQ(MessageRecorder::journal, std::vector<std::string>{"Ping"});

  engine::Object::DestroyImmediate(fx);  // a target destroyed since the load
  Raise(EEventType::Game_Prepare);
  // Action 2 ran in the first event, so only the second one logs it as skipped.
  EXPECT_EQ(log.Count("[Tovka] EventRegister Director: Game_Prepare action 2 (SendMessage) skipped: no target"), 1);
}

TEST_F(EventRegisterTest, MisspeltNamesFailTheLoadWithTheirLine) {
  struct Case {
    const char* entry;
    const char* expected;
  };
  const Case cases[] = {
      {"{target: Fx, action: Disable, component: FwxRecordr}", "Bad.yaml:8: field 'component'"},
      {"{target: Fx, action: SendMessage, message: Pnig}", "Bad.yaml:8: field 'message'"},
      {"{target: Fx, action: Destroy}", "Bad.yaml:8: field 'action'"},
      {"{target: Nowhere, action: SetActive}", "Bad.yaml:8: field 'target'"},
  };
  for (const Case& c : cases) {
    Write("Bad", std::string(R"(objects:
  - name: Fx
    components:
      - type: EventRegister
        registerDatas:
          - registerType: Game_Win
            gameEvent:
              - )") + c.entry +
                     "\n");
    // Cleared for each case, so the count of 1 can't come from an earlier load.
    log.clear();
    EXPECT_FALSE(engine::SceneManager::LoadScene("Bad", engine::LoadSceneMode::Additive)) << c.entry;
    EXPECT_EQ(log.Count(c.expected), 1) << c.entry << (log.empty() ? "" : "\n" + log.back().message);
  }
}

TEST_F(EventRegisterTest, AClonedRegisterKeepsItsEntries) {
  LoadEvents();
  engine::GameObject& clone = engine::Instantiate(*director);
  auto* copy = clone.GetComponent<EventRegister>();
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->registerDatas.size(), 5u);
  // Entry 2 is the delayed one; its first action holds a target, a component name and a delay that
  // must all survive the copy.
  const SceneAction& disable = copy->registerDatas[2].gameEvent[0];
  EXPECT_EQ(copy->registerDatas[2].delay, 2.0f);
  EXPECT_EQ(disable.action, ESceneAction::Disable);
  EXPECT_EQ(disable.component, "MessageRecorder");
  EXPECT_EQ(disable.target.get(), fx);  // outside the cloned subtree: the same object
  EXPECT_EQ(copy->registerDatas[0].gameEvent[1].message, "Ping");

  Raise(EEventType::Game_Win);  // both registers react
  // No frame has run since Instantiate, so the clone was already listening. The original
  // registered first and is called first, hence two whole Ping, Pong pairs and not Ping, Ping.
  EXPECT_EQ(MessageRecorder::journal, (std::vector<std::string>{"Ping", "Pong", "Ping", "Pong"}));
}

// Overrides a single handler, so the other game state events reach what the base class provides.
class Outcome : public EventObject {
 public:
  bool OnGameWin(IEvent&) override {
    ++wins;
    return true;
  }
  int wins = 0;
};

TEST_F(EventRegisterTest, AnEventObjectGetsTheGameStateEventsItOverridesUntilItsObjectGoes) {
  auto& go = engine::GameObject::Create("Outcome");
  auto& outcome = go.AddComponent<Outcome>();
  rt.Frame();  // Start registers
  for (EEventType key :
       {EEventType::Game_Prepare, EEventType::Game_Playing, EEventType::Game_Win, EEventType::Game_Lose}) {
    // One listener per key, also for the three events that Outcome doesn't override.
    EXPECT_EQ(EventManager::Instance().ListenerCount(static_cast<int32_t>(key)), 1);
    Raise(key);
  }
  // All four keys were raised, but only Game_Win may reach the override.
  EXPECT_EQ(outcome.wins, 1);
  engine::Object::Destroy(&go);
  rt.Frame();
  Raise(EEventType::Game_Win);
  // 0 and not -1: the entry went with its object, while the key's list remains.
  EXPECT_EQ(EventManager::Instance().ListenerCount(static_cast<int32_t>(EEventType::Game_Win)), 0);
}

}  // namespace
