// The damage entry and the battle effects: the damage number, fire resistance, the burn and
// poison routines on a manual clock, their caps, the effect list, and a fresh start on respawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterEffectHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/CombatSystem/DamageCalculator.h"
#include "sandbox/GameController.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/objects/BodyPartInf.h"
#include "sandbox/objects/Objector.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Everything that reaches the target, in order.
struct Log {
  // The calls are kept as text, so one EXPECT_EQ on the whole vector checks the numbers, the order
  // and that nothing extra arrived.
  std::vector<std::string> lines;
  void operator()(const std::string& s) { lines.push_back(s); }
};

// Stands in for a character. ApplyDamage and Hurt record the call and then go on to Objector, so
// health really changes. ChangeColor and DisappearPoison only count and leave the base out.
struct Target : Objector {
  // Must be set before the first hit, because ApplyDamage and Hurt use it without a null check.
  Log* log = nullptr;
  std::vector<Vec3> hitAt;
  std::vector<float> hurtAt;  // scene time of each Hurt
  int tints = 0;
  int dissolves = 0;
  // Logs before calling the base, so anything the base call sets off is logged after it. The
  // using-declaration below keeps Objector's other ApplyDamage overloads visible, which this
  // override would otherwise hide.
  void ApplyDamage(int32_t damage, const Vec3& p) override {
    (*log)("apply " + std::to_string(damage));
    hitAt.push_back(p);
    Objector::ApplyDamage(damage, p);
  }
  using Objector::ApplyDamage;
  // The time is taken as the call arrives, which lets a test compare tick times with the moment of
  // the hit.
  void Hurt(int32_t damage, Objector* source) override {
    (*log)("hurt " + std::to_string(damage));
    hurtAt.push_back(engine::Time::timeSinceLevelLoad());
    Objector::Hurt(damage, source);
  }
  void ChangeColor(const engine::Color&) override { ++tints; }
  void DisappearPoison() override { ++dissolves; }
};

// The struck limb. It takes the place of the real reactions, so a test sees only the number handed
// over and how often the limb was set alight.
struct Part : BodyPartInf {
  Log* log = nullptr;
  int burns = 0;
  void OnGetDmg(int dmg) override { (*log)("part " + std::to_string(dmg)); }
  void Burn() override { ++burns; }
};

// One attacker and one target with a single arm. The attacker has 7 attack, so a 100 % hit deals 7
// unless a test changes the stat.
struct Damage : sandbox_test::Sandbox {
  Log log;
  Objector* attacker = nullptr;
  Target* target = nullptr;
  Part* part = nullptr;

  void SetUp() override {
    Boot();
    attacker = SceneObject::Create("Attacker")->AddComponent<Objector>();
    attacker->stat.atk = 7;
    auto* body = SceneObject::Create("Target");
    body->transform().SetPosition({3, 1, 0});
    target = body->AddComponent<Target>();
    target->log = &log;
    // Both the maximum and the current health are set. 1000 leaves ample room: the full burn test,
    // for example, takes only 67.
    target->currentHp = target->stat.hp = 1000;
    part = SceneObject::Create("Arm", &body->transform())->AddComponent<Part>();
    part->log = &log;
    part->objector = target;
  }
  // Sends one attack through the attacker's handler, as a landed blow. The hit point is 0.5 above
  // the target's own position (3, 1, 0), so a test can tell the carrying hit's place from that of
  // an effect's tick. A null record is allowed and means a plain hit.
  void Hit(const ComboHit* hit, AttackElement element = AttackElement::none, int32_t bonus = 0) {
    CharacterExtension::GetAttackHandler(attacker)->Attack(target, part->gameObject(), {3, 1.5f, 0}, hit, element, bonus);
  }
  CharacterEffectHandler* Effects() { return CharacterExtension::GetEffectHandler(target); }
  // Builds a 100 % hit with one effect. Mind the order: this helper takes value, delay, duration,
  // while GameStatusEffect takes duration, value, delay.
  static ComboHit With(BattleEffectType type, float value, float delay, float duration) {
    return ComboHit(100, {GameStatusEffect(type, duration, value, delay)}, 0);
  }
};

// Runs the damage formula over a table, with one target for all rows. For the plain rows the
// result is attack times (percent + bonus) / 100, cut to a whole number: 7 with 50 + 50 gives 7,
// and 3 with 50 gives 1.5, so 1.
TEST_F(Damage, TheNumberReachesTargetAndPartAlike) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t atk;
    int32_t percent;  // -1: no hit record
    int32_t bonus;
    AttackElement element;
    int32_t fireResistance;
    int32_t expected;  // -1: nothing dealt
  } cases[] = {
      {7, -1, 0, AttackElement::none, 0, 7},       // a plain hit is the attack stat
      {7, 150, 0, AttackElement::none, 0, 10},     // 10.5 truncated
      {3, 50, 0, AttackElement::none, 0, 1},       // 1.5 truncated
      {40, 100, 0, AttackElement::fire, 25, 30},   // 75 % left
      {40, 100, 0, AttackElement::fire, 100, 0},   // still delivered, as 0
      {40, 100, 0, AttackElement::frost, 25, 40},  // only fire is resisted
      {7, 50, 50, AttackElement::none, 0, 7},      // the bonus adds to the percentage
      {7, 0, 0, AttackElement::none, 0, -1},       // 0 % deals nothing at all
      {7, 100, -300, AttackElement::none, 0, 0},   // below 0 counts as 0, never heals
      {40, 100, 0, AttackElement::fire, 150, 0},   // a resistance above 100 does not heal
      {2000000000, 150, 0, AttackElement::none, 0, kMax},  // the product does not wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.atk) + " x " + std::to_string(c.percent) + " + " + std::to_string(c.bonus));
    log.lines.clear();
    attacker->stat.atk = c.atk;
    target->stat.fireResistance = c.fireResistance;
    // Health is restored for each row, so the damage of one row does not carry into the next.
    target->currentHp = 1000;
    ComboHit hit(c.percent, {}, 0);
    // A negative percent is only the table's mark for "no record"; it never goes into a ComboHit
    // that is used.
    Hit(c.percent < 0 ? nullptr : &hit, c.element, c.bonus);
    std::vector<std::string> want;
    // With -1 the wanted list stays empty, so neither target nor part may be called. A row
    // expecting 0 still wants both lines, which keeps "nothing dealt" apart from "dealt 0".
    if (c.expected >= 0) want = {"apply " + std::to_string(c.expected), "part " + std::to_string(c.expected)};
    EXPECT_EQ(log.lines, want);
  }
}

// Follows one burn of value 5 from start to end. A tick is two calls: Hurt with the value, then a
// plain hit with the attacker's 7.
TEST_F(Damage, BurnTicksAtOnceThenEveryDelayWhileTheDurationLasts) {
  ComboHit burn = With(BattleEffectType::Burn, 5, 0.5f, 2);
  float start = engine::Time::timeSinceLevelLoad();
  Hit(&burn);
  // The first tick (5 through Hurt, then one plain hit) lands before the carrying hit's damage.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"hurt 5", "apply 7", "apply 7", "part 7"}));
  EXPECT_EQ(part->burns, 1) << "the struck part is set alight";
  EXPECT_EQ(Effects()->burnCount, 1);
  ASSERT_FALSE(target->hitAt.empty());
  EXPECT_EQ(target->hitAt.front(), Vec3(3, 1, 0)) << "a tick's blood goes on the target, not the origin";

  // 1/16 has an exact binary form, so the clock gathers no rounding error and each 0.5 s delay is
  // exactly 8 frames.
  t.Frames(48, 1.0f / 16);  // 3 s of an exact manual clock
  // Both ends count: a duration of 2 with a delay of 0.5 gives four later ticks plus the one at
  // time 0.
  const float want[] = {0, 0.5f, 1, 1.5f, 2};
  ASSERT_EQ(target->hurtAt.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_NEAR(target->hurtAt[i] - start, want[i], 1e-4f) << i;
  EXPECT_EQ(target->hitAt.size(), 6u) << "each of the 5 ticks deals one plain hit, plus the carrying hit";
  // Five ticks of 5 make 25 and six hits of 7 make 42, which leaves 933.
  EXPECT_EQ(target->currentHp, 1000 - 5 * 5 - 6 * 7);
  EXPECT_EQ(Effects()->burnCount, 0);
}

// Sends three burns and three poisons, one of each above the cap, then checks the counters, the
// visible side effects and the list separately, since each follows its own rule.
TEST_F(Damage, AtMostTwoRoutinesOfEachKindRunAtOnce) {
  ComboHit burn = With(BattleEffectType::Burn, 1, 0.5f, 5);
  ComboHit poison = With(BattleEffectType::Poison, 1, 0.5f, 5);
  for (int i = 0; i < 3; ++i) {
    Hit(&burn);
    Hit(&poison);
  }
  CharacterEffectHandler* fx = Effects();
  EXPECT_EQ(fx->burnCount, 2);
  EXPECT_EQ(part->burns, 3) << "a third burn still sets the part alight";
  EXPECT_EQ(fx->poisonCount, 2);
  EXPECT_EQ(target->tints, 2);
  EXPECT_EQ(target->actionOnDead.size(), 2u) << "one dissolve subscribed per poison routine";
  EXPECT_EQ(fx->battleEffects.Count(), 2) << "each kind is listed once";
  EXPECT_TRUE(fx->IsBurning() && fx->IsPoisoned());

  // Poison on the dead starts nothing and lowers the count to 0; the routines end at their tick.
  target->Dead();
  Hit(&poison);
  EXPECT_EQ(fx->poisonCount, 0);
  EXPECT_EQ(target->tints, 2);
  // 16 frames are one second, two delays of 0.5 s, so the routines still waiting reach a tick and
  // can end.
  t.Frames(16, 1.0f / 16);
  EXPECT_EQ(fx->burnCount, 0);
  EXPECT_EQ(fx->poisonCount, 0) << "a routine ending after the reset does not go below 0";
}

// A duration of 1 with a delay of 1 gives two ticks, at 0 and at 1 s. The two simulated seconds
// leave room for a third, which must not come.
TEST_F(Damage, PoisonResistedAndHurtOverTime) {
  target->stat.poisonResistance = 50;
  ComboHit poison = With(BattleEffectType::Poison, 9, 1, 1);
  Hit(&poison);
  t.Frames(32, 1.0f / 16);
  EXPECT_EQ(target->hurtAt.size(), 2u);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "hurt 4"), 2) << "50 % of 9, truncated";
  // Runs the subscribed callbacks by hand instead of killing the target, so the count shows just
  // what the poison subscribed.
  for (auto& run : target->actionOnDead) run();
  EXPECT_EQ(target->dissolves, 1);
}

// Checks the list on its own, without any damage: one entry per kind, a countdown that leaves the
// entry in place, and an end callback that waits for Clear.
TEST_F(Damage, EffectListCountsDownWithoutRemoving) {
  CharacterEffectHandler* fx = Effects();
  int ended = 0;
  fx->ApplyEffect(BattleEffectType::Stun, 0.3f, [&] { ++ended; });
  fx->ApplyEffect(BattleEffectType::Stun, 9, nullptr);
  fx->ApplyEffect(BattleEffectType::None, 9, nullptr);
  ASSERT_EQ(fx->battleEffects.Count(), 1) << "listed once, not refreshed; None is never listed";
  // 7.5 s pass. Had the second Stun refreshed the entry to 9, it would still stand at 1.5 and the
  // check for a value below 0 would fail.
  t.Frames(120, 1.0f / 16);
  auto stun = fx->battleEffects.Get(BattleEffectType::Stun);
  EXPECT_LT(stun.duration, 0) << "a spent entry stays, below 0";
  // The countdown takes 0.5 at a time: one step brings 0.3 to about -0.2. A second step would give
  // about -0.7, so the value shows that counting stopped.
  EXPECT_EQ(stun.duration, 0.3f - 0.5f) << "it stops counting once below 0";
  EXPECT_EQ(ended, 0);
  fx->Clear();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(fx->IsEffectApplied(BattleEffectType::Stun));
}

// The number of draws matters because the generator is shared: an extra draw here would shift
// every later random result. Rates 0 and 100 make the outcome certain whatever is drawn, and a
// critical at 250 turns 10 into 25.
TEST_F(Damage, CriticalRollDrawsOnceFromTheSharedGenerator) {
  struct Case {
    int rate, expected;
    bool crit;
  } cases[] = {{0, 10, false}, {100, 25, true}};
  for (const Case& c : cases) {
    engine::Random::InitState(7);
    // Starts as the opposite of the expected answer, so the test fails if the call leaves the flag
    // unwritten.
    bool isCrit = !c.crit;
    EXPECT_EQ(DamageCalculator::NormalAttack(10, c.rate, 250, isCrit), c.expected);
    EXPECT_EQ(isCrit, c.crit);
    int next = engine::Random::Range(0, 100);
    // The same seed with one plain draw in place of the roll must lead to the same next number.
    engine::Random::InitState(7);
    engine::Random::Range(0, 100);
    EXPECT_EQ(engine::Random::Range(0, 100), next) << "exactly one draw per roll";
  }
}

// Pooled objects are reused, so effect state left from one life would show in the next. The burns
// last 30 s and are still running when the object is recalled.
TEST_F(Damage, ARespawnStartsWithoutEffects) {
  ObjectorParent* op = pool->Get(0, TypeObject::builder, "objects");
  ItemData* crate = config->GetItem(TypeObject::builder, "objects", 0);
  op->OnSpawn({0, 3, 0}, crate, 0);
  Objector* o = op->objector();
  o->stat.fireResistance = 100;  // burns run but hurt nothing
  ComboHit burn = With(BattleEffectType::Burn, 5, 0.5f, 30);
  // With 0 attack the carrying hits and the plain hit of each tick deal nothing, so the object
  // stays alive.
  attacker->stat.atk = 0;
  // Two burns fill the cap. If the count survived the respawn, the burn at the end of the test
  // would be refused.
  for (int i = 0; i < 2; ++i) CharacterExtension::GetAttackHandler(attacker)->Attack(o, o->gameObject(), Vec3(0), &burn, AttackElement::none, 0);
  CharacterEffectHandler* fx = CharacterExtension::GetEffectHandler(o);
  ASSERT_EQ(fx->burnCount, 2);
  pool->ReCall(op);
  op = pool->Get(0, TypeObject::builder, "objects");
  op->OnSpawn({0, 3, 0}, crate, 0);
  // The checks below read fx, taken from the first life. They would say nothing about the respawn
  // if the pool gave out another object.
  ASSERT_EQ(op->objector(), o) << "the pool hands the same object back";
  EXPECT_EQ(fx->burnCount, 0);
  EXPECT_EQ(fx->poisonCount, 0);
  EXPECT_EQ(fx->battleEffects.Count(), 0);
  CharacterExtension::GetAttackHandler(attacker)->Attack(o, o->gameObject(), Vec3(0), &burn, AttackElement::none, 0);
  EXPECT_EQ(fx->burnCount, 1) << "a new burn can start again";
}

}  // namespace
