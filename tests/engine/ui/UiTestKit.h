#pragma once
// A canvas on a headless runtime with a phone-sized screen, and shorthands to build elements.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace ui_test {

using namespace engine;

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(1080, 1920, 160);
    auto* o = SceneObject::Create("Canvas");
    canvas = o->AddComponent<Canvas>();
    root = o->GetComponent<RectTransform>();
    // Pointer frames come from the tests alone, not from Input.
    ui().events().source = nullptr;
  }

  // An element under `parent` (the canvas root by default) with a centred 100x100 rectangle.
  RectTransform* Make(const std::string& name, RectTransform* parent = nullptr) {
    auto* o = SceneObject::Create(name, &(parent ? parent : root)->transform());
    return o->AddComponent<RectTransform>();
  }
  template <class T> T* MakeWith(const std::string& name, RectTransform* parent = nullptr) {
    return Make(name, parent)->gameObject()->AddComponent<T>();
  }
  UiSystem& ui() { return rt.rt().GetSystem<UiSystem>(); }
  void Layout() { ui().EnsureLayout(); }
  // One frame of the primary pointer straight into the event system.
  void Pointer(bool down, bool held, bool up, Vec2 at) { ui().events().Process({down, held, up, at, Vec2(0)}); }
  void Tap(Vec2 at) { Pointer(true, true, false, at), Pointer(false, false, true, at); }

  testing_support::TestRuntime rt;
  Canvas* canvas = nullptr;
  RectTransform* root = nullptr;
};

}  // namespace ui_test
