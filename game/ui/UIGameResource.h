// UIGameResource: a resource bar — one item of the player's bag (the coins, 2010101, in the UI
// scene) with its icon from the item table and its count, updated on Logic_AddItem and
// Logic_ReduceItem. Those events carry no item id: the bar shows the new count of whichever item
// changed (the game only ever changes coins).
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // defines how Ref fields are described
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class IEvent;

class UIGameResource final : public engine::Component {
 public:
  const char* TypeName() const override { return "UIGameResource"; }

  engine::Ref<engine::Image> m_icon;
  engine::Ref<engine::Text> m_count;
  int32_t m_itemID = 0;

  // A counting animation from startValue to targetValue over 2 seconds into `text` ("+N").
  void IncreaseAnim(engine::Text& text, int startValue, int targetValue);

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;

 private:
  bool CountChanged(IEvent& evt);
};
