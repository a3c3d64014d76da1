// SetupGame: the start-up of the game, on the application object "_AppObject" of the first scene.
// In its Awake — before the scene's first frame — it makes "_AppObject" persistent and sets the
// frame rate. Without "_AppObject" it logs the error and stops there: the game keeps running in the
// first scene with nothing initialised.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class SetupGame : public engine::Component {
 public:
  static constexpr const char* m_gameObjName = "_AppObject";
  static constexpr int kTargetFrameRate = 60;
  // The application object once found.
  static inline engine::Ref<engine::GameObject> m_gameObj;

  void Awake() override;

  // Test-only: forgets the application object; see TestReset.h.
  static void ResetForTests() { m_gameObj.reset(); }
};
