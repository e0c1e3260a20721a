#pragma once
// The clocks of the running game. Read through the static accessors; the runtime owns the state.
namespace engine {

struct TimeState {
  float timeScale = 1.0f;
  float deltaTime = 0;          // scaled
  float unscaledDeltaTime = 0;
  double time = 0;              // scaled application clock
  double unscaledTime = 0;      // unscaled application clock
  double sceneStartTime = 0;    // scaled clock when the active scene was loaded
  double fixedTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.1f;
  long long frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
  int targetFrameRate = -1;
};

class Time {
 public:
  // Inside a fixed step the delta is the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float fixedUnscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeSinceLevelLoad();
  static float fixedTime();
  static long long frameCount();
  static bool inFixedTimeStep();
};

class Application {
 public:
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool isFocused();
  static bool isPaused();
};

}  // namespace engine
