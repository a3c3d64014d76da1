// UIDebugLevelItem: one entry of the debug level list (development builds only). Choosing it makes
// the level the record's current one and loads it; no level is marked passed or unlocked and
// nothing is saved, the choice is written with the next save.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // defines how Ref fields are described
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class UIDebugLevelItem final : public engine::Component {
 public:
  const char* TypeName() const override { return "UIDebugLevelItem"; }

  engine::Ref<engine::Button> m_btn;
  engine::Ref<engine::Text> m_txt;
  int32_t m_levelid = 0;

  void Select();

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;
};
