#pragma once
// A small sandbox for tests: a catalogue built in code, crate and block templates with real
// bodies, the game controller, save manager and pools in a boot scene, and a play scene
// "Map 0" with a floor.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "engine/core/Runtime.h"
#include "sandbox/GameData/ConfigSO.h"
#include "support/TestRuntime.h"

class ObjectorPooling;

namespace sandbox_test {

// builder/objects: [Crate (hp 30, atk 7), Plank (locked)]; blockBuilder-typed builder/blocks:
// [Block]; human/red: [Fighter] (no template: not built); maps "Map 0" (open), "Map 1"
// (locked), "Map 2" (hidden).
std::shared_ptr<ConfigSO> MakeConfig();

// Container > "Object" (Builder, body, box collider, sound) > "Model" (renderer).
engine::Prefab CrateTemplate();
engine::Prefab BlockTemplate();

struct Sandbox : testing::Test {
  testing_support::TestRuntime t;
  std::shared_ptr<ConfigSO> config = MakeConfig();
  ObjectorPooling* pool = nullptr;

  // Boots the services (controller, save manager, pools) and opens "Map 0".
  void Boot();
  void LoadMap(const std::string& key = "Map 0");
};

}  // namespace sandbox_test
