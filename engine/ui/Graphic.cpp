/*
 * Lists the fields that graphics share, after those of Component.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"

namespace engine {

void Graphic::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("color", color);
  v("raycastTarget", raycastTarget);
}

}  // namespace engine
