/*
 * Moves an object along a vertical sine wave around the position stored in Awake.
 */
#include "game/gameplay/WaterBob.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

BR_REGISTER_COMPONENT(WaterBob);

void WaterBob::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("height", height);
  v("period", period);
}

void WaterBob::Awake() {
  initialPosition = transform().position();
  // Maps a random 0..1 onto 1..-1: 0.25 becomes 0.5.
  offset = 1.0f - 2.0f * engine::Random::value();
}

void WaterBob::Update() {
  // The offset is added before the scaling, so the phase shift is offset * period radians: 0.5 at
  // period 2 shifts the wave by 1.
  const float wave = std::sin((engine::Time::time() + offset) * period) * height;
  // Computed from the stored start, so no error builds up over the frames.
  transform().set_position(initialPosition - engine::Vector3::up() * wave);
}
