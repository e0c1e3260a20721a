/*
 * Checks that an event's handler list stays consistent when handlers add, remove, raise again or
 * throw while a raise is walking it. Handlers append to a list of calls or bump counters, so the
 * expected values spell out who ran and in what order. Subscriptions tied to a scene object are
 * also shown to end with that object.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::TestRuntime;

TEST(Event, HandlersMayChangeTheListWhileItIsRaised) {
  Event<int> e;
  std::vector<std::string> calls;
  SubscriptionId self = 0, later = 0;
  // The handler captures `self` by reference and reads it when raised, after Add has stored the id
  // there.
  self = e.Add([&](int v) {
    calls.push_back("self " + std::to_string(v));
    e.Remove(self);
  });
  e.Add([&](int v) {
    calls.push_back("remover " + std::to_string(v));
    // The second raise removes the same id again, which must do no harm.
    e.Remove(later);
    e.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });
  });
  later = e.Add([&](int v) { calls.push_back("later " + std::to_string(v)); });

  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "remover 1"}))
      << "a handler removed during the raise is skipped; one added waits for the next raise";
  calls.clear();
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"remover 2", "added 2"}));
}

TEST(Event, OwnedSubscriptionEndsWhenTheOwnerIsDestroyed) {
  TestRuntime tr;
  Event<> e;
  SceneObject* owner = SceneObject::Create("listener");
  SceneObject* other = SceneObject::Create("other");
  int ownedCalls = 0, otherCalls = 0, freeCalls = 0;
  e.Add([&] { ++ownedCalls; }, owner);
  e.Add([&] { ++otherCalls; }, other);
  e.Add([&] { ++freeCalls; });
  e.Raise();
  Destroy(owner);
  e.Raise();
  // The second raise still reaches the owner's handler, because Destroy has only been requested;
  // the frame below carries it out.
  EXPECT_EQ(ownedCalls, 2) << "destroy takes effect at the end of the frame";
  tr.Frames(1);
  e.Raise();
  EXPECT_EQ(ownedCalls, 2);
  EXPECT_EQ(otherCalls, 3);
  EXPECT_EQ(freeCalls, 3);
  EXPECT_EQ(e.Count(), 2u);

  // Drops the subscriptions at once, though their owner is still alive.
  e.RemoveOwner(other);
  e.Raise();
  EXPECT_EQ(otherCalls, 3);
  EXPECT_EQ(freeCalls, 4);
}

// A raise from inside a handler sees the removals made so far; nothing is erased under either
// walk, and the list is whole again once both are done (also when a handler throws).
TEST(Event, NestedRaisesAndRemovalsKeepTheListWhole) {
  Event<int> e;
  std::vector<std::string> calls;
  SubscriptionId first = 0, second = 0, third = 0;
  first = e.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    if (v == 1) {
      e.Remove(second);
      e.Raise(2);
      // Second and first are both removed by now, so just third counts, even though two raises are
      // still walking the list.
      EXPECT_EQ(e.Count(), 1u);
    }
  });
  second = e.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
  third = e.Add([&](int v) {
    calls.push_back("third " + std::to_string(v));
    if (v == 2) e.Remove(first);
  });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "third 2", "third 1"}));
  EXPECT_EQ(e.Count(), 1u);

  e.Add([](int) { throw std::runtime_error("handler broke"); });
  e.Add([&](int v) {
    calls.push_back("after " + std::to_string(v));
    e.Remove(third);
  });
  calls.clear();
  // Removing and adding again puts third behind the throwing handler. The throw ends the raise
  // before "after" can remove it, hence the count of 3.
  e.Remove(third);
  third = e.Add([&](int v) { calls.push_back("third " + std::to_string(v)); });
  EXPECT_THROW(e.Raise(3), std::runtime_error);
  EXPECT_EQ(e.Count(), 3u);
  calls.clear();
  e.Clear();
  e.Raise(4);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(e.Count(), 0u);
}
