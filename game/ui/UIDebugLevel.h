// UIDebugLevel: the debug panel's level list (development builds only), one entry per row of the
// level table in table order, made from a template entry. Entries are stacked downwards from the
// top of the parent, each one the template's height plus a gap below the previous one.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // defines how Ref fields are described
#include "engine/core/Ref.h"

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

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;
};
