#pragma once
// The sandbox fixture as a test build (ads run their follow-up at once, rewarded ads are
// earned), with a lookup of interface elements by name and a tap on a named button.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "frame/BuildSettingsAsset.h"
#include "frame/GameUtility.h"
#include "sandbox/SandboxFixture.h"

namespace screens_test {

struct Screens : sandbox_test::Sandbox {
  ~Screens() override { GameUtility::ResetSettingsCache(); }

  // One settings object for the whole test, so the switch can be flipped after the first read.
  void TestBuild(bool on) {
    if (!settings_) {
      settings_ = std::make_shared<Tovak::Zeph::BuildSettingsAsset>();
      auto shared = settings_;
      engine::AssetRegistry::Current().RegisterObject("BuildSettings", [shared] { return shared; });
      GameUtility::ResetSettingsCache();
    }
    settings_->isTestBuild = on;
  }

  // The first active-or-not object of that name under any root of the loaded scenes.
  static engine::SceneObject* Find(const std::string& name) {
    auto& scenes = engine::Runtime::Current().scenes();
    std::vector<engine::Scene*> all = scenes.LoadedScenes();
    if (scenes.PersistentScene()) all.push_back(scenes.PersistentScene());
    for (engine::Scene* scene : all)
      for (engine::SceneObject* root : scene->GetRootGameObjects()) {
        if (root->name == name) return root;
        if (engine::Transform* t = root->transform().FindInDescendants(name)) return t->gameObject();
      }
    return nullptr;
  }
  static void Tap(const std::string& name) {
    engine::SceneObject* o = Find(name);
    ASSERT_NE(o, nullptr) << name;
    auto* button = o->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->onClick.Invoke();
  }

 private:
  std::shared_ptr<Tovak::Zeph::BuildSettingsAsset> settings_;
 public:
  static bool Shown(const std::string& name) {
    engine::SceneObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
};

}  // namespace screens_test
