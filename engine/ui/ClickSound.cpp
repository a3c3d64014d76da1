/*
 * Picks one sound name and hands it to Audio::Play; with no own name and no canvas found, nothing
 * is played.
 */
#include "engine/ui/ClickSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void PlayClickSound(const Component& widget, const std::string& own) {
  if (!own.empty()) {
    Audio::Play(own);
  } else if (const Canvas* canvas = widget.gameObject().GetComponentInParent<Canvas>()) {
    Audio::Play(canvas->clickSound);
  }
}

}  // namespace engine
