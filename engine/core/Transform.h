#pragma once
// Position, rotation and scale of a scene object and its place in the hierarchy.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

enum class Space { World, Self };

class Transform : public Object {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}
  ~Transform() override;

  SceneObject* gameObject() const { return owner_; }
  const std::string& GetName() const override;

  // Local pose, relative to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  // Euler angles in degrees; the values last set are read back as they were set.
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  void SetForward(const Vec3& v);
  void SetUp(const Vec3& v);
  void SetRight(const Vec3& v);

  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;
  Vec3 TransformVector(const Vec3& v) const;
  Vec3 InverseTransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeping the world pose by default; with worldPositionStays false the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  // The first transform named `name` anywhere below this one, depth-first: each child, then its
  // own subtree, before the next child.
  Transform* FindInDescendants(std::string_view name) const;
  bool IsChildOf(const Transform* other) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // Bumped whenever the world pose of this transform may have changed.
  unsigned long long version() const { return version_; }

 private:
  friend class SceneObject;
  friend class Runtime;
  void MarkDirty();
  void LocalChanged();
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  Vec3 localEuler_{0};
  bool eulerValid_ = false;
  mutable bool dirty_ = true;
  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  unsigned long long version_ = 0;
};

}  // namespace engine
