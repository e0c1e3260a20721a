/*
 * Turns a press, its holds and its release into one gesture: placing a tool, dragging a body, or
 * panning the camera with a possible spawn on a quick, still tap. OnTouch settles which by setting
 * currentDrag and isSpawningTool, and OnDrag and OnRelease branch on them, so the calls must come
 * in that order. Pointer positions are turned into rays and flattened to z 0 before anything else
 * uses them. Spawning goes through ObjectorPooling for ordinary items and ToolPooling for tools.
 */
#include "sandbox/PlayController.h"

#include <algorithm>
#include <cmath>

#include "UI/RatePanel.h"
#include "UI/UIButtonSpawnObject.h"
#include "UI/UIButtonTypeObject.h"
#include "UI/UIControlAction.h"
#include "UI/UIGame.h"
#include "UI/UIPlay.h"
#include "UI/UITutorial.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "frame/SoundManager.h"
#include "frame/telemetry/FirebaseManager.h"
#include "sandbox/CameraController.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/ItemIdentity.h"
#include "sandbox/GameData/PrefInfo.h"
#include "sandbox/IDragable.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/ToolPooling.h"
#include "sandbox/items/Tooler.h"
#include "sandbox/objects/Objector.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kRayLength = 1000;
constexpr float kPausedDeltaTime = 0.02f;

UIButtonSpawnObject* SelectedButton() {
  UIPlay* play = UIPlay::instance.Get();
  return play ? play->selectedSpawnBtn.Get() : nullptr;
}

bool IsTool(const UIButtonSpawnObject* button) {
  return button && button->itemData && button->itemData->type == TypeObject::tool;
}

IDragable* DragableOf(const engine::RaycastHit& hit) {
  return hit.collider ? hit.collider->gameObject()->GetComponent<IDragable>() : nullptr;
}

Vec3 OnPlane(const Vec3& p) { return Vec3(p.x, p.y, 0); }

// The transform the grab vector is kept in: the object's root.
engine::Transform* RootOf(IDragable* drag) {
  Objector* o = drag ? drag->GetObjector() : nullptr;
  return o && o->trans ? o->trans.Get() : nullptr;
}

}  // namespace

// --- Pointer ------------------------------------------------------------------------------------

engine::Ray PlayController::PointerRay() const {
  engine::Camera* cam = engine::Camera::main();
  Vec2 p = engine::Input::mousePosition();
  // Without a main camera the screen position serves as world x and y, looking along +z from -10,
  // so the plane crossing can still be computed.
  if (!cam) return engine::Ray(Vec3(p.x, p.y, -10), Vec3(0, 0, 1));
  return cam->ScreenPointToRay(Vec3(p, 0));
}

engine::QueryFilter PlayController::RayFilter() const {
  engine::QueryFilter f;
  f.layerMask = characterLayer;
  return f;
}

Vec3 PlayController::PointerOnPlane() const {
  engine::Ray ray = PointerRay();
  // Where the pointer's ray crosses the play plane; a ray along the plane keeps its origin.
  if (std::abs(ray.direction.z) > 1e-6f) {
    // Solves origin.z + d * direction.z = 0: from z -10 with direction z 1, d is 10. A negative d
    // puts the plane behind the ray, and the origin's x and y are used instead.
    float d = -ray.origin.z / ray.direction.z;
    if (d >= 0) return OnPlane(ray.GetPoint(d));
  }
  return OnPlane(ray.origin);
}

bool PlayController::FirstHit(engine::RaycastHit& hit) const {
  engine::Ray ray = PointerRay();
  return engine::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, RayFilter());
}

Vec3 PlayController::PointerWorld(engine::RaycastHit* hitOut, bool* hitFound) const {
  engine::RaycastHit hit;
  bool found = FirstHit(hit);
  // The hit is copied out on a miss as well, so a caller must test the found flag before reading
  // the collider.
  if (hitOut) *hitOut = hit;
  if (hitFound) *hitFound = found;
  return found ? OnPlane(hit.point) : PointerOnPlane();
}

// --- Gesture --------------------------------------------------------------------------------------

void PlayController::Awake() {
  instance = this;
  if (pointRb) {
    pointJoint = pointRb->GetComponent<engine::PointJoint>();
    pointLastPosition = pointRb->position();
  }
  // The first rating prompt waits timeFirstShow seconds from here, 180 by default.
  timerRate = engine::Time::timeSinceLevelLoad() + timeFirstShow;
}

void PlayController::OnTouch() {
  UIButtonSpawnObject* button = SelectedButton();
  bool pressDone = false;
  if (IsTool(button)) {
    engine::RaycastHit hit;
    if (FirstHit(hit)) {
      hitObj = hit.collider->gameObject();
      mPos = OnPlane(hit.point);
      currentDrag = DragableOf(hit);
      if (currentDrag) {
        currentDrag->OnUpdateCacheVel();
        isSpawningTool = true;
        // currentDrag has to be set by now, since SpawnTool passes it to the tool as the body to
        // set up on.
        SpawnTool(mPos);
        return;
      }
    }
    // With a tool selected, a press that finds nothing draggable skips PressBody, so no body is
    // grabbed or selected.
    pressDone = true;
  }
  if (!pressDone) PressBody();

  Vec2 p = engine::Input::mousePosition();
  clickMousePos = p;
  lastMousePos = Vec3(p.x, p.y, 0);
  isDragging = true;
  // Written after PressBody, which compares against the previous press to recognise a second one.
  // Unscaled time keeps this working while the game is paused.
  lastClickTime = engine::Time::unscaledTime();
}

void PlayController::PressBody() {
  isClickActionEntity = false;
  engine::Ray ray = PointerRay();
  hits = engine::Physics::RaycastAll(ray.origin, ray.direction, kRayLength, RayFilter());
  // Nearest first; the stable sort keeps the query's order for hits at equal distance.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const engine::RaycastHit& a, const engine::RaycastHit& b) { return a.distance < b.distance; });
  if (hits.empty()) return;

  const engine::RaycastHit* taken = &hits[0];
  // One undraggable hit in front is looked through, and the second is taken whether or not it can
  // be dragged. With undraggable, undraggable, draggable, the second is taken and no drag begins.
  if (hits.size() >= 2 && !DragableOf(hits[0])) taken = &hits[1];
  hitObj = taken->collider->gameObject();
  currentDrag = DragableOf(*taken);
  mPos = OnPlane(taken->point);
  // The drag dead zone is centred where the finger came down.
  lastClickWorldPos = mPos;
  if (!currentDrag) return;

  if (pointRb) {
    // The pointer body is moved to the grab point before StartDrag, so the drag begins under the
    // finger and not where the last one ended.
    pointRb->SetPosition(mPos);
    pointRb->transform().SetPosition(mPos);
  }
  engine::Transform* root = RootOf(currentDrag);
  // The grab vector is kept in the root's local axes, so the paused branch of OnDrag can turn it
  // back into world axes after the root has rotated. Without a root it stays in world axes on both
  // sides.
  offset = root ? root->InverseTransformVector(mPos) : mPos;

  Select(currentDrag->GetActionEntity());

  // With the default 0.3 s, a press 0.2 s after the last one selects without calling StartDrag,
  // while one after 0.4 s does both. currentDrag stays set either way, so the release still
  // reaches the body.
  bool secondPress = engine::Time::unscaledTime() - lastClickTime < clickThreshHold;
  if (!secondPress) currentDrag->StartDrag();
}

void PlayController::Select(ActionEntity* entity) {
  UIControlAction* bar = UIControlAction::instance.Get();
  UIPlay* play = UIPlay::instance.Get();
  if (!entity || !bar) return;
  ActionEntity* selected = bar->currentActionEntity.Get();
  // Pressing the entity already under control changes nothing and plays no sound. If it is
  // selected but not being controlled, the selection runs again.
  if (selected == entity && play && play->IsControlling()) return;
  if (selected)
    if (Objector* o = selected->gameObject()->GetComponentInParent<Objector>()) o->CancelOutline();
  bar->SetActionEntity(entity);
  if (play) play->Control(entity);
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySFX(SFX::selectSFX, 1, 0);
}

void PlayController::OnDrag() {
  mPos = PointerWorld();
  if (isSpawningTool) {
    if (t) t->Aim(mPos);
    return;
  }
  if (currentDrag && currentDrag->CanDrag()) {
    Vec2 d(lastClickWorldPos.x - mPos.x, lastClickWorldPos.y - mPos.y);
    // The distance is measured from the press point on each step and not latched: with a threshold
    // of 1, a move of 0.8 does nothing, and coming back within 1 unit halts the steps again.
    if (std::sqrt(d.x * d.x + d.y * d.y) <= dragThreshHold) return;
    if (pointRb) {
      // Read before the move; afterwards both positions would be equal and the velocity 0.
      pointLastPosition = pointRb->position();
      pointRb->SetPosition(mPos);
      pointRb->transform().SetPosition(mPos);
    }
    float dt = engine::Time::deltaTime();
    // Delta time can be 0 while paused, which would divide by zero below. With 0.02 s, a move of
    // 0.1 units gives 5 units per second.
    if (dt <= 0) dt = kPausedDeltaTime;
    pointVelocity = (mPos - pointLastPosition) / dt;
    GameController* gc = GameController::instance.Get();
    if (gc && gc->isPausing) {
      engine::Transform* root = RootOf(currentDrag);
      currentDrag->OnDragPausing(mPos, root ? root->TransformVector(offset) : offset);
    } else {
      currentDrag->OnDrag(mPos, offset);
    }
    return;
  }
  Vec2 p = engine::Input::mousePosition();
  if (engine::Camera* cam = engine::Camera::main()) {
    // Viewport units make the pan depend on the share of the screen crossed: 192 pixels on a view
    // 1920 wide is 0.1. lastMousePos is renewed after each step, so MoveCam receives only the
    // movement since the previous one.
    Vec3 now = cam->ScreenToViewportPoint(Vec3(p, 0));
    Vec3 before = cam->ScreenToViewportPoint(lastMousePos);
    if (CameraController* rig = CameraController::instance.Get()) rig->MoveCam(Vec2(now.x - before.x, now.y - before.y));
  }
  lastMousePos = Vec3(p.x, p.y, 0);
}

void PlayController::OnRelease() {
  isDragging = false;
  hitObj = nullptr;
  // The throw velocity is taken while the joint still holds the body; only then is the joint
  // freed, and EndDrag comes last.
  if (currentDrag) currentDrag->CacheVel();
  if (pointJoint) pointJoint->SetConnectedBody(nullptr);

  engine::RaycastHit hit;
  bool found = false;
  mPos = PointerWorld(&hit, &found);

  if (found && isSpawningTool) {
    // Connect receives null when the object hit has no IDragable.
    if (t) t->Connect(DragableOf(hit));
    t = nullptr;
    isSpawningTool = false;
  } else if (!currentDrag) {
    Vec2 p = engine::Input::mousePosition();
    Vec2 moved(p.x - clickMousePos.x, p.y - clickMousePos.y);
    // Measured in screen pixels, unlike the world distance in OnDrag: with the default threshold
    // of 1, a tap may wander up to 3 pixels, and by default it must end in under 0.3 s.
    bool still = std::sqrt(moved.x * moved.x + moved.y * moved.y) <= dragThreshHold * 3;
    bool quick = engine::Time::unscaledTime() - lastClickTime < clickThreshHold;
    UIButtonSpawnObject* button = SelectedButton();
    if (still && quick && button) Spawn(button, mPos);
    return;
  }
  if (currentDrag) currentDrag->EndDrag();
  currentDrag = nullptr;
}

// --- Spawning ------------------------------------------------------------------------------------

void PlayController::Spawn(UIButtonSpawnObject* button, const Vec3& position) {
  if (!button || !button->itemData || IsTool(button)) return;
  CheckRate();
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySFX(SFX::spawnSFX, 1, 0);

  ItemIdentity id = IdentityOf(*button);
  ObjectorPooling* pool = ObjectorPooling::instance.Get();
  ObjectorParent* container = pool ? pool->Get(id) : nullptr;
  if (!container) return;
  // Logged only once a container has come back, so an item without a template counts neither as a
  // spawn nor as a tutorial step.
  if (FirebaseManager* fb = FirebaseManager::instance.Get()) fb->LogEventSpawn(id.ToString());
  container->OnSpawn(position, button->itemData.Get(), id.index);

  UIGame* game = UIGame::instance.Get();
  UITutorial* tutorial = game ? game->uiTutorial.Get() : nullptr;
  // The flag is stored even when there is no tutorial panel, so each hint gets a single chance, at
  // the first human or gun spawned.
  if (id.category == TypeObject::human && !PrefInfo::IsControlTut()) {
    PrefInfo::SetControlTut();
    if (tutorial) tutorial->Show(2);
  } else if (id.category == TypeObject::gun && !PrefInfo::IsControlGun()) {
    PrefInfo::SetControlGun();
    if (tutorial) tutorial->Show(1);
  }
}

ItemIdentity PlayController::IdentityOf(const UIButtonSpawnObject& button) {
  ItemIdentity id;
  TypeObject own = button.itemData ? button.itemData->type : TypeObject::human;
  UIPlay* play = UIPlay::instance.Get();
  UIButtonTypeObject* category = play ? play->selectedBtn.Get() : nullptr;
  // A blockBuilder item keeps its own category whichever tab is selected. Other items take the
  // selected tab's type, or their own when no tab is selected.
  id.category = own == TypeObject::blockBuilder || !category ? own : category->type;
  id.groupKey = button.s;
  id.index = button.index;
  return id;
}

void PlayController::SpawnTool(const Vec3& position) {
  UIButtonSpawnObject* button = SelectedButton();
  ToolPooling* tools = ToolPooling::instance.Get();
  if (!button || !tools) return;
  // Only one tool is placed at a time: one left pending by a release that hit nothing goes.
  if (t) engine::Destroy(t->gameObject());
  t = tools->Get(button->index);
  if (t) t->SetUp(currentDrag, position);
}

void PlayController::CheckRate() {
  if (PrefInfo::IsRated()) return;
  float now = engine::Time::timeSinceLevelLoad();
  if (now <= timerRate) return;
  // Counted from now, so missed intervals do not pile up. With a first limit of 180 s, a spawn at
  // 200 s shows the panel and the next can come only after 290 s. The timer is looked at only when
  // something spawns.
  timerRate = now + timeShowInterval;
  UIGame* game = UIGame::instance.Get();
  if (game && game->ratePanel) game->ratePanel->Show();
}

void PlayController::Active() { gameObject()->SetActive(true); }
void PlayController::Deactive() { gameObject()->SetActive(false); }
