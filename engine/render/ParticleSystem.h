// ParticleSystem: a small emitter for feedback effects (dust, confetti, sparks). Particles leave the
// object's position in a cone about its up axis, fall with `gravity`, grow or shrink from
// `startSize` to `endSize` and fade from `startColor` to `endColor` over their `lifetime`; each is
// drawn as a small turning cube through Graphics::DrawMesh on the object's layer. With the null
// backend they are simulated alike and nothing is drawn.
//
// Emission: `burst` particles at once on the first step after it starts playing, then `rate` a second for
// `duration` seconds (0: for as long as it plays). A system that has stopped emitting and whose
// particles have all died is done; with `destroyWhenDone` its object is destroyed then, so that a
// prefab instance cleans itself up.
//
// Randomness comes from a generator of its own, seeded by `seed`, or (seed 0) by one draw from the
// engine's effects stream (Random::EffectsU32), each time it starts playing: a run with a given
// --seed replays the same particles, and effects never change the gameplay's random draws.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"

namespace engine {

class Material;
class Mesh;

class ParticleSystem final : public Component {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    Vector3 spinAxis;
    float spin = 0;  // degrees
    float age = 0;
    float lifetime = 1;
    Color startColor;  // the particle's own start colour (startColor, or a pick from `palette`)
  };

  bool playOnAwake = true;
  int burst = 0;
  float rate = 0;      // particles a second
  float duration = 0;  // seconds of `rate` emission; 0: while playing
  float lifetime = 1;
  float lifetimeRandomness = 0;  // 0..1: a particle lives lifetime * (1 - r * random)
  float speed = 2;
  float speedRandomness = 0;  // 0..1, likewise
  float spread = 30;          // half-angle of the cone about the object's up axis, degrees
  float gravity = 9.81f;      // downward acceleration
  float drag = 0;             // velocity lost per second, as a fraction
  float startSize = 0.2f;
  float endSize = 0.2f;
  float spinSpeed = 180;  // degrees a second
  Color startColor = Color::white();
  Color endColor = Color::white();
  // When not empty, each particle's start colour is a pick from here (confetti); it still fades
  // towards endColor's alpha over its life.
  std::vector<Color> palette;
  bool lit = true;
  int maxParticles = 200;
  int seed = 0;
  bool destroyWhenDone = false;

  void Play();
  // Stops emitting; living particles go on to the end of their lives.
  void Stop();
  // Emits `count` particles now (capped by maxParticles).
  void Emit(int count);
  // Advances every particle and the emission by `dt` seconds (Update does it with Time::deltaTime).
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  bool isDone() const { return !playing_ && !burstPending_ && particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // The size and colour a particle has now.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  void Describe(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

 private:
  void Submit();
  RandomGenerator random_;
  bool playing_ = false;
  bool burstPending_ = false;
  float playedFor_ = 0;
  float toEmit_ = 0;  // fractional particles carried between frames
  std::vector<Particle> particles_;
  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;  // one per drawn particle: each has its colour
};

}  // namespace engine
