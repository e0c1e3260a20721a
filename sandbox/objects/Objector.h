#pragma once
// The base of every object the player places in the sandbox: the link to its spawn container,
// its item index, catalogue entry and own copy of the stats, hit points, target, facing and
// flags, and the operations through which the game drives an object of any kind. The kinds
// override them.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/Tasks.h"
#include "frame/SoundHandler.h"
#include "sandbox/GameData/ItemData.h"
#include "sandbox/GameData/ObjectStat.h"
#include "sandbox/GameData/TypeObject.h"

class CharacterAttackHandler;
class CharacterEffectHandler;
class CharacterStatBonusHandler;
class ObjectorParent;

class Objector : public engine::Component {
 public:
  engine::Ref<ObjectorParent> op;
  int32_t id = 0;
  bool isDisconnected = false;
  bool isDead = false;
  bool isGod = false;
  TypeObject type = TypeObject::human;
  engine::Ref<engine::Transform> trans;
  engine::Ref<engine::SceneObject> modelObj;
  std::vector<engine::Ref<engine::Collider>> colliders;
  ObjectStat stat;
  std::vector<std::function<void()>> actionOnDead;
  int32_t currentHp = 0;
  bool isLockDrag = false;
  bool isAttacking = false;
  engine::Ref<ItemData> objectData;
  int32_t currentFace = 1;  // +1 right, -1 left
  engine::Ref<SoundHandler> soundHandler;
  engine::RoutineHandle scaleRoutine;
  engine::RoutineHandle changeColorRoutine;
  bool isOutline = false;
  // The damage handlers, found or added on first use (CharacterExtension).
  engine::Ref<CharacterAttackHandler> attackHandler;
  engine::Ref<CharacterEffectHandler> effectHandler;
  std::shared_ptr<CharacterStatBonusHandler> statBonusHandler;

  // --- Overridable operations, in the order the kinds rely on ---
  virtual engine::Vec3 LeftRotate() const { return {0, 180, 0}; }
  virtual engine::Vec3 RightRotate() const { return {0, 0, 0}; }
  virtual engine::Vec3 Position() const;
  virtual void SetPosition(const engine::Vec3& position);
  virtual bool IsAttacking() const { return isAttacking; }
  virtual void SetIsAttacking(bool attacking) { isAttacking = attacking; }
  virtual bool IsLockDrag() const { return isLockDrag; }
  // Locking makes the object's own body kinematic, unlocking dynamic.
  virtual void SetIsLockDrag(bool locked);
  virtual int32_t TotalDmg() const { return stat.atk; }
  virtual void SetId(int32_t newId) { id = newId; }
  // Takes the entry and a fresh copy of its stats, revives the object and activates it.
  virtual void SetUp(ItemData* item);
  virtual void StartDrag() {}
  virtual void EndDrag() {}
  // Places the object on its container, facing right, and switches it on.
  virtual void Active();
  // Switches its control actions off, puts it back on its container as its template was, and
  // switches it off.
  virtual void Deactive();
  // Damage that cannot go below 0 hit points and kills at 0; `source` may be missing.
  virtual void Hurt(int32_t damage, Objector* source);
  // Shows the hurt on this object (never at `hit`, the source) and dies at 0 hit points or less.
  virtual void VisualHit(int32_t damage, engine::Transform* hit, bool isCrit);
  // Once only.
  virtual void Dead();
  virtual void OnDead();
  virtual void LookTarget() {}
  virtual void ActionToTarget() {}
  virtual void Attack() {}
  virtual void Action() { isAttacking = true; }
  virtual void CancelAction() { isAttacking = false; }
  // Damage with no lower bound; only going below 0 kills.
  virtual void ApplyDamage(int32_t damage);
  virtual void ApplyDamage(int32_t damage, const engine::Vec3& hitPosition);
  // Faces right for a positive x, else left.
  virtual void Rotate(const engine::Vec3& direction);
  // Replaces the own body's velocity with `force`.
  virtual void AddForce(const engine::Vec3& force);
  virtual void LockDragToggle();
  virtual void Burn() {}
  virtual void OnDisconnectBP() { isDisconnected = true; }
  // Grows or shrinks by `factor` over 0.3 s of game time; a resize still running is completed
  // first.
  virtual void ChangeSize(float factor);
  virtual engine::Routine DoChangeSize(float factor);
  virtual void ChangeColor(const engine::Color& color);
  virtual engine::Routine DoChangeColor(engine::Color color);
  virtual void OnObjectorDrag() {}
  virtual void DisappearPoison();
  virtual engine::Routine DoDisappearPoison();

  // --- Plain members ---
  SoundHandler* CacheSoundHanler();
  Objector* Target() const { return target_.Get(); }
  void SetTarget(Objector* t) { target_ = t; }
  void Teleport(const engine::Vec3& position);
  // How a hit of `damage` at `at` looks and feels: blood from bodies that bleed, a splat on the
  // ground below, a camera shake that grows with the damage. Cheap: at most one per object
  // every few frames.
  void ShowHit(int32_t damage, const engine::Vec3& at, bool isCrit);
  // The selection highlight.
  void Outline();
  void CancelOutline();

  // The object's own rigid body, if any.
  engine::RigidBody* OwnBody() const { return GetComponent<engine::RigidBody>(); }
  void Awake() override;

 protected:
  // Completes a resize that is still running: final scale and scaled stats.
  void FinishResize();
  // Back to the look the template gave: scale, materials, no velocity, no outline.
  void RestoreTemplate();

 private:
  engine::Ref<Objector> target_;
  // What the template gave, for a recalled object to come back as it.
  bool templateCaptured_ = false;
  engine::Vec3 templateScale_{1};
  std::vector<std::pair<engine::Ref<engine::Renderer>, std::vector<std::shared_ptr<engine::Material>>>> templateMaterials_;
  // The resize in progress.
  bool resizing_ = false;
  float resizeFactor_ = 1;
  engine::Vec3 resizeGoal_{1};
  // The material instance the fallback outline added, and where.
  engine::Ref<engine::Renderer> outlineRenderer_;
  std::shared_ptr<engine::Material> outlineMaterial_;
  // Scene time of the last hit shown, so that a pile of contacts shows as one.
  float lastHitShown_ = -1;
};
