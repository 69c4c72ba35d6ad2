#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// Told when a watched transform's world pose changes (physics follows its static colliders so).
class TransformObserver {
 public:
  virtual ~TransformObserver() = default;
  // Called when the pose goes from read to changed (not again until it is read), for the
  // transform itself or an ancestor moving.
  virtual void TransformChanged(Transform& transform) = 0;
};

// Position, rotation and scale of a scene object, local to its parent, and the hierarchy.
// The world matrix and the world rotation are cached, each with its own dirty mark. A change marks
// the node and its subtree dirty, stopping at nodes already dirty in both (a dirty node's whole
// subtree is always dirty, since a node is refreshed only after its parent); a read refreshes the
// dirty nodes on the way up, each once.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local pose, relative to the parent.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(math::Euler(degrees)); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  // World pose.
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }
  // Product of the scales down the chain (exact for unrotated or uniformly scaled chains).
  Vec3 LossyScale() const;
  void SetPositionAndRotation(Vec3 p, const Quat& q);

  // Directions of the local axes in world space.
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  const Mat4& LocalToWorldMatrix() const;
  // The inverse of the world matrix, cached like it.
  const Mat4& WorldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f)); }
  Vec3 InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocalMatrix() * Vec4(world, 1.0f)); }
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return InverseRotation() * world; }
  // The inverse of the world rotation, cached like it.
  const Quat& InverseRotation() const;
  Vec3 TransformVector(Vec3 local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 0.0f)); }

  void Translate(Vec3 delta, bool worldSpace = false);
  // Rotates by Euler degrees, about the local axes (default) or the world axes.
  void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
  // The same by a rotation made beforehand (math::Euler of the degrees gives the same result).
  void Rotate(const Quat& rotation, bool worldSpace = false);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  // Turns +z towards the point, with +y as close to `up` as it can.
  void LookAt(Vec3 worldPoint, Vec3 up = Vec3(0, 1, 0));

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  // Changes whenever any transform is re-parented (for caches of what lies above an object).
  static uint64_t HierarchyStamp() { return hierarchyStamp_; }
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& Children() const { return children_; }
  // Child by name, or by a path of names separated by '/' ("Body/Arm_L"); includes inactive ones.
  Transform* Find(std::string_view path) const;
  // Depth-first search of the whole subtree by name.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Changes after every change of the world pose of this transform (including moves of a parent);
  // systems that mirror the pose (physics, rendering) compare it to spot moves.
  uint64_t Version() const {
    if (dirty_) Refresh();
    return version_;
  }

  // One observer per transform (or none), told of pose changes; the observer must unset itself
  // before it goes.
  void SetObserver(TransformObserver* observer) { observer_ = observer; }
  TransformObserver* Observer() const { return observer_; }

 private:
  friend class GameObject;
  friend class Runtime;
  void MarkDirty();        // the local rotation or the parent changed: matrices and rotations
  void MarkMatrixDirty();  // the local position or scale changed: matrices only
  void Refresh() const;
  void RefreshRotation() const;
  void DetachFromParent();

  static inline uint64_t hierarchyStamp_ = 0;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable uint64_t version_ = 0;
  TransformObserver* observer_ = nullptr;
  mutable Mat4 worldInverse_{1.0f};
  mutable Quat worldRotationInverse_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool dirty_ = true;          // world_ (and the version) wait for a refresh
  mutable bool rotationDirty_ = true;  // worldRotation_ waits for a refresh
  mutable bool inverseValid_ = false;  // worldInverse_ is the inverse of a clean world_
  mutable bool rotationInverseValid_ = false;
};

}  // namespace engine
