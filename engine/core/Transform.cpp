/*
 * Keeps each node's local position, rotation and scale as the source of truth and derives the
 * world matrix and rotation from them on demand. Setters write local values and call MarkDirty,
 * which flags the subtree; localToWorldMatrix later rebuilds what is flagged, parents first.
 * World-space setters convert their input through the parent into local values. SetParent rewires
 * the links, moves the object between scene lists and then refreshes the active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform::~Transform() { MarkDead(); }

const std::string& Transform::GetName() const { return owner_->name; }

// version_ moves on every call for the whole subtree, so a stored version number tells whether a
// world pose may have changed, even when nobody read the matrix in between.
void Transform::MarkDirty() {
  ++version_;
  if (dirty_) {
    // Descendants of a dirty node are dirty too, but their versions must still move.
    for (Transform* c : children_) c->MarkDirty();
    return;
  }
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::LocalChanged() { MarkDirty(); }

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  LocalChanged();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  eulerValid_ = false;
  LocalChanged();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  LocalChanged();
}

// Angles set through SetLocalEulerAngles come back exactly as given, 370 as 370; otherwise they
// are worked out from the quaternion.
Vec3 Transform::localEulerAngles() const {
  return eulerValid_ ? localEuler_ : Math::ToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
  localRotation_ = Math::Euler(degrees);
  localEuler_ = degrees;
  eulerValid_ = true;
  LocalChanged();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Mat4 local = Math::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
      // The parent call rebuilds dirty ancestors first, so a clean node always has clean
      // ancestors.
      world_ = parent_->localToWorldMatrix() * local;
      worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
  // Called for its side effect: it brings worldRotation_ up to date.
  localToWorldMatrix();
  return worldRotation_;
}

// Multiplies scales axis by axis up the chain, 2 over 3 giving 6; rotations between the levels are
// not taken into account.
Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::eulerAngles() const {
  if (!parent_) return localEulerAngles();
  return Math::ToEuler(rotation());
}

void Transform::SetPosition(const Vec3& p) {
  // Under an unrotated, unscaled parent at x = 5, world x = 7 is stored as local x = 2.
  localPosition_ = parent_ ? Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1)) : p;
  LocalChanged();
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetEulerAngles(const Vec3& degrees) {
  if (!parent_) {
    SetLocalEulerAngles(degrees);
    return;
  }
  SetRotation(Math::Euler(degrees));
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::SetForward(const Vec3& v) { SetRotation(Math::LookRotation(v, Vec3(0, 1, 0))); }
void Transform::SetUp(const Vec3& v) { SetRotation(Math::FromToRotation(Vec3(0, 1, 0), v)); }
void Transform::SetRight(const Vec3& v) { SetRotation(Math::FromToRotation(Vec3(1, 0, 0), v)); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1));
}
// Rotation only, so length is kept; TransformVector below also applies scale, and its w of 0
// leaves translation out.
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
  return glm::inverse(rotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(v, 0));
}

void Transform::Translate(const Vec3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat q = Math::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  Quat q = Math::AngleAxis(degrees, axis);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  SetRotation(Math::LookRotation(target - position(), up));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform '", owner_->name, "': child index ", index, " out of range (",
               childCount(), " children)");
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// Each path part must name a direct child: "arm/hand" looks for arm here, then hand under it. The
// first child of that name is taken with no going back to a namesake, and an empty path returns
// this node.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// Depth first: a match deep under an early child beats a later direct child.
Transform* Transform::FindInDescendants(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->owner_->name == name) return c;
    if (Transform* found = c->FindInDescendants(name)) return found;
  }
  return nullptr;
}

// True for the node itself too, which is how SetParent also refuses a node as its own parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
  }
  if (Scene* s = owner_->scene()) {
    auto& v = s->Roots();
    return static_cast<int>(std::find(v.begin(), v.end(), owner_) - v.begin());
  }
  return 0;
}

template <class V, class E> static void MoveWithin(V& v, E e, int index) {
  auto it = std::find(v.begin(), v.end(), e);
  if (it == v.end()) return;
  v.erase(it);
  // Clamped after the erase, so index is the final place: in A B C, moving A to 1 gives B A C.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, e);
}

void Transform::SetSiblingIndex(int index) {
  if (parent_)
    MoveWithin(parent_->children_, this, index);
  else if (Scene* s = owner_->scene())
    MoveWithin(s->Roots(), owner_, index);
}

// Far past any real count; MoveWithin clamps it to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("Transform '", owner_->name, "': cannot become a child of its own descendant '",
               newParent->owner_->name, "'");
    return;
  }
  // World pose read while the old parent still applies.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();

  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  } else if (Scene* s = owner_->scene()) {
    auto& v = s->Roots();
    v.erase(std::remove(v.begin(), v.end(), owner_), v.end());
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (parent_->owner_->scene() != owner_->scene()) owner_->SetSceneRecursive(parent_->owner_->scene());
  } else if (Scene* s = owner_->scene()) {
    s->Roots().push_back(owner_);
  }

  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(wp, 1));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      Vec3 ps = parent_->lossyScale();
      // World scale 6 under a parent scale of 2 gives 3; a zero parent axis gives 0 instead of a
      // division by zero.
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                         ps.z != 0 ? ws.z / ps.z : 0);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
    eulerValid_ = false;
  }
  // Needed even with local values unchanged, as the new parent alone moves the world pose.
  MarkDirty();
  // The new parent may be inactive, or the old one may have been.
  owner_->RefreshActive();
  for (auto& c : owner_->components_)
    Guarded(c.get(), "OnTransformParentChanged", [&] { c->OnTransformParentChanged(); });
}

void Transform::DetachChildren() {
  // SetParent erases from children_, so the loop walks a copy.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
