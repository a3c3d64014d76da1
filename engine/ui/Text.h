// Text: a UTF-8 string (Latin and Chinese alike) drawn in the widget's rectangle. fontSize is in
// canvas units, so texts scale with the canvas. Lines break at '\n' and, with wrap on, at the
// rectangle's width (between words, and between any two Chinese characters). The font atlas only
// holds glyphs that texts have used, so a new character costs one atlas rebuild the first time.
// A text "@key" shows the player's language's text of that key (Strings.h), looked up as it is drawn.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text final : public Graphic {
 public:
  std::string text;
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool wrap = true;

  const char* TypeName() const override { return "Text"; }
  void Describe(FieldVisitor& v) override;
  void Paint(UiPainter& painter, const UiFrame& frame, Color tint) override;
};

}  // namespace engine
