#ifdef BR_DEVELOPMENT
#include "game/ui/UIDebugLevel.h"

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DICT_LEVEL.h"
#include "game/level/GameLevelManager.h"
#include "game/ui/UIDebugLevelItem.h"

BR_REGISTER_COMPONENT(UIDebugLevel);

namespace {
constexpr float kItemGap = 12;  // canvas units between two entries
}

void UIDebugLevel::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("m_levelParent", m_levelParent);
  v("m_levelItem", m_levelItem);
  v("m_curLevelName", m_curLevelName);
}

void UIDebugLevel::Start() {
  if (engine::Text* name = m_curLevelName.get()) name->text = GameLevelManager::Instance().GetCurLevelName();
  engine::Transform* parent = m_levelParent.get();
  UIDebugLevelItem* tmpl = m_levelItem.get();
  if (!parent || !tmpl) return;

  std::vector<engine::GameObject*> old;
  for (auto& child : parent->gameObject().children()) old.push_back(child.get());
  for (engine::GameObject* child : old) engine::Object::Destroy(child);

  const auto* tmplRect = tmpl->gameObject().GetComponent<engine::RectTransform>();
  float y = tmplRect ? tmplRect->anchoredPosition.y : 0;
  for (const auto& [id, row] : TovkaData::DICT_LEVEL::Para()) {
    UIDebugLevelItem& item = engine::Instantiate(*tmpl, parent);
    item.gameObject().set_name("DebugLevel_" + std::to_string(id));
    item.m_levelid = id;
    // A key without a record still gets an entry; it is named by its id.
    if (engine::Text* txt = item.m_txt.get()) txt->text = row && row->NAME ? *row->NAME : std::to_string(id);
    if (auto* rect = item.gameObject().GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition.y = y;
      y -= rect->sizeDelta.y + kItemGap;
    }
    item.gameObject().SetActive(true);
  }
}
#endif
