// The ranged and beam routines: the boss's burst and when it stops, the two-hand throw, the
// aimed bolt, the monster's growing beam with its cancels and time-out, the hero's energy beam
// and what its cast can reach.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "frame/EffectPooling.h"
#include "frame/EffecterLaser.h"
#include "sandbox/CombatSystem/CameraManNormalAttackSO.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/CombatSystem/HumanMorvathBeamSO.h"
#include "sandbox/CombatSystem/HumanRangeAttackSO.h"
#include "sandbox/CombatSystem/HumanStarvaneVorsaSO.h"
#include "sandbox/CombatSystem/RoutineFixture.h"
#include "sandbox/CombatSystem/ScientistLaserAttackSO.h"
#include "sandbox/GameController.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/items/Projectile.h"
#include "sandbox/objects/BodyPartInf.h"
#include "sandbox/objects/BrakkaObjector.h"
#include "sandbox/objects/CameramanBossObjector.h"
#include "sandbox/objects/MorvathObjector.h"
#include "sandbox/objects/ScientistObjector.h"

using namespace routine_test;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Ranged::SetUp puts this layer into both the projectile mask and the body part mask, so a part
// made on it can be reached by either.
constexpr int kPartLayer = 7;

// One entry per projectile, filled in steps: SetUp adds it, then Rotate and Launch complete it.
// The pointers are kept to compare identity and own nothing.
struct Shot {
  int id = -1;
  Vec3 start{0};
  Objector* shooter = nullptr;
  const ComboHit* hit = nullptr;
  Vec3 turnedTo{0};
  // Needed beside turnedTo, since a direction of zero would not show whether Rotate was called at
  // all.
  bool turned = false;
  Vec3 velocity{0};
};

// Records what a routine asks of it, and leaves the pool as a real shot would (switched on).
struct FakeProjectile : Projectile {
  std::vector<Shot>* log = nullptr;
  int kind = 0;
  Shot* mine = nullptr;
  void SetUp(const Vec3& start, Objector* shooter, std::shared_ptr<const ComboHit> record) override {
    gameObject()->SetActive(true);
    transform().SetPosition(start);
    log->push_back({kind, start, shooter, record.get(), Vec3(0), false, Vec3(0)});
  }
  // Rotate and Launch write to the newest entry, so they have to follow the SetUp of their own
  // shot and come before the next one. On an empty log, back() would be invalid.
  void Rotate(const Vec3& dir) override {
    log->back().turnedTo = dir;
    log->back().turned = true;
  }
  void Launch(const Vec3& v) override { log->back().velocity = v; }
  // The lifecycle and per-frame methods are emptied, so the fake stays where it was placed and its
  // velocity is only recorded.
  void Awake() override {}
  void OnEnable() override {}
  void OnDisable() override {}
  void BatchUpdate() override {}
};

// Counts only the stops that ask for idle. Rotate does nothing, so the muzzle angle set by the
// test is not disturbed by aiming.
struct FakeBoss : CameramanBossObjector {
  int idles = 0;
  void OnStop(bool idle) override { idles += idle ? 1 : 0; }
  void Rotate(const Vec3&) override {}
  void Step() override {}  // the test gives the target and starts the burst
};

// Adds up the damage, so the sum shows both size and count: three hits of 7 read as 21.
struct CountingPart : BodyPartInf {
  int damage = 0;
  void OnGetDmg(int dmg) override { damage += dmg; }
};

// Compares each axis on its own and does not stop at the first mismatch, so a failure names all
// the wrong ones.
void ExpectNear(const Vec3& got, const Vec3& want, const char* what, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Adds to Routines a pool of recording projectiles and a GameController with its hit masks. The
// projectile factories write into this fixture's shots.
struct Ranged : Routines {
  std::vector<Shot> shots;
  // One record is put into each routine made by Holder, so a test can check by address that a shot
  // carries it.
  std::shared_ptr<ComboHit> record = std::make_shared<ComboHit>();
  GameController* gc = nullptr;

  void SetUp() override {
    Routines::SetUp();
    auto* pools = SceneObject::Create("Projectiles");
    // The object is switched off while the component is added and its temps are filled, and on
    // only afterwards, so the pool wakes with a complete list.
    pools->SetActive(false);
    auto* pool = pools->AddComponent<ProjectilePooling>();
    // Creates kinds 0 to 5. The number is captured by value, so each projectile can report which
    // entry of the pool it came from.
    for (int id = 0; id < 6; ++id)
      pool->temps.emplace_back("Fake" + std::to_string(id), [this, id](engine::Transform* parent) {
        auto* o = SceneObject::Create("Projectile", parent);
        auto* p = o->AddComponent<FakeProjectile>();
        p->log = &shots;
        p->kind = id;
        return o;
      });
    pools->SetActive(true);
    gc = SceneObject::Create("GameController")->AddComponent<GameController>();
    gc->projectileHitLayer = 1 << kPartLayer;
    gc->bodyPartLayer = 1 << kPartLayer;
  }

  FakeHuman* Enemy(const Vec3& at) {
    auto* go = SceneObject::Create("Enemy");
    go->transform().SetPosition(at);
    auto* e = go->AddComponent<FakeHuman>();
    e->trans = &go->transform();
    return e;
  }
  // The hits are set before InitNew, because the character gets a holder made from the template
  // and not the template itself. Changes made later to the routine passed in are not the way to
  // reach the running one; use Only for that.
  template <class R> std::shared_ptr<ActionHolderSO> Holder(DynamicObject* c, std::shared_ptr<R> routine) {
    routine->hits = {record};
    ActionHolderSO templ;
    templ.actionList = {routine};
    c->holderSO = templ.InitNew(c);
    return c->holderSO;
  }
  // The cast is unchecked: R must be the type given to Holder, and the holder must have at least
  // one action. The reference lives as long as the holder.
  template <class R> R& Only(ActionHolderSO& h) { return static_cast<R&>(*h.actionList.front()); }
};

// --- The burst ---

struct Burst {
  FakeBoss* boss = nullptr;
  FakeHuman* target = nullptr;
  std::shared_ptr<ActionHolderSO> holder;
};

// Builds a boss with a muzzle tilted by 30 degrees and an enemy in front, then starts the burst.
// The target must be set before the start, since a burst that finds none ends. On return the first
// shot may already be in shots.
Burst MakeBurst(Ranged& f, float timeAttack) {
  Burst b;
  auto* go = SceneObject::Create("Boss");
  b.boss = go->AddComponent<FakeBoss>();
  b.boss->trans = &go->transform();
  auto* muzzle = SceneObject::Create("LaserPoint", &go->transform());
  muzzle->transform().SetPosition({0.5f, 1.5f, 0});
  muzzle->transform().SetLocalEulerAngles({0, 0, 30});
  b.boss->laserPoint = &muzzle->transform();
  b.target = f.Enemy({6, 0, 0});
  b.boss->SetTarget(b.target);
  auto burst = std::make_shared<CameraManNormalAttackSO>();
  burst->timeAttack = timeAttack;
  burst->fireRate = 0.1f;
  b.holder = f.Holder(b.boss, burst);
  b.holder->ActionNoRange(b.boss);
  return b;
}

// With a time of 0 the routine must still finish properly, by freeing the holder and sending the
// boss to idle, or the boss would stay stuck in its attack.
TEST_F(Ranged, ABurstWithoutTimeFiresNothingAndIdlesAtOnce) {
  Burst b = MakeBurst(*this, 0);
  t.Frames(1, 0.1f);
  EXPECT_TRUE(shots.empty());
  EXPECT_FALSE(b.holder->isActivating);
  EXPECT_EQ(b.boss->idles, 1);
}

// A target can be lost in three ways that look different to the boss: still there but dead,
// switched off by the pool, or deleted so that the stored reference points to nothing. Each must
// end the burst and lead to one idle.
TEST_F(Ranged, ABurstFiresAlongTheMuzzleEveryFireRateUntilItsTargetGoes) {
  enum class Gone { Dies, Recalled, Deleted };
  for (Gone how : {Gone::Dies, Gone::Recalled, Gone::Deleted}) {
    SCOPED_TRACE(static_cast<int>(how));
    shots.clear();
    // Each round makes a new boss, so idles starts at 0. The earlier bosses no longer fire, as the
    // end of each round checks.
    Burst b = MakeBurst(*this, 1);
    ASSERT_EQ(shots.size(), 1u) << "the first shot leaves at once";
    // Refers into the vector, so it may be used only until the next shot is added; all its uses
    // come before the frames run.
    const Shot& first = shots.front();
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.shooter, b.boss);
    EXPECT_EQ(first.hit, record.get());
    ExpectNear(first.start, {0.5f, 1.5f, 0}, "from the laser point");
    // At 30 degrees this is about (0.866, 0.5, 0), and at speed 30 the velocity is about (26, 15,
    // 0).
    Vec3 right(std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f)), 0);
    ExpectNear(first.velocity, right * 30.0f, "along the muzzle's right axis");
    ExpectNear(first.turnedTo, right, "turned to fly nose first");

    // Far longer than timeAttack: the burst lasts as long as the target does.
    t.Frames(30, 0.1f);
    // Three seconds at one shot per 0.1 s make about 30. One either way is allowed because the
    // float steps may fall just before or after a frame.
    EXPECT_GE(shots.size(), 29u);
    EXPECT_LE(shots.size(), 31u);
    EXPECT_TRUE(b.holder->isActivating);

    if (how == Gone::Dies) b.target->isDead = true;
    if (how == Gone::Recalled) b.target->gameObject()->SetActive(false);
    if (how == Gone::Deleted) engine::Runtime::Current().DestroyImmediate(b.target->gameObject());
    size_t before = shots.size();
    t.Frames(10, 0.1f);
    EXPECT_LE(shots.size(), before + 1) << "at most the shot already due";
    EXPECT_FALSE(b.holder->isActivating);
    EXPECT_EQ(b.boss->idles, 1) << "back to idle";
  }
}

// With autoShooting the loss of the target no longer ends the burst, so the cancel has to. After
// it not even one more shot is accepted, unlike in the test above.
TEST_F(Ranged, AnAutoShootingBurstFiresWithoutATargetUntilCancelled) {
  Burst b = MakeBurst(*this, 1);
  b.boss->autoShooting = true;
  engine::Destroy(b.target->gameObject());
  t.Frames(20, 0.1f);
  EXPECT_GE(shots.size(), 19u);
  b.holder->Cancel(b.boss);
  size_t before = shots.size();
  t.Frames(10, 0.1f);
  EXPECT_EQ(shots.size(), before);
}

// --- The two-hand throw and the aimed bolt ---

TEST_F(Ranged, TheTwoHandThrowFliesStraightAlongTheFacing) {
  auto* left = SceneObject::Create("HandL");
  left->transform().SetPosition({0.2f, 1.2f, 0.1f});
  auto* right = SceneObject::Create("HandR");
  right->transform().SetPosition({-0.2f, 1.1f, -0.1f});
  human->leftHandTrans = &left->transform();
  human->handTrans = &right->transform();
  // The second start is the right hand moved by 3 along the facing: -0.2 + 3 = 2.8, or -0.2 - 3 =
  // -3.2. Move 3 throws from the left hand alone, so its second position is unused.
  struct Case {
    int face, move;
    size_t count;
    Vec3 second;
  } cases[] = {
      {1, 1, 2, {2.8f, 1.1f, -0.1f}},
      {-1, 2, 2, {-3.2f, 1.1f, -0.1f}},
      {1, 3, 1, {}},
      {-1, 3, 1, {}},
  };
  for (auto& c : cases) {
    // The product names each row: 1, -2, 3 and -3.
    SCOPED_TRACE(c.move * c.face);
    shots.clear();
    auto throwing = std::make_shared<HumanRangeAttackSO>();
    throwing->projectileID = 4;
    throwing->atkID = {c.move};
    throwing->timeAttack = {0.5f};
    auto h = Holder(human, throwing);
    auto& copy = Only<HumanRangeAttackSO>(*h);
    // Shoot is called without the routine having run, so the thrower and the chosen move, which it
    // reads, are set by hand on the holder's copy.
    copy.ho = human;
    copy.currentID = c.move;
    human->currentFace = c.face;
    copy.Shoot();
    ASSERT_EQ(shots.size(), c.count);
    for (const Shot& s : shots) {
      EXPECT_EQ(s.id, 4);
      EXPECT_EQ(s.shooter, human);
      EXPECT_FALSE(s.turned) << "never turned";
      ExpectNear(s.velocity, {25.0f * static_cast<float>(c.face), 0, 0}, "velocity");
    }
    ExpectNear(shots[0].start, {0.2f, 1.2f, 0.1f}, "from the left hand");
    if (c.count == 2) ExpectNear(shots[1].start, c.second, "3 ahead of the right hand");
  }
}

// Calls the hit moment directly. Muzzle and target share the same height and depth, so any
// vertical part of the velocity comes from the aim point 1 above the target.
TEST_F(Ranged, TheAimedBoltFliesAtAPointAboveTheTargetInThePlayPlane) {
  auto* go = SceneObject::Create("Scientist");
  auto* scientist = go->AddComponent<ScientistObjector>();
  auto* muzzle = SceneObject::Create("LaserPoint", &go->transform());
  muzzle->transform().SetPosition({1, 2, 0.3f});
  scientist->laserPoint = &muzzle->transform();
  scientist->SetTarget(Enemy({5, 2, 0.3f}));
  auto laser = std::make_shared<ScientistLaserAttackSO>();
  auto h = Holder(scientist, laser);
  auto& copy = Only<ScientistLaserAttackSO>(*h);
  copy.so = scientist;
  copy.Laser();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].id, ScientistLaserAttackSO::kLaserBoltID);
  EXPECT_EQ(shots[0].hit, record.get());
  ExpectNear(shots[0].start, {1, 2, 0.3f}, "from the laser point");
  // The way from (1, 2) to the aim point (5, 3) is (4, 1), of length sqrt(17). Scaled to a speed
  // of 5 it gives about (4.85, 1.21).
  float k = 5 / std::sqrt(17.0f);
  ExpectNear(shots[0].velocity, {4 * k, 1 * k, 0}, "aimed 1 above the target");
  EXPECT_FALSE(shots[0].turned);

  // The frame after it lets the deletion take effect. The routine itself lives on in h, so Laser
  // can still be called and has to notice that its scientist is gone.
  engine::Destroy(go);
  t.Frames(1);
  copy.Laser();
  EXPECT_EQ(shots.size(), 1u) << "a scientist gone by the hit moment fires nothing";
}

// --- The monster's growing beam ---

struct Beam : Ranged {
  // A monster with its tip at height 1 and a pool with the charge and beam effects. The tip sits
  // at x = 0, so the x of the beam's end is also its length.
  MorvathObjector* monster = nullptr;
  std::shared_ptr<ActionHolderSO> holder;
  // Points into the holder's copy of the routine and is valid only while holder is kept.
  HumanMorvathBeamSO* beam = nullptr;

  void SetUp() override {
    Ranged::SetUp();
    auto* effects = SceneObject::Create("Effects");
    effects->SetActive(false);
    auto* pool = effects->AddComponent<EffectPooling>();
    pool->temps[EffectName::MorvathBeamCharge] = engine::Prefab("Charge", [](engine::Transform* parent) {
      auto* o = SceneObject::Create("Charge", parent);
      auto* e = o->AddComponent<Effecter>();
      e->par = o->AddComponent<engine::ParticleSystem>();
      // Looping, so the charge does not play out by itself and has to be hidden by the routine.
      e->par->looping = true;
      return o;
    });
    pool->temps[EffectName::MorvathBeam] = engine::Prefab("Beam", [](engine::Transform* parent) {
      auto* o = SceneObject::Create("Beam", parent);
      auto* e = o->AddComponent<EffecterLaser>();
      e->Laser = o->AddComponent<engine::LineRenderer>();
      return o;
    });
    effects->SetActive(true);

    auto* go = SceneObject::Create("Monster");
    monster = go->AddComponent<MorvathObjector>();
    monster->trans = &go->transform();
    auto* tip = SceneObject::Create("Tip", &go->transform());
    tip->transform().SetPosition({0, 1, 0});
    monster->tip = &tip->transform();
    auto routine = std::make_shared<HumanMorvathBeamSO>();
    // The frame counts in the tests rest on these values: at speed 5 the beam grows 0.5 per frame
    // of 0.1 s, and a cooldown of 2 takes 20 frames.
    routine->timeAttack = 3;
    routine->beamSpeed = 5;
    routine->coolDownTime = 2;
    holder = Holder(monster, routine);
    beam = &Only<HumanMorvathBeamSO>(*holder);
  }
  EffectPooling& Effects() { return *EffectPooling::instance.Get(); }
  // Looks for the pooled beam that is switched on, as hidden ones stay in the pool. Null means no
  // beam is showing.
  EffecterLaser* Laser() {
    for (auto& e : Effects().pools[EffectName::MorvathBeam])
      if (e && e->gameObject()->activeSelf()) return dynamic_cast<EffecterLaser*>(e.Get());
    return nullptr;
  }
  bool ChargeShown() {
    for (auto& e : Effects().pools[EffectName::MorvathBeamCharge])
      if (e && e->gameObject()->activeSelf()) return true;
    return false;
  }
  // Point 1 of the line is its far end. The -1 cannot be mistaken for a length.
  float BeamEnd() {
    EffecterLaser* l = Laser();
    return l ? l->Laser->GetPosition(1).x : -1;
  }
  // Brings the routine to the point where the beam may begin. No clip plays here, so OnBeam is
  // called by hand; the beam itself appears in a later frame, so callers run some more.
  void Start() {
    t.Frames(1, 0.1f);  // the cooldown test is "past", so not at time 0
    holder->GetListAttackCanUse(0);
    holder->Action(monster);
    t.Frames(2, 0.1f);
    beam->OnBeam();  // the attack clip's hit moment
  }
};

TEST_F(Beam, TheRayGrowsUntilItMeetsAPartThenKeepsItsLengthAndHitsEveryFrame) {
  Start();
  EXPECT_TRUE(ChargeShown());
  t.Frames(1, 0.1f);
  EXPECT_FALSE(ChargeShown()) << "the charge gives way to the beam";
  ASSERT_NE(Laser(), nullptr);
  t.Frames(5, 0.1f);
  EXPECT_NEAR(BeamEnd(), 2.5f, 0.55f) << "5 units a second for about half a second";

  // The part is added only once the beam is out, at the height of the tip. In four more frames a
  // free beam would grow by 2, from about 2.5 to 4.5, so it must pass the near face at 3.5 - 0.25
  // = 3.25.
  FakeHuman* enemy = Enemy({4, 0, 0});
  auto* part = SceneObject::Create("Part");
  part->SetLayer(kPartLayer);
  part->transform().SetPosition({3.5f, 1, 0});
  part->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
  part->AddComponent<FakePart>()->owner = enemy;
  int hits = 0;
  CharacterExtension::GetAttackHandler(monster)->onAttack.Add([&] { ++hits; });
  t.Frames(4, 0.1f);
  EXPECT_NEAR(BeamEnd(), 3.25f, 0.01f) << "ends on the part";
  // The first contact falls on some frame of the four above, so the exact count is taken from here
  // on.
  int first = hits;
  EXPECT_GE(first, 1);
  t.Frames(5, 0.1f);
  EXPECT_NEAR(BeamEnd(), 3.25f, 0.01f) << "no longer grows";
  EXPECT_EQ(hits, first + 5) << "hit once a frame";
}

// Both ways out must do the same clean-up, and do it once: the end is reported at the moment of
// the cancel or death, and the routine's own body must not report it again when it next runs.
TEST_F(Beam, ACancelOrDeathEndsTheBeamOnceAndStartsTheCooldown) {
  for (bool dies : {false, true}) {
    SCOPED_TRACE(dies ? "the monster dies" : "cancelled");
    // The same monster and routine serve both rounds, so the death flag and the running cooldown
    // are cleared, or the second beam could not start.
    monster->isDead = false;
    beam->timerCoolDown = 0;
    Start();
    t.Frames(3, 0.1f);
    ASSERT_NE(Laser(), nullptr);
    int ends = 0;
    holder->actionEnd = [&] { ++ends; };
    if (dies)
      monster->Dead();
    else
      holder->Cancel(monster);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Laser(), nullptr) << "the beam is hidden";
    EXPECT_FALSE(holder->isActivating);
    // 0.5 s is still within the 2 s cooldown. The 16 frames further down bring it to 2.1 s, just
    // past it.
    t.Frames(5, 0.1f);
    EXPECT_EQ(ends, 1) << "the body does not end a second time";
    EXPECT_TRUE(holder->GetListAttackCanUse(0).empty()) << "cooling down";
    t.Frames(16, 0.1f);
    EXPECT_FALSE(holder->GetListAttackCanUse(0).empty()) << "usable again after the cooldown";
  }
}

// OnBeam is never called in this test. The routine is still waiting after 1 s and has given up by
// 2.2 s, so a clip without a hit moment cannot hold the monster for good.
TEST_F(Beam, WithoutAHitMomentTheWaitTimesOutAndACancelWhileChargingHidesTheCharge) {
  t.Frames(1, 0.1f);
  holder->GetListAttackCanUse(0);
  holder->Action(monster);
  t.Frames(10, 0.1f);
  EXPECT_TRUE(holder->isActivating);
  EXPECT_TRUE(ChargeShown());
  t.Frames(12, 0.1f);
  EXPECT_FALSE(holder->isActivating);
  EXPECT_FALSE(ChargeShown());
  EXPECT_EQ(Laser(), nullptr);

  t.Frames(21, 0.1f);  // the cooldown
  // Besides checking the cooldown, this asks the holder for its usable actions again before the
  // second Action.
  ASSERT_FALSE(holder->GetListAttackCanUse(0).empty());
  holder->Action(monster);
  t.Frames(3, 0.1f);
  ASSERT_TRUE(ChargeShown());
  holder->Cancel(monster);
  EXPECT_FALSE(ChargeShown()) << "a cancel while charging hides the charge too";
  EXPECT_FALSE(holder->isActivating);
}

// --- The hero's energy beam ---

struct Hero : Ranged {
  // The line starts disabled, so finding it enabled later shows that the beam switched it on.
  BrakkaObjector* hero = nullptr;
  engine::Puppet* heroPuppet = nullptr;
  engine::LineRenderer* line = nullptr;
  void SetUp() override {
    Ranged::SetUp();
    auto* go = SceneObject::Create("Hero");
    hero = go->AddComponent<BrakkaObjector>();
    hero->trans = &go->transform();
    heroPuppet = go->AddComponent<engine::Puppet>();
    hero->puppet = heroPuppet;
    auto* beamObj = SceneObject::Create("Beam", &go->transform());
    line = beamObj->AddComponent<engine::LineRenderer>();
    line->SetEnabled(false);
    hero->lr = line;
    auto* start = SceneObject::Create("Start", &go->transform());
    start->transform().SetPosition({0, 1, 0});
    start->transform().SetLocalEulerAngles({0, 90, 0});  // forward along +x
    hero->startVorsaTrans = &start->transform();
    hero->stat.atk = 7;
  }
  // Makes a sphere of radius 0.2 at the height of the beam's start, so the beam along +x meets it
  // at x - 0.2. SetUp gives it its owner, which tells the hero's own limbs from others.
  CountingPart* Part(Objector* owner, float x, int layer = kPartLayer) {
    auto* go = SceneObject::Create("Part");
    go->SetLayer(layer);
    go->transform().SetPosition({x, 1, 0});
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    auto* p = go->AddComponent<CountingPart>();
    p->SetUp(owner);
    return p;
  }
};

// Whatever ends the beam, three things have to be undone: the isVorsa flag, the line and the stiff
// puppet. One left over would keep the beam firing or the hero rigid.
TEST_F(Hero, TheEnergyBeamIsOffAndThePuppetLooseAfterItsEndACancelOrARecall) {
  enum class End { RunsOut, Cancelled, Recalled };  // the recall last: it switches the hero off
  for (End end : {End::RunsOut, End::Cancelled, End::Recalled}) {
    SCOPED_TRACE(static_cast<int>(end));
    auto vorsa = std::make_shared<HumanStarvaneVorsaSO>();
    auto h = Holder(hero, vorsa);
    h->ActionNoRange(hero);
    EXPECT_EQ(heroPuppet->mode(), engine::PuppetMode::Kinematic) << "stiff while charging";
    EXPECT_FALSE(hero->isVorsa);
    // 0.6 s is past the charge. The 11 frames of the first round then take it to 1.7 s, beyond the
    // beam's own end.
    t.Frames(6, 0.1f);
    EXPECT_TRUE(hero->isVorsa);
    EXPECT_TRUE(line->enabled());
    if (end == End::RunsOut) t.Frames(11, 0.1f);
    if (end == End::Cancelled) h->Cancel(hero);
    if (end == End::Recalled) {
      // Goes through the hero and not through the holder, so the clean-up must also hang on the
      // recall itself.
      hero->Deactive();
    } else {
      EXPECT_FALSE(h->isActivating);
    }
    EXPECT_FALSE(hero->isVorsa);
    EXPECT_FALSE(line->enabled());
    EXPECT_EQ(heroPuppet->mode(), engine::PuppetMode::Active);
  }
}

// The parts stand in one row along the beam: the hero's own, two of the enemy within reach and one
// beyond it. Only the nearest that belongs to someone else may take damage.
TEST_F(Hero, TheBeamHitsTheFirstOtherBodyPartWithinItsReachEveryFrame) {
  FakeHuman* enemy = Enemy({6, 0, 0});
  auto* wall = SceneObject::Create("Wall");
  wall->transform().SetPosition({2, 1, 0});
  wall->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 3, 3});  // not a body part: no cover
  Part(hero, 0.3f);                                                  // its own arm
  CountingPart* near = Part(enemy, 5);
  CountingPart* behind = Part(enemy, 7);
  CountingPart* far = Part(enemy, 25);
  // Set directly, with no routine running: the hero itself casts the beam each frame while the
  // flag is on.
  hero->isVorsa = true;
  t.Frames(3, 0.1f);
  EXPECT_EQ(near->damage, 3 * 7) << "the hero's attack, every frame";
  EXPECT_EQ(behind->damage, 0) << "the first part ends the beam";
  // The part at 5 has a radius of 0.2, so its near face is at 4.8.
  ExpectNear(line->GetPosition(1), {4.8f, 1, 0}, "the line ends on it", 0.02f);

  // Both parts within reach are removed, so the beam has nothing left to stop it but its range.
  engine::Destroy(near->gameObject());
  engine::Destroy(behind->gameObject());
  t.Frames(3, 0.1f);
  EXPECT_EQ(far->damage, 0) << "beyond the beam's reach";
  ExpectNear(line->GetPosition(1), {hero->vorsaRange, 1, 0}, "out to its reach", 0.02f);
}

}  // namespace
