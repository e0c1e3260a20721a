/*
 * Lays the selected item at the point where the pointer's ray first hits the character layer.
 * TouchController calls OnTouch and then OnDrag in the frame of the press, and OnDrag again for
 * each held frame, so the laying happens in OnDrag and a single tap is enough. SpawnBlock refuses
 * a taken cell, which keeps a resting finger from stacking blocks, and then takes a container from
 * the pool and spawns the item through it.
 */
#include "sandbox/items/BuildBlockTouch.h"

#include <cmath>
#include <string>

#include "UI/UIButtonSpawnObject.h"
#include "UI/UIButtonTypeObject.h"
#include "UI/UIPlay.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "frame/SoundManager.h"
#include "frame/telemetry/FirebaseManager.h"
#include "sandbox/IDragable.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/PlayController.h"
#include "sandbox/objects/BuilderBlock.h"
#include "sandbox/objects/ObjectorParent.h"

namespace {

constexpr float kRayLength = 1000;

UIButtonSpawnObject* SelectedItem() {
  UIPlay* play = UIPlay::instance.Get();
  return play ? play->selectedSpawnBtn.Get() : nullptr;
}

bool SelectedIsBlock() {
  UIButtonSpawnObject* item = SelectedItem();
  return item && item->itemData && item->itemData->type == TypeObject::blockBuilder;
}

// Every hit of the pointer's ray against the play controller's character layer, nearest first.
std::vector<engine::RaycastHit> PointerHits() {
  engine::Camera* cam = engine::Camera::main();
  PlayController* play = PlayController::instance.Get();
  // Without a camera or play controller the result looks like a ray that met nothing, so callers
  // need only one check.
  if (!cam || !play) return {};
  engine::Vec2 m = engine::Input::mousePosition();
  engine::Ray ray = cam->ScreenPointToRay(engine::Vec3(m, 0));
  engine::QueryFilter filter;
  filter.layerMask = play->characterLayer.value();
  return engine::Physics::RaycastAll(ray.origin, ray.direction, kRayLength, filter);
}

IDragable* DragableOf(const engine::RaycastHit& hit) {
  return hit.collider ? hit.collider->gameObject()->GetComponent<IDragable>() : nullptr;
}

}  // namespace

void BuildBlockTouch::Awake() { instance = this; }

void BuildBlockTouch::OnTouch() {
  if (SelectedIsBlock()) {
    std::vector<engine::RaycastHit> hits = PointerHits();
    if (!hits.empty()) {
      // The second hit is preferred when the nearest one is not draggable; with a single hit, that
      // one is used.
      const engine::RaycastHit& pick = (hits.size() >= 2 && !DragableOf(hits[0])) ? hits[1] : hits[0];
      mPos = engine::Vec3(pick.point.x, pick.point.y, 0);
    }
  }
  isDragging = true;
}

void BuildBlockTouch::OnDrag() {
  // Any selected item passes here, not only blocks; SpawnBlock sorts out the category.
  if (!SelectedItem()) return;
  std::vector<engine::RaycastHit> hits = PointerHits();
  if (hits.empty() || !hits[0].collider) return;
  // Over a laid block the ray meets its draggable body: nothing more is laid there.
  if (DragableOf(hits[0])) return;
  SpawnBlock(engine::Vec3(hits[0].point.x, hits[0].point.y, 0));
}

void BuildBlockTouch::OnRelease() { isDragging = false; }

engine::Vec3 BuildBlockTouch::Cell(const engine::Vec3& p) {
  // Under the default rounding mode halves go to the even neighbour: 1.5 and 2.5 both give 2, and
  // 0.5 gives 0.
  return {std::nearbyint(p.x), std::nearbyint(p.y), 0};
}

bool BuildBlockTouch::IsCellTaken(const engine::Vec3& position) {
  // A ray grazing a block's edge can still land in its cell; look at the cell itself.
  for (engine::Collider* c : engine::Physics::OverlapBox(Cell(position), engine::Vec3(0.4f))) {
    BuilderBlock* block = c->gameObject()->GetComponentInParent<BuilderBlock>();
    // The overlap can also return a neighbour's collider, so the block's own cell decides. Exact
    // comparison works because both sides are rounded to whole numbers. A dead block does not hold
    // its cell.
    if (block && !block->isDead && BuildBlockTouch::Cell(block->Position()) == Cell(position)) return true;
  }
  return false;
}

void BuildBlockTouch::SpawnBlock(const engine::Vec3& position) {
  UIButtonSpawnObject* item = SelectedItem();
  UIPlay* play = UIPlay::instance.Get();
  if (!item || !item->itemData) return;
  if (IsCellTaken(position)) return;
  TypeObject category = TypeObject::blockBuilder;
  if (item->itemData->type != TypeObject::blockBuilder) {
    // An item that is not a block takes its category from the open category button, and without
    // one nothing is laid.
    UIButtonTypeObject* typeBtn = play ? play->selectedBtn.Get() : nullptr;
    if (!typeBtn) return;
    category = typeBtn->type;
  }
  SoundManager::Play(SFX::spawnSFX, 1, 0);
  ObjectorPooling* pool = ObjectorPooling::instance.Get();
  ObjectorParent* container = pool ? pool->Get(item->index, category, item->s) : nullptr;
  // Leaving here keeps the telemetry event to spawns that really got a container.
  if (!container) return;
  if (FirebaseManager* fb = FirebaseManager::instance.Get())
    fb->LogEventSpawn(TypeObjectName(category) + "_" + item->s + "_" + std::to_string(item->index));
  container->OnSpawn(position, item->itemData.Get(), item->index);
}
