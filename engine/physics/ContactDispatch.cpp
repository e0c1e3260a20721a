// Contacts and triggers: gathered from Bullet's manifolds after the step, compared with the
// previous step's pairs, then handed to the components once Bullet has returned.
#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/core/Runtime.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_detail {

namespace {

// Manifold points closer than this count as touching; Bullet keeps points a little apart too.
constexpr float kTouching = 0.01f;

const ObjectInfo* InfoOf(const btCollisionObject* o) {
  return static_cast<const ObjectInfo*>(o->getUserPointer());
}

bool IsDynamic(const ColliderHandle* c) { return c->body && !c->body->body->isKinematic(); }

// Who a side of a contact is: its body, or a static collider on its own.
uint64_t SideOf(const ColliderHandle* c) { return c->body ? c->body->body->InstanceId() : c->collider->InstanceId(); }

}  // namespace

ColliderHandle* WorldImpl::Resolve(const btCollisionObject* o, int childIndex) const {
  const ObjectInfo* info = InfoOf(o);
  if (!info) return nullptr;
  if (info->single) return info->single;
  const btCollisionShape* s = o->getCollisionShape();
  if (s->isCompound() && info->body) {
    auto& ch = info->body->children;
    if (childIndex >= 0 && size_t(childIndex) < ch.size()) return ch[size_t(childIndex)];
  }
  return nullptr;
}

ColliderHandle* WorldImpl::ResolveShape(const btCollisionObjectWrapper* w, int index) const {
  if (auto* c = static_cast<ColliderHandle*>(w->getCollisionShape()->getUserPointer())) return c;
  return Resolve(w->getCollisionObject(), index);
}

namespace {

// Ready to hear a callback: alive, not on its way out, on an active object.
bool CanHear(Component* c) {
  return c->IsAlive() && !c->IsDestroyPending() && c->gameObject()->activeInHierarchy();
}

// Calls `call` on every component of the collider's object, then of its body's object when that
// is another one. Walks by index: handlers may add components or destroy things, and nothing is
// freed before the end of the frame.
template <class F>
void ForListeners(Collider* self, RigidBody* body, const Ref<Collider>& a, const Ref<Collider>& b, F&& call) {
  SceneObject* objects[2] = {self->gameObject(), nullptr};
  if (body && body->IsAlive() && body->gameObject() != objects[0]) objects[1] = body->gameObject();
  for (SceneObject* o : objects) {
    if (!o || !o->IsAlive()) continue;
    for (size_t i = 0; i < o->components().size(); ++i) {
      if (!a || !b || !o->IsAlive()) return;
      Component* c = o->components()[i].get();
      if (CanHear(c)) Guarded(c, "contact callback", [&] { call(c); });
    }
  }
}

}  // namespace

void WorldImpl::CollectContacts() {
  previous.swap(current);
  // Slots are reused step to step, keeping their point buffers.
  size_t used = 0;
  int n = dispatcher.getNumManifolds();
  for (int m = 0; m < n; ++m) {
    btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
    int count = man->getNumContacts();
    if (count == 0) continue;
    int first = -1;
    for (int p = 0; p < count && first < 0; ++p)
      if (man->getContactPoint(p).getDistance() <= kTouching) first = p;
    if (first < 0) continue;
    // Each manifold is one collider pair (compounds keep one per child pair); collisions are
    // told per pair of bodies, triggers per pair of colliders.
    const btManifoldPoint& head = man->getContactPoint(first);
    ColliderHandle* c0 = Resolve(man->getBody0(), head.m_index0);
    ColliderHandle* c1 = Resolve(man->getBody1(), head.m_index1);
    if (!c0 || !c1 || c0 == c1 || !c0->placed || !c1->placed) continue;
    bool t0 = c0->collider->isTrigger(), t1 = c1->collider->isTrigger();
    bool trigger = t0 || t1;
    if (t0 && t1) continue;
    if (trigger ? (!c0->body && !c1->body) : (!IsDynamic(c0) && !IsDynamic(c1))) continue;
    uint64_t s0 = trigger ? c0->collider->InstanceId() : SideOf(c0);
    uint64_t s1 = trigger ? c1->collider->InstanceId() : SideOf(c1);
    bool swap = s0 > s1;
    ColliderHandle* a = swap ? c1 : c0;
    ColliderHandle* b = swap ? c0 : c1;
    if (used == current.size()) current.emplace_back();
    ContactPair& pair = current[used++];
    pair.key = PairKey{std::min(s0, s1), std::max(s0, s1)};
    pair.order = static_cast<uint32_t>(m);
    // A slot often holds the same pair as last time: re-pointing a reference is not free.
    auto point = [](auto& ref, auto* target) {
      if (ref.Get() != target || !target) ref = target;
    };
    point(pair.a, a->collider);
    point(pair.b, b->collider);
    point(pair.bodyA, a->body ? a->body->body : nullptr);
    point(pair.bodyB, b->body ? b->body->body : nullptr);
    pair.trigger = trigger;
    pair.collision = !trigger;
    pair.resting = !trigger && !man->getBody0()->isActive() && !man->getBody1()->isActive();
    pair.points.clear();
    pair.impulse = 0;
    pair.relativeVelocity = Vec3(0);
    pair.impulseNormal = Vec3(0);
    if (trigger) continue;
    for (int p = first; p < count; ++p) {
      const btManifoldPoint& pt = man->getContactPoint(p);
      if (pt.getDistance() > kTouching) continue;
      // Bullet's normal points from object 1 toward object 0; ours from b toward a.
      btVector3 nb = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      ContactPoint cp;
      cp.point = ToGlm(mid);
      cp.normal = ToGlm(nb);
      cp.separation = pt.getDistance();
      cp.thisCollider = a->collider;
      cp.otherCollider = b->collider;
      if (pair.points.empty()) {
        auto pointVelocity = [&](const ColliderHandle* c) {
          if (!c->body) return Vec3(0);
          Vec3 com = ToGlm(c->body->rb->getCenterOfMassPosition());
          return c->body->preVelocity + glm::cross(c->body->preAngular, cp.point - com);
        };
        pair.relativeVelocity = pointVelocity(b) - pointVelocity(a);
        pair.impulseNormal = cp.normal;
      }
      pair.impulse += pt.getAppliedImpulse();
      pair.points.push_back(cp);
    }
  }
  current.resize(used);
  std::sort(current.begin(), current.end(), [](const ContactPair& x, const ContactPair& y) {
    return x.key < y.key || (x.key == y.key && x.order < y.order);
  });
  // The manifolds of one pair of bodies become one pair, holding all their points.
  size_t out = 0;
  for (size_t i = 0; i < current.size(); ++i) {
    if (out > 0 && current[out - 1].key == current[i].key) {
      ContactPair& into = current[out - 1];
      into.points.insert(into.points.end(), current[i].points.begin(), current[i].points.end());
      into.impulse += current[i].impulse;
      continue;
    }
    if (out != i) std::swap(current[out], current[i]);
    ++out;
  }
  current.resize(out);
}

void WorldImpl::DispatchContacts() {
  events.clear();
  size_t i = 0, k = 0;
  while (i < current.size() || k < previous.size()) {
    if (k == previous.size() || (i < current.size() && current[i].key < previous[k].key)) {
      events.push_back({ContactPhase::Enter, &current[i++]});
    } else if (i == current.size() || previous[k].key < current[i].key) {
      events.push_back({ContactPhase::Exit, &previous[k++]});
    } else {
      // A pair that turned from trigger to solid (or back) leaves one kind and enters the other.
      if (current[i].trigger != previous[k].trigger) {
        events.push_back({ContactPhase::Exit, &previous[k]});
        events.push_back({ContactPhase::Enter, &current[i]});
      } else if (!current[i].resting) {
        events.push_back({ContactPhase::Stay, &current[i]});
      }
      ++i, ++k;
    }
  }
  if (events.empty()) return;

  // Handlers may deactivate or destroy anything, free joints or run queries: everything is
  // checked again before each call, and nothing of Bullet is touched while they run.
  auto inPlay = [](Collider* c) { return c && c->handle() && c->handle()->placed; };
  Collision& col = scratch;
  std::vector<Collider*>& selves = scratchColliders;
  std::vector<SceneObject*>& heardBy = scratchObjects;
  for (const ContactEvent& e : events) {
    const ContactPair& p = *e.pair;
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (!a || !b) continue;
    if (e.phase != ContactPhase::Exit && (!inPlay(a) || !inPlay(b))) continue;
    for (int side = 0; side < 2; ++side) {
      if (!p.a || !p.b) break;
      Collider* self = side == 0 ? a : b;
      Collider* other = side == 0 ? b : a;
      RigidBody* selfBody = side == 0 ? p.bodyA.Get() : p.bodyB.Get();
      if (p.trigger) {
        ForListeners(self, selfBody, p.a, p.b, [&](Component* c) {
          if (e.phase == ContactPhase::Enter) c->OnTriggerEnter(other);
          else if (e.phase == ContactPhase::Stay) c->OnTriggerStay(other);
          else c->OnTriggerExit(other);
        });
        continue;
      }
      col.thisCollider = self;
      col.collider = other;
      col.rigidbody = side == 0 ? p.bodyB.Get() : p.bodyA.Get();
      col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
      float sign = side == 0 ? 1.0f : -1.0f;
      col.relativeVelocity = p.relativeVelocity * sign;
      col.impulse = p.impulseNormal * (p.impulse * sign);
      col.contacts.clear();
      if (e.phase != ContactPhase::Exit) {
        col.contacts.assign(p.points.begin(), p.points.end());
        if (side == 1)
          for (ContactPoint& cp : col.contacts) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
          }
      }
      // Heard on the object of each of this side's colliders that touched (with that collider as
      // this one), then on the body's object, each once.
      selves.clear();
      selves.push_back(self);
      // (The points of an ended pair may name colliders freed since: an exit goes to the pair's.)
      if (e.phase != ContactPhase::Exit)
        for (const ContactPoint& cp : p.points) {
          Collider* own = side == 0 ? cp.thisCollider : cp.otherCollider;
          if (own && std::find(selves.begin(), selves.end(), own) == selves.end()) selves.push_back(own);
        }
      heardBy.clear();
      for (size_t k = 0; k <= selves.size(); ++k) {
        if (!p.a || !p.b) break;
        Collider* own = k < selves.size() ? selves[k] : self;
        SceneObject* o = k < selves.size() ? own->gameObject() : (selfBody && selfBody->IsAlive() ? selfBody->gameObject() : nullptr);
        if (k < selves.size() && k > 0 && (!own->IsAlive() || !inPlay(own))) continue;
        if (!o || !o->IsAlive() || std::find(heardBy.begin(), heardBy.end(), o) != heardBy.end()) continue;
        heardBy.push_back(o);
        col.thisCollider = own;
        for (size_t i = 0; i < o->components().size(); ++i) {
          if (!p.a || !p.b || !o->IsAlive()) break;
          Component* c = o->components()[i].get();
          if (!CanHear(c)) continue;
          Guarded(c, "contact callback", [&] {
            if (e.phase == ContactPhase::Enter) c->OnCollisionEnter(col);
            else if (e.phase == ContactPhase::Stay) c->OnCollisionStay(col);
            else c->OnCollisionExit(col);
          });
        }
      }
    }
  }
}

}  // namespace engine::physics_detail
