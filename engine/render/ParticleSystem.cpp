/*
 * Simulates particles on the CPU and draws each one as a cube. Play resets the clocks and arms the
 * burst; each Update then steps the particles, emits new ones and submits the living to Graphics.
 * Particles hold world-space positions and velocities, so they do not follow the object once
 * emitted. Stopping ends emission only: those already out live to the end of their lifetime.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

void ParticleSystem::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("playOnAwake", playOnAwake);
  v("burst", burst);
  v("rate", rate);
  v("duration", duration);
  v("lifetime", lifetime);
  v("lifetimeRandomness", lifetimeRandomness);
  v("speed", speed);
  v("speedRandomness", speedRandomness);
  v("spread", spread);
  v("gravity", gravity);
  v("drag", drag);
  v("startSize", startSize);
  v("endSize", endSize);
  v("spinSpeed", spinSpeed);
  v("startColor", startColor);
  v("endColor", endColor);
  v("palette", palette);
  v("lit", lit);
  v("maxParticles", maxParticles);
  v("seed", seed);
  v("destroyWhenDone", destroyWhenDone);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // The effects stream, not the gameplay one: a puff must never move where the next enemy spawns.
  random_.Seed(seed != 0 ? static_cast<uint64_t>(seed) : Random::EffectsU32());
  // A non-zero seed repeats the same random sequence on every Play. Particles still alive from an
  // earlier run are kept.
  playing_ = true;
  playedFor_ = 0;
  toEmit_ = 0;
  // The burst leaves on the next step, from wherever the object stands by then (Instantiate
  // places a prefab's copy after its Awake).
  burstPending_ = true;
}

void ParticleSystem::Stop() {
  playing_ = false;
  burstPending_ = false;
}

void ParticleSystem::Emit(int count) {
  const Vector3 origin = transform().position();
  const Quaternion rotation = transform().rotation();
  const float halfAngle = std::clamp(spread, 0.0f, 180.0f) * Mathf::Deg2Rad;
  // Whatever exceeds the cap is dropped, not postponed: with 95 of 100 alive, a request for 10
  // adds 5.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) {
    Particle p;
    // Uniform over the cone's cap: cos(theta) uniform between cos(halfAngle) and 1.
    float cosTheta = 1 - random_.value() * (1 - std::cos(halfAngle));
    // Rounding could push the difference slightly below zero, which would make the root NaN.
    float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    float phi = random_.value() * 2 * Mathf::PI;
    // The cone opens along the object's own up axis; the rotation below turns it into world space.
    Vector3 dir{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    // Randomness only slows: speed 10 with randomness 0.25 gives 7.5 to 10.
    float s = speed * (1 - Mathf::Clamp01(speedRandomness) * random_.value());
    p.position = origin;
    p.velocity = (rotation * dir) * s;
    p.spinAxis = Vector3{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
    // A vector this short has no usable direction to normalise, so up stands in.
    if (p.spinAxis.sqrMagnitude() < 1e-6f) p.spinAxis = Vector3::up();
    p.spinAxis = p.spinAxis.normalized();
    p.spin = random_.Range(0.0f, 360.0f);
    // The floor keeps the age / lifetime divisions from dividing by zero.
    p.lifetime = std::max(0.001f, lifetime * (1 - Mathf::Clamp01(lifetimeRandomness) * random_.value()));
    p.startColor =
        palette.empty() ? startColor : palette[static_cast<size_t>(random_.Range(0, static_cast<int>(palette.size())))];
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // The burst goes before the ageing loop, so its particles already move in this step; those
  // emitted by rate at the end start moving in the next.
  if (burstPending_) {
    burstPending_ = false;
    Emit(burst);
  }
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    // The factor stops at zero so that a long step halts a particle instead of reversing it: drag
    // 5 over 0.3 s would give -0.5.
    if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
    p.position += p.velocity * dt;
    p.spin += spinSpeed * dt;
  }
  // Expired particles go before the rate emission below, which frees their places under the cap.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  playedFor_ += dt;
  float emitting = dt;
  if (duration > 0 && playedFor_ >= duration) {
    // Only the part of the step inside the duration emits. With duration 1 and a 0.2 s step ending
    // at 1.1, that is 0.1 s.
    emitting = std::max(0.0f, dt - (playedFor_ - duration));
    playing_ = false;
  }
  // A system with nothing more to emit has played once it has let its burst go.
  if (rate <= 0 && duration <= 0) playing_ = false;
  // Fractions carry over between steps: rate 20 at 0.016 s adds 0.32 a step, so the fourth reaches
  // 1.28, emits one and keeps 0.28.
  toEmit_ += std::max(0.0f, rate) * emitting;
  // The allowance forgives the rounding of many small steps (rate 20 for 0.5 s is 10, not 9).
  int whole = static_cast<int>(toEmit_ + 1e-3f);
  // The allowance can emit a particle slightly early, which would leave a tiny negative remainder.
  toEmit_ = std::max(0.0f, toEmit_ - static_cast<float>(whole));
  Emit(whole);
}

float ParticleSystem::SizeOf(const Particle& p) const { return Mathf::Lerp(startSize, endSize, p.age / p.lifetime); }

Color ParticleSystem::ColorOf(const Particle& p) const {
  float t = Mathf::Clamp01(p.age / p.lifetime);
  if (!palette.empty()) {
    Color c = p.startColor;
    // With a palette, startColor and endColor supply only alpha: palette alpha 1, startColor alpha
    // 0.5 and endColor alpha 0 give 0.25 at half life.
    c.a = Mathf::Lerp(p.startColor.a * startColor.a, endColor.a, t);
    return c;
  }
  return Color::Lerp(p.startColor, endColor, t);
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime());
  Submit();
  // Checked after the submit, and skipped when destruction is already pending so that it is
  // requested once.
  if (destroyWhenDone && isDone() && !gameObject().IsDestroyPending()) Object::Destroy(&gameObject());
}

void ParticleSystem::Submit() {
  auto* renderer = Runtime::TryGet<Renderer>();
  if (!renderer || !renderer->collectsDrawLists() || particles_.empty()) return;
  if (!mesh_) mesh_ = Mesh::Primitive(PrimitiveType::Cube);
  // Each particle needs a material of its own, because materials are read when the frame is drawn:
  // a single shared one would show the last particle's colour on all. The pool is reused by index,
  // so the loop below rewrites the colour, lighting and mode each time.
  while (materials_.size() < particles_.size()) {
    auto m = std::make_shared<Material>();
    m->name = "Particle";
    materials_.push_back(std::move(m));
  }
  for (size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    Material& m = *materials_[i];
    Color c = ColorOf(p);
    m.color = c;
    m.lit = lit;
    // Nearly full alpha counts as opaque, which keeps solid particles out of the sorted, blended
    // queue.
    m.renderMode = c.a < 0.999f ? RenderMode::Transparent : RenderMode::Opaque;
    // A negative size would mirror the cube, so it becomes zero.
    float size = std::max(0.0f, SizeOf(p));
    Graphics::DrawMesh(mesh_,
                       Matrix4x4::TRS(p.position, Quaternion::AngleAxis(p.spin, p.spinAxis), Vector3::one() * size),
                       materials_[i], gameObject().layer());
  }
}

BR_REGISTER_COMPONENT(ParticleSystem);

}  // namespace engine
