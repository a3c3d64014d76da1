/*
 * Opens the shop panel on System_Shop and offers coins for a watched ad. The close button returns
 * the controller to GamePrepare and hides the panel; the ad button hands a callback to the
 * advertising service, which pays into the player's record.
 */
#include "game/ui/UIGameShop.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvent.h"
#include "game/logging/Debugger.h"
#include "game/monetization/Advertising.h"
#include "game/save/GameSaver.h"
#include "game/save/ObjItem.h"
#include "game/save/ObjPlayer.h"
#include "game/state/IGameController.h"
#include "game/ui/UIGamePlaying.h"

BR_REGISTER_COMPONENT(UIGameShop);

void UIGameShop::Describe(engine::FieldVisitor& v) {
  UIBasePanel::Describe(v);
  v("m_closeBtn", m_closeBtn);
  v("m_adCoinsBtn", m_adCoinsBtn);
}

void UIGameShop::Start() {
  EventManager::Instance().AddListener(EEventType::System_Shop, EventHandle::Bind(this, &UIGameShop::Show),
                                       gameObject());
  Connect(
      m_closeBtn,
      [this] {
        // This panel has no listener that hides it, so it calls Hide itself; Hide takes an event,
        // hence the local one, which is not sent through the event manager.
        IGameController::Instance().ChangeState(EGameState::GamePrepare);
        GameEvent closed(EEventType::System_Shop);
        Hide(closed);
      },
      true);
  // Not locking: while the ad runs, a second press is the façade's to refuse.
  Connect(
      m_adCoinsBtn,
      [] {
        // The callback captures nothing and looks up the coins when it runs, so it does not depend
        // on this panel still existing.
        Advertising::Instance().ShowRewardVideo(kAdCoinsPosition, [](bool watched) {
          if (!watched) return;
          ObjItem* coins = GameSaver::Instance().Record().bag.GetItem(UIGamePlaying::kCoinItemId);
          if (coins)
            coins->Add(kAdCoins);
          else
            Tov::Debugger::LogError("[Tovka] 背包里没有道具 id={0}", UIGamePlaying::kCoinItemId);
        });
      },
      false);
}
