/*
 * Builds the humanoid's animation clips in code and wires them into one animator controller. A
 * motion is either a function of time or a list of key poses; both end up in Sampled, which
 * evaluates the motion at about 30 poses a second and writes a key for every bone at each. Strikes
 * and the shot also carry an "OnEvent" event at the moment of contact or firing, which HitTime
 * reads back. The table in Builders ties each name to its function, and the name list, single
 * builds and the controller all draw on it. Build and BuildAll make new clips on each call, while
 * Controller builds its set once and shares it.
 */
#include "content/anim/HumanoidClips.h"

#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "content/art/Humanoid.h"

namespace content {

using engine::AnimationClip;
using engine::Vec3;
using B = HumanoidBone;

namespace {

constexpr float kPi = engine::Math::kPi;
// Sampling density of the clips. A movement much shorter than 1/30 s can fall between two samples
// and be lost.
constexpr float kFps = 30.0f;

// Euler angles per bone (degrees; z swings a hanging limb forward and leans an upright one
// back, x spreads limbs sideways, y twists) and an offset of Root_M from its bind position.
struct Pose {
  // Indexed by the HumanoidBone value, which must therefore run in the same order as
  // Humanoid::Bones(), since AddPose pairs the two by index.
  std::array<Vec3, kHumanoidBoneCount> euler{};
  Vec3 root{0};
  // Replaces the bone's whole rotation instead of adding to it, so a later Set wins and must
  // repeat any component worth keeping. Returning the pose allows chaining.
  Pose& Set(B b, Vec3 e) {
    euler[static_cast<size_t>(b)] = e;
    return *this;
  }
  Pose& Root(Vec3 offset) {
    root = offset;
    return *this;
  }
};

// Blends each Euler component on its own and does not look for the shortest way round: from 10 to
// 350 degrees it passes through 180. Neighbouring key poses must keep their angles in one
// continuous range. t is not clamped here.
Pose Lerp(const Pose& a, const Pose& b, float t) {
  Pose p;
  for (size_t i = 0; i < p.euler.size(); ++i) p.euler[i] = a.euler[i] + (b.euler[i] - a.euler[i]) * t;
  p.root = a.root + (b.root - a.root) * t;
  return p;
}

// Eases with zero speed at both ends: 0.25 gives 0.156, 0.5 gives 0.5. Motion through a key pose
// thus comes to rest there for an instant.
float Smooth(float t) { return t * t * (3 - 2 * t); }

void AddPose(AnimationClip& clip, float time, const Pose& p) {
  // Bones the pose never set get a key too, so each clip drives the full skeleton.
  for (int i = 0; i < kHumanoidBoneCount; ++i)
    clip.AddRotationKey(Humanoid::Bones()[static_cast<size_t>(i)].name, time, p.euler[static_cast<size_t>(i)]);
  // Pose offsets are relative to the bind position, so the bind offset is added back. This relies
  // on entry 0 of the bone list being Root_M.
  clip.AddPositionKey("Root_M", time, Humanoid::Bones()[0].offset + p.root);
}

// A clip sampled from a function of time (cyclic motions).
std::shared_ptr<AnimationClip> Sampled(const std::string& name, float length, bool loop,
                                       const std::function<Pose(float)>& at) {
  auto clip = std::make_shared<AnimationClip>(name, length, loop);
  // A length of 2.4 s gives 72 intervals. The floor of two keeps the division below from ever
  // being by zero.
  int n = std::max(2, static_cast<int>(std::round(length * kFps)));
  // Both ends are included, so there are n + 1 keys. A looping motion must give the same pose at 0
  // and at its length, or it jumps at the seam.
  for (int i = 0; i <= n; ++i) {
    float t = length * static_cast<float>(i) / static_cast<float>(n);
    AddPose(*clip, t, at(t));
  }
  return clip;
}

// A clip through key poses, eased in and out between each pair.
std::shared_ptr<AnimationClip> Keyed(const std::string& name, bool loop, std::vector<std::pair<float, Pose>> keys) {
  // The list must not be empty and its times must ascend from 0; the last one sets the clip's
  // length.
  float length = keys.back().first;
  // Key poses are sampled like any other moment, so one between two samples is only approached:
  // the rise of atk5 at 0.26 s lies between the samples at 0.233 and 0.267 s.
  return Sampled(name, length, loop, [keys](float t) {
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
      // Finds the first pair that ends at or after t. A time exactly on a key belongs to the pair
      // before it, at its end.
      if (t > keys[i + 1].first) continue;
      float span = keys[i + 1].first - keys[i].first;
      // For the jab at 0.1 s, between keys at 0 and 0.15 s, u is 0.67 and is eased to 0.74. Two
      // keys at the same time would divide by zero, so that span counts as finished.
      float u = span > 0 ? (t - keys[i].first) / span : 1.0f;
      return Lerp(keys[i].second, keys[i + 1].second, Smooth(engine::Math::Clamp01(u)));
    }
    // Reached when rounding puts the last sample just past the final key, or when there is only
    // one key.
    return keys.back().second;
  });
}

// Relaxed standing: arms a little out and bent, knees soft.
Pose Stand() {
  // Hip, knee and ankle add up to zero (3 - 5 + 2), which keeps the soles level. Idle, Swing,
  // Shoot, Die and both get-ups build on this pose, so a change here shows in all of them.
  return Pose()
      .Set(B::ShoulderL, {-6, 0, 4})
      .Set(B::ShoulderR, {6, 0, 4})
      .Set(B::ElbowL, {0, 0, 10})
      .Set(B::ElbowR, {0, 0, 10})
      .Set(B::HipL, {0, 0, 3})
      .Set(B::HipR, {0, 0, 3})
      .Set(B::KneeL, {0, 0, -5})
      .Set(B::KneeR, {0, 0, -5})
      .Set(B::AnkleL, {0, 0, 2})
      .Set(B::AnkleR, {0, 0, 2});
}

// Fists up, knees bent, weight forward.
Pose Guard() {
  // The left leg stands ahead and the right behind, and each leg's angles again add up to zero: 16
  // - 22 + 6 and -6 - 14 + 20. The punches, the kick, the stab and the laser start from here.
  return Pose()
      .Set(B::Spine, {0, 8, -6})
      .Set(B::Head, {0, -6, 4})
      .Set(B::ShoulderL, {-10, 0, 50})
      .Set(B::ElbowL, {0, 0, 115})
      .Set(B::ShoulderR, {10, 0, 35})
      .Set(B::ElbowR, {0, 0, 125})
      .Set(B::HipL, {-4, 0, 16})
      .Set(B::KneeL, {0, 0, -22})
      .Set(B::AnkleL, {0, 0, 6})
      .Set(B::HipR, {4, 0, -6})
      .Set(B::KneeR, {0, 0, -14})
      .Set(B::AnkleR, {0, 0, 20})
      .Root({0, -0.04f, 0});
}

// `hit` should equal the time of the key pose that makes contact, as it does for every caller;
// when retiming a strike, move both. The event name must stay the one HitTime looks for.
std::shared_ptr<AnimationClip> Strike(const std::string& name, std::vector<std::pair<float, Pose>> keys, float hit) {
  auto clip = Keyed(name, false, std::move(keys));
  clip->AddEvent({hit, "OnEvent"});
  return clip;
}

std::shared_ptr<AnimationClip> Idle() {
  const float T = 2.4f;
  // Both sines complete whole cycles within T, so the loop closes without a jump.
  return Sampled("Idle", T, true, [T](float t) {
    float breath = std::sin(2 * kPi * t / T * 2);  // two breaths per weight shift
    float shift = std::sin(2 * kPi * t / T);       // weight from one foot to the other
    Pose p = Stand();
    p.Set(B::Spine, {0, 0, -2 + 1.5f * breath});
    p.Set(B::Head, {-2 * shift, 3 * shift, 1 - 1.5f * breath});
    p.Set(B::ShoulderL, {-6 - 1.5f * breath, 0, 4 + breath});
    p.Set(B::ShoulderR, {6 + 1.5f * breath, 0, 4 + breath});
    p.Set(B::ElbowL, {0, 0, 10 + 2 * breath});
    p.Set(B::ElbowR, {0, 0, 10 + 2 * breath});
    // The loaded leg straightens, the other one softens; the pelvis rolls over the loaded hip.
    float l = std::max(0.0f, shift), r = std::max(0.0f, -shift);
    // The hips turn back by the angle the pelvis rolls, so the legs stay upright while the pelvis
    // tilts.
    p.Set(B::Root, {3 * shift, 0, 0});
    p.Set(B::HipL, {-3 * shift, 0, 3});
    p.Set(B::HipR, {-3 * shift, 0, 3});
    // At shift = 1 the left knee stays at -3 while the right bends to -11; at shift = -1 it is the
    // other way round. At most one of l and r is above zero.
    p.Set(B::KneeL, {0, 0, -3 - 8 * r});
    p.Set(B::KneeR, {0, 0, -3 - 8 * l});
    p.Set(B::AnkleL, {3 * shift, 0, 2 + 4 * r});
    p.Set(B::AnkleR, {3 * shift, 0, 2 + 4 * l});
    p.Root({0, -0.01f * (l + r) + 0.004f * breath, 0.025f * shift});
    return p;
  });
}

std::shared_ptr<AnimationClip> Walk() {
  const float T = 1.0f;  // two steps
  return Sampled("Walk", T, true, [T](float t) {
    // At t = 0 the left leg passes under the body with its knee at -48 degrees; at 0.25 s the hips
    // stand at 24 and -24 with both knees at -6, the widest point of the step.
    float ph = 2 * kPi * t / T;
    float s = std::sin(ph), c = std::cos(ph);
    Pose p;
    float hipL = 24 * s, hipR = -24 * s;
    // The knee folds while its leg swings through (its hip angle rising).
    float kneeL = -6 - 42 * std::pow(std::max(0.0f, c), 1.5f);
    // The same curve as the left knee half a cycle later, hence -c.
    float kneeR = -6 - 42 * std::pow(std::max(0.0f, -c), 1.5f);
    p.Set(B::HipL, {0, 0, hipL});
    p.Set(B::HipR, {0, 0, hipR});
    p.Set(B::KneeL, {0, 0, kneeL});
    p.Set(B::KneeR, {0, 0, kneeR});
    // The ankle takes back 70% of the leg's tilt and adds up to 6 degrees while the leg trails. At
    // the widest point the leading left ankle is at -(24 - 6) * 0.7 = -12.6 and the trailing right
    // one at 21 + 6 = 27.
    p.Set(B::AnkleL, {0, 0, -(hipL + kneeL) * 0.7f + 6 * std::max(0.0f, -s)});
    p.Set(B::AnkleR, {0, 0, -(hipR + kneeR) * 0.7f + 6 * std::max(0.0f, s)});
    // Arms swing against the legs; the chest twists with them, the pelvis against.
    p.Set(B::ShoulderL, {-6, 0, -22 * s});
    // Opposite in sign to the hip on the same side: the right arm goes forward as the right leg
    // goes back.
    p.Set(B::ShoulderR, {6, 0, 22 * s});
    p.Set(B::ElbowL, {0, 0, 18 + 10 * std::max(0.0f, -s)});
    p.Set(B::ElbowR, {0, 0, 18 + 10 * std::max(0.0f, s)});
    p.Set(B::Spine, {0, -7 * s, -5});
    p.Set(B::Root, {2 * c, 5 * s, -2});
    p.Set(B::Head, {0, -3 * s, 4});
    // Lowest with both feet down, highest as a leg passes under the body.
    p.Root({0, 0.028f * std::cos(2 * ph) - 0.01f, -0.02f * c});
    return p;
  });
}

// Takes the name because two entries, "atk" and "atk1", share this motion and the controller needs
// a separate state name for each.
std::shared_ptr<AnimationClip> Jab(const std::string& name) {
  // Right straight: turn back and load (0.15 s), snap out (0.05 s), follow through (0.25 s).
  Pose g = Guard();
  // Each key pose starts as a copy, so only the bones that differ are listed; the rest hold their
  // guard angles.
  Pose wind = g;
  wind.Set(B::Spine, {0, 22, -4}).Set(B::ShoulderR, {12, 0, 15}).Set(B::ElbowR, {0, 0, 130}).Set(B::Root, {0, 8, 0});
  Pose snap = g;
  // The reach comes from three joints together: the chest turns from 22 to -28, the shoulder lifts
  // from 15 to 92, about level, and the elbow opens from 130 to 4.
  snap.Set(B::Spine, {0, -28, -12}).Set(B::ShoulderR, {6, 0, 92}).Set(B::ElbowR, {0, 0, 4})
      .Set(B::ShoulderL, {-14, 0, 30}).Set(B::ElbowL, {0, 0, 120}).Set(B::Root, {0, -10, 0}).Set(B::HipR, {4, 0, -14})
      .Set(B::AnkleR, {0, 0, 26}).Root({0.06f, -0.05f, 0});
  // Copied from the snap, not the guard, so the left arm and the legs stay where the punch put
  // them.
  Pose through = snap;
  through.Set(B::Spine, {0, -20, -10}).Set(B::ShoulderR, {6, 0, 84}).Set(B::ElbowR, {0, 0, 18}).Root({0.05f, -0.05f, 0});
  return Strike(name, {{0.0f, g}, {0.15f, wind}, {0.20f, snap}, {0.45f, through}, {0.65f, g}}, 0.20f);
}

std::shared_ptr<AnimationClip> Hook() {
  // Left hook: the chest winds the other way and the arm sweeps round at shoulder height.
  Pose g = Guard();
  Pose wind = g;
  // The twist has the opposite sign to the jab's, since the left arm strikes.
  wind.Set(B::Spine, {0, -18, -4}).Set(B::ShoulderL, {-40, 0, 40}).Set(B::ElbowL, {0, 0, 95}).Set(B::Root, {0, -8, 0})
      .Set(B::KneeL, {0, 0, -30}).Root({0, -0.06f, 0});
  Pose snap = g;
  snap.Set(B::Spine, {0, 34, -10}).Set(B::ShoulderL, {-55, 20, 85}).Set(B::ElbowL, {0, 0, 85})
      .Set(B::ShoulderR, {10, 0, 45}).Set(B::ElbowR, {0, 0, 125}).Set(B::Root, {0, 12, 0}).Root({0.04f, -0.05f, 0});
  Pose through = snap;
  // The chest goes on turning past the contact, from 34 to 40, where the jab already begins to
  // turn back.
  through.Set(B::Spine, {0, 40, -8}).Set(B::ShoulderL, {-35, 25, 70}).Set(B::ElbowL, {0, 0, 100}).Set(B::Root, {0, 16, 0});
  return Strike("atk2", {{0.0f, g}, {0.15f, wind}, {0.20f, snap}, {0.45f, through}, {0.7f, g}}, 0.20f);
}

std::shared_ptr<AnimationClip> Kick() {
  // Front kick: chamber the knee, snap the shin out, drop back into guard.
  Pose g = Guard();
  Pose chamber = g;
  chamber.Set(B::HipR, {4, 0, 70}).Set(B::KneeR, {0, 0, -100}).Set(B::AnkleR, {0, 0, 10})
      .Set(B::HipL, {-4, 0, -4}).Set(B::KneeL, {0, 0, -14}).Set(B::Spine, {0, 0, 6})
      .Set(B::ShoulderL, {-30, 0, 20}).Set(B::ShoulderR, {30, 0, 10}).Root({-0.02f, 0, 0});
  // Built on the chamber, so the supporting left leg and the arms keep their places while the
  // right leg extends.
  Pose snap = chamber;
  // Hip plus knee gives the shin's angle: it swings from 70 - 100 = -30 to 88 - 4 = 84 degrees in
  // 0.05 s. The torso leans back further as a counterweight.
  snap.Set(B::HipR, {4, 0, 88}).Set(B::KneeR, {0, 0, -4}).Set(B::AnkleR, {0, 0, -20}).Set(B::Spine, {0, 0, 14})
      .Set(B::Root, {0, 0, 6}).Root({-0.04f, 0, 0});
  Pose through = snap;
  through.Set(B::HipR, {4, 0, 70}).Set(B::KneeR, {0, 0, -45});
  return Strike("atk3", {{0.0f, g}, {0.15f, chamber}, {0.20f, snap}, {0.45f, through}, {0.75f, g}}, 0.20f);
}

std::shared_ptr<AnimationClip> Hammer() {
  // Two-fisted overhead smash: rise onto the toes, bring both fists down.
  Pose g = Guard();
  Pose up = g;
  up.Set(B::ShoulderL, {-15, 0, 165}).Set(B::ShoulderR, {15, 0, 165}).Set(B::ElbowL, {0, 0, 40})
      .Set(B::ElbowR, {0, 0, 40}).Set(B::Spine, {0, 0, 14}).Set(B::Head, {0, 0, 8}).Root({0, 0.03f, 0});
  Pose down = g;
  down.Set(B::ShoulderL, {-10, 0, 60}).Set(B::ShoulderR, {10, 0, 60}).Set(B::ElbowL, {0, 0, 10})
      .Set(B::ElbowR, {0, 0, 10}).Set(B::Spine, {0, 0, -30}).Set(B::KneeL, {0, 0, -40}).Set(B::KneeR, {0, 0, -35})
      .Set(B::HipL, {-4, 0, 36}).Set(B::HipR, {4, 0, 10}).Root({0.05f, -0.09f, 0});
  // The same pose at 0.32 and 0.62 s holds the fists down: blending two equal poses changes
  // nothing.
  return Strike("atk4", {{0.0f, g}, {0.25f, up}, {0.32f, down}, {0.62f, down}, {0.95f, g}}, 0.32f);
}

std::shared_ptr<AnimationClip> Uppercut() {
  Pose g = Guard();
  Pose dip = g;
  // The root drops by 0.12 here and ends 0.03 above the bind height at contact, so the legs drive
  // the fist up.
  dip.Set(B::ShoulderR, {10, 0, 10}).Set(B::ElbowR, {0, 0, 100}).Set(B::Spine, {0, 16, -16})
      .Set(B::KneeL, {0, 0, -45}).Set(B::KneeR, {0, 0, -40}).Set(B::HipL, {-4, 0, 36}).Root({0, -0.12f, 0});
  Pose rise = g;
  rise.Set(B::ShoulderR, {10, 0, 150}).Set(B::ElbowR, {0, 0, 70}).Set(B::Spine, {0, -25, 10})
      .Set(B::Head, {0, 0, 10}).Set(B::KneeL, {0, 0, -6}).Set(B::KneeR, {0, 0, -4}).Root({0.03f, 0.03f, 0});
  Pose through = rise;
  through.Set(B::ShoulderR, {10, 0, 140}).Set(B::ElbowR, {0, 0, 80});
  return Strike("atk5", {{0.0f, g}, {0.2f, dip}, {0.26f, rise}, {0.5f, through}, {0.8f, g}}, 0.26f);
}

std::shared_ptr<AnimationClip> Swing() {
  // A one-handed overhead swing with the right hand, stepping into it.
  Pose g = Stand();
  // The base pose itself is altered, so the clip begins and ends with the right arm partly raised;
  // getting there from another state is left to the controller's blends.
  g.Set(B::ShoulderR, {10, 0, 40}).Set(B::ElbowR, {0, 0, 60});
  Pose raise = g;
  raise.Set(B::ShoulderR, {20, 0, 175}).Set(B::ElbowR, {0, 0, 70}).Set(B::Spine, {0, 20, 10})
      .Set(B::ShoulderL, {-20, 0, 40}).Root({-0.03f, 0, 0});
  Pose cut = g;
  // The arm comes down from 175 to 55 degrees in 0.08 s as the left leg steps out and the root
  // moves forward.
  cut.Set(B::ShoulderR, {10, 0, 55}).Set(B::ElbowR, {0, 0, 5}).Set(B::Spine, {0, -25, -24})
      .Set(B::HipL, {0, 0, 30}).Set(B::KneeL, {0, 0, -30}).Set(B::ShoulderL, {-30, 0, -20}).Root({0.08f, -0.05f, 0});
  Pose through = cut;
  through.Set(B::ShoulderR, {10, 0, 15}).Set(B::ElbowR, {0, 0, 15}).Set(B::Spine, {0, -30, -26});
  return Strike("Swing", {{0.0f, g}, {0.22f, raise}, {0.30f, cut}, {0.55f, through}, {0.85f, g}}, 0.30f);
}

std::shared_ptr<AnimationClip> Stab() {
  Pose g = Guard();
  Pose draw = g;
  draw.Set(B::ShoulderR, {20, 0, -20}).Set(B::ElbowR, {0, 0, 100}).Set(B::Spine, {0, 25, 0});
  Pose lunge = g;
  lunge.Set(B::ShoulderR, {4, 0, 88}).Set(B::ElbowR, {0, 0, 0}).Set(B::Spine, {0, -25, -18})
      .Set(B::HipL, {-4, 0, 40}).Set(B::KneeL, {0, 0, -45}).Set(B::HipR, {4, 0, -20}).Root({0.12f, -0.1f, 0});
  // The lunge is held from 0.21 to 0.45 s at full reach before the return to guard.
  return Strike("Stab", {{0.0f, g}, {0.15f, draw}, {0.21f, lunge}, {0.45f, lunge}, {0.75f, g}}, 0.21f);
}

std::shared_ptr<AnimationClip> Shoot() {
  // Aim along the right arm, kick back with the shot, settle.
  Pose aim = Stand();
  aim.Set(B::ShoulderR, {0, 0, 90}).Set(B::ElbowR, {0, 0, 2}).Set(B::ShoulderL, {-10, 0, 60})
      .Set(B::ElbowL, {0, 0, 60}).Set(B::Spine, {0, -15, 0}).Set(B::Head, {0, 10, 0});
  Pose kick = aim;
  kick.Set(B::ShoulderR, {0, 0, 108}).Set(B::ElbowR, {0, 0, 14}).Set(B::Spine, {0, -12, 5}).Root({-0.02f, 0, 0});
  // The clip ends still aiming, not standing; the controller's exit blend into Idle lowers the
  // arm.
  auto clip = Keyed("Shoot", false, {{0.0f, Stand()}, {0.1f, aim}, {0.12f, kick}, {0.3f, aim}, {0.45f, aim}});
  // Fires when the aim is reached, 0.02 s before the peak of the recoil, so the kick reads as the
  // result of the shot.
  clip->AddEvent({0.1f, "OnEvent"});
  return clip;
}

std::shared_ptr<AnimationClip> Laser() {
  // Both hands pushed forward, braced against the beam, trembling.
  const float T = 1.0f;
  return Sampled("laser", T, true, [T](float t) {
    // Six whole tremors per loop keep the seam closed. At 30 samples a second each gets five keys;
    // a much faster one would be poorly caught. The arms take it with opposite signs.
    float w = std::sin(2 * kPi * t / T * 6);
    Pose p = Guard();
    p.Set(B::ShoulderL, {-4, 0, 88 + w}).Set(B::ShoulderR, {4, 0, 88 - w}).Set(B::ElbowL, {0, 0, 5})
        .Set(B::ElbowR, {0, 0, 5}).Set(B::Spine, {0, 0, 4 + 0.5f * w}).Set(B::Head, {0, 0, -4});
    return p;
  });
}

std::shared_ptr<AnimationClip> Sit() {
  // Sitting on the ground, knees up, hands resting on them, breathing.
  const float T = 3.0f;
  return Sampled("Sit", T, true, [T](float t) {
    float b = std::sin(2 * kPi * t / T);
    Pose p;
    p.Set(B::HipL, {-6, 0, 105}).Set(B::HipR, {6, 0, 105}).Set(B::KneeL, {0, 0, -115}).Set(B::KneeR, {0, 0, -115})
        .Set(B::AnkleL, {0, 0, 15}).Set(B::AnkleR, {0, 0, 15}).Set(B::Spine, {0, 0, -8 + 1.5f * b})
        .Set(B::Head, {0, 0, 6}).Set(B::ShoulderL, {-8, 0, 40}).Set(B::ShoulderR, {8, 0, 40})
        .Set(B::ElbowL, {0, 0, 30 + b}).Set(B::ElbowR, {0, 0, 30 + b}).Set(B::Root, {0, 0, 8});
    // Lowers the pelvis to the ground; the bent hips and knees alone would leave the figure
    // sitting in the air.
    p.Root({-0.05f, -0.78f, 0});
    return p;
  });
}

std::shared_ptr<AnimationClip> Dance() {
  // Two beats a second: bounce on the knees, pump the arms in turn, sway the hips.
  const float T = 1.09f;  // two bars of 110 bpm halves
  return Sampled("Dance", T, true, [T](float t) {
    float ph = 2 * kPi * t / T;
    // The absolute value peaks twice per T, so two beats take 1.09 s, about 110 a minute, while
    // the sway in `side` takes both beats for one cycle. The left arm pumps in the first half, the
    // right in the second.
    float beat = std::abs(std::sin(ph));  // a bounce per beat
    float side = std::sin(ph);
    Pose p;
    p.Set(B::KneeL, {0, 0, -10 - 20 * beat}).Set(B::KneeR, {0, 0, -10 - 20 * beat})
        .Set(B::HipL, {0, 0, 8 + 10 * beat}).Set(B::HipR, {0, 0, 8 + 10 * beat})
        .Set(B::AnkleL, {0, 0, 6 * beat}).Set(B::AnkleR, {0, 0, 6 * beat})
        .Set(B::Root, {8 * side, 10 * side, 0}).Set(B::Spine, {-6 * side, -12 * side, -4})
        .Set(B::Head, {0, 10 * side, 6 * beat - 3})
        .Set(B::ShoulderL, {-30, 0, 60 + 70 * std::max(0.0f, side)}).Set(B::ElbowL, {0, 0, 90 - 40 * std::max(0.0f, side)})
        .Set(B::ShoulderR, {30, 0, 60 + 70 * std::max(0.0f, -side)}).Set(B::ElbowR, {0, 0, 90 - 40 * std::max(0.0f, -side)});
    p.Root({0, -0.06f * beat, 0.04f * side});
    return p;
  });
}

std::shared_ptr<AnimationClip> Die() {
  // Knees give, the body tips back and lands flat; held at the end.
  Pose s = Stand();
  Pose buckle = s;
  buckle.Set(B::KneeL, {0, 0, -60}).Set(B::KneeR, {0, 0, -50}).Set(B::HipL, {0, 0, 40}).Set(B::HipR, {0, 0, 30})
      .Set(B::Spine, {0, 0, -25}).Set(B::Head, {0, 0, -20}).Set(B::ShoulderL, {-30, 0, 30})
      .Set(B::ShoulderR, {30, 0, 20}).Root({0, -0.25f, 0});
  Pose fall = buckle;
  fall.Set(B::Root, {0, 0, 60}).Set(B::KneeL, {0, 0, -40}).Set(B::KneeR, {0, 0, -30}).Set(B::Spine, {0, 0, 10})
      .Set(B::ShoulderL, {-70, 0, 80}).Set(B::ShoulderR, {70, 0, 60}).Root({-0.3f, -0.6f, 0});
  // The root's 88 degrees lays the body on its back, since a positive z leans it backwards; its
  // height drops to -0.86 to match.
  Pose lie = fall;
  lie.Set(B::Root, {0, 0, 88}).Set(B::HipL, {0, 0, 4}).Set(B::HipR, {0, 0, 10}).Set(B::KneeL, {0, 0, -8})
      .Set(B::KneeR, {0, 0, -20}).Set(B::Spine, {0, 0, 2}).Set(B::Head, {0, 20, 0})
      .Set(B::ShoulderL, {-12, 0, -2}).Set(B::ShoulderR, {12, 0, 2}).Set(B::ElbowL, {0, 0, 6})
      .Set(B::ElbowR, {0, 0, 10}).Root({-0.55f, -0.86f, 0});
  // The body is down at 0.95 s and lies still until the end. Controller gives this clip no exit,
  // so the figure does not rise by itself.
  return Keyed("Die", false, {{0.0f, s}, {0.35f, buckle}, {0.75f, fall}, {0.95f, lie}, {1.3f, lie}});
}

// Squatting on flat feet over the ankles, chest forward, arms out in front: where both get-ups
// meet before they rise. The feet sit under the standing pose's feet.
Pose Crouch() {
  // Root, hip, knee and ankle add up to -35 + 125 - 135 + 40 = -5 degrees, so the soles are close
  // to level.
  return Pose()
      .Set(B::Root, {0, 0, -35}).Set(B::Spine, {0, 0, -10}).Set(B::Head, {0, 0, 15})
      .Set(B::HipL, {-4, 0, 125}).Set(B::HipR, {4, 0, 125}).Set(B::KneeL, {0, 0, -135}).Set(B::KneeR, {0, 0, -135})
      .Set(B::AnkleL, {0, 0, 40}).Set(B::AnkleR, {0, 0, 40})
      .Set(B::ShoulderL, {-10, 0, 70}).Set(B::ShoulderR, {10, 0, 70}).Set(B::ElbowL, {0, 0, 20})
      .Set(B::ElbowR, {0, 0, 20})
      .Root({-0.12f, -0.54f, 0});
}

std::shared_ptr<AnimationClip> GetUpBack() {
  // Lying face up, head behind: sit up onto the hands, pull the heels in to the seat, roll
  // forward over the feet and rise.
  Pose lie;
  // The root stays at x = -0.2 through lying, sitting and tucking, so the body does not slide
  // while it folds; only the crouch and the stand bring it back to 0.
  lie.Set(B::Root, {0, 0, 88}).Set(B::Spine, {0, 0, 2}).Set(B::Head, {0, 0, -6}).Set(B::HipL, {0, 0, 2})
      .Set(B::HipR, {0, 0, 2}).Set(B::KneeL, {0, 0, -5}).Set(B::KneeR, {0, 0, -5})
      .Set(B::ShoulderL, {-12, 0, -2}).Set(B::ShoulderR, {12, 0, 2}).Set(B::ElbowL, {0, 0, 6})
      .Set(B::ElbowR, {0, 0, 6}).Root({-0.2f, -0.86f, 0});
  Pose sit;
  sit.Set(B::Root, {0, 0, 15}).Set(B::Spine, {0, 0, -20}).Set(B::HipL, {0, 0, 75}).Set(B::HipR, {0, 0, 75})
      .Set(B::KneeL, {0, 0, -10}).Set(B::KneeR, {0, 0, -10}).Set(B::ShoulderL, {-15, 0, -35})
      .Set(B::ShoulderR, {15, 0, -35}).Set(B::ElbowL, {0, 0, 5}).Set(B::ElbowR, {0, 0, 5}).Root({-0.2f, -0.84f, 0});
  Pose tuck;
  tuck.Set(B::Root, {0, 0, -15}).Set(B::Spine, {0, 0, -20}).Set(B::Head, {0, 0, 5}).Set(B::HipL, {-4, 0, 140})
      .Set(B::HipR, {4, 0, 140}).Set(B::KneeL, {0, 0, -145}).Set(B::KneeR, {0, 0, -145})
      .Set(B::AnkleL, {0, 0, 20}).Set(B::AnkleR, {0, 0, 20}).Set(B::ShoulderL, {-10, 0, 60})
      .Set(B::ShoulderR, {10, 0, 60}).Set(B::ElbowL, {0, 0, 20}).Set(B::ElbowR, {0, 0, 20}).Root({-0.2f, -0.74f, 0});
  // The doubled last pose gives a still tenth of a second before the clip ends. From the crouch
  // on, both get-ups take the same 0.8 s to rise.
  return Keyed("GetUpBack", false,
               {{0.0f, lie}, {0.6f, sit}, {1.1f, tuck}, {1.6f, Crouch()}, {2.4f, Stand()}, {2.5f, Stand()}});
}

std::shared_ptr<AnimationClip> GetUpFront() {
  // Lying face down, head ahead: hands under the shoulders, push the chest up, draw the knees
  // under the hips, sit back onto the feet and rise.
  Pose lie;
  // The root's -88 is the mirror of lying on the back: a negative z tips the body onto its face.
  lie.Set(B::Root, {0, 0, -88}).Set(B::Head, {0, 0, 10}).Set(B::HipL, {0, 0, -2}).Set(B::HipR, {0, 0, -2})
      .Set(B::KneeL, {0, 0, -5}).Set(B::KneeR, {0, 0, -5}).Set(B::AnkleL, {0, 0, -35}).Set(B::AnkleR, {0, 0, -35})
      .Set(B::ShoulderL, {-30, 0, 10}).Set(B::ShoulderR, {30, 0, 10}).Set(B::ElbowL, {0, 0, 110})
      .Set(B::ElbowR, {0, 0, 110}).Root({0.35f, -0.86f, 0});
  Pose push;
  push.Set(B::Root, {0, 0, -45}).Set(B::Spine, {0, 0, -5}).Set(B::Head, {0, 0, 10}).Set(B::HipL, {0, 0, -30})
      .Set(B::HipR, {0, 0, -30}).Set(B::KneeL, {0, 0, -10}).Set(B::KneeR, {0, 0, -10})
      .Set(B::AnkleL, {0, 0, -35}).Set(B::AnkleR, {0, 0, -35}).Set(B::ShoulderL, {-10, 0, 40})
      .Set(B::ShoulderR, {10, 0, 40}).Set(B::ElbowL, {0, 0, 15}).Set(B::ElbowR, {0, 0, 15}).Root({0.35f, -0.84f, 0});
  Pose kneel;
  // Root and hips cancel (-70 + 70), so the thighs stand upright, and the knees at -90 lay the
  // shins along the ground.
  kneel.Set(B::Root, {0, 0, -70}).Set(B::Spine, {0, 0, 5}).Set(B::Head, {0, 0, 10}).Set(B::HipL, {-4, 0, 70})
      .Set(B::HipR, {4, 0, 70}).Set(B::KneeL, {0, 0, -90}).Set(B::KneeR, {0, 0, -90})
      .Set(B::AnkleL, {0, 0, -20}).Set(B::AnkleR, {0, 0, -20}).Set(B::ShoulderL, {-10, 0, 70})
      .Set(B::ShoulderR, {10, 0, 70}).Set(B::ElbowL, {0, 0, 5}).Set(B::ElbowR, {0, 0, 5}).Root({0.15f, -0.44f, 0});
  return Keyed("GetUpFront", false,
               {{0.0f, lie}, {0.5f, push}, {1.1f, kneel}, {1.7f, Crouch()}, {2.5f, Stand()}, {2.6f, Stand()}});
}

using Builder = std::shared_ptr<AnimationClip> (*)();
// The order here is the order of Names and BuildAll. Each key must equal the name its function
// gives the clip: Build looks up the key, whereas the controller names its states after the clip.
const std::vector<std::pair<std::string, Builder>>& Builders() {
  static const std::vector<std::pair<std::string, Builder>> b = {
      {"Idle", Idle}, {"Walk", Walk},
      {"atk", [] { return Jab("atk"); }}, {"atk1", [] { return Jab("atk1"); }},
      {"atk2", Hook}, {"atk3", Kick}, {"atk4", Hammer}, {"atk5", Uppercut},
      {"Swing", Swing}, {"Stab", Stab}, {"Shoot", Shoot}, {"laser", Laser},
      {"Sit", Sit}, {"Dance", Dance}, {"Die", Die},
      {"GetUpBack", GetUpBack}, {"GetUpFront", GetUpFront},
  };
  return b;
}

}  // namespace

const std::vector<std::string>& HumanoidClips::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (auto& [name, b] : Builders()) n.push_back(name);
    return n;
  }();
  return names;
}

// The match is exact, case included: "laser" is found, "Laser" gives null. Each call builds a new
// clip, so a caller that needs it often should keep it.
std::shared_ptr<AnimationClip> HumanoidClips::Build(const std::string& name) {
  for (auto& [n, b] : Builders())
    if (n == name) return b();
  return nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> HumanoidClips::BuildAll() {
  std::vector<std::shared_ptr<AnimationClip>> out;
  for (auto& [n, b] : Builders()) out.push_back(b());
  return out;
}

// The first matching event counts: 0.32 for atk4, 0.1 for Shoot. Clips without one, such as Walk,
// give -1, so test for a negative result before using it as a time.
float HumanoidClips::HitTime(const AnimationClip& clip) {
  for (auto& e : clip.events())
    if (e.functionName == "OnEvent") return e.time;
  return -1;
}

// Built on the first call and then shared by every caller, clips included, which is why it is
// handed out as const.
std::shared_ptr<const engine::AnimatorController> HumanoidClips::Controller() {
  static const std::shared_ptr<const engine::AnimatorController> shared = [] {
    auto c = std::make_shared<engine::AnimatorController>("Humanoid");
    for (auto& clip : BuildAll()) {
      const std::string name = clip->name();
      // Die does not loop either, but it must stay on its last pose, so it is kept out of the
      // clips that return to Idle.
      bool oneShot = !clip->loop() && name != "Die";
      c->AddState(0, name, clip);
      // Strikes cut in fast; locomotion and poses blend more softly.
      c->AddTriggerTransition(0, name, name, oneShot ? 0.06f : 0.2f);
      if (oneShot) c->AddExitTransition(0, name, "Idle", 0.2f);
    }
    // Must name a state added above, so the "Idle" entry in the table cannot be renamed alone.
    c->layers()[0].defaultState = "Idle";
    return c;
  }();
  return shared;
}

}  // namespace content
