#ifdef BR_DEVELOPMENT
#include "game/ui/UIDebugLevelItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/GameLevelManager.h"
#include "game/level/SceneChangeController.h"
#include "game/save/GameSaver.h"
#include "game/save/ObjPlayer.h"

BR_REGISTER_COMPONENT(UIDebugLevelItem);

void UIDebugLevelItem::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("m_btn", m_btn);
  v("m_txt", m_txt);
  v("m_levelid", m_levelid);
}

void UIDebugLevelItem::Start() {
  if (engine::Button* btn = m_btn.get()) btn->onClick.AddListener(gameObject(), [this] { Select(); });
}

void UIDebugLevelItem::Select() {
  // While a scene change runs the level manager refuses the load (and says so); the record must
  // then keep naming the level that is actually coming, not the refused choice.
  const SceneChangeController* change = SceneChangeController::TryInstance();
  if (!(change && change->IsChanging())) GameSaver::Instance().Record().levels.currentLevelID = m_levelid;
  GameLevelManager::Instance().LoadLevel(m_levelid);
}
#endif
