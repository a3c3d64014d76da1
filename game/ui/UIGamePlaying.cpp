/*
 * Shows the in-play panel on Game_Playing and hides it on the prepare, win and lose events. The
 * win and lose buttons only change the controller's state, and the panel's visibility follows from
 * the events. The coin buttons work on the player's record through Coins, which looks the item up
 * afresh at each press.
 */
#ifdef BR_DEVELOPMENT
#include "game/ui/UIGamePlaying.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/logging/Debugger.h"
#include "game/save/GameSaver.h"
#include "game/save/ObjItem.h"
#include "game/save/ObjPlayer.h"
#include "game/state/IGameController.h"

BR_REGISTER_COMPONENT(UIGamePlaying);

namespace {

// Returns null after logging when the bag has no coin item, so callers must test the result before
// using it.
ObjItem* Coins() {
  ObjItem* item = GameSaver::Instance().Record().bag.GetItem(UIGamePlaying::kCoinItemId);
  if (!item) Tov::Debugger::LogError("[Tovka] 背包里没有道具 id={0}", UIGamePlaying::kCoinItemId);
  return item;
}

}  // namespace

void UIGamePlaying::Describe(engine::FieldVisitor& v) {
  UIBasePanel::Describe(v);
  v("m_winBtn", m_winBtn);
  v("m_loseBtn", m_loseBtn);
  v("m_addCoinBtn", m_addCoinBtn);
  v("m_reduceCoinBtn", m_reduceCoinBtn);
}

void UIGamePlaying::Start() {
  EventManager& events = EventManager::Instance();
  events.AddListener(EEventType::Game_Prepare, EventHandle::Bind(this, &UIGamePlaying::Hide), gameObject());
  events.AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &UIGamePlaying::Show), gameObject());
  events.AddListener(EEventType::Game_Win, EventHandle::Bind(this, &UIGamePlaying::Hide), gameObject());
  events.AddListener(EEventType::Game_Lose, EventHandle::Bind(this, &UIGamePlaying::Hide), gameObject());

  // Goes straight to the end state, with no step through GamePlaying, because this panel is shown
  // by Game_Playing.
  Connect(
      m_winBtn, [] { IGameController::Instance().ChangeState(EGameState::GameWin); }, true);
  Connect(
      m_loseBtn, [] { IGameController::Instance().ChangeState(EGameState::GameLose); }, true);
  // The false argument leaves the panel unlocked, so the coin buttons can be pressed repeatedly:
  // two presses call Add with 2000 twice.
  Connect(
      m_addCoinBtn,
      [] {
        if (ObjItem* coins = Coins()) coins->Add(kAddCoins);
      },
      false);
  Connect(
      m_reduceCoinBtn,
      [] {
        if (ObjItem* coins = Coins()) coins->Reduce(kReduceCoins);
      },
      false);
}
#endif
