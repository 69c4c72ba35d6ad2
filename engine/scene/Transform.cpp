/*
 * Computes world poses lazily from local ones and maintains the parent and child links. Setters
 * store a local value and mark the subtree dirty, and getters rebuild the caches on demand,
 * parents first. World setters convert through the parent's inverse and then use the local
 * setters. Matrices and rotations have separate marks, so moving or scaling a node leaves the
 * cached rotations below it valid.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

// A node may be dirty in its matrix alone, after a move, so both marks must be set before the walk
// can stop. The observer is told only when the matrix mark goes from clean to dirty, so a move
// followed by a turn without a read between them notifies once.
void Transform::MarkDirty() {
  if (dirty_ && rotationDirty_) return;  // the subtree is dirty already
  rotationDirty_ = true;
  rotationInverseValid_ = false;
  if (!dirty_) {
    dirty_ = true;
    inverseValid_ = false;
    if (observer_) observer_->TransformChanged(*this);
  }
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::MarkMatrixDirty() {
  if (dirty_) return;  // the subtree's matrices are dirty already
  dirty_ = true;
  inverseValid_ = false;
  if (observer_) observer_->TransformChanged(*this);
  for (Transform* child : children_) child->MarkMatrixDirty();
}

// The parent is refreshed first, which keeps the rule that everything below a dirty node is dirty.
// The version rises once per refresh, so several changes between two reads count as one.
void Transform::Refresh() const {
  const Mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    if (parent_->dirty_) parent_->Refresh();
    world_ = parent_->world_ * local;
  } else {
    world_ = local;
  }
  dirty_ = false;
  ++version_;
}

void Transform::RefreshRotation() const {
  if (parent_) {
    if (parent_->rotationDirty_) parent_->RefreshRotation();
    // Normalized at each level so that rounding errors don't build up down a long chain.
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    worldRotation_ = localRotation_;
  }
  rotationDirty_ = false;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkMatrixDirty();  // world rotations do not depend on positions
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkMatrixDirty();  // nor on scales
}

const Mat4& Transform::LocalToWorldMatrix() const {
  if (dirty_) Refresh();
  return world_;
}

// Refreshing doesn't touch inverseValid_; the marking methods have already cleared it when the
// matrix went stale.
const Mat4& Transform::WorldToLocalMatrix() const {
  const Mat4& world = LocalToWorldMatrix();
  if (!inverseValid_) {
    worldInverse_ = glm::inverse(world);
    inverseValid_ = true;
  }
  return worldInverse_;
}

const Quat& Transform::InverseRotation() const {
  // Refreshed first (a root's too), so that the next change finds the rotation clean and drops
  // the inverse.
  if (rotationDirty_) RefreshRotation();
  if (!rotationInverseValid_) {
    worldRotationInverse_ = glm::inverse(worldRotation_);
    rotationInverseValid_ = true;
  }
  return worldRotationInverse_;
}

// A root's world position is its local one, so this path needs no refresh and leaves the dirty
// mark set.
Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return Vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(Vec3 p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  SetLocalPosition(parent_->InverseTransformPoint(p));
}

Quat Transform::Rotation() const {
  if (!parent_) return localRotation_;
  if (rotationDirty_) RefreshRotation();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& q) {
  if (!parent_) {
    SetLocalRotation(q);
    return;
  }
  // Solves parent * local = q for the local rotation.
  SetLocalRotation(parent_->InverseRotation() * q);
}

void Transform::SetPositionAndRotation(Vec3 p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

// Multiplies per axis: a local scale of 2 under a parent scaled by 3 gives 6.
Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

// A local delta is turned by the rotation but not scaled, so its length stays in world units.
void Transform::Translate(Vec3 delta, bool worldSpace) {
  SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vec3 eulerDegrees, bool worldSpace) {
  Rotate(math::Euler(eulerDegrees), worldSpace);
}

// The side of the multiplication picks the axes: r on the left turns about world axes, on the
// right about the node's own.
void Transform::Rotate(const Quat& r, bool worldSpace) {
  if (worldSpace)
    SetRotation(r * Rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

// Swings the offset from the point, then turns the node by the same rotation. Half a turn about y
// around the origin takes (2, 0, 0) to (-2, 0, 0).
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat r = math::AngleAxis(degrees, axis);
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
  const Vec3 dir = worldPoint - Position();
  // A target at the node's own position gives no direction, so the rotation is kept.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(math::LookRotation(dir, up));
}

// Only unlinks and leaves the cached pose as it is; SetParent marks it dirty afterwards.
void Transform::DetachFromParent() {
  if (!parent_) return;
  ++hierarchyStamp_;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(this))) return;  // would make a cycle
  ++hierarchyStamp_;
  // The world pose must be read before detaching, while the old parent still defines it.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(worldPos);
      localRotation_ = glm::normalize(parent_->InverseRotation() * worldRot);
      const Vec3 ps = parent_->LossyScale();
      // Divides out the new parent's scale: world scale 2 under a parent of 4 becomes 0.5. An axis
      // where the parent's scale is 0 gets 0 instead of a division by zero.
      localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                         ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  // Needed even when the local pose is kept, because the new parent changes the world pose.
  MarkDirty();
  owner_->OnParentChanged();
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Takes one name per step: "Body/Arm_L" finds "Body", then looks for "Arm_L" in it. The first
// child with a matching name is final, so a later sibling of the same name isn't tried. An empty
// path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->owner_->Name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* child : children_) {
    if (child->owner_->Name() == name) return child;
    if (Transform* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Taken out first, so the index is a place among the remaining siblings: moving A to 1 in A, B,
  // C gives B, A, C.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // The count is one too high once this node is taken out, and the clamp brings it down to the
  // end.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace engine
