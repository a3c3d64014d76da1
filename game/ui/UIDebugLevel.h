// UIDebugLevel: the debug panel's level list (development builds only), one entry per row of the
// level table in table order, made from a template entry. The entries fill the parent's rectangle
// in rows, left to right and top down from the template's place: as many columns as entries of the
// template's width fit side by side, sharing the parent's width; the entries keep the template's
// height unless the rows would run past the parent's bottom, then they are lowered to fit. So a
// longer level table stays inside the panel.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // defines how Ref fields are described
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine
class UIDebugLevelItem;

class UIDebugLevel final : public engine::Component {
 public:
  const char* TypeName() const override { return "UIDebugLevel"; }

  engine::Ref<engine::Transform> m_levelParent;
  // Kept outside m_levelParent (and inactive): the parent's children are cleared on start.
  engine::Ref<UIDebugLevelItem> m_levelItem;
  engine::Ref<engine::Text> m_curLevelName;

  // Columns and entry size for `count` entries of template size `item` in `area` (canvas units,
  // `gap` between entries); one column of the template's size when the area is unknown.
  struct ListGrid {
    int columns;
    engine::Vector2 item;
  };
  static ListGrid Layout(int count, engine::Vector2 area, engine::Vector2 item, float gap);

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;
};
