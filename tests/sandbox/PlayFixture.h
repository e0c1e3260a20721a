#pragma once
// A play scene for the touch controls: the sandbox fixture's "Map 0" with a main camera, a back
// wall for the pointer's rays, the point body with its joint, the dispatcher, the play
// controller and the play screen's selection, and a pointer driven through the engine's input.
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "sandbox/SandboxFixture.h"

class PlayController;
class TouchController;
class UIButtonSpawnObject;
class UIButtonTypeObject;
class UIPlay;
class ObjectorParent;

namespace sandbox_test {

struct PlayScene : Sandbox {
  PlayController* pc = nullptr;
  TouchController* touch = nullptr;
  UIPlay* play = nullptr;
  UIButtonTypeObject* category = nullptr;
  UIButtonSpawnObject* item = nullptr;

  void SetUp() override;
  engine::Input& input() { return t.rt().GetSystem<engine::Input>(); }
  // The screen pixel over a world point of the play plane.
  engine::Vec2 Screen(const engine::Vec3& world) const;
  // Selects the catalogue item (category, group, index) as the item buttons do.
  void Select(TypeObject category, const std::string& group, int index);
  void Deselect();
  // A crate from the pool, resting on the floor at x.
  ObjectorParent* Crate(float x);
  // Press, hold `held` seconds moving by `move` pixels, release; frames of `dt`.
  void Tap(engine::Vec2 at, engine::Vec2 move = {0, 0}, float held = 0.1f, float dt = 0.01f);
};

}  // namespace sandbox_test
