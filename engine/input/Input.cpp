/*
 * Turns a queue of raw pointer, finger and key events into per-frame held, down and up state. The
 * Queue methods only append; OnBeginFrame clears the last frame's transitions and then feeds
 * events to Apply in order until the queue is empty or Apply refuses one. A refused event stays at
 * the front and holds back those behind it, so the order between different devices is kept. The
 * primary finger and the mouse share button 0 and the pointer position. The static accessors read
 * the current runtime's instance.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

Input& Current() { return Runtime::Current().GetSystem<Input>(); }

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ValidButton(int b) { return b >= 0 && b < Input::kButtons; }

}  // namespace

// --- Static accessors ------------------------------------------------------------------------

bool Input::GetMouseButtonDown(int button) { return !Current().pointerBlocked_ && Current().ButtonDown(button); }
bool Input::GetMouseButton(int button) { return !Current().pointerBlocked_ && Current().ButtonHeld(button); }
bool Input::GetMouseButtonUp(int button) { return !Current().pointerBlocked_ && Current().ButtonUp(button); }
Vec2 Input::mousePosition() { return Current().PointerPosition(); }
int Input::touchCount() { return Current().pointerBlocked_ ? 0 : static_cast<int>(Current().Touches().size()); }
Touch Input::GetTouch(int index) {
  if (Current().pointerBlocked_) return Touch{};
  const auto& t = Current().Touches();
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
bool Input::GetKeyDown(std::string_view key) { return Current().KeyDown(key); }
bool Input::GetKey(std::string_view key) { return Current().KeyHeld(key); }
bool Input::GetKeyUp(std::string_view key) { return Current().KeyUp(key); }

bool Input::ButtonDown(int button) const { return ValidButton(button) && buttons_[button].down; }
bool Input::ButtonHeld(int button) const { return ValidButton(button) && buttons_[button].held; }
bool Input::ButtonUp(int button) const { return ValidButton(button) && buttons_[button].up; }

// Lower-cases the query to match the stored names, so "Space" finds "space". The result points
// into keys_ and is good only until that vector changes.
const Input::Key* Input::FindKey(std::string_view name) const {
  std::string lower = Lower(std::string(name));
  for (const Key& k : keys_)
    if (k.name == lower) return &k;
  return nullptr;
}
bool Input::KeyDown(std::string_view key) const {
  const Key* k = FindKey(key);
  return k && k->down;
}
bool Input::KeyHeld(std::string_view key) const {
  const Key* k = FindKey(key);
  return k && k->held;
}
bool Input::KeyUp(std::string_view key) const {
  const Key* k = FindKey(key);
  return k && k->up;
}

// --- Feeding ---------------------------------------------------------------------------------

void Input::QueuePointerDown(Vec2 pos, int button) { queue_.push_back({Kind::PointerDown, button, pos, {}}); }
void Input::QueuePointerMove(Vec2 pos) { queue_.push_back({Kind::PointerMove, 0, pos, {}}); }
void Input::QueuePointerUp(Vec2 pos, int button) { queue_.push_back({Kind::PointerUp, button, pos, {}}); }
void Input::QueueFingerDown(int id, Vec2 pos) { queue_.push_back({Kind::FingerDown, id, pos, {}}); }
void Input::QueueFingerMove(int id, Vec2 pos) { queue_.push_back({Kind::FingerMove, id, pos, {}}); }
void Input::QueueFingerUp(int id, Vec2 pos) { queue_.push_back({Kind::FingerUp, id, pos, {}}); }
void Input::QueueKeyDown(std::string key) { queue_.push_back({Kind::KeyDown, 0, {}, Lower(std::move(key))}); }
void Input::QueueKeyUp(std::string key) { queue_.push_back({Kind::KeyUp, 0, {}, Lower(std::move(key))}); }
void Input::QueueReleaseAll() { queue_.push_back({Kind::ReleaseAll, 0, {}, {}}); }

// --- The frame -------------------------------------------------------------------------------

void Input::OnBeginFrame() {
  // A lifted or cancelled touch stays listed for the frame that reports it and is dropped here,
  // which also frees its id for a new press.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  for (Button& b : buttons_) b.down = b.up = false;
  // Keys that are not held go, including those released last frame. The list therefore stays as
  // short as the number of keys in play.
  keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [](const Key& k) { return !k.held; }), keys_.end());
  for (Key& k : keys_) k.down = k.up = false;

  while (!queue_.empty() && Apply(queue_.front())) queue_.pop_front();
}

Touch* Input::FindTouch(int id) {
  for (Touch& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

// Adds an idle entry for an unknown name. The reference may dangle after the next insertion into
// keys_, so use it at once.
Input::Key& Input::KeyState(const std::string& name) {
  for (Key& k : keys_)
    if (k.name == name) return k;
  keys_.push_back({name});
  return keys_.back();
}

// Each press or release checks for the opposite transition in this frame before it changes
// anything, so a refused event can be tried again later. Down, up, down queued together gives down
// in frame 1, up in frame 2 and down again in frame 3.
bool Input::Apply(const Pending& e) {
  switch (e.kind) {
    case Kind::PointerDown: {
      if (!ValidButton(e.id)) return true;
      Button& b = buttons_[e.id];
      if (b.up) return false;
      pointer_ = e.pos;
      // A second press of a held button moves the pointer but gives no new down.
      if (!b.held) b.held = b.down = true;
      return true;
    }
    case Kind::PointerUp: {
      if (!ValidButton(e.id)) return true;
      Button& b = buttons_[e.id];
      if (b.down) return false;
      pointer_ = e.pos;
      if (b.held) b.held = false, b.up = true;
      return true;
    }
    case Kind::PointerMove:
      pointer_ = e.pos;
      return true;
    case Kind::FingerDown: {
      Touch* t = FindTouch(e.id);
      // A repeated press of a finger still on the screen is swallowed. If that id was lifted this
      // frame, the press waits until OnBeginFrame has removed the old touch.
      if (t) return t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
      // A finger becomes primary only at its own press. When the primary one lifts, others already
      // on the screen are not promoted; the next new finger is.
      bool primary = primaryFinger_ < 0;
      if (primary && buttons_[0].up) return false;
      touches_.push_back({e.id, e.pos, Vec2(0), TouchPhase::Began});
      if (primary) {
        primaryFinger_ = e.id;
        pointer_ = e.pos;
        if (!buttons_[0].held) buttons_[0].held = buttons_[0].down = true;
      }
      return true;
    }
    case Kind::FingerMove: {
      Touch* t = FindTouch(e.id);
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
      // Several moves in one frame add up: 3 and then 4 pixels report a delta of 7.
      t->deltaPosition += e.pos - t->position;
      t->position = e.pos;
      // Began is kept through moves in the same frame, otherwise the start of the touch would
      // never be seen.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      if (e.id == primaryFinger_) pointer_ = e.pos;
      return true;
    }
    case Kind::FingerUp: {
      Touch* t = FindTouch(e.id);
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
      bool primary = e.id == primaryFinger_;
      // The touch must show Began for a frame first. A primary finger also waits out a fresh down
      // of button 0, which it is about to release.
      if (t->phase == TouchPhase::Began || (primary && buttons_[0].down)) return false;
      t->deltaPosition += e.pos - t->position;
      t->position = e.pos;
      t->phase = TouchPhase::Ended;
      if (primary) {
        primaryFinger_ = -1;
        pointer_ = e.pos;
        if (buttons_[0].held) buttons_[0].held = false, buttons_[0].up = true;
      }
      return true;
    }
    case Kind::KeyDown: {
      Key& k = KeyState(e.key);
      if (k.up) return false;
      if (!k.held) k.held = k.down = true;
      return true;
    }
    case Kind::KeyUp: {
      Key& k = KeyState(e.key);
      if (k.down) return false;
      // A release without a press leaves the idle entry from KeyState, which the next frame
      // removes.
      if (k.held) k.held = false, k.up = true;
      return true;
    }
    // Waits a frame if anything was pressed in this one, so the press is seen before it is taken
    // back. Held buttons and keys then report up, while touches end as Canceled rather than Ended.
    case Kind::ReleaseAll: {
      bool fresh = std::any_of(std::begin(buttons_), std::end(buttons_), [](const Button& b) { return b.down; }) ||
                   std::any_of(keys_.begin(), keys_.end(), [](const Key& k) { return k.down; }) ||
                   std::any_of(touches_.begin(), touches_.end(),
                               [](const Touch& t) { return t.phase == TouchPhase::Began; });
      if (fresh) return false;
      for (Button& b : buttons_)
        if (b.held) b.held = false, b.up = true;
      for (Key& k : keys_)
        if (k.held) k.held = false, k.up = true;
      for (Touch& t : touches_)
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
      primaryFinger_ = -1;
      return true;
    }
  }
  return true;
}

}  // namespace engine
