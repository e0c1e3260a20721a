/*
 * Keeps the state of one full-screen ad, a set of banner strips and a toast, and turns it into
 * pixel rectangles and labels for a given screen size. ShowFullScreen starts an ad, Advance moves
 * its clock, and Finish ends it, called from PressClose, PointerDown or Advance. Shapes and Labels
 * read that state without changing it, and Fill feeds both to the draw list. PointerDown tests
 * against the same rectangle methods that the drawing uses, so a change to one of them moves the
 * picture and the touch area together.
 */
#include "engine/services/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/services/BlockFont.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// The state is complete before the event is raised, so a listener already sees the ad as showing.
// The clock and the reward flag are reset here rather than in Finish, so Elapsed() and
// RewardGranted() still describe the last ad after it has closed.
bool AdOverlay::ShowFullScreen(FullScreenAd ad) {
  if (showing_) return false;
  ad_ = std::move(ad);
  showing_ = true;
  rewardGiven_ = false;
  elapsed_ = 0;
  fullScreenChanged.Raise(true);
  return true;
}

// Rounds up, so a 5 second ad at 1.2 seconds has 3.8 left and shows 4. The 1e-9 absorbs the
// rounding error of summed frame times, which could otherwise hold a number for one frame too
// long.
int AdOverlay::CountdownSeconds() const {
  if (!showing_) return 0;
  double left = ad_.duration - elapsed_;
  return left <= 1e-9 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

bool AdOverlay::CloseButtonVisible() const {
  return showing_ && elapsed_ + 1e-9 >= ad_.closeDelay;
}

bool AdOverlay::PressClose() {
  if (!CloseButtonVisible()) return false;
  Finish();
  return true;
}

// The handler is moved out first because clearing ad_ would destroy it.
void AdOverlay::Finish() {
  auto onClosed = std::move(ad_.onClosed);
  showing_ = false;
  ad_ = FullScreenAd{};
  fullScreenChanged.Raise(false);
  // Last, so the handler may show the next ad at once.
  if (onClosed) onClosed();
}

// The toast runs down even when no full-screen ad is showing, so it comes before the early return.
void AdOverlay::Advance(double dt, bool autoClose) {
  if (toastLeft_ > 0) {
    toastLeft_ -= dt;
    if (toastLeft_ <= 0) toast_.clear();
  }
  if (!showing_) return;
  elapsed_ += dt;
  bool ended = elapsed_ + 1e-9 >= ad_.duration;
  // The reward goes out before any automatic close, because Finish clears ad_ and with it the
  // reward handler. rewardGiven_ keeps it to one grant while an ended ad stays on screen waiting
  // for its close button.
  if (ended && ad_.rewarded && ad_.grantsReward && !rewardGiven_) {
    rewardGiven_ = true;
    if (ad_.onReward) ad_.onReward();
  }
  if (ended && autoClose && showing_) Finish();
}

// Neither onClosed nor onReward runs here, but fullScreenChanged still reports false if an ad was
// up, so its listeners are not left in the ad state.
void AdOverlay::Reset() {
  bool was = showing_;
  showing_ = false;
  ad_ = FullScreenAd{};
  banners_.clear();
  toast_.clear();
  toastLeft_ = 0;
  if (was) fullScreenChanged.Raise(false);
}

namespace {
bool Inside(const Vec4& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}
// Glyphs run about 0.6 of the size wide: the size at which `text` spans at most `width`.
float SizeToFit(const std::string& text, float width, float size) {
  // Counts bytes, and treats empty text as one to avoid dividing by zero. For 20 characters, a
  // width of 600 and a size of 64, the limit is 600 / 12 = 50, so 50 is returned.
  return std::min(size, width / (0.6f * static_cast<float>(std::max<size_t>(1, text.size()))));
}
}  // namespace

bool AdOverlay::PointerDown(Vec2 pos, int width, int height) {
  if (showing_) {
    if (CloseButtonVisible() && Inside(CloseButtonRect(width, height), pos)) {
      Finish();
    } else if (ad_.onClicked) {
      // Runs a copy, since the handler may close the ad and so destroy the stored function while
      // it is running.
      auto clicked = ad_.onClicked;
      clicked();
    }
    return true;
  }
  if (VisibleBannerHeight() > 0 && Inside(BannerRect(width, height), pos)) {
    const Banner* top = nullptr;
    // Banners share one strip, so the tallest visible one takes the press. Between equal heights
    // the first id in map order wins.
    for (auto& [id, b] : banners_)
      if (b.visible && (!top || b.height > top->height)) top = &b;
    if (top && top->onClicked) {
      auto clicked = top->onClicked;
      clicked();
    }
    return true;
  }
  return false;
}

void AdOverlay::SetBanner(const std::string& id, bool visible, float heightPixels,
                          std::function<void()> onClicked) {
  Banner& b = banners_[id];
  b.visible = visible;
  b.height = heightPixels;
  // An empty handler leaves the earlier one in place, so a caller can change visibility or height
  // without passing it again.
  if (onClicked) b.onClicked = std::move(onClicked);
}

void AdOverlay::RemoveBanner(const std::string& id) { banners_.erase(id); }

float AdOverlay::VisibleBannerHeight() const {
  float h = 0;
  for (auto& [id, b] : banners_)
    if (b.visible) h = std::max(h, b.height);
  return h;
}

void AdOverlay::ShowToast(std::string text, double seconds) {
  toast_ = std::move(text);
  toastLeft_ = seconds;
}

// Top right corner, as y grows upwards. On 1080 x 1920 the side is 108 and the margin 32.4, which
// puts the corner at (939.6, 1779.6). The side never drops below 48 pixels.
Vec4 AdOverlay::CloseButtonRect(int width, int height) const {
  float s = std::max(48.0f, static_cast<float>(std::min(width, height)) * 0.1f);
  float m = s * 0.3f;
  return {static_cast<float>(width) - s - m, static_cast<float>(height) - s - m, s, s};
}

Vec4 AdOverlay::BannerRect(int width, int height) const {
  float h = VisibleBannerHeight();
  return {0.0f, static_cast<float>(height) - h, static_cast<float>(width), h};
}

std::vector<OverlayShape> AdOverlay::Shapes(int width, int height) const {
  std::vector<OverlayShape> out;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float unit = Unit(width, height);
  // A full-screen ad hides the banner strip, though VisibleBannerHeight() goes on reporting its
  // height.
  if (float bh = VisibleBannerHeight(); bh > 0 && !showing_) {
    Vec4 r = BannerRect(width, height);
    out.push_back({r, Math::ColorFromHex(0x2a3b4c)});
    out.push_back({{r.x, r.y, r.z, std::max(1.0f, unit * 0.5f)}, Math::ColorFromHex(0xf2c94c)});
  }
  if (showing_) {
    out.push_back({{0, 0, w, h}, Math::ColorFromHex(0x101418)});
    out.push_back({{w * 0.1f, h * 0.3f, w * 0.8f, h * 0.4f}, Math::ColorFromHex(0x2d6cdf)});
    // Progress along the bottom of the panel.
    double p = ad_.duration > 0 ? std::min(1.0, elapsed_ / ad_.duration) : 1.0;
    // The share is capped at 1 because elapsed_ can run past the duration, and a duration of zero
    // gives a full bar. At 2 of 5 seconds the bar covers 0.4 of the panel's width.
    out.push_back({{w * 0.1f, h * 0.3f, w * 0.8f * static_cast<float>(p), unit}, Math::ColorFromHex(0xf2c94c)});
    if (CloseButtonVisible()) out.push_back({CloseButtonRect(width, height), Math::ColorFromHex(0xe0e0e0)});
  }
  if (!toast_.empty()) out.push_back({ToastRect(width, height), Math::ColorFromHex(0x202020, 0.9f)});
  return out;
}

std::vector<OverlayLabel> AdOverlay::Labels(int width, int height) const {
  std::vector<OverlayLabel> out;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float unit = Unit(width, height);
  const Color white = Math::ColorFromHex(0xffffff);
  if (float bh = VisibleBannerHeight(); bh > 0 && !showing_) {
    Vec4 r = BannerRect(width, height);
    out.push_back({"Ad", {w * 0.5f, r.y + bh * 0.5f}, std::min(unit * 9, bh * 0.6f), white});
  }
  if (showing_) {
    out.push_back({"Ad", {w * 0.5f, h * 0.8f}, unit * 24, white});
    // A long placement name shrinks to fit the width.
    out.push_back({ad_.placement, {w * 0.5f, h * 0.73f}, SizeToFit(ad_.placement, w * 0.9f, unit * 8),
                   Math::ColorFromHex(0xc8d0d8)});
    // Once the countdown reaches 0 its place goes to the reward text, but only if the reward was
    // really given; otherwise it stays empty.
    if (int left = CountdownSeconds(); left > 0)
      out.push_back({std::to_string(left), {w * 0.5f, h * 0.5f}, unit * 32, white});
    else if (ad_.rewarded && rewardGiven_)
      out.push_back({"Reward earned", {w * 0.5f, h * 0.5f}, unit * 12, Math::ColorFromHex(0xf2c94c)});
    if (CloseButtonVisible()) {
      Vec4 r = CloseButtonRect(width, height);
      out.push_back({"X", {r.x + r.z * 0.5f, r.y + r.w * 0.5f}, r.w * 0.7f, Math::ColorFromHex(0x101418)});
    }
  }
  if (!toast_.empty()) {
    Vec4 r = ToastRect(width, height);
    out.push_back({toast_, {r.x + r.z * 0.5f, r.y + r.w * 0.5f}, SizeToFit(toast_, w * 0.8f, unit * 8), white});
  }
  return out;
}

// The base length that text, bars and toast scale from: the shorter side over 120, at least 2
// pixels. A 1080 x 1920 screen gives 9, in either orientation.
float AdOverlay::Unit(int width, int height) const {
  return std::max(2.0f, static_cast<float>(std::min(width, height)) / 120.0f);
}

Vec4 AdOverlay::ToastRect(int width, int height) const {
  const float unit = Unit(width, height);
  // As wide as its words and a margin, never wider than the screen (a long toast on a phone
  // held upright, or a short landscape screen); the words shrink to fit inside.
  float size = SizeToFit(toast_, static_cast<float>(width) * 0.8f, unit * 8);
  // On 1080 x 1920 a 40 character toast shrinks from 72 to 36 pixels, and the box is 0.6 * 36 * 40
  // + 72 = 936 wide, under the cap of 972.
  float tw = std::min(static_cast<float>(width) * 0.9f, 0.6f * size * static_cast<float>(toast_.size()) + unit * 8);
  float th = unit * 12;
  return {(static_cast<float>(width) - tw) * 0.5f, static_cast<float>(height) * 0.12f, tw, th};
}

void AdOverlay::Fill(UiDrawList& list, Font* font) const {
  const int width = Screen::width(), height = Screen::height();
  for (const OverlayShape& s : Shapes(width, height))
    list.AddQuad(UiLayer::Overlay, nullptr, s.rect, Vec4(0, 0, 1, 1), s.color);
  for (const OverlayLabel& l : Labels(width, height)) {
    if (font) {
      std::vector<UiVertex> quads;
      // The box is centred on the label's point, twice the text size high, so the MiddleCenter
      // anchor puts the words exactly there.
      UiRect box{0, l.center.y - l.size, static_cast<float>(width), l.size * 2};
      box.x = l.center.x - box.width * 0.5f;
      TextLayout::AppendQuads(quads, *font, l.text, l.size, box, TextAnchor::MiddleCenter, false, 1, l.color, 1);
      TextLayout::SnapQuadsToPixels(quads.data(), quads.size());
      list.AddTriangles(UiLayer::Overlay, font->atlas(), quads.data(), quads.size());
    } else {
      // The block font's cell is a seventh of its cap height; aim for about 70% of the size.
      float cell = std::max(1.0f, l.size * 0.1f);
      std::vector<Vec4> rects;
      // Layout wants the bottom-left corner, so half the text's width and height come off the
      // centre.
      Vec2 at{l.center.x - BlockFont::Width(l.text, cell) * 0.5f, l.center.y - BlockFont::Height(cell) * 0.5f};
      BlockFont::Layout(l.text, at, cell, rects);
      for (const Vec4& r : rects) list.AddQuad(UiLayer::Overlay, nullptr, r, Vec4(0, 0, 1, 1), l.color);
    }
  }
}

}  // namespace engine
