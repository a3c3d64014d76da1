/*
 * Keeps the list of enabled renderers that drawing walks, and works out each one's matrix, world
 * bounds and private material. Enabling adds a renderer to the list; disabling or destroying it
 * takes it out. Bounds go through the same matrix as the drawing, so squash and stretch is
 * included in them.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {
namespace {
std::vector<MeshRenderer*>& Registry() {
  static std::vector<MeshRenderer*> renderers;
  return renderers;
}
void Unregister(MeshRenderer* r) {
  auto& all = Registry();
  // Keeps the order of the others and does nothing if the renderer has already gone, so disabling
  // and then destroying is fine.
  all.erase(std::remove(all.begin(), all.end(), r), all.end());
}
}  // namespace

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
  Vector3 c = m.MultiplyPoint3x4(local.center);
  Vector3 e;
  // Absolute values make every axis add to the reach, whatever its sign. A unit cube turned 45
  // degrees about z gets x extent 0.707 * 0.5 + 0.707 * 0.5 = 0.707.
  for (int row = 0; row < 3; ++row)
    e[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
             std::fabs(m(row, 2)) * local.extents.z;
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

MeshRenderer::MeshRenderer() : sharedMaterial(std::make_shared<Material>()) {}
MeshRenderer::~MeshRenderer() { Unregister(this); }

void MeshRenderer::OnEnable() {
  auto& all = Registry();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}
void MeshRenderer::OnDisable() { Unregister(this); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }

Material& MeshRenderer::material() {
  if (!ownsCopy_) {
    // With no shared material the copy starts from the defaults.
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    ownsCopy_ = true;
  }
  return *sharedMaterial;
}

MeshFilter* MeshRenderer::meshFilter() const { return gameObject().GetComponent<MeshFilter>(); }

Bounds MeshRenderer::bounds() const {
  MeshFilter* f = meshFilter();
  if (!f || !f->sharedMesh) return Bounds(transform().position(), Vector3::zero());
  return TransformBounds(f->sharedMesh->bounds(), drawMatrix());
}

Matrix4x4 MeshRenderer::drawMatrix() const {
  const Matrix4x4 m = transform().localToWorldMatrix();
  if (drawScale == Vector3::one()) return m;
  // Applied right to left: pivot to the origin, scale, back again, then the object's transform.
  // With pivot y = -1 and scale 0.5, a point at y = 1 lands at 0 while the pivot stays put.
  return m * Matrix4x4::Translate(drawPivot) * Matrix4x4::Scale(drawScale) * Matrix4x4::Translate(-drawPivot);
}

void MeshRenderer::Describe(FieldVisitor& v) {
  Component::Describe(v);
  DescribeMaterial(v, "material", sharedMaterial);
  v("castShadows", castShadows);
  v("receiveShadows", receiveShadows);
  // A material read from a file belongs to this renderer alone.
  if (v.reading()) ownsCopy_ = true;
}

BR_REGISTER_COMPONENT(MeshRenderer);

}  // namespace engine
