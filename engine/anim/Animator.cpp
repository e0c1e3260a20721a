/*
 * Each evaluation takes every layer through its state machine, advances the state's time, gathers
 * the events passed and samples one pose per bone. The layer poses are then composed in order over
 * the bind pose and written to the transforms, and the events fire last. Layers, states and bones
 * are matched by index across several arrays, so a new controller resets the layers and forces a
 * new binding, and binding must come before sampling. Parameters of every type are stored as
 * floats in the controller's order.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEventHandlers.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// A missing clip and one of no length both give 0, which callers test before dividing.
float ClipLength(const AnimatorState& s) { return s.clip && s.clip->length() > 0 ? s.clip->length() : 0; }

// Clip time for a state time: wrapped on looping clips, held at the end on the others.
float ClipTime(const AnimatorState& s, double t) {
  float len = ClipLength(s);
  if (len <= 0) return 0;
  // Five seconds into a 2 s clip reads it at 1 s when looping, and at 2 s when not.
  if (s.clip->loop()) return static_cast<float>(std::fmod(t, static_cast<double>(len)));
  return static_cast<float>(std::min(t, static_cast<double>(len)));
}
}  // namespace

// Drops all playback state along with the old controller: parameters return to their defaults,
// triggers start lowered whatever default they carry, and layers start without a state.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  params_.clear();
  if (controller_)
    for (auto& p : controller_->parameters()) params_.push_back(p.type == AnimatorParameterType::Trigger ? 0 : p.defaultValue);
  // stateBones_ holds the addresses of curves in the old controller's clips, so it has to be
  // rebuilt before the next sampling.
  bound_ = false;
  ResetLayers();
}

// A fresh layer has not been entered, which is what makes the next Evaluate put it into its
// default state.
void Animator::ResetLayers() {
  layers_.clear();
  if (!controller_) return;
  for (auto& l : controller_->layers()) {
    LayerRuntime r;
    // A copy per animator: SetLayerWeight changes it without touching the shared controller.
    r.weight = l.weight;
    layers_.push_back(std::move(r));
  }
}

void Animator::OnEnable() { Runtime::Current().GetSystem<AnimationSystem>().Add(this); }
void Animator::OnDisable() {
  if (auto* s = Runtime::Current().FindSystem<AnimationSystem>()) s->Remove(this);
}

// --- Parameters ------------------------------------------------------------------------------

int Animator::Param(const std::string& name, const char* what) const {
  // The lookup goes by name alone; `what` serves only the message and the key under which it is
  // remembered.
  int i = controller_ ? controller_->ParameterIndex(name) : -1;
  // The insert comes last in the test, so a warning is marked as given only when there is an
  // object to name in it.
  if (i < 0 && gameObject() && warned_.insert(std::string(what) + ":" + name).second)
    Log::Warning("Animator on '", gameObject()->name, "': no ", what, " parameter '", name, "'",
                 controller_ ? " in controller '" + controller_->name() + "'" : std::string(" (no controller)"));
  return i;
}

// The value stays raised until something lowers it, so setting a trigger twice before a transition
// takes it counts once.
void Animator::SetTrigger(const std::string& name) {
  if (int i = Param(name, "trigger"); i >= 0) params_[static_cast<size_t>(i)] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = Param(name, "trigger"); i >= 0) params_[static_cast<size_t>(i)] = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (int i = Param(name, "bool"); i >= 0) params_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
  int i = Param(name, "bool");
  return i >= 0 && params_[static_cast<size_t>(i)] != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int i = Param(name, "float"); i >= 0) params_[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(const std::string& name) const {
  int i = Param(name, "float");
  return i >= 0 ? params_[static_cast<size_t>(i)] : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
  // A float holds whole numbers exactly up to 16,777,216; larger ones may come back rounded.
  if (int i = Param(name, "int"); i >= 0) params_[static_cast<size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  int i = Param(name, "int");
  return i >= 0 ? static_cast<int>(params_[static_cast<size_t>(i)]) : 0;
}

// --- Queries ---------------------------------------------------------------------------------

const AnimationClip* Animator::GetCurrentClip(int layer) const {
  if (layer < 0 || layer >= layerCount() || !controller_) return nullptr;
  auto& r = layers_[static_cast<size_t>(layer)];
  if (r.state < 0) return nullptr;
  // Borrowed from the state's shared clip, and null for a state without one.
  return controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)].clip.get();
}

std::string Animator::GetCurrentClipName(int layer) const {
  const AnimationClip* c = GetCurrentClip(layer);
  return c ? c->name() : std::string();
}

std::string Animator::GetCurrentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount() || !controller_) return {};
  auto& r = layers_[static_cast<size_t>(layer)];
  if (r.state < 0) return {};
  return controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)].name;
}

float Animator::GetNormalizedTime(int layer) const {
  if (layer < 0 || layer >= layerCount() || !controller_) return 0;
  auto& r = layers_[static_cast<size_t>(layer)];
  if (r.state < 0) return 0;
  auto& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)];
  float len = ClipLength(s);
  // Passes are counted, not wrapped: 3 s into a 2 s clip gives 1.5. Without a clip length the
  // plain seconds are returned, so an exit time on such a state is measured in seconds.
  return len > 0 ? static_cast<float>(r.time / len) : static_cast<float>(r.time);
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || layer >= layerCount()) return false;
  auto& r = layers_[static_cast<size_t>(layer)];
  // Both values start at 0, so a layer that never blended is not in a transition.
  return r.blendElapsed < r.blendDuration;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer >= 0 && layer < layerCount()) layers_[static_cast<size_t>(layer)].weight = Math::Clamp01(weight);
}

// --- Bones -----------------------------------------------------------------------------------

Transform* Animator::FindBone(const std::string& name) {
  if (!gameObject()) return nullptr;
  // The animator's own object can be a bone too, and wins over a descendant of the same name.
  if (gameObject()->name == name) return &transform();
  return transform().FindInDescendants(name);
}

// Only lowers the flag: the search runs in the next Evaluate, while states, times and parameters
// carry on.
void Animator::Rebind() { bound_ = false; }

void Animator::EnsureBound() {
  if (bound_) {
    // A bone that went away (a torn-off limb's object) is simply skipped, not searched for.
    return;
  }
  bound_ = true;
  bones_.clear();
  stateBones_.clear();
  if (!controller_) return;
  // Gives each bone name one slot, shared by all layers and states that animate it. A name without
  // a transform still gets a slot, which keeps the indices valid; Evaluate skips it when writing.
  auto boneIndex = [&](const std::string& name) {
    for (size_t i = 0; i < bones_.size(); ++i)
      if (bones_[i].name == name) return static_cast<int>(i);
    Bone b;
    b.name = name;
    if (Transform* t = FindBone(name)) {
      b.transform = t;
      // The bind pose is whatever the transform holds at the moment of binding.
      b.bindRotation = t->localRotation();
      b.bindPosition = t->localPosition();
    }
    bones_.push_back(std::move(b));
    return static_cast<int>(bones_.size()) - 1;
  };
  for (auto& layer : controller_->layers()) {
    auto& perState = stateBones_.emplace_back();
    for (auto& s : layer.states) {
      // Added even for a state without a clip, so that the lists can be indexed by state number.
      auto& list = perState.emplace_back();
      if (!s.clip) continue;
      for (auto& [name, curve] : s.clip->curves()) {
        // Curves of bones outside a non-empty mask are dropped here, so sampling need not know
        // about masks.
        if (!layer.mask.empty() && std::find(layer.mask.begin(), layer.mask.end(), name) == layer.mask.end())
          continue;
        list.emplace_back(boneIndex(name), &curve);
      }
    }
  }
  // Poses are indexed by bone number without a check, so each must have exactly one element per
  // bone.
  for (auto& r : layers_) {
    r.pose.assign(bones_.size(), Pose{});
    if (r.from.size() != bones_.size()) r.from.assign(bones_.size(), Pose{});
  }
}

// --- State machine ---------------------------------------------------------------------------

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!controller_) return;
  auto& layers = controller_->layers();
  // With layer -1 the search ends at the first layer that knows the state; the same name in later
  // layers is not played. The warning below is reached only when no layer matched.
  for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
    if (layer >= 0 && l != layer) continue;
    int s = layers[static_cast<size_t>(l)].StateIndex(state);
    if (s < 0) continue;
    Enter(l, s, normalizedTime, 0);
    return;
  }
  Log::Warning("Animator on '", gameObject() ? gameObject()->name : std::string("?"), "': no state '", state,
               "' in controller '", controller_->name(), "'");
}

// Takes the last sampled pose as the start of the blend. That pose already includes any blend in
// progress, so a change halfway through one continues from the mixture instead of jumping.
void Animator::Enter(int layer, int state, float normalizedTime, float blend) {
  auto& r = layers_[static_cast<size_t>(layer)];
  auto& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  r.from = r.pose;
  r.blendElapsed = 0;
  // The first state of a layer has no earlier pose to blend from, so it starts in full.
  r.blendDuration = r.entered ? std::max(0.0f, blend) : 0.0f;
  r.state = state;
  float len = ClipLength(s);
  r.time = len > 0 ? static_cast<double>(normalizedTime) * len : 0.0;
  r.entered = true;
}

// All conditions must hold. An empty list holds as well, which lets a transition with only an exit
// time through; an unknown parameter blocks the transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    int i = controller_->ParameterIndex(c.parameter);
    if (i < 0) return false;
    float v = params_[static_cast<size_t>(i)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v != 0; break;
      case ConditionMode::IfNot: ok = v == 0; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Lowers only the triggers this transition tested; bools and numbers keep their values. Parameters
// are shared and layers run in order, so a trigger taken by one layer is already down for the
// layers after it.
void Animator::Consume(const AnimatorTransition& t) {
  for (auto& c : t.conditions) {
    int i = controller_->ParameterIndex(c.parameter);
    if (i >= 0 && controller_->parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
      params_[static_cast<size_t>(i)] = 0;
  }
}

// Takes the first transition in list order that qualifies, one per call at most. Evaluate calls it
// before and after advancing the time, so a layer can change state twice in one frame.
bool Animator::TryTransition(int layer, bool afterAdvance) {
  auto& def = controller_->layers()[static_cast<size_t>(layer)];
  auto& r = layers_[static_cast<size_t>(layer)];
  // With no state the name is empty, and only any-state transitions can match.
  const std::string& current = r.state >= 0 ? def.states[static_cast<size_t>(r.state)].name : std::string();
  for (auto& t : def.transitions) {
    if (!t.from.empty() && t.from != current) continue;
    if (t.from.empty() && t.to == current && !t.canTransitionToSelf) continue;
    // Exit-time transitions wait for the time to have advanced; the others do not.
    if (t.hasExitTime != afterAdvance) continue;
    // With neither exit time nor condition it would fire at once, so it is never taken.
    if (!t.hasExitTime && t.conditions.empty()) continue;
    // The small tolerance absorbs rounding in the summed frame steps: 0.9999995 passes for an exit
    // time of 1.
    if (t.hasExitTime && GetNormalizedTime(layer) + 1e-6f < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    int to = def.StateIndex(t.to);
    // Tested before Consume, so a transition to an unknown state leaves its triggers raised for
    // the ones further down.
    if (to < 0) continue;
    Consume(t);
    Enter(layer, to, 0, t.duration);
    return true;
  }
  return false;
}

// --- Evaluation ------------------------------------------------------------------------------

void Animator::CollectEvents(const AnimatorState& s, double from, double to, std::vector<AnimationEvent>& out) const {
  // The window includes `from` and excludes `to`, so an event on the border of two frames fires
  // once, in the later one. If time stood still, nothing is collected.
  if (!s.clip || s.clip->events().empty() || !(to > from)) return;
  double len = ClipLength(s);
  if (len <= 0) return;
  if (s.clip->loop()) {
    // Every pass the frame covers, in order: a slow frame over two passes fires twice.
    long long first = static_cast<long long>(std::floor(from / len)) - 1;
    long long last = static_cast<long long>(std::floor(to / len));
    for (long long k = first; k <= last; ++k)
      for (auto& e : s.clip->events()) {
        // Example: a 2 s loop with an event at 0.5, in a frame from 1.9 to 4.6. Passes -1 to 2 put
        // it at -1.5, 0.5, 2.5 and 4.5, and the last two fire. The extra early pass is for events
        // at the clip's very end: one at 2.0 falls due when the next pass begins.
        double at = static_cast<double>(k) * len + e.time;
        if (at >= from && at < to) out.push_back(e);
      }
    return;
  }
  for (auto& e : s.clip->events()) {
    // State time runs on past the end of a clip that does not loop, so events at or after the end
    // fire once, in the frame that reaches it. On a 1 s clip, a frame from 0.98 to 1.0 fires an
    // event at 1.0; the next frame, from 1.0, does not.
    bool atEnd = e.time >= len;
    if (atEnd ? (from < len && to >= len) : (e.time >= from && e.time < to)) out.push_back(e);
  }
}

// Layer 0 starts from the bind pose at full weight, so bones its clip leaves alone return to it.
// Other layers start at weight 0, which lets the layers below show through where they have no
// curve.
void Animator::SampleLayer(int layer) {
  auto& def = controller_->layers()[static_cast<size_t>(layer)];
  auto& r = layers_[static_cast<size_t>(layer)];
  std::vector<Pose> target(bones_.size());
  if (layer == 0)
    for (size_t i = 0; i < bones_.size(); ++i)
      target[i] = {bones_[i].bindRotation, bones_[i].bindPosition, 1, 1};
  if (r.state >= 0) {
    auto& s = def.states[static_cast<size_t>(r.state)];
    float t = ClipTime(s, r.time);
    for (auto& [bone, curve] : stateBones_[static_cast<size_t>(layer)][static_cast<size_t>(r.state)]) {
      auto& p = target[static_cast<size_t>(bone)];
      if (!curve->rotations.empty()) p.rotation = AnimationClip::Sample(curve->rotations, t), p.rotationWeight = 1;
      if (!curve->positions.empty()) p.position = AnimationClip::Sample(curve->positions, t), p.positionWeight = 1;
    }
  }
  if (r.blendElapsed < r.blendDuration && r.from.size() == target.size()) {
    float w = Math::Clamp01(r.blendElapsed / r.blendDuration);
    for (size_t i = 0; i < target.size(); ++i) {
      const Pose& a = r.from[i];
      Pose& b = target[i];
      // A side that does not drive the bone borrows the other side's value, so only the weight
      // fades. Going from weight 1 to weight 0, a quarter of the way in, the rotation is still the
      // old one, at weight 0.75.
      Quat ra = a.rotationWeight > 0 ? a.rotation : b.rotation;
      Quat rb = b.rotationWeight > 0 ? b.rotation : a.rotation;
      Vec3 pa = a.positionWeight > 0 ? a.position : b.position;
      Vec3 pb = b.positionWeight > 0 ? b.position : a.position;
      b.rotation = glm::slerp(ra, rb, w);
      b.position = pa + (pb - pa) * w;
      b.rotationWeight = a.rotationWeight + (b.rotationWeight - a.rotationWeight) * w;
      b.positionWeight = a.positionWeight + (b.positionWeight - a.positionWeight) * w;
    }
  }
  r.pose = std::move(target);
}

void Animator::Evaluate(float deltaTime) {
  if (!controller_ || layers_.empty()) return;
  EnsureBound();
  // Clamped so that time never runs backwards; a negative speed freezes the animator.
  float dt = std::max(0.0f, deltaTime * speed);
  // Events wait until the bones are written, because a handler may call Play or SetController, and
  // the loops below hold references into the layers and the controller.
  std::vector<AnimationEvent> events;
  std::vector<std::string> eventClips;
  auto& defs = controller_->layers();
  for (int l = 0; l < layerCount(); ++l) {
    auto& def = defs[static_cast<size_t>(l)];
    auto& r = layers_[static_cast<size_t>(l)];
    if (!r.entered && !def.states.empty()) {
      // An unknown default state gives -1, which is raised to 0, the first state.
      int s = def.defaultState.empty() ? 0 : std::max(0, def.StateIndex(def.defaultState));
      Enter(l, s, 0, 0);
    }
    // Runs before the time advances, so a state entered here already plays in this frame.
    TryTransition(l, false);
    if (r.state >= 0) {
      auto& s = def.states[static_cast<size_t>(r.state)];
      double before = r.time;
      r.time += static_cast<double>(dt) * std::max(0.0f, s.speed);
      CollectEvents(s, before, r.time, events);
      // Fills only the slots of events just added, so each event keeps the name of the clip it
      // came from.
      eventClips.resize(events.size(), s.clip ? s.clip->name() : std::string());
    }
    // Blends ignore the state's own speed. A blend begun by the exit-time check below starts after
    // this step, and is sampled at its very beginning this frame.
    r.blendElapsed += dt;
    TryTransition(l, true);
    SampleLayer(l);
  }

  // Compose the layers and write the bones.
  for (size_t b = 0; b < bones_.size(); ++b) {
    Transform* t = bones_[b].transform.Get();
    if (!t) continue;
    // Starts from the bind pose, not from the transform's current value, so the last frame's
    // result does not feed into this one.
    Quat rot = bones_[b].bindRotation;
    Vec3 pos = bones_[b].bindPosition;
    bool any = false;
    for (size_t l = 0; l < layers_.size(); ++l) {
      const Pose& p = layers_[l].pose[b];
      // Layer 0 always counts in full. Above it, a layer of weight 0.5 whose pose has weight 0.5
      // moves the bone a quarter of the way: from x = 0 towards 4, to 1.
      float lw = l == 0 ? 1.0f : layers_[l].weight;
      if (p.rotationWeight > 0) rot = glm::slerp(rot, p.rotation, lw * p.rotationWeight), any = true;
      if (p.positionWeight > 0) pos = pos + (p.position - pos) * (lw * p.positionWeight), any = true;
    }
    if (!any) continue;
    t->SetLocalRotation(rot);
    t->SetLocalPosition(pos);
  }
  Dispatch(events, eventClips);
}

void Animator::Dispatch(const std::vector<AnimationEvent>& events, const std::vector<std::string>& clips) {
  if (events.empty() || !gameObject()) return;
  // A handler may destroy this animator, so the reference is tested before each event, ahead of
  // any use of a member.
  Ref<Animator> self(this);
  for (size_t i = 0; i < events.size(); ++i) {
    if (!self || !isActiveAndEnabled()) return;  // a handler switched us off
    auto* handlers = gameObject()->GetComponent<AnimationEventHandlers>();
    if (handlers && handlers->Dispatch(events[i])) continue;
    // Remembered by function name alone, so a second clip with the same unhandled event stays
    // silent.
    if (warned_.insert("event:" + events[i].functionName).second)
      Log::Warning("Animator on '", gameObject()->name, "': animation event '", events[i].functionName,
                   "' of clip '", clips[i], "' has no handler");
  }
}

}  // namespace engine
