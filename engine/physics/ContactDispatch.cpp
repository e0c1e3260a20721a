// Contacts and triggers: gathered from Bullet's manifolds after the step, compared with the
// previous step's pairs, then handed to the components once Bullet has returned.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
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

enum class ContactPhase { Enter, Stay, Exit };

// The components that hear about a contact of `c`: its object's, then its body's object's.
std::vector<Ref<Component>> Listeners(Collider* c, RigidBody* body) {
  std::vector<Ref<Component>> out;
  auto add = [&out](SceneObject* o) {
    if (!o || !o->IsAlive()) return;
    for (auto& comp : o->components()) out.emplace_back(comp.get());
  };
  SceneObject* own = c->gameObject();
  add(own);
  if (body && body->gameObject() != own) add(body->gameObject());
  return out;
}

bool CanHear(Component* c) {
  return c && c->IsAlive() && !c->IsDestroyPending() && c->gameObject()->activeInHierarchy();
}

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

void WorldImpl::CollectContacts() {
  previous.swap(current);
  current.clear();
  currentIndex.clear();
  int n = dispatcher.getNumManifolds();
  for (int m = 0; m < n; ++m) {
    btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
    int count = man->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = man->getBody0();
    const btCollisionObject* o1 = man->getBody1();
    for (int p = 0; p < count; ++p) {
      const btManifoldPoint& pt = man->getContactPoint(p);
      if (pt.getDistance() > kTouching) continue;
      ColliderHandle* c0 = Resolve(o0, pt.m_index0);
      ColliderHandle* c1 = Resolve(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->placed || !c1->placed) continue;
      bool trigger = c0->collider->isTrigger() || c1->collider->isTrigger();
      if (trigger && c0->collider->isTrigger() && c1->collider->isTrigger()) continue;
      if (trigger ? (!c0->body && !c1->body) : (!IsDynamic(c0) && !IsDynamic(c1))) continue;
      bool swap = c0->collider->InstanceId() > c1->collider->InstanceId();
      ColliderHandle* a = swap ? c1 : c0;
      ColliderHandle* b = swap ? c0 : c1;
      PairKey key{a->collider->InstanceId(), b->collider->InstanceId()};
      auto [it, fresh] = currentIndex.emplace(key, current.size());
      if (fresh) {
        ContactPair pair;
        pair.key = key;
        pair.a = a->collider;
        pair.b = b->collider;
        pair.bodyA = a->body ? a->body->body : nullptr;
        pair.bodyB = b->body ? b->body->body : nullptr;
        pair.trigger = trigger;
        pair.collision = !trigger;
        current.push_back(std::move(pair));
      }
      ContactPair& pair = current[it->second];
      if (trigger) continue;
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
  std::sort(current.begin(), current.end(), [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
}

void WorldImpl::DispatchContacts() {
  struct Event {
    ContactPhase phase;
    const ContactPair* pair;
  };
  std::vector<Event> events;
  events.reserve(current.size() + 4);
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
      } else {
        events.push_back({ContactPhase::Stay, &current[i]});
      }
      ++i, ++k;
    }
  }
  if (events.empty()) return;

  // Handlers may deactivate or destroy anything, free joints or run queries: everything is
  // checked again before each call, and nothing of Bullet is touched while they run.
  auto inPlay = [](Collider* c) { return c && c->handle() && c->handle()->placed; };
  for (const Event& e : events) {
    const ContactPair& p = *e.pair;
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (!a || !b) continue;
    if (e.phase != ContactPhase::Exit && (!inPlay(a) || !inPlay(b))) continue;
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? a : b;
      Collider* other = side == 0 ? b : a;
      RigidBody* selfBody = side == 0 ? p.bodyA.Get() : p.bodyB.Get();
      if (!p.a || !p.b) break;
      if (p.trigger) {
        for (const Ref<Component>& r : Listeners(self, selfBody)) {
          if (!p.a || !p.b) break;
          Component* c = r.Get();
          if (!CanHear(c)) continue;
          if (e.phase == ContactPhase::Enter) c->OnTriggerEnter(other);
          else if (e.phase == ContactPhase::Stay) c->OnTriggerStay(other);
          else c->OnTriggerExit(other);
        }
        continue;
      }
      Collision col;
      col.thisCollider = self;
      col.collider = other;
      col.rigidbody = side == 0 ? p.bodyB.Get() : p.bodyA.Get();
      col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
      float sign = side == 0 ? 1.0f : -1.0f;
      col.relativeVelocity = p.relativeVelocity * sign;
      col.impulse = p.impulseNormal * (p.impulse * sign);
      if (e.phase != ContactPhase::Exit) {
        col.contacts = p.points;
        if (side == 1)
          for (ContactPoint& cp : col.contacts) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
          }
      }
      for (const Ref<Component>& r : Listeners(self, selfBody)) {
        if (!p.a || !p.b) break;
        Component* c = r.Get();
        if (!CanHear(c)) continue;
        if (e.phase == ContactPhase::Enter) c->OnCollisionEnter(col);
        else if (e.phase == ContactPhase::Stay) c->OnCollisionStay(col);
        else c->OnCollisionExit(col);
      }
    }
  }
}

}  // namespace engine::physics_detail
