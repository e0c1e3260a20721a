#pragma once
// Fakes for the attack routine tests: a human that records what routines ask of it, a routine
// whose body counts its runs, and the shared random generator scripted to give chosen draws.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ragdoll/Puppet.h"
#include "sandbox/CombatSystem/ActionHolderSO.h"
#include "sandbox/CombatSystem/ActionSO.h"
#include "sandbox/IDragable.h"
#include "sandbox/objects/HumanObjector.h"
#include "support/TestRuntime.h"

namespace routine_test {

// A body part as the attack queries see it: a collider whose draggable names its character.
struct FakePart : engine::Component, IDragable {
  Objector* owner = nullptr;
  void StartDrag() override {}
  void OnDrag(const engine::Vec3&, const engine::Vec3&) override {}
  void OnDragPausing(const engine::Vec3&, const engine::Vec3&) override {}
  void OnUpdateCacheVel() override {}
  void EndDrag() override {}
  bool CanDrag() override { return true; }
  void CacheVel() override {}
  engine::RigidBody* GetRigidbody() override { return nullptr; }
  void AddForce(const engine::Vec3&) override {}
  Objector* GetObjector() override { return owner; }
  ActionEntity* GetActionEntity() override { return nullptr; }
};

struct FakeHuman : HumanObjector {
  int stops = 0;
  int ownAttacks = 0;
  using HumanObjector::Attack;
  void OnStop(bool) override { ++stops; }
  void Attack() override { ++ownAttacks; }
};

// Waits its cooldown and ends; counts how often its body started and ended.
struct CountingRoutine : ActionSO {
  int runs = 0;
  int ends = 0;
  std::string name;
  std::shared_ptr<ActionSO> InitNew(DynamicObject*) override {
    auto a = std::make_shared<CountingRoutine>();
    a->name = name;
    a->Clone(*this);
    return a;
  }
  engine::Routine DoAction(DynamicObject* o) override {
    ++runs;
    co_await engine::WaitSeconds(coolDownTime);
    ++ends;
    EndAttack(o);
  }
};

inline std::shared_ptr<CountingRoutine> Routine(std::string name, int priority, float range, float rate = 100,
                                                float coolDown = 1) {
  auto a = std::make_shared<CountingRoutine>();
  a->name = std::move(name);
  a->priority = priority;
  a->range = range;
  a->rateAttack = rate;
  a->coolDownTime = coolDown;
  return a;
}

struct Draw {
  int min, max, value;
};

// Seeds the shared generator so that its next integer draws give `draws`, in order.
inline void ScriptRandom(const std::vector<Draw>& draws) {
  for (uint64_t seed = 1; seed < 1000000; ++seed) {
    engine::Random::InitState(seed);
    bool match = true;
    for (auto& d : draws)
      if (engine::Random::Range(d.min, d.max) != d.value) {
        match = false;
        break;
      }
    if (match) {
      engine::Random::InitState(seed);
      return;
    }
  }
  FAIL() << "no seed gives the scripted draws";
}

struct Routines : testing::Test {
  testing_support::TestRuntime t;
  FakeHuman* human = nullptr;
  engine::Puppet* puppet = nullptr;
  void SetUp() override {
    auto* go = engine::SceneObject::Create("Fighter");
    human = go->AddComponent<FakeHuman>();
    puppet = go->AddComponent<engine::Puppet>();
    human->puppet = puppet;
  }
  // The character's private copy of a holder listing `routines`.
  std::shared_ptr<ActionHolderSO> Copy(std::vector<std::shared_ptr<ActionSO>> routines, float maxRange = 0) {
    ActionHolderSO templ;
    templ.actionList = std::move(routines);
    templ.maxRange = maxRange;
    human->holderSO = templ.InitNew(human);
    return human->holderSO;
  }
  CountingRoutine* At(ActionHolderSO& h, size_t i) { return static_cast<CountingRoutine*>(h.actionList.at(i).get()); }
};

}  // namespace routine_test
