#include "engine/physics/detail/RestingWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {

void RestingWorld::updateActivationState(btScalar timeStep) {
  supported_.clear();
  for (int m = 0; m < m_dispatcher1->getNumManifolds(); ++m) {
    btPersistentManifold* man = m_dispatcher1->getManifoldByIndexInternal(m);
    if (man->getNumContacts() == 0) continue;
    for (const btCollisionObject* o : {man->getBody0(), man->getBody1()})
      if (o->getIslandTag() >= 0 && !o->isStaticOrKinematicObject()) supported_.push_back(o->getIslandTag());
  }
  std::sort(supported_.begin(), supported_.end());
  islands_.assign(islands_.size(), Island{});
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    int state = body->getActivationState();
    if (state == ISLAND_SLEEPING || state == DISABLE_DEACTIVATION) {
      if (state == ISLAND_SLEEPING) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
      }
      continue;
    }
    auto* info = static_cast<ObjectInfo*>(body->getUserPointer());
    BodyHandle* h = info ? info->body : nullptr;
    const btTransform& pose = body->getWorldTransform();
    bool slow = body->getLinearVelocity().length2() < body->getLinearSleepingThreshold() * body->getLinearSleepingThreshold() &&
                body->getAngularVelocity().length2() < body->getAngularSleepingThreshold() * body->getAngularSleepingThreshold();
    bool hanging = !std::binary_search(supported_.begin(), supported_.end(), body->getIslandTag());
    bool still = slow;
    if (h && (hanging ? slow : !slow)) {
      // How far any point of the body has got: the centre's way plus the turn times its arm.
      btQuaternion dq = h->restRotation.inverse() * pose.getRotation();
      btScalar turn = dq.getAngleShortestPath();
      btVector3 axis = turn > SIMD_EPSILON ? dq.getAxis() : btVector3(1, 0, 0);
      btScalar arm2 = 0;
      for (int k = 0; k < 3; ++k) arm2 += (1 - axis[k] * axis[k]) * h->extents[k] * h->extents[k];
      btScalar moved = (pose.getOrigin() - h->restCentre).length() + turn * std::sqrt(arm2);
      // A hanging body must also keep its pose; a supported one that trembles against its
      // limits and contacts without getting anywhere rests as well.
      btScalar reach = hanging ? 1 : kTrembleReach;
      still = moved < kRestDistance * reach && turn < kRestAngle * reach;
    }
    if (still) {
      body->setDeactivationTime(body->getDeactivationTime() + timeStep);
    } else {
      body->setDeactivationTime(0);
      if (h) {
        h->restCentre = pose.getOrigin();
        h->restRotation = pose.getRotation();
      }
    }
    bool rests = body->getDeactivationTime() > kTimeToRest;
    if (rests && body->isStaticOrKinematicObject()) {
      body->setActivationState(ISLAND_SLEEPING);
    } else if (rests) {
      if (state == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
    } else {
      body->setActivationState(ACTIVE_TAG);
    }
    int tag = body->getIslandTag();
    if (tag >= 0 && !hanging) {
      if (static_cast<size_t>(tag) >= islands_.size()) islands_.resize(static_cast<size_t>(tag) + 1);
      Island& is = islands_[static_cast<size_t>(tag)];
      ++is.bodies;
      is.resting += rests;
      is.allSlow = is.allSlow && slow;
    }
  }
  // Bullet sleeps an island whole, so in a heap of many bodies one that creeps keeps all awake.
  // A supported island that mostly rests and in which nothing is quicker than the sleeping
  // speeds is at rest: its few creeping bodies sleep with it.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    int tag = body->getIslandTag();
    if (tag < 0 || static_cast<size_t>(tag) >= islands_.size() || body->getActivationState() != ACTIVE_TAG) continue;
    const Island& is = islands_[static_cast<size_t>(tag)];
    if (is.bodies >= kCrowdedIsland && is.allSlow && is.resting >= kRestingShare * static_cast<btScalar>(is.bodies))
      body->setActivationState(WANTS_DEACTIVATION);
  }
}

}  // namespace engine::physics_detail
