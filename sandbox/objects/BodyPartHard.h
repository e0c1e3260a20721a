#pragma once
// A rigid part of a hard-body character: its contacts damage only its owner, with no part hit
// points, sounds or blood.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sandbox/objects/IBody.h"
#include "sandbox/objects/IStabbale.h"
#include "sandbox/objects/IStabber.h"

class BodyPartHard : public engine::Component, public IBody, public IStabbale {
 public:
  // Where a detached part goes: a layer for loose hard-body parts.
  static constexpr int kDetachedLayer = 13;

  engine::Ref<Objector> objector;
  std::vector<InterfaceRef<IStabber>> stabbers;

  void ChangeLayer() override;
  void DisconnectPart() override { ChangeLayer(); }
  Objector* GetObjector() override { return objector.Get(); }
  bool CanTakeDmg() override { return false; }
  engine::SceneObject* PartObject() override { return gameObject(); }
  void OnStabberEnter(IStabber* stabber) override;
  void OnStabberExit(IStabber* stabber) override;
  engine::RigidBody* GetRigidbody() override;
  std::vector<engine::Ref<engine::Collider>>* GetListCols() override;
  void SetUp(Objector* owner) { objector = owner; }

  void OnCollisionEnter(const engine::Collision& collision) override;
  // A part that goes away lets go of the blades stuck in it.
  void OnDisable() override;
};
