/*
 * Draws a sprite looked up by reference, or a plain rectangle when there is none. Paint works out
 * the tint, resolves the sprite, fits the rectangle and hands it to the painter. The lookup is
 * cached against the reference, so a direct change to the sprite field is picked up at the next
 * use.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiPainter.h"

namespace engine {

BR_REGISTER_COMPONENT(Image);

std::span<const char* const> EnumNames(Image::Type) {
  static const char* const names[] = {"Simple", "Sliced"};
  return names;
}

void Image::Describe(FieldVisitor& v) {
  Graphic::Describe(v);
  v("sprite", sprite);
  v("imageType", imageType);
  v("preserveAspect", preserveAspect);
}

// Fills the cache from the given sprite, so the next paint needs no atlas lookup.
void Image::SetSprite(const Sprite& s) {
  sprite = s.ref();
  resolvedFor_ = sprite;
  resolved_ = s ? std::optional<Sprite>(s) : std::nullopt;
  attempted_ = true;
}

const std::optional<Sprite>& Image::ResolvedSprite() {
  // attempted_ tells a failed lookup from one not yet made, so a failure is not retried until the
  // reference changes.
  if (!attempted_ || resolvedFor_ != sprite) {
    attempted_ = true;
    resolvedFor_ = sprite;
    resolved_ = sprite.empty() ? std::nullopt : SpriteAtlas::Find(sprite);
  }
  return resolved_;
}

void Image::SetNativeSize() {
  auto& s = ResolvedSprite();
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!s || !rt) return;
  // With the anchors together the parent adds no span, so sizeDelta is the whole size.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = s->size();
}

void Image::Paint(UiPainter& painter, const UiFrame& frame, Color tint) {
  Color c = Multiply(color, tint);
  if (c.a <= 0) return;
  Rect r = frame.ScreenRect();
  auto& s = ResolvedSprite();
  if (!s) {
    painter.FillRect(r, c);
    return;
  }
  if (imageType == Type::Simple && preserveAspect && s->rect.width > 0 && s->rect.height > 0 && r.width > 0 &&
      r.height > 0) {
    // A 100x50 sprite in a 200x200 rectangle gets k = min(2, 4) = 2 and is drawn centred at
    // 200x100.
    float k = std::min(r.width / s->rect.width, r.height / s->rect.height);
    Vector2 size{s->rect.width * k, s->rect.height * k};
    Vector2 center = r.center();
    r = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
  }
  // The smaller axis scale serves both axes, and a mirrored (negative) scale still gives positive
  // borders.
  float pixelScale = frame.canvasScale * std::min(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
  painter.DrawSprite(r, *s, c, imageType == Type::Sliced, pixelScale);
}

}  // namespace engine
