// Protagonists: walking or waiting by their distance to the destination, dying on an enemy's
// touch (and losing the level only while it is still on), and their place in the registry.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/Protagonist.h"
#include "tests/gameplay_actors/ActorsFixture.h"

using namespace actors_test;
using engine::Vector3;

namespace {

// Spawns heroes at chosen points, runs a frame so that they start up and join GameHandler's
// registry, then switches the game state and steps frames or seconds before checking the results.
// Play comes after that first frame in the tests that use it. Walking and waiting are read from
// the animator flags and the agent's destination, a death from the hero, its agent and its
// collider being disabled. The registry tests look at GameHandler::Protagonists as heroes are
// switched off, destroyed or unloaded with their scene.
class ProtagonistTest : public ActorsTest {
 protected:
  Protagonist& Hero(Vector3 at) { return PrefabWith<Protagonist>("Protagonist", at); }
};

TEST_F(ProtagonistTest, WalksWhileFartherThanOneAndWaitsAtOneOrCloser) {
  struct Case {
    Vector3 at;
    bool moves;
  };
  // The limit belongs to waiting: distance 1 exactly stands still and 1.01 walks. The case at z -3
  // shows that distance counts, not the sign of a coordinate.
  const Case cases[] = {
      {{1, 0, 0}, false}, {{0, 0, 0.5f}, false}, {{0, 0, 0}, false}, {{1.01f, 0, 0}, true}, {{0, 0, -3}, true}};
  MakeDestination({0, 0, 0});
  std::vector<Protagonist*> heroes;
  for (const Case& c : cases) heroes.push_back(&Hero(c.at));
  Frames(1);
  for (Protagonist* p : heroes) EXPECT_FALSE(p->enabled()) << "stands still before play";
  ChangeState(EGameState::GamePlaying);
  Frames(1);
  for (size_t i = 0; i < heroes.size(); ++i) {
    Protagonist& p = *heroes[i];
    ASSERT_TRUE(p.enabled());
    ASSERT_TRUE(p.animator);
    EXPECT_EQ(p.animator->GetBool("Move"), cases[i].moves) << i;
    EXPECT_EQ(p.animator->GetBool("Wait"), !cases[i].moves) << i;
    // A walker's agent aims at the marker at the origin, while a waiting hero's agent aims at the
    // spot it already stands on. The hero at x 1.01 is sent to 0, the one at x 1 keeps 1.
    const Vector3 expected = cases[i].moves ? Vector3{0, 0, 0} : cases[i].at;
    EXPECT_EQ(p.agent->destination(), expected) << i;
  }
}

TEST_F(ProtagonistTest, AnEnemysTouchWhilePlayingKillsAndLosesTheLevelOneSecondLater) {
  MakeDestination({0, 0, 0});
  MakeFinger();
  Protagonist& hero = Hero({5, 0, 5});
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  int* lost = CountEvents(EEventType::Game_Lose);
  // The enemy appears on the hero's own spot, so the two overlap without either having to walk
  // there first.
  Prefab("Enemy", {5, 0, 5});
  Frames(3);  // a physics step delivers the contact
  EXPECT_FALSE(hero.enabled());
  EXPECT_FALSE(hero.agent->enabled());
  EXPECT_FALSE(hero.gameObject().GetComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_FALSE(GameHandler::Finger->enabled());
  // The death shows on the hero straight away, but the level is still on: the state follows a
  // second later, which the 1.1 seconds below outlast.
  EXPECT_EQ(State(), EGameState::GamePlaying);
  RunSeconds(1.1f);
  EXPECT_EQ(State(), EGameState::GameLose);
  EXPECT_EQ(*lost, 1);
  EXPECT_EQ(hero.animator->currentStateName(), "Dead");
}

TEST_F(ProtagonistTest, TheCaughtMomentBurstsAtTheChestAndPopsTheFigureWithoutMovingTheOutcome) {
  MakeDestination({0, 0, 0});
  MakeFinger();
  Protagonist& hero = Hero({5, 0, 5});
  engine::Transform* rig = hero.transform().Find("Model/Rig");
  ASSERT_NE(rig, nullptr);
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  Prefab("Enemy", {5, 0, 5});
  // Starts from the resting scale of 1, so the value rises only if the rig grows beyond it in one
  // of the sampled frames.
  float largest = 1;
  std::vector<engine::ParticleSystem*> bursts;
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    largest = std::max(largest, rig->localScale().y);
    // The search stops at the first frame that finds something, so the list holds the burst as it
    // was when first seen.
    if (bursts.empty()) bursts = engine::FindObjectsOfType<engine::ParticleSystem>();
  }
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(bursts[0]->transform().position().y, 0.9f, 0.05f);
  EXPECT_GT(largest, 1.25f);
  RunSeconds(0.5f);
  EXPECT_NEAR(rig->localScale().y, 1.0f, 1e-4f);
  // 0.5 and 0.6 seconds already make 1.1, past the one-second delay, without counting the twelve
  // frames above.
  RunSeconds(0.6f);  // over a second after the touch, as without the show
  EXPECT_EQ(State(), EGameState::GameLose);
  RunSeconds(1);
  EXPECT_TRUE(engine::FindObjectsOfType<engine::ParticleSystem>().empty());
}

TEST_F(ProtagonistTest, AnEnemysTouchAfterTheLevelIsLostOnlyKills) {
  MakeDestination({0, 0, 0});
  MakeFinger();
  Protagonist& hero = Hero({5, 0, 5});
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  ChangeState(EGameState::GameLose);  // a protagonist that was not touched goes on walking
  ASSERT_TRUE(hero.enabled());
  // The counters are attached after the change to GameLose, so they count what the touch causes
  // and not that change.
  int* lost = CountEvents(EEventType::Game_Lose);
  int* won = CountEvents(EEventType::Game_Win);
  Prefab("Enemy", {5, 0, 5});
  Frames(3);
  EXPECT_FALSE(hero.enabled());
  EXPECT_FALSE(hero.agent->enabled());
  EXPECT_FALSE(hero.gameObject().GetComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_EQ(hero.animator->currentStateName(), "Dead");
  // Two seconds outlast the one-second delay, so an outcome wrongly started by the touch would
  // have shown up by now.
  RunSeconds(2);
  EXPECT_EQ(State(), EGameState::GameLose);
  EXPECT_EQ(*lost, 0);
  EXPECT_EQ(*won, 0);
}

TEST_F(ProtagonistTest, ATouchByAnythingButAnEnemyIsIgnored) {
  MakeDestination({0, 0, 0});
  Protagonist& hero = Hero({5, 0, 5});
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  engine::GameObject& ball = Box("Ball", {5, 0.5f, 5}, {0.5f, 0.5f, 0.5f}, 0);
  // Kinematic, so gravity does not pull the ball away from the hero it overlaps.
  ball.AddComponent<engine::Rigidbody>().set_isKinematic(true);
  Frames(3);
  EXPECT_TRUE(hero.enabled());
  EXPECT_EQ(State(), EGameState::GamePlaying);
}

TEST_F(ProtagonistTest, AWinCheersAndStopsEveryProtagonist) {
  MakeDestination({0, 0, 0});
  Protagonist& a = Hero({3, 0, 0});
  Protagonist& b = Hero({-3, 0, 0});
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  // The state is set directly instead of through GameHandler::Win, so there is no second to wait
  // and no finger is needed.
  ChangeState(EGameState::GameWin);
  Frames(1);
  for (Protagonist* p : {&a, &b}) {
    EXPECT_FALSE(p->enabled());
    EXPECT_FALSE(p->agent->enabled());
    EXPECT_EQ(p->animator->currentStateName(), "Cheer");
  }
}

TEST_F(ProtagonistTest, TheRegistryKeepsDisabledProtagonistsAndForgetsDestroyedOnes) {
  Protagonist& a = Hero({3, 0, 0});
  Protagonist& b = Hero({-3, 0, 0});
  Protagonist& c = Hero({0, 0, 3});
  EXPECT_TRUE(GameHandler::Protagonists().empty()) << "they join before their first frame";
  Frames(1);
  ASSERT_EQ(GameHandler::Protagonists().size(), 3u);
  EXPECT_EQ(GameHandler::Protagonists()[0].get(), &a);
  // Two ways of being switched off, the component alone and the whole object; neither takes a hero
  // out of the registry.
  a.Disable();
  c.gameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(GameHandler::Protagonists().size(), 3u);
  engine::Object::Destroy(&b.gameObject());
  engine::Object::Destroy(&c.gameObject());  // inactive when destroyed
  Frames(1);
  ASSERT_EQ(GameHandler::Protagonists().size(), 1u);
  EXPECT_EQ(GameHandler::Protagonists()[0].get(), &a);
  engine::Object::Destroy(&a.gameObject());
  Frames(1);
  EXPECT_TRUE(GameHandler::Protagonists().empty());
}

TEST_F(ProtagonistTest, TheRegistryIsEmptyOnceTheLevelSceneIsUnloaded) {
  engine::Scene& level = runtime->CreateScene("Level_Test");
  runtime->MarkSceneLoaded(level);
  // Built by hand because Create takes the scene to put an object in, and these heroes must belong
  // to the level that is unloaded.
  for (Vector3 at : {Vector3{1, 0, 0}, Vector3{-1, 0, 0}}) {
    engine::GameObject& go = engine::GameObject::Create("Hero", level);
    go.transform().set_position(at);
    go.AddComponent<engine::NavMeshAgent>();
    go.AddComponent<engine::CapsuleCollider>().set_isTrigger(true);
    go.AddComponent<Protagonist>();
  }
  Frames(1);
  ASSERT_EQ(GameHandler::Protagonists().size(), 2u);
  runtime->UnloadScene(level);
  // No frame runs after UnloadScene, so the unloading itself has to empty the registry.
  EXPECT_TRUE(GameHandler::Protagonists().empty());
}

}  // namespace
