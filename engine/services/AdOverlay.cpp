#include "engine/services/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/services/BlockFont.h"

namespace engine {

bool AdOverlay::ShowFullScreen(FullScreenAd ad) {
  if (showing_) return false;
  ad_ = std::move(ad);
  showing_ = true;
  rewardGiven_ = false;
  elapsed_ = 0;
  fullScreenChanged.Raise(true);
  return true;
}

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

void AdOverlay::Finish() {
  auto onClosed = std::move(ad_.onClosed);
  showing_ = false;
  ad_ = FullScreenAd{};
  fullScreenChanged.Raise(false);
  // Last, so the handler may show the next ad at once.
  if (onClosed) onClosed();
}

void AdOverlay::Advance(double dt, bool autoClose) {
  if (toastLeft_ > 0) {
    toastLeft_ -= dt;
    if (toastLeft_ <= 0) toast_.clear();
  }
  if (!showing_) return;
  elapsed_ += dt;
  bool ended = elapsed_ + 1e-9 >= ad_.duration;
  if (ended && ad_.rewarded && ad_.grantsReward && !rewardGiven_) {
    rewardGiven_ = true;
    if (ad_.onReward) ad_.onReward();
  }
  if (ended && autoClose && showing_) Finish();
}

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
}  // namespace

bool AdOverlay::PointerDown(Vec2 pos, int width, int height) {
  if (showing_) {
    if (CloseButtonVisible() && Inside(CloseButtonRect(width, height), pos)) {
      Finish();
    } else if (ad_.onClicked) {
      auto clicked = ad_.onClicked;
      clicked();
    }
    return true;
  }
  if (VisibleBannerHeight() > 0 && Inside(BannerRect(width, height), pos)) {
    const Banner* top = nullptr;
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
  const float unit = std::max(2.0f, std::min(w, h) / 120.0f);  // one font cell
  auto text = [&](const std::string& s, float cx, float y, float cell, Color c) {
    std::vector<Vec4> rects;
    BlockFont::Layout(s, {cx - BlockFont::Width(s, cell) * 0.5f, y}, cell, rects);
    for (auto& r : rects) out.push_back({r, c});
  };

  if (float bh = VisibleBannerHeight(); bh > 0 && !showing_) {
    Vec4 r = BannerRect(width, height);
    out.push_back({r, Math::ColorFromHex(0x2a3b4c)});
    out.push_back({{r.x, r.y, r.z, std::max(1.0f, unit * 0.5f)}, Math::ColorFromHex(0xf2c94c)});
    float cell = std::max(1.0f, std::min(unit, bh / 12.0f));
    text("AD", w * 0.5f, r.y + (bh - BlockFont::Height(cell)) * 0.5f, cell, Math::ColorFromHex(0xffffff));
  }

  if (showing_) {
    out.push_back({{0, 0, w, h}, Math::ColorFromHex(0x101418)});
    out.push_back({{w * 0.1f, h * 0.3f, w * 0.8f, h * 0.4f}, Math::ColorFromHex(0x2d6cdf)});
    text("AD", w * 0.5f, h * 0.78f, unit * 3, Math::ColorFromHex(0xffffff));
    text(ad_.placement, w * 0.5f, h * 0.72f, unit, Math::ColorFromHex(0xc8d0d8));
    int left = CountdownSeconds();
    if (left > 0) text(std::to_string(left), w * 0.5f, h * 0.45f, unit * 4, Math::ColorFromHex(0xffffff));
    else if (ad_.rewarded && rewardGiven_) text("REWARD EARNED", w * 0.5f, h * 0.47f, unit * 1.5f, Math::ColorFromHex(0xf2c94c));
    // Progress along the bottom of the panel.
    double p = ad_.duration > 0 ? std::min(1.0, elapsed_ / ad_.duration) : 1.0;
    out.push_back({{w * 0.1f, h * 0.3f, w * 0.8f * static_cast<float>(p), unit}, Math::ColorFromHex(0xf2c94c)});
    if (CloseButtonVisible()) {
      Vec4 r = CloseButtonRect(width, height);
      out.push_back({r, Math::ColorFromHex(0xe0e0e0)});
      float cell = r.z / 10.0f;
      text("X", r.x + r.z * 0.5f, r.y + (r.w - BlockFont::Height(cell)) * 0.5f, cell, Math::ColorFromHex(0x101418));
    }
  }

  if (!toast_.empty()) {
    float tw = BlockFont::Width(toast_, unit * 1.5f) + unit * 8;
    float th = BlockFont::Height(unit * 1.5f) + unit * 6;
    out.push_back({{(w - tw) * 0.5f, h * 0.12f, tw, th}, Math::ColorFromHex(0x202020, 0.9f)});
    text(toast_, w * 0.5f, h * 0.12f + unit * 3, unit * 1.5f, Math::ColorFromHex(0xffffff));
  }
  return out;
}

void AdOverlay::Fill(UiDrawList& list) const {
  for (const OverlayShape& s : Shapes(Screen::width(), Screen::height()))
    list.AddQuad(UiLayer::Overlay, nullptr, s.rect, Vec4(0, 0, 1, 1), s.color);
}

}  // namespace engine
