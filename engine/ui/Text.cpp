/*
 * Turns the component's fields into a TextStyle and hands the localized string to the painter.
 * Nothing is kept between calls, so a changed field or language shows at the next Paint.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Strings.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiPainter.h"

namespace engine {

BR_REGISTER_COMPONENT(Text);

std::span<const char* const> EnumNames(TextAnchor) {
  // Indexed by the enumerator's value, so the order must follow TextAnchor: MiddleCenter is 4 and
  // names[4] matches.
  static const char* const names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  return names;
}

void Text::Describe(FieldVisitor& v) {
  Graphic::Describe(v);
  v("text", text);
  v("fontSize", fontSize);
  v("alignment", alignment);
  v("lineSpacing", lineSpacing);
  v("wrap", wrap);
}

void Text::Paint(UiPainter& painter, const UiFrame& frame, Color tint) {
  Color c = Multiply(color, tint);
  if (c.a <= 0 || text.empty()) return;
  std::string_view shown = Strings::Localize(text);
  TextStyle style;
  // fontSize 32 at canvasScale 1.5 and scale.y -1 gives 48 pixels; fabs keeps a mirrored widget's
  // size positive.
  style.pixelSize = fontSize * frame.canvasScale * std::fabs(frame.scale.y);
  style.color = c;
  style.alignment = alignment;
  style.lineSpacing = lineSpacing;
  style.wrap = wrap;
  if (style.pixelSize < 1) return;
  painter.DrawText(frame.ScreenRect(), shown, style);
}

}  // namespace engine
