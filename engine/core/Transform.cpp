/*
 * Computes world poses from local values along the parent chain and edits the hierarchy itself.
 * World setters convert into the parent's space and go through the local setters, whose Touch
 * drops the kept world values here and below. Children are owned by their parent's children_ list
 * and root objects by their scene's roots_, so changing parent or sibling order moves ownership
 * between or within those lists.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent_;
  return p ? &p->transform() : nullptr;
}

void Transform::Invalidate() {
  cached_ = 0;
  for (auto& child : gameObject().children_) {
    Transform& t = child->transform();
    // Stopping at a child with nothing kept relies on each getter asking the parent for the same
    // value before keeping its own.
    if (t.cached_ != 0) t.Invalidate();
  }
}

// The world values are computed with the same operations, in the same order, as walking the chain
// each time would: a kept value is exactly the one a fresh computation gives.
const Matrix4x4& Transform::WorldMatrix() const {
  if (!(cached_ & kMatrix)) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    Transform* p = parent();
    worldMatrix_ = p ? p->WorldMatrix() * local : local;
    cached_ |= kMatrix;
  }
  return worldMatrix_;
}

Vector3 Transform::position() const {
  Transform* p = parent();
  // Uses only the parent's matrix, so reading a position keeps nothing on this transform.
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  if (!(cached_ & kRotation)) {
    Transform* p = parent();
    // Normalized at each level so that rounding errors do not build up down a deep chain.
    worldRotation_ = p ? (p->rotation() * localRotation_).normalized() : localRotation_;
    cached_ |= kRotation;
  }
  return worldRotation_;
}

Vector3 Transform::lossyScale() const {
  if (!(cached_ & kScale)) {
    Transform* p = parent();
    // Multiplied axis by axis, ignoring rotation: under a parent scaled (2, 1, 1), a child turned
    // 90 degrees about z still reports (2, 1, 1), although its y axis is the stretched one.
    worldScale_ = p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
    cached_ |= kScale;
  }
  return worldScale_;
}

void Transform::set_position(Vector3 p) {
  Transform* par = parent();
  set_localPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::set_rotation(Quaternion q) {
  Transform* par = parent();
  // World rotation is parent * local, so the parent's inverse goes on the left.
  set_localRotation(par ? Quaternion::Inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  set_position(p);
  set_rotation(q);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
  // A local delta is turned but not scaled: the distance moved is the delta's length whatever the
  // scale.
  set_position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 euler, bool worldSpace) {
  Quaternion r = Quaternion::Euler(euler);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    set_rotation(r * rotation());
  else
    set_localRotation(localRotation_ * r);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // With a 180 degree turn about y around (1, 0, 0), a position of (3, 0, 0) has offset (2, 0, 0),
  // which becomes (-2, 0, 0) and lands at (-1, 0, 0).
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, and the rotation stays as it is.
  if (d.sqrMagnitude() > 1e-12f) set_rotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = gameObject();
  GameObject* oldParent = self.parent_;
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == oldParent) return;
  // Checked before anything changes, so a throw leaves the hierarchy intact. Starting at the
  // target itself also catches an object made its own parent.
  for (GameObject* g = target; g; g = g->parent_)
    if (g == &self) throw std::logic_error("SetParent would make " + self.name() + " its own ancestor");

  // The world pose and active state must be read while the old parent is still in place.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  bool wasActive = self.activeInHierarchy();

  // Take ownership out of the old place.
  auto& from = oldParent ? oldParent->children_ : self.scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &self; });
  // Ownership is moved out before the slot is erased; erasing first would destroy the object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);

  self.parent_ = target;
  if (target) {
    target->children_.push_back(std::move(owned));
    if (self.scene_ != target->scene_) {
      // The subtree follows its new parent's scene.
      std::vector<GameObject*> stack{&self};
      while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = target->scene_;
        for (auto& c : g->children_) stack.push_back(c.get());
      }
    }
  } else {
    self.scene_->roots_.push_back(std::move(owned));
  }

  if (worldPositionStays) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
    localRotation_ = p ? (Quaternion::Inverse(p->rotation()) * wr).normalized() : wr;
    Vector3 ps = p ? p->lossyScale() : Vector3::one();
    // A world scale of 2 under a parent scale of 4 gives 0.5 locally. An axis the parent flattens
    // to 0 gets 0 instead of a division by zero.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
  }
  // Needed even when the local values were not rewritten, since the kept world values may come
  // from the old chain.
  Touch();

  // Activation is reported last, when parent, scene and pose all agree. Objects in a scene still
  // loading are left out, as they wake when it is marked loaded.
  bool nowActive = self.activeInHierarchy();
  if (Runtime* rt = Runtime::TryCurrent(); rt && self.scene_->isLoaded() && !self.IsDestroyPending()) {
    if (!wasActive && nowActive) rt->OnHierarchyActivated(self);
    if (wasActive && !nowActive) rt->OnHierarchyDeactivated(self);
  }
}

Transform& Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform&>(*t);
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }
int Transform::childCount_max() const { return childCount(); }

Transform& Transform::GetChild(int index) const {
  auto& ch = gameObject().children_;
  if (index < 0 || index >= static_cast<int>(ch.size())) throw std::out_of_range("Transform child index out of range");
  return ch[static_cast<size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  GameObject& self = gameObject();
  auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &self) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject& self = gameObject();
  auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto owned = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  // The target index counts after removal: moving A to 2 in A B C D leaves B C D, then gives B C A
  // D.
  list.insert(list.begin() + to, std::move(owned));
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    // The first match at each level is final: if two children are named "a" and only the second
    // holds "b", "a/b" gives null.
    for (auto& c : cur->gameObject().children_)
      if (c->name() == part && !c->IsDestroyPending()) {
        next = &c->transform();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& p) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent())
    if (t == &p) return true;
  return false;
}

}  // namespace engine
