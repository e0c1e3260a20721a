#pragma once
// The scene loading screen: a full-screen overlay with a progress bar that lives for the whole
// run and changes scenes behind it.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Image.h"

class Loader : public engine::Component {
 public:
  static inline engine::Ref<Loader> Instance;

  engine::Ref<engine::Image> loadImg;
  engine::Event<> onLoadComplete;

  // Loads `name` behind the overlay and runs `ac` once the new scene is active. Callers start it
  // and do not wait for it. A load already running makes this one a no-op.
  engine::Task<> LoadScene(std::string name, std::function<void()> ac = nullptr);
  // Like LoadScene with a one-second bar; refused while a load runs.
  engine::Task<> LoadSceneLevel(std::string name, std::function<void()> ac = nullptr);
  // Fills the bar over a second; then with `done` runs `action` and hides, else leaves the
  // overlay up as a cover that Hide ends. It is no scene load and holds none off.
  engine::Task<> Load(bool done, std::function<void()> action);

  // The overlay is shown while any of its users needs it: a scene load, or a cover asked for
  // with Show (the app-open ad cover). Hide ends only the cover.
  void Show();
  void Hide();
  void ClearAction() { onLoadComplete.Clear(); }
  bool IsLoading() const { return loading_; }

  void Start() override;

 private:
  // How long a level load waits for the play scene's play controller, in real seconds.
  static constexpr double kPlayControllerWaitSeconds = 2;
  void SetFill(float v);
  void Refresh();
  bool loading_ = false;
  bool covering_ = false;
  bool filling_ = false;  // Load's bar is running
};
