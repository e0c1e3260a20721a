// The sandbox object base: the two damage rules, death once, facing, pushes, resizing, the
// drag lock, the selection outline, and control actions switched off on recall.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/render/MeshRenderer.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/GameController.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/objects/BuilderBlock.h"
#include "sandbox/objects/Objector.h"

using engine::Vec3;

namespace {

struct Objects : sandbox_test::Sandbox {
  ObjectorParent* op = nullptr;
  Objector* o = nullptr;
  // Each test starts with one builder object, spawned from the pool at height 3 with its hit
  // points forced to 10, so damage results do not depend on the config entry.
  void SetUp() override {
    Boot();
    op = pool->Get(0, TypeObject::builder, "objects");
    op->OnSpawn({0, 3, 0}, config->GetItem(TypeObject::builder, "objects", 0), 0);
    o = op->objector();
    o->currentHp = 10;
  }
};

// Records the object passed to each Deactive call, so a test can check both how often it ran and
// for whom.
struct CountingAction : ActionControlSO {
  std::vector<engine::SceneObject*> offFor;
  void Deactive(engine::SceneObject* go) override { offFor.push_back(go); }
};

}  // namespace

// Hurt stops at 0 and kills there: 10 - 15 gives 0, dead. ApplyDamage kills only below 0 and keeps
// the negative value: 10 - 10 leaves 0 and alive, 10 - 11 leaves -1 and dead.
TEST_F(Objects, HurtAndApplyDamageDifferAtZero) {
  struct Case {
    bool hurt;
    int damage;
    int hp;
    bool dead;
  } cases[] = {{true, 10, 0, true}, {false, 10, 0, false}, {false, 11, -1, true}, {true, 15, 0, true}};
  for (auto& c : cases) {
    // Death must be undone for each row, since a dead object ignores damage.
    o->isDead = false;
    o->currentHp = 10;
    if (c.hurt)
      o->Hurt(c.damage, nullptr);  // burn ticks may come with no source
    else
      o->ApplyDamage(c.damage, Vec3(0));
    EXPECT_EQ(o->currentHp, c.hp) << c.hurt << " " << c.damage;
    EXPECT_EQ(o->isDead, c.dead) << c.hurt << " " << c.damage;
  }
  // The last row left the object dead at 0 hit points, so this hit must change nothing.
  o->ApplyDamage(5);
  EXPECT_EQ(o->currentHp, 0) << "damage to the dead is ignored";
  o->isDead = false;
  o->currentHp = 0;
  o->ApplyDamage(1);
  EXPECT_TRUE(o->isDead) << "the next hit kills what ApplyDamage left at 0";
}

TEST_F(Objects, DeathHappensOnceWithOneDestroySound) {
  struct CountingDeath : Objector {
    int deaths = 0;
    void OnDead() override { ++deaths; }
  };
  auto* counting = engine::SceneObject::Create("Counting")->AddComponent<CountingDeath>();
  counting->Dead();
  counting->Dead();
  EXPECT_EQ(counting->deaths, 1);

  auto clip = engine::AudioClip::Create("crack", 1, 8000, std::vector<float>(800, 0.1f));
  // With a single clip in the list, whichever one is picked is "crack".
  config->GetItem(TypeObject::builder, "objects", 0)->destroyClips = {clip};
  auto& audio = *t.rt().GetSystem<engine::AudioSystem>().nullBackend();
  // `before` is fixed when the lambda is made, so each call returns the running total since then.
  // A second result of 1 means no new sound.
  auto starts = [&, before = audio.records().size()] {
    int n = 0;
    for (size_t i = before; i < audio.records().size(); ++i)
      if (audio.records()[i].kind == engine::NullAudioBackend::Kind::Start && audio.records()[i].clip == "crack") ++n;
    return n;
  };
  // The qualified name bypasses virtual dispatch and runs the base version even if the object's
  // class overrides it.
  o->Objector::OnDead();  // the base sounds one of the entry's destroy clips
  EXPECT_EQ(starts(), 1);
  o->Dead();  // a builder object itself dies silently and stays where it is
  EXPECT_EQ(starts(), 1);
  EXPECT_TRUE(o->isDead);
}

TEST_F(Objects, FacingPushesAndTheDragLock) {
  // Only the sign of x counts: the y of 1 is ignored, and x = 2 gives a face of 1, not 2. Facing
  // left is a half turn of the model about y.
  o->Rotate({0, 1, 0});
  EXPECT_EQ(o->currentFace, -1) << "x = 0 faces left";
  EXPECT_EQ(o->modelObj->transform().localEulerAngles(), Vec3(0, 180, 0));
  o->Rotate({2, 0, 0});
  EXPECT_EQ(o->currentFace, 1);
  EXPECT_EQ(o->modelObj->transform().localEulerAngles(), Vec3(0));

  o->OwnBody()->SetVelocity({3, 0, 0});
  o->AddForce({0, 5, 0});
  EXPECT_EQ(o->OwnBody()->velocity(), Vec3(0, 5, 0)) << "replaces, not adds";

  // The lock and the body's kinematic flag change together, in both directions.
  o->LockDragToggle();
  EXPECT_TRUE(o->IsLockDrag());
  EXPECT_TRUE(o->OwnBody()->isKinematic());
  o->SetIsLockDrag(false);
  EXPECT_FALSE(o->OwnBody()->isKinematic());
}

TEST_F(Objects, ResizeScalesOverAThirdOfASecondAndASecondResizeCompletesTheFirst) {
  o->stat.atk = 7;
  o->currentHp = 25;
  o->ChangeSize(2);
  t.Seconds(0.15f);
  // About 0.15 of 0.33 seconds has passed, so the scale is between 1 and 2. The wide bounds leave
  // room for the easing curve.
  float mid = o->trans->localScale().x;
  EXPECT_GT(mid, 1.2f);
  EXPECT_LT(mid, 1.9f);
  t.Seconds(0.3f);
  EXPECT_EQ(o->trans->localScale(), Vec3(2));
  EXPECT_EQ(o->stat.atk, 14);
  EXPECT_EQ(o->stat.hp, 60);
  EXPECT_EQ(o->currentHp, 25) << "hit points are not changed";

  o->ChangeSize(2);
  t.Seconds(0.05f);
  // Factors multiply the current size: 2 x 2 = 4, then 4 x 0.5 = 2. Starting from a half-finished
  // scale would end well below 2, and the attack stat would no longer match the size.
  o->ChangeSize(0.5f);  // the first jumps to its end (4x) before the second starts
  t.Seconds(0.5f);
  EXPECT_EQ(o->trans->localScale(), Vec3(2));
  EXPECT_EQ(o->stat.atk, 14);
}

TEST_F(Objects, TheFallbackOutlineAddsAndRemovesOnlyItsOwnMaterial) {
  GameController::instance->outlineMatTemp = engine::Material::Create("Lit");
  auto* renderer = o->modelObj->GetComponentInChildren<engine::MeshRenderer>();
  auto original = renderer->sharedMaterials();
  o->CancelOutline();
  EXPECT_EQ(renderer->sharedMaterials(), original) << "nothing to remove";
  // The second call must not stack another material, or one CancelOutline would leave a copy
  // behind.
  o->Outline();
  o->Outline();
  ASSERT_EQ(renderer->sharedMaterials().size(), original.size() + 1);
  // Something else adds a material after the outline's.
  auto other = engine::Material::Create("Lit");
  auto list = renderer->sharedMaterials();
  list.push_back(other);
  renderer->SetSharedMaterials(list);
  // The outline's material is no longer last, so it has to be found by identity; popping the back
  // would remove `other` instead.
  o->CancelOutline();
  auto after = renderer->sharedMaterials();
  ASSERT_EQ(after.size(), original.size() + 1);
  EXPECT_EQ(after.back(), other);
  EXPECT_FALSE(o->isOutline);
}

TEST_F(Objects, RecallSwitchesEveryControlActionOffFirst) {
  auto* entity = o->gameObject()->AddComponent<ActionEntity>();
  auto a = std::make_shared<CountingAction>(), b = std::make_shared<CountingAction>();
  entity->actions = {a, b};
  pool->ReCall(op);
  // A list of exactly one entry shows that the action was switched off once, with the recalled
  // object as its argument.
  EXPECT_EQ(a->offFor, (std::vector<engine::SceneObject*>{o->gameObject()}));
  EXPECT_EQ(b->offFor.size(), 1u);
  EXPECT_FALSE(o->gameObject()->activeSelf());
  EXPECT_EQ(o->trans->localPosition(), Vec3(0));
}

// Halves round to the even number: 2.5 gives 2 but 3.5 gives 4. Height rounds too, 1.3 to 1, while
// z is flattened to the play plane: 0.7 becomes 0, not 1.
TEST_F(Objects, BlocksSnapToWholeUnitsAndHangLocked) {
  struct Case {
    float x, expected;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.4f, 0}, {-2.5f, -2}};
  ItemData* entry = config->GetItem(TypeObject::builder, "blocks", 0);
  for (auto& c : cases) {
    ObjectorParent* block = pool->Get(0, TypeObject::blockBuilder, "blocks");
    block->OnSpawn({c.x, 1.3f, 0.7f}, entry, 0);
    Objector* b = block->objector();
    EXPECT_EQ(b->Position(), Vec3(c.expected, 1, 0)) << c.x;
    EXPECT_TRUE(b->IsLockDrag());
    EXPECT_TRUE(b->OwnBody()->isKinematic());
  }
  t.Seconds(1);
  EXPECT_EQ(pool->Spawned().back()->objector()->Position().y, 1) << "a new block does not fall";
}
