// EventManagerData: one registered listener. A listener tied to a scene object is skipped and then
// dropped once that object is gone: freed, or destroyed and waiting for the end of the frame.
// An inactive object still counts as alive.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/events/EventHandle.h"

struct EventManagerData {
  bool m_objRelate = false;
  EventHandle m_handle;
  engine::Ref<engine::GameObject> m_gameObj;

  bool ObjectGone() const { return m_objRelate && !m_gameObj.alive(); }
};
