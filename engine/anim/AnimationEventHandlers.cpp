/*
 * Keeps a list of named handlers for one object and calls those matching an animation event, in
 * the order they were added, dropping the ones whose owner has been destroyed.
 */
#include "engine/anim/AnimationEventHandlers.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

AnimationEventHandlers& AnimationEventHandlers::On(SceneObject& object) {
  if (auto* h = object.GetComponent<AnimationEventHandlers>()) return *h;
  return *object.AddComponent<AnimationEventHandlers>();
}

void AnimationEventHandlers::Add(std::string functionName, Handler handler, const Object* owner) {
  Entry e;
  e.name = std::move(functionName);
  e.handler = std::move(handler);
  // The flag tells an entry whose owner has died from one that never had an owner; both have an
  // empty Ref.
  if (owner) e.owner = Ref<Object>(const_cast<Object*>(owner)), e.owned = true;
  entries_.push_back(std::move(e));
}

void AnimationEventHandlers::RemoveOwner(const Object* owner) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.owned && e.owner.Get() == owner; }),
                 entries_.end());
}

bool AnimationEventHandlers::Dispatch(const AnimationEvent& event) {
  // Dead owners' entries go first, since their handlers may still point at the destroyed object.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.owned && !e.owner; }),
                 entries_.end());
  // A handler may register or remove others: call over a copy of the matching ones.
  std::vector<Handler> matching;
  for (auto& e : entries_)
    if (e.name == event.functionName) matching.push_back(e.handler);
  // A handler removed by an earlier one in this loop is still called this time, and one added now
  // waits for the next event.
  for (auto& h : matching) h(event);
  return !matching.empty();
}

}  // namespace engine
