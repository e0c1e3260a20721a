#pragma once
// The in-game ad placements: starts the placement SDK once, stops it at the end, carries its
// looper on the camera through which the player sees the world, and reports each paid
// in-game impression.
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "frame/SceneSingleton.h"

class AdvertyManager : public SceneSingleton<AdvertyManager> {
 public:
  engine::Ref<engine::SceneObject> currentCameraObject;

  // Moves the looper to the current main camera (after every scene load).
  void UpdateMainCamera();
  void SetMainCamera(engine::SceneObject* cameraObject);

  static void OnAdPaid(double price);
  static void OnBrowserOpened();
  static void OnBrowserClosed();

  void Awake() override;
  void OnDestroy() override;
};
