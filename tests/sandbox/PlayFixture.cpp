/*
 * Builds a scene in which the play controls can be driven by a simulated pointer. SetUp comes
 * first, since it boots the services and fills the pointers the other methods use. A test then
 * picks an item with Select, turns a world point into a pixel with Screen, and passes that pixel
 * to Tap, which queues input and steps frames.
 */
#include "sandbox/PlayFixture.h"

#include "UI/UIButtonSpawnObject.h"
#include "UI/UIButtonTypeObject.h"
#include "UI/UIPlay.h"
#include "content/scenes/UiBuild.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/PlayController.h"
#include "sandbox/TouchController.h"
#include "sandbox/objects/ObjectorParent.h"

namespace sandbox_test {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

void PlayScene::SetUp() {
  Boot();
  content::ui::MainCamera(engine::Color(0.2f, 0.3f, 0.5f, 1));
  auto* wall = SceneObject::Create("BackWall");
  wall->transform().SetPosition({0, 0, 3});
  wall->AddComponent<engine::BoxCollider>()->SetSize({200, 100, 1});

  auto* point = SceneObject::Create("Point");
  auto* pointRb = point->AddComponent<engine::RigidBody>();
  pointRb->SetKinematic(true);
  point->AddComponent<engine::PointJoint>();

  auto* controls = SceneObject::Create("Controls");
  // Kept inactive until both components have their references, so that activation finds them
  // wired.
  controls->SetActive(false);
  pc = controls->AddComponent<PlayController>();
  pc->characterLayer = engine::Layers::kDefaultRaycastLayers;
  pc->pointRb = pointRb;
  touch = controls->AddComponent<TouchController>();
  touch->controls = {pc};
  controls->SetActive(true);

  auto* screen = SceneObject::Create("PlayScreen");
  play = screen->AddComponent<UIPlay>();
  UIPlay::instance = play;
  category = SceneObject::Create("Category", &screen->transform())->AddComponent<UIButtonTypeObject>();
  item = SceneObject::Create("Item", &screen->transform())->AddComponent<UIButtonSpawnObject>();
  t.Frames(1);
}

Vec2 PlayScene::Screen(const Vec3& world) const {
  Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

void PlayScene::Select(TypeObject type, const std::string& group, int index) {
  category->type = type;
  play->selectedBtn = category;
  item->itemData = config->GetItem(type, group, index);
  item->s = group;
  item->index = index;
  play->selectedSpawnBtn = item;
}

void PlayScene::Deselect() { play->selectedSpawnBtn = nullptr; }

ObjectorParent* PlayScene::Crate(float x) {
  // The floor's top is at y 0, so a one-unit crate centred at 0.5 touches it; the thirty frames
  // let it settle.
  ObjectorParent* op = pool->Get(0, TypeObject::builder, "objects");
  op->OnSpawn({x, 0.5f, 0}, config->GetItem(TypeObject::builder, "objects", 0), 0);
  t.Frames(30);
  return op;
}

void PlayScene::Tap(Vec2 at, Vec2 move, float held, float dt) {
  input().QueuePointerDown(at);
  t.Frames(1, dt);
  // The press frame counts towards the hold, hence the minus one: 0.1 s at 0.01 s gives 10 - 1 = 9
  // move frames. A hold under one and a half frames gives none, and the pointer jumps to the end
  // at release.
  int frames = static_cast<int>(held / dt + 0.5f) - 1;
  for (int i = 0; i < frames; ++i) {
    input().QueuePointerMove(at + move * (float(i + 1) / float(frames)));
    t.Frames(1, dt);
  }
  input().QueuePointerUp(at + move);
  t.Frames(1, dt);
}

}  // namespace sandbox_test
