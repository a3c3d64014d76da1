// SceneLoadCheck: whether a scene can be loaded, answered before a scene change touches anything.
// The change unloads the old scenes before it loads the new ones, so a scene that turned out to be
// missing or broken at that point would leave the player with nothing. The check therefore builds
// the scene once, as the loader would, in the engine's staging scene (where nothing wakes and no
// callback runs) and drops it again. The parsed file is handed to the scene manager, so that the
// load that follows does not parse it a second time.
#pragma once
#include <string>

namespace SceneLoadCheck {

// Empty when the scene loads; otherwise why not (not a plain name, no file, or the loader's
// "file:line: ..." message).
std::string WhyNotLoadable(const std::string& sceneName);

}  // namespace SceneLoadCheck
