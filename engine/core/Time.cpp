/*
 * Serves the static clock, application and screen accessors by reading the current Runtime's state
 * on each call. Nothing is cached here, so a Runtime must be current before any of these is used,
 * and a change of runtime shows at the next call.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
TimeState& T() { return Runtime::Current().time(); }
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::fixedUnscaledDeltaTime() { return T().fixedDeltaTime; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().unscaledTime); }
// Subtracted as doubles and narrowed afterwards, so small differences survive on a long-running
// clock.
float Time::timeSinceLevelLoad() { return static_cast<float>(T().time - T().sceneStartTime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
long long Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

int Application::targetFrameRate() { return T().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
bool Application::isFocused() { return Runtime::Current().applicationFocused(); }
bool Application::isPaused() { return Runtime::Current().applicationPaused(); }

}  // namespace engine

#include "engine/core/Screen.h"

namespace engine {

int Screen::width() { return Runtime::Current().screen().width; }
int Screen::height() { return Runtime::Current().screen().height; }
float Screen::dpi() { return Runtime::Current().screen().dpi; }
void Screen::Set(int width, int height, float dpi) {
  auto& s = Runtime::Current().screen();
  // At least 1 pixel each way, so width over height never divides by zero.
  s.width = width > 0 ? width : 1;
  s.height = height > 0 ? height : 1;
  s.dpi = dpi > 0 ? dpi : 160.0f;
}

}  // namespace engine
