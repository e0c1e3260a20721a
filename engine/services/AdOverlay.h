#pragma once
// What the ad stand-ins put on screen: a full-screen ad above the game (title "Ad", the
// placement, a countdown, a close button once the close delay has passed), banner strips at the
// top, and a short toast. Shapes() and Labels() are the picture as plain data (testable without
// a renderer); Fill() hands it to a draw list on the overlay layer.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class Font;
class UiDrawList;

struct OverlayShape {
  Vec4 rect;  // x, y, width, height in pixels, origin bottom left
  Color color;
};

struct OverlayLabel {
  std::string text;
  Vec2 center;  // pixels
  float size;   // font size in pixels
  Color color;
};

class AdOverlay {
 public:
  struct FullScreenAd {
    std::string placement;   // shown under the title
    double duration = 5;     // seconds until the countdown ends
    double closeDelay = 3;   // seconds until the close button appears
    bool rewarded = false;
    bool grantsReward = true;         // a rewarded ad that reaches its end grants the reward
    std::function<void()> onReward;   // the countdown of a granting rewarded ad reached 0
    std::function<void()> onClicked;  // a tap on the ad outside the close button
    std::function<void()> onClosed;   // the ad left the screen
  };

  // Puts a full-screen ad on screen; false (and nothing changes) while another is showing.
  bool ShowFullScreen(FullScreenAd ad);
  bool IsShowingFullScreen() const { return showing_; }
  // While a full-screen ad shows, taps belong to it and must not reach the game.
  bool IsBlockingInput() const { return showing_; }
  double Elapsed() const { return elapsed_; }
  // Whole seconds left on the countdown (0 once it has ended).
  int CountdownSeconds() const;
  bool CloseButtonVisible() const;
  bool RewardGranted() const { return rewardGiven_; }
  const std::string& Placement() const { return ad_.placement; }
  // Raised with true when a full-screen ad appears and false when it goes (audio pauses on it).
  Event<bool> fullScreenChanged;

  // The close button's action; does nothing before the button is visible.
  bool PressClose();
  // A pointer press at `pos` on a screen of `width` x `height` pixels: the close button, a
  // click on the ad, or a banner click. Returns whether the overlay took the press (always
  // while a full-screen ad shows).
  bool PointerDown(Vec2 pos, int width, int height);

  // A banner strip at the top of the screen, by owner id; the tallest visible one is drawn.
  void SetBanner(const std::string& id, bool visible, float heightPixels,
                 std::function<void()> onClicked = {});
  void RemoveBanner(const std::string& id);
  float VisibleBannerHeight() const;

  void ShowToast(std::string text, double seconds);
  const std::string& ToastText() const { return toast_; }

  // One frame of real time; `autoClose` closes a full-screen ad when its countdown ends.
  // The services do not advance it while the application is paused.
  void Advance(double dt, bool autoClose);
  // Drops everything on screen without callbacks (shutdown).
  void Reset();

  // Layout for a screen of `width` x `height` pixels.
  Vec4 CloseButtonRect(int width, int height) const;
  Vec4 BannerRect(int width, int height) const;
  // The picture: rectangles first, then the words on them.
  std::vector<OverlayShape> Shapes(int width, int height) const;
  std::vector<OverlayLabel> Labels(int width, int height) const;
  // Appends the picture for the current screen to `list` on the overlay layer, the words in
  // `font` (the interface's), or in block letters without one.
  void Fill(UiDrawList& list, Font* font) const;

 private:
  void Finish();
  float Unit(int width, int height) const;
  Vec4 ToastRect(int width, int height) const;
  struct Banner {
    bool visible = false;
    float height = 0;
    std::function<void()> onClicked;
  };
  FullScreenAd ad_;
  bool showing_ = false;
  bool rewardGiven_ = false;
  double elapsed_ = 0;
  std::map<std::string, Banner> banners_;
  std::string toast_;
  double toastLeft_ = 0;
};

}  // namespace engine
