// Choosing an attack: the per-character copy, the reach, candidates by distance and priority,
// the chance pick, the busy holder, cancelling, and a dead character's holder.
#include "sandbox/CombatSystem/ActionHolderScientistSO.h"
#include "sandbox/CombatSystem/RoutineFixture.h"

using namespace routine_test;

// Exercises an attack holder through its normal sequence: a template is copied for one character,
// GetListAttackCanUse gathers candidates for a distance, Action picks and starts one, and it
// finishes by itself or through Cancel. The copy holds state between these calls, namely the
// candidates, the selected routine, the busy flag and the one-time end callback, so the order of
// the calls matters. ActionNoRange is the way round the candidate step.
TEST_F(Routines, CopyTakesTheLongestReachAsSearchRadiusFloor) {
  struct Case {
    std::vector<float> ranges;
    float templateMaxRange;
    // Despite its name, minRangeTarget holds the longest reach of the routines, capped at 1000, or
    // 1 when there are none. maxRange is the larger of that reach and the template's own radius:
    // 12 stays 12 over a reach of 4, while 2 becomes 4.
    float minRange, maxRange;
  } cases[] = {
      {{1.5f, 4, 2500}, 0, 1000, 1000},  // the reach is capped at 1000
      {{1.5f, 4}, 0, 4, 4},              // no search radius of its own: the reach
      {{1.5f, 4}, 12, 4, 12},
      {{1.5f, 4}, 2, 4, 4},  // a radius below the reach is raised to it
      {{}, 0, 1, 1},
  };
  for (auto& c : cases) {
    std::vector<std::shared_ptr<ActionSO>> list;
    for (float r : c.ranges) list.push_back(Routine("r", 0, r));
    auto h = Copy(list, c.templateMaxRange);
    EXPECT_EQ(h->minRangeTarget, c.minRange) << c.ranges.size() << " routines, maxRange " << c.templateMaxRange;
    EXPECT_EQ(h->maxRange, c.maxRange) << c.ranges.size() << " routines, maxRange " << c.templateMaxRange;
  }
}

TEST_F(Routines, CopyOwnsItsRoutinesButSharesTheirHits) {
  auto templ = Routine("punch", 3, 2, 70, 0.5f);
  templ->hits = {std::make_shared<const ComboHit>(ComboHit::Plain())};
  // Set on the template so that a copy which took the flag over would start out busy.
  templ->isActivating = true;  // running flags are not copied
  auto h = Copy({templ});
  ASSERT_EQ(h->actionList.size(), 1u);
  auto* copy = At(*h, 0);
  EXPECT_NE(copy, templ.get());
  EXPECT_EQ(copy->name, "punch");
  EXPECT_EQ(copy->priority, 3);
  EXPECT_EQ(copy->rateAttack, 70);
  EXPECT_EQ(copy->coolDownTime, 0.5f);
  EXPECT_FALSE(copy->isActivating);
  EXPECT_EQ(copy->holder.Get(), h.get());
  EXPECT_EQ(h->o.Get(), human);
  ASSERT_EQ(copy->hits.size(), 1u);
  EXPECT_EQ(copy->hits[0], templ->hits[0]);
  // The list itself is separate while its elements are shared, so adding a hit to one character's
  // routine does not change the template's list.
  EXPECT_NE(&copy->hits, &templ->hits);
}

TEST_F(Routines, CandidatesAreTheTopPriorityInReach) {
  struct Case {
    std::vector<std::pair<int, float>> routines;  // priority, range
    float distance;
    // Reach is tested before priority. In the third case the routine of priority 5 reaches only 1
    // and drops out at distance 2, so priority 2 becomes the top and both of its routines are
    // returned.
    std::vector<std::string> expected;
  } cases[] = {
      {{{3, 5}, {1, 5}, {3, 5}, {1, 5}}, 1, {"r0", "r2"}},  // 3, 3, 1, 1 after sorting
      {{{2, 5}, {5, 5}, {2, 5}}, 1, {"r1"}},              // 5, 2, 2
      {{{5, 1}, {2, 5}, {2, 5}}, 2, {"r1", "r2"}},        // the best is out of reach
      {{{1, 2}}, 2, {"r0"}},                              // the range itself is in reach
      {{{1, 2}}, 2.01f, {}},
  };
  for (auto& c : cases) {
    std::vector<std::shared_ptr<ActionSO>> list;
    for (size_t i = 0; i < c.routines.size(); ++i)
      list.push_back(Routine("r" + std::to_string(i), c.routines[i].first, c.routines[i].second));
    auto h = Copy(list);
    std::vector<std::string> got;
    for (ActionSO* a : h->GetListAttackCanUse(c.distance)) got.push_back(static_cast<CountingRoutine*>(a)->name);
    EXPECT_EQ(got, c.expected) << "case with " << c.routines.size() << " routines at " << c.distance;
    // CanAction is given no distance; it has to answer for the one passed to GetListAttackCanUse
    // just before.
    EXPECT_EQ(h->CanAction(human), !c.expected.empty());
  }
}

TEST_F(Routines, ThePickFollowsTheChanceOfTheFirst) {
  struct Case {
    float rate;
    int candidates;
    // Each entry holds the lower bound, the upper bound and the value returned. The first roll is
    // compared with the rate, so 70 at rate 70 keeps the first candidate and 71 does not. The
    // second roll then gives the index among the others, 1 or 2 when there are three candidates.
    std::vector<Draw> draws;
    std::string picked;
  } cases[] = {
      {0, 3, {{0, 100, 0}}, "r0"},                  // a draw of 0 keeps the first
      {0, 3, {{0, 100, 57}, {1, 3, 1}}, "r1"},      // otherwise one of the others
      {0, 3, {{0, 100, 57}, {1, 3, 2}}, "r2"},
      {70, 2, {{0, 100, 70}}, "r0"},                // 0 .. 70 keep the first
      {70, 2, {{0, 100, 71}, {1, 2, 1}}, "r1"},
  };
  for (auto& c : cases) {
    std::vector<std::shared_ptr<ActionSO>> list;
    for (int i = 0; i < c.candidates; ++i) list.push_back(Routine("r" + std::to_string(i), 1, 5, c.rate));
    auto h = Copy(list);
    h->GetListAttackCanUse(1);
    ScriptRandom(c.draws);
    h->Action(human);
    ASSERT_NE(h->selectedAction, nullptr);
    EXPECT_EQ(static_cast<CountingRoutine*>(h->selectedAction)->name, c.picked) << "rate " << c.rate;
    // Ends the attack before the holder goes out of scope at the end of the loop, so the next case
    // starts with nothing of this one running.
    h->Cancel(human);
  }
}

TEST_F(Routines, ACertainFirstCandidateDrawsNothingExceptForTheScientist) {
  for (bool scientist : {false, true}) {
    std::unique_ptr<ActionHolderSO> templ =
        scientist ? std::make_unique<ActionHolderScientistSO>() : std::make_unique<ActionHolderSO>();
    templ->actionList = {Routine("r0", 1, 5), Routine("r1", 1, 5)};
    auto h = templ->InitNew(human);
    EXPECT_EQ(dynamic_cast<ActionHolderScientistSO*>(h.get()) != nullptr, scientist) << "the copy keeps its kind";
    // Several seeds show that r0 is picked by rule and not by a lucky roll.
    for (uint64_t seed : {7u, 8u, 9u}) {
      engine::Random::InitState(seed);
      engine::RandomState before = t.rt().random();
      h->GetListAttackCanUse(1);
      h->Action(human);
      engine::RandomState after = t.rt().random();
      EXPECT_EQ(static_cast<CountingRoutine*>(h->selectedAction)->name, "r0");
      // Both states are copies, so drawing from them leaves the runtime's generator alone. They
      // give the same next number only if Action used none in between; the scientist rolls even
      // though the result is already certain.
      EXPECT_EQ(before.NextU64() != after.NextU64(), scientist) << "whether the roll was drawn";
      h->Cancel(human);
    }
  }
}

TEST_F(Routines, ARunningRoutineIsNoCandidateAndKeepsTheHolderBusy) {
  auto h = Copy({Routine("r0", 2, 5, 100, 1), Routine("r1", 1, 5, 100, 1)});
  h->GetListAttackCanUse(1);
  h->Action(human);
  auto* r0 = At(*h, 0);
  EXPECT_TRUE(r0->isActivating);
  EXPECT_TRUE(h->isActivating);
  EXPECT_TRUE(human->IsAttacking());
  EXPECT_EQ(r0->runs, 1) << "the body starts at once";

  auto& busy = h->GetListAttackCanUse(1);
  // r0 has priority 2 and r1 only 1, so r1 can be offered only because the running r0 is skipped.
  // CanAction still refuses, since the holder as a whole is busy.
  ASSERT_EQ(busy.size(), 1u);
  EXPECT_EQ(busy[0], At(*h, 1)) << "the running one is left out";
  EXPECT_FALSE(h->CanAction(human));

  t.Frames(10, 0.1f);
  EXPECT_EQ(r0->ends, 1);
  EXPECT_FALSE(h->isActivating);
  EXPECT_FALSE(human->IsAttacking());
  EXPECT_NEAR(r0->timerCoolDown, 2.0f, 1e-4f) << "the end time (1 s) plus the cooldown";
  EXPECT_EQ(h->GetListAttackCanUse(1).size(), 1u);
  EXPECT_TRUE(h->CanAction(human));
}

TEST_F(Routines, ANormalEndRunsTheHolderNotificationOnce) {
  auto h = Copy({Routine("r0", 1, 5, 100, 0.5f)});
  int notified = 0;
  h->actionEnd = [&] { ++notified; };
  h->GetListAttackCanUse(1);
  h->Action(human);
  t.Frames(10, 0.1f);
  EXPECT_EQ(notified, 1);
  // The callback is dropped after it has run, so it has to be set again for each attack that
  // should report its end.
  EXPECT_FALSE(h->actionEnd);
}

TEST_F(Routines, CancelStopsTheBodyWithoutCooldownOrRoutineEnd) {
  auto h = Copy({Routine("r0", 1, 5, 100, 1)});
  int notified = 0;
  h->actionEnd = [&] { ++notified; };
  h->GetListAttackCanUse(1);
  h->Action(human);
  auto* r0 = At(*h, 0);
  t.Frames(3, 0.1f);
  h->Cancel(human);
  EXPECT_FALSE(h->isActivating);
  EXPECT_FALSE(r0->isActivating);
  EXPECT_EQ(h->selectedAction, nullptr);
  EXPECT_FALSE(r0->endAction) << "dropped without running";
  EXPECT_EQ(notified, 1) << "the holder's own notification runs";
  EXPECT_EQ(r0->timerCoolDown, 0) << "no cooldown started";
  EXPECT_TRUE(human->IsAttacking()) << "a living character's flag is left to the character";
  // Two seconds are longer than the same routine needs to finish in the busy holder's test, so a
  // body that was still alive would have counted an end by now.
  t.Frames(20, 0.1f);
  EXPECT_EQ(r0->ends, 0) << "the body was stopped at its wait";

  h->Cancel(human);  // an idle holder: only the notification step, which is now empty
  EXPECT_EQ(notified, 1);
}

TEST_F(Routines, ADeadCharactersCancelledHolderStopsItAttacking) {
  auto h = Copy({Routine("r0", 1, 5, 100, 1)});
  h->GetListAttackCanUse(1);
  h->Action(human);
  human->isDead = true;
  // Differs from the cancel of a living character in one point: a dead one's attacking flag is
  // cleared here.
  h->Cancel(human);
  EXPECT_FALSE(human->IsAttacking());
  EXPECT_FALSE(h->isActivating);
  // Gathers candidates again at a distance within reach, so the refusal below comes from the death
  // and not from an old list.
  h->GetListAttackCanUse(1);
  EXPECT_FALSE(h->CanAction(human)) << "the dead do not act";
}

TEST_F(Routines, ActionNoRangeOverARunningAttackCancelsItFirst) {
  auto h = Copy({Routine("far", 1, 1, 100, 1)});
  auto* r = At(*h, 0);
  int notified = 0;
  h->actionEnd = [&] { ++notified; };
  h->ActionNoRange(human);  // ignores distance and candidates
  EXPECT_EQ(r->runs, 1);
  // Stops partway through the first run, so that the second call meets a routine that is still
  // active.
  t.Frames(3, 0.1f);
  h->ActionNoRange(human);
  EXPECT_EQ(r->runs, 2);
  EXPECT_EQ(notified, 1) << "the running one was cancelled";
  t.Frames(30, 0.1f);
  EXPECT_EQ(r->ends, 1) << "only the second run ends";
  EXPECT_FALSE(h->isActivating);
  EXPECT_FALSE(human->IsAttacking());

  auto empty = Copy({});
  empty->ActionNoRange(human);  // nothing to run
  EXPECT_FALSE(empty->isActivating);
}
