/*
 * Fills a parent transform with one copy of a template entry per row of the level table and writes
 * the current level's name. Start clears the parent, asks Layout for a column count and entry
 * size, then places each copy by its index. Layout is a pure calculation on the numbers it is
 * given, so it can be called without a scene.
 */
#ifdef BR_DEVELOPMENT
#include "game/ui/UIDebugLevel.h"

#include <algorithm>
#include <cmath>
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

  // The children are copied to a separate list first, so destroying them cannot disturb the list
  // being walked.
  std::vector<engine::GameObject*> old;
  for (auto& child : parent->gameObject().children()) old.push_back(child.get());
  for (engine::GameObject* child : old) engine::Object::Destroy(child);

  const auto* tmplRect = tmpl->gameObject().GetComponent<engine::RectTransform>();
  const auto* area = parent->gameObject().GetComponent<engine::RectTransform>();
  const engine::Vector2 itemSize = tmplRect ? tmplRect->sizeDelta : engine::Vector2{};
  const engine::Vector2 origin = tmplRect ? tmplRect->anchoredPosition : engine::Vector2{};
  const engine::Vector2 areaSize = area ? engine::Vector2{area->rect().width, area->rect().height} : engine::Vector2{};
  const ListGrid grid = Layout(static_cast<int>(TovkaData::DICT_LEVEL::Para().size()), areaSize, itemSize, kItemGap);
  int index = 0;
  for (const auto& [id, row] : TovkaData::DICT_LEVEL::Para()) {
    UIDebugLevelItem& item = engine::Instantiate(*tmpl, parent);
    item.gameObject().set_name("DebugLevel_" + std::to_string(id));
    item.m_levelid = id;
    // A key without a record still gets an entry; it is named by its id.
    if (engine::Text* txt = item.m_txt.get()) txt->text = row && row->NAME ? *row->NAME : std::to_string(id);
    if (auto* rect = item.gameObject().GetComponent<engine::RectTransform>()) {
      const int column = index % grid.columns, line = index / grid.columns;
      rect->sizeDelta = grid.item;
      rect->anchoredPosition = {origin.x + column * (grid.item.x + kItemGap),
                                origin.y - line * (grid.item.y + kItemGap)};
    }
    item.gameObject().SetActive(true);
    ++index;
  }
}

UIDebugLevel::ListGrid UIDebugLevel::Layout(int count, engine::Vector2 area, engine::Vector2 item, float gap) {
  ListGrid g{1, item};
  // The early return also keeps zero out of the divisions below; a count of 0 would otherwise
  // bring the columns to 0.
  if (count <= 0 || area.x <= 0 || area.y <= 0 || item.x <= 0 || item.y <= 0) return g;
  // n entries need n widths but only n - 1 gaps, so one gap is added to the area before dividing.
  // With area 400 x 300, item 100 x 50 and gap 12, floor(412 / 112) gives 3 columns, each widened
  // to (400 - 24) / 3 = 125.33.
  g.columns = std::max(1, static_cast<int>(std::floor((area.x + gap) / (item.x + gap))));
  g.columns = std::min(g.columns, count);
  // The columns share the whole width; the rows lower when they would run past the bottom.
  g.item.x = g.columns > 1 ? (area.x - gap * static_cast<float>(g.columns - 1)) / static_cast<float>(g.columns)
                           : std::min(item.x, area.x);
  // Rounds up so a partly filled last row counts: 20 entries in 3 columns make 7 rows. In the
  // 300-high area above, fit is (300 - 72) / 7 = 32.57, which replaces the height of 50.
  const int rows = (count + g.columns - 1) / g.columns;
  const float fit = (area.y - gap * static_cast<float>(rows - 1)) / static_cast<float>(rows);
  // The lower bound of 1 keeps the height positive when the gaps alone use up the area.
  g.item.y = std::max(1.0f, std::min(item.y, fit));
  return g;
}
#endif
