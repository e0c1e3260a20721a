#pragma once
// An inert ragdoll bone: blades can stick into it and attacks can name it as the struck object,
// but it has no part hit points, cannot be torn off and does not burn.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/objects/IBody.h"
#include "sandbox/objects/IBurnable.h"
#include "sandbox/objects/IPoisonable.h"
#include "sandbox/objects/IStabbale.h"
#include "sandbox/objects/Objector.h"

class BodyPartInf : public engine::Component, public IBody, public IBurnable, public IPoisonable, public IStabbale {
 public:
  engine::Ref<Objector> objector;
  engine::Ref<engine::RigidBody> rb;

  engine::RigidBody* GetRigidbody() override { return rb.Get(); }
  std::vector<engine::Ref<engine::Collider>>* GetListCols() override;
  Objector* GetObjector() override { return objector.Get(); }
  engine::SceneObject* PartObject() override { return gameObject(); }

  // The template-time step: `rb` from the part's own object.
  virtual void EditorSetUp();
  void Burn() override {}
  void CancelBurn() override {}
  void Poison() override {}
  void CancelPoison() override {}
  bool CanTakeDmg() override { return false; }
  void ChangeLayer() override {}
  void DisconnectPart() override {}
  void OnStabberEnter(IStabber*) override {}
  void OnStabberExit(IStabber*) override {}
  virtual void OnGetDmg(int dmg) { (void)dmg; }
  virtual void SetUp(Objector* owner) { objector = owner; }
};
