/*
 * Steps named states through their frames and shows the current one, by activating one of the
 * state's objects, by setting a sprite on the image, or both. A trigger resolves to a state name
 * and goes through Play, which restarts that state at frame zero. Update then advances the frame
 * from accumulated time and calls Show only when it changed.
 */
#include "engine/ui/UiAnimator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace engine {

const UiAnimator::State* UiAnimator::Find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void UiAnimator::SetTrigger(const std::string& trigger) {
  for (auto& [t, state] : triggers)
    if (t == trigger) return Play(state);
  // Reached only when no entry in triggers matches, so an entry takes precedence over a state of
  // the same name.
  if (Find(trigger)) return Play(trigger);
  Log::Warning("UiAnimator on '", gameObject()->name, "': no state for trigger '", trigger, "'");
}

void UiAnimator::Play(const std::string& name) {
  if (!Find(name)) {
    Log::Warning("UiAnimator on '", gameObject()->name, "': no state '", name, "'");
    return;
  }
  current_ = name;
  frame_ = 0;
  elapsed_ = 0;
  Show();
}

void UiAnimator::OnEnable() {
  // Re-enabling keeps frame_ and elapsed_, so a state resumes where it stopped.
  if (current_.empty() && !states.empty()) current_ = states.front().name;
  if (!current_.empty()) Show();
}

void UiAnimator::Show() {
  const State* s = Find(current_);
  // Frames of every state are hidden except the current frame of the current state.
  for (auto& st : states)
    for (size_t i = 0; i < st.objects.size(); ++i)
      if (SceneObject* o = st.objects[i].Get())
        o->SetActive(&st == s && static_cast<int>(i) == frame_);
  // The frame count is the longer of the two lists, so the index wraps: with 4 objects and 2
  // sprites, frame 3 shows sprite 1.
  if (s && !s->sprites.empty())
    if (Image* img = image.Get()) img->SetSprite(s->sprites[static_cast<size_t>(frame_) % s->sprites.size()]);
}

void UiAnimator::Update() {
  const State* s = Find(current_);
  if (!s) return;
  int frames = static_cast<int>(std::max(s->objects.size(), s->sprites.size()));
  // A frameTime of zero would keep the loop below from ending.
  if (frames <= 1 || s->frameTime <= 0) return;
  // Tutorial pages play while the game is paused: unscaled time.
  elapsed_ += Time::unscaledDeltaTime();
  bool changed = false;
  // One update may cross several frames: with frameTime 0.25 and elapsed_ 0.6, two steps pass and
  // 0.1 carries over.
  while (elapsed_ >= s->frameTime) {
    elapsed_ -= s->frameTime;
    if (frame_ + 1 < frames) ++frame_, changed = true;
    else if (s->loop) frame_ = 0, changed = true;
    else break;
  }
  if (changed) Show();
}

}  // namespace engine
