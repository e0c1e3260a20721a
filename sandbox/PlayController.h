#pragma once
// The default touch control of a play scene: selects the character under the finger, hangs
// draggable bodies on a point joint that follows the finger, throws them on release, attaches
// connecting tools, pans the camera over empty space and spawns the selected item on a tap.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Ray.h"
#include "sandbox/GameData/ItemIdentity.h"
#include "sandbox/ITouchControl.h"

class ActionEntity;
class IDragable;
class Tooler;
class UIButtonSpawnObject;

class PlayController : public engine::Component, public ITouchControl {
 public:
  static inline engine::Ref<PlayController> instance;

  engine::LayerMask characterLayer;
  engine::LayerMask playSitelayer;
  engine::LayerMask objectLayer;
  engine::LayerMask hoverLayer;
  float speed = 5;
  float lastClickTime = 0;
  float clickThreshHold = 0.3f;
  bool isClickActionEntity = false;
  float dragThreshHold = 1;
  float dragCamThreshHold = 0.05f;
  engine::Vec3 lastClickWorldPos{0};
  engine::Vec3 lastMousePos{0};
  engine::Ref<engine::SceneObject> hitObj;
  bool isDragging = false;
  // The body held from press to release; a component implementing IDragable.
  IDragable* currentDrag = nullptr;
  engine::Ref<engine::RigidBody> pointRb;
  engine::Ref<engine::PointJoint> pointJoint;
  engine::Vec3 pointLastPosition{0};
  engine::Vec3 pointVelocity{0};
  engine::Vec2 clickMousePos{0};
  engine::Vec3 mPos{0};
  bool isSpawningTool = false;
  engine::Vec3 offset{0};
  std::vector<engine::RaycastHit> hits;
  engine::Ref<Tooler> t;
  float timeShowInterval = 90;
  float timeFirstShow = 180;
  float timerRate = 0;

  const engine::Vec3& LastClickWorldPos() const { return lastClickWorldPos; }
  const engine::Vec3& MPos() const { return mPos; }

  void OnTouch() override;
  void OnDrag() override;
  void OnRelease() override;
  void Spawn(UIButtonSpawnObject* button, const engine::Vec3& position);
  void SpawnTool(const engine::Vec3& position);
  void CheckRate();
  void Active();
  void Deactive();

  void Awake() override;

  // The catalogue identity a tap with this button spawns.
  static ItemIdentity IdentityOf(const UIButtonSpawnObject& button);

 private:
  engine::Ray PointerRay() const;
  engine::QueryFilter RayFilter() const;
  // Where the pointer's ray crosses the z = 0 plane.
  engine::Vec3 PointerOnPlane() const;
  bool FirstHit(engine::RaycastHit& hit) const;
  // The first hit's point with z 0, or the plane crossing when the ray hits nothing.
  engine::Vec3 PointerWorld(engine::RaycastHit* hit = nullptr, bool* found = nullptr) const;
  // The press of every item but a tool: what is under the finger, selection, the drag start.
  void PressBody();
  void Select(ActionEntity* entity);
};
