/*
 * Registers, dispatches and removes handlers in the static EventCenter and checks what each step
 * leaves behind. A key is text or an enumeration value, and its first handler fixes the argument
 * types that later calls must use. Handlers made by the fixture append to a shared list, so the
 * order and number of calls can be compared as text. Mismatches on registering or removing are
 * thrown directly, while failures during a dispatch arrive wrapped in a dispatch exception.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/events/EventCenter.h"
#include "tests/support/game/GameWorld.h"

namespace {

using test_support::GameWorld;
using Utility::EventCenter;
using Utility::EventHandle;

// Compared in full where the exception is caught directly, and as part of a longer text where a
// dispatch has wrapped it.
const char* const kMismatch = "This event method parameter does not match the method parameter in the dictionary";

// Red and Small both have the value 1, so only their types can keep the two keys apart.
enum class Color { Red = 1 };
enum class Size { Small = 1 };

class EventCenterTest : public GameWorld {
 protected:
  std::vector<std::string> calls;
  // Makes a new handle on each call, but handles with the same key count as the same handler. That
  // is why Note("a") can later remove what another Note("a") registered. std::to_string prints six
  // decimals, so 3 is noted as "3.000000".
  EventHandle<float> Note(const std::string& name) {
    return EventHandle<float>::WithKey(name,
                                       [this, name](float v) { calls.push_back(name + " " + std::to_string(v)); });
  }
};

TEST_F(EventCenterTest, HandlersOfAKeyRunInRegistrationOrderWithTheArgument) {
  EventCenter::Register<float>("CountDown", Note("h1"));
  EventCenter::Register<float>("CountDown", Note("h2"));
  EventCenter::Dispatch<float>("CountDown", 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"h1 3.000000", "h2 3.000000"}));
  EventCenter::Dispatch("Nobody");  // an absent key does nothing
}

TEST_F(EventCenterTest, AnotherSignatureIsRefusedAndTheKeyKeepsItsHandler) {
  EventCenter::Register<float>("K", Note("h1"));
  // Tries both registering and removing, each with no argument and with an int, against a key that
  // holds a float handler.
  const std::vector<std::function<void()>> refused = {
      [] { EventCenter::Register("K", [] {}); },
      [] { EventCenter::Register<int>("K", [](int) {}); },
      [] { EventCenter::UnRegister("K", EventHandle<>([] {})); },
      [] { EventCenter::UnRegister<int>("K", EventHandle<int>([](int) {})); },
  };
  for (size_t i = 0; i < refused.size(); ++i) {
    try {
      refused[i]();
      ADD_FAILURE() << "case " << i << " did not throw";
    } catch (const Utility::EventSignatureMismatchException& e) {
      EXPECT_STREQ(e.what(), kMismatch) << i;
    }
  }
  // Shows that the refused calls changed nothing: the float handler is still there and runs once.
  EventCenter::Dispatch<float>("K", 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"h1 1.000000"}));
}

TEST_F(EventCenterTest, UnRegisterTakesOutTheLastOccurrenceAndAnEmptyKeyGoes) {
  EventCenter::Register<float>("K", Note("a"));
  EventCenter::Register<float>("K", Note("b"));
  EventCenter::Register<float>("K", Note("a"));
  // From a, b, a the last one is taken out, leaving a, b. Removing the first would have left b, a,
  // which the order of the calls would show.
  EventCenter::UnRegister<float>("K", Note("a"));
  EventCenter::Dispatch<float>("K", 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a 0.000000", "b 0.000000"}));

  EventCenter::UnRegister<float>("K", Note("a"));
  EventCenter::UnRegister<float>("K", Note("b"));
  EXPECT_FALSE(EventCenter::Contains("K"));
  calls.clear();
  EventCenter::Dispatch<float>("K", 1);
  EXPECT_TRUE(calls.empty());

  EventCenter::UnRegister<float>("K", Note("a"));  // absent key: nothing, no mismatch
  EventCenter::Register("All", [] {});
  EventCenter::Register("All", [] {});
  // Without a handle, the call removes every handler of the key at once.
  EventCenter::UnRegister("All");
  EXPECT_FALSE(EventCenter::Contains("All"));
}

TEST_F(EventCenterTest, DispatchFailuresAreRaisedWithTheFirstFailuresTextAndStopTheRest) {
  EventCenter::Register<float>("Throws", [](float) { throw std::runtime_error("boom"); });
  EventCenter::Register<float>("Throws", Note("after"));
  // An empty handle leaves the key present with nothing to call. Dispatching to it is an error,
  // unlike dispatching to a key that was never registered.
  EventCenter::Register("None", EventHandle<>());

  struct Case {
    const char* what;
    std::function<void()> dispatch;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"handler throws", [] { EventCenter::Dispatch<float>("Throws", 1); }, "std::runtime_error: boom\n"},
      {"other signature", [] { EventCenter::Dispatch<int>("Throws", 1); },
       std::string("Utility::EventSignatureMismatchException: ") + kMismatch},
      {"no argument for a typed key", [] { EventCenter::Dispatch("Throws"); }, kMismatch},
      {"key holds none", [] { EventCenter::Dispatch("None"); }, "the key holds no handler"},
  };
  // Each failure must arrive as the same exception type, with the expected text inside its message
  // and the original exception kept in inner().
  for (const Case& c : cases) {
    try {
      c.dispatch();
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const Utility::EventDispatchException& e) {
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << c.what << ": " << e.what();
      EXPECT_TRUE(e.inner()) << c.what;
    }
  }
  EXPECT_TRUE(calls.empty());  // the handler after the throwing one never ran
}

TEST_F(EventCenterTest, EnumerationKeysAreTypeAndValue) {
  std::vector<std::string> seen;
  EventCenter::Register(Color::Red, [&] { seen.push_back("red"); });
  // Takes an int where Color::Red takes nothing, so if keys were compared by value alone this
  // would be refused as a mismatch.
  EventCenter::Register<int>(Size::Small, [&](int n) { seen.push_back("small " + std::to_string(n)); });
  EventCenter::Register("1", [&] { seen.push_back("text"); });
  EventCenter::Dispatch(Color::Red);
  EventCenter::Dispatch<int>(Size::Small, 2);
  EXPECT_THROW(EventCenter::Register<int>(Color::Red, [](int) {}), Utility::EventSignatureMismatchException);
  EventCenter::UnRegister(Color::Red);
  // The key is gone by now, so nothing happens and "red" appears only once in the list.
  EventCenter::Dispatch(Color::Red);
  EXPECT_EQ(seen, (std::vector<std::string>{"red", "small 2"}));
  EXPECT_TRUE(EventCenter::Contains(Size::Small));
}

// The first handler removes the whole key while it is being dispatched, yet the second still runs
// in that round. The next dispatch finds no key, so each handler is noted only once.
TEST_F(EventCenterTest, HandlersMayUnregisterDuringADispatch) {
  EventCenter::Register("K", EventHandle<>::WithKey("first", [&] {
                          calls.push_back("first");
                          EventCenter::UnRegister("K");
                        }));
  EventCenter::Register("K", [&] { calls.push_back("second"); });
  EventCenter::Dispatch("K");
  EventCenter::Dispatch("K");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

class Screen : public engine::Component {
 public:
  void OnCountDown(float v) { last = v; }
  float last = 0;
};

TEST_F(EventCenterTest, AHandlerBoundToAComponentIsTheSameHandlerAndIsNotCalledOnceTheComponentIsGone) {
  auto& screen = engine::GameObject::Create("Main").AddComponent<Screen>();
  EventCenter::Register<float>("CountDown", EventHandle<float>::Bind(&screen, &Screen::OnCountDown));
  EventCenter::Dispatch<float>("CountDown", 5);
  EXPECT_EQ(screen.last, 5);

  engine::Object::DestroyImmediate(&screen.gameObject());  // forgot to unregister
  // The component no longer exists, so the test can only check that nothing is thrown; screen must
  // not be read after this point.
  EXPECT_NO_THROW(EventCenter::Dispatch<float>("CountDown", 4));

  auto& other = engine::GameObject::Create("Main").AddComponent<Screen>();
  EventCenter::Register<float>("Other", EventHandle<float>::Bind(&other, &Screen::OnCountDown));
  // Two separate Bind calls with the same component and method give equal handles, so a caller
  // need not store the first one to remove it.
  EventCenter::UnRegister<float>("Other", EventHandle<float>::Bind(&other, &Screen::OnCountDown));
  EXPECT_FALSE(EventCenter::Contains("Other"));
}

}  // namespace
