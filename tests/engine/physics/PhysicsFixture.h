/*
 * Gives each test its own runtime and helpers that place objects in it, so a test body reads as
 * scene, steps, checks. The helpers add a collider and, for moving bodies, a RigidBody, and return
 * the part a test goes on to use. Recorder turns contact callbacks into a list of Heard entries in
 * the order they arrive, which tests search or count after stepping.
 */
#pragma once
// A small scene kit for the physics tests: a runtime on a manual clock, ground, boxes, spheres,
// and a component that records every contact callback it hears.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestRuntime.h"

namespace physics_test {

using namespace engine;

// One callback, with names copied as strings so they stay readable after the objects are
// destroyed; otherBody is a plain pointer and does not. Trigger entries fill in only what and
// other.
struct Heard {
  std::string what;  // "enter", "stay", "exit", "tenter", "tstay", "texit"
  std::string other;
  std::string self;  // this side's collider object, for collisions
  Vec3 relativeVelocity{0};
  Vec3 impulse{0};
  int contacts = 0;
  RigidBody* otherBody = nullptr;
  // The objects of the colliders named by the contact points, on each side.
  std::set<std::string> selfParts, otherParts;
};

class Recorder : public Component {
 public:
  std::vector<Heard> heard;
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& h : heard) n += h.what == what;
    return n;
  }
  // Gives null when nothing matches. The pointer is into the vector, so it must not be kept across
  // steps that may record more.
  const Heard* First(const std::string& what) const {
    for (auto& h : heard)
      if (h.what == what) return &h;
    return nullptr;
  }
  void OnCollisionEnter(const Collision& c) override { Note("enter", c); }
  void OnCollisionStay(const Collision& c) override { Note("stay", c); }
  void OnCollisionExit(const Collision& c) override { Note("exit", c); }
  void OnTriggerEnter(Collider* o) override { Trig("tenter", o); }
  void OnTriggerStay(Collider* o) override { Trig("tstay", o); }
  void OnTriggerExit(Collider* o) override { Trig("texit", o); }

 private:
  void Trig(const char* what, Collider* o) {
    Heard h;
    h.what = what;
    h.other = o->gameObject()->name;
    heard.push_back(h);
  }
  void Note(const char* what, const Collision& c) {
    heard.push_back({what, c.collider->gameObject()->name, c.thisCollider->gameObject()->name, c.relativeVelocity,
                     c.impulse, c.contactCount(), c.rigidbody, {}, {}});
    // Many points often share a collider, and the sets fold them: four points on one box give one
    // name.
    for (const ContactPoint& p : c.contacts) {
      heard.back().selfParts.insert(p.thisCollider->gameObject()->name);
      heard.back().otherParts.insert(p.otherCollider->gameObject()->name);
    }
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  testing_support::TestRuntime tr;

  PhysicsWorld& world() { return tr.rt().GetSystem<PhysicsWorld>(); }
  // A 0.02 s frame matches one 50 Hz physics step, so Steps(50) is one second.
  void Steps(int n) { tr.Frames(n, 0.02f); }

  // Takes the height of the surface, not of the centre: top 0 with a 1 m thick slab puts the
  // centre at -0.5.
  SceneObject* Ground(float top = 0, Vec3 size = Vec3(40, 1, 40)) {
    SceneObject* g = SceneObject::Create("Ground");
    g->transform().SetPosition(Vec3(0, top - size.y * 0.5f, 0));
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
  }
  RigidBody* Box(const std::string& name, Vec3 pos, Vec3 size = Vec3(1), float mass = 1) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->SetSize(size);
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetMass(mass);
    return rb;
  }
  RigidBody* Ball(const std::string& name, Vec3 pos, float radius = 0.5f, float mass = 1) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetPosition(pos);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetMass(mass);
    return rb;
  }
  // Has no RigidBody, so ray hits on it report a null rigidbody.
  BoxCollider* StaticBox(const std::string& name, Vec3 pos, Vec3 size = Vec3(1), int layer = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    return c;
  }
};

}  // namespace physics_test
