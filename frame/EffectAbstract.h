#pragma once
// Base of every pooled effect: showing and hiding, riding along with a moving transform
// without being re-parented, and the family of activation entry points that callers pick from
// (each effect kind answers the ones that make sense for it; the rest do nothing).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tasks/CancellationToken.h"

namespace engine {
class Renderer;
class MeshRenderer;
}  // namespace engine

class EffectAbstract : public engine::Component {
 public:
  bool isUsing = false;
  engine::Transform* t = nullptr;
  engine::Ref<engine::Transform> parent;
  engine::Ref<engine::Transform> followedTarget;
  engine::Vec3 defaultScale{1};

  virtual void Hide();
  // Follows `parent` (copies its world pose every frame); the hierarchy is left alone.
  virtual EffectAbstract* SetParent(engine::Transform* parent);
  virtual void Active() {}
  virtual void Active(engine::Transform* /*parent*/) {}
  // A flat renderer drawing a sprite.
  virtual void Active(engine::Renderer* /*sr*/) {}
  virtual EffectAbstract* Active(const engine::Vec3& /*pos*/, float /*size*/) { return this; }
  virtual EffectAbstract* Active(const engine::Vec3& /*pos*/, const engine::Color& /*color*/) { return this; }
  virtual EffectAbstract* ActiveLocalPos(const engine::Vec3& /*pos*/, const engine::Vec3& /*direction*/,
                                         const engine::Vec3& /*rot*/) {
    return this;
  }
  virtual EffectAbstract* Active(engine::MeshRenderer* /*renderer*/) { return this; }
  virtual EffectAbstract* Active(const engine::Vec3& /*pos*/) { return this; }
  virtual EffectAbstract* Active(const engine::Vec3& /*pos*/, const engine::Vec3& /*direction*/) { return this; }
  virtual void Active(const engine::Vec3& /*pos*/, int /*amount*/) {}
  virtual EffectAbstract* Active(const engine::Vec3& /*pos*/, int /*amount*/, bool /*isCritical*/) { return this; }
  virtual EffectAbstract* SetColor(const engine::Color& /*color*/) { return this; }
  virtual void Active(const engine::Vec3& /*pos*/, const std::string& /*amount*/) {}
  virtual void Active(const engine::Vec3& /*pos*/, const std::function<void()>& /*callback*/) {}
  virtual void Active(int /*value*/, const engine::Vec3& /*pos*/, const std::function<void()>& /*callback*/) {}
  virtual void Active(const std::vector<engine::Vec3>& /*pos*/,
                      const std::vector<std::function<void(int)>>& /*callback*/) {}
  virtual void Active(const std::function<void()>& /*callback*/) {}
  // True while the effect must not be handed out again.
  virtual bool IsUsing() const = 0;
  virtual void Deactive();

  void Init();
  void ClearParent();
  void SetActive();

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Copies the followed transform's world pose.
  void Follow();

 private:
  bool initialised_ = false;
  // A hidden effect forgets what it followed a moment later; showing it again calls that off,
  // so an effect re-mounted straight after being hidden keeps its new mount.
  engine::CancellationSource pendingClear_;
};
