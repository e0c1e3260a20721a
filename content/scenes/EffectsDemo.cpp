// A development scene (--scene EffectsDemo): pooled effects play one after another beside an
// outlined box.
#include "content/art/SolidBox.h"
#include "content/prefabs/EffectTemplates.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tasks/Tasks.h"
#include "frame/EffectPooling.h"
#include "frame/Effecter.h"
#include "frame/MeshOutline.h"

namespace content {

namespace {

using namespace engine;

class EffectsDemoDirector : public Component {
 public:
  void Start() override { StartRoutine(Show()); }

 private:
  Routine Show() {
    static const EffectName kShown[] = {EffectName::GrenadeExplode, EffectName::BloodExplode, EffectName::MeleeImpact,
                                        EffectName::FreezeImpact,   EffectName::BurnSelf,     EffectName::GunMuzzle};
    // Loops without an end, so the wait at the bottom has to run on each pass, with or without a
    // pool; otherwise the routine would never hand the frame back.
    for (int i = 0;; ++i) {
      if (EffectPooling* pool = EffectPooling::instance.Get()) {
        // Steps through x = -3, 0 and 3. With six effects over three places each effect keeps its
        // own place: i = 4 gives BurnSelf at x = 0, and so does i = 10.
        float x = -3.0f + static_cast<float>(i % 3) * 3.0f;
        pool->Get(kShown[i % std::size(kShown)])->Active(Vec3(x, 1.0f, 0));
      }
      co_await WaitSeconds(0.6f);
    }
  }
};

void BuildEffectsDemo(Scene&) {
  auto* camObj = SceneObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().SetPosition({0, 2, -10});
  camObj->AddComponent<Camera>()->backgroundColor = Math::ColorFromHex(0x2B3445);
  auto* light = SceneObject::Create("Directional Light");
  light->transform().SetRotation(Math::Euler(50, 30, 0));
  light->AddComponent<Light>();

  SolidBox("Ground", {40, 1, 6}, Math::ColorFromHex(0x7FA86A))->transform().SetPosition({0, -0.5f, 0});

  SceneObject* box = SolidBox("Selected Box", Vec3(1.2f), Math::ColorFromHex(0xF5C542))->gameObject();
  // Half the box's 1.2 height is 0.6, so it rests on the ground's top face at y = 0. At z = 1.5 it
  // stands behind the effects, which play at z = 0, as seen from the camera at z = -10.
  box->transform().SetPosition({0, 0.6f, 1.5f});
  box->transform().SetRotation(Math::Euler(0, 30, 0));
  auto* outline = box->AddComponent<TovOutline::MeshOutline>();
  outline->SetOutlineWidth(0.04f);
  outline->SetOutlineColor(Math::ColorFromHex(0x22E0F0));

  auto* pool = SceneObject::Create("EffectPooling")->AddComponent<EffectPooling>();
  // The templates go in before the director exists, because its routine asks the pool for effects
  // by name as soon as it runs.
  FillEffectTemplates(*pool);
  SceneObject::Create("Director")->AddComponent<EffectsDemoDirector>();
}

}  // namespace

void RegisterEffectsDemo() { Runtime::Current().scenes().Register("EffectsDemo", BuildEffectsDemo); }

}  // namespace content
