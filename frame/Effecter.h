#pragma once
// A particle effect with an optional sound when it starts. It is free for reuse once its
// particles have stopped, even if its object is still active; an effect marked
// isUsingImmediately is always free, so one instance is restarted by every request.
#include "engine/render/ParticleSystem.h"
#include "frame/EffectAbstract.h"
#include "frame/SoundPrefab.h"

class Effecter : public EffectAbstract {
 public:
  bool isUsingImmediately = false;
  engine::Ref<engine::ParticleSystem> par;
  ClipRef clip;

  using EffectAbstract::Active;
  using EffectAbstract::ActiveLocalPos;

  void Active() override;
  EffectAbstract* Active(const engine::Vec3& pos, float size) override;
  EffectAbstract* ActiveLocalPos(const engine::Vec3& pos, const engine::Vec3& direction,
                                 const engine::Vec3& rot) override;
  EffectAbstract* Active(const engine::Vec3& pos) override;
  // Forward along `direction`, up towards +x as far as it can be.
  EffectAbstract* Active(const engine::Vec3& pos, const engine::Vec3& direction) override;
  EffectAbstract* SetColor(const engine::Color& color) override;
  bool IsUsing() const override;
  virtual ClipRef Clip() const { return clip; }

  // Local position and local scale.
  EffectAbstract* ActiveLocalPos(const engine::Vec3& pos, const engine::Vec3& direction);
  // World position, local scale and local Euler angles.
  EffectAbstract* Active(const engine::Vec3& pos, const engine::Vec3& direction, const engine::Vec3& rot);

  void Scale(float multi);
  // Ends emission; the live particles finish and then the effect is free.
  void Stop();
  void Clear();
  void ImediatelyStop();
  void ChangePosition(const engine::Vec3& pos);
  void ResetLocalRotation();
  // A real re-parenting, unlike SetParent.
  void SetParentNew(engine::Transform* p);

 protected:
  // Shows the object, restarts the particles and plays the sound.
  void Play();
};
