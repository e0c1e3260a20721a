/*
 * Merges triangles that share a texture and clip without changing what covers what. Add must be
 * called in drawing order; it extends an earlier batch or opens a new one at the end. Flush passes
 * the batches on in order and resets. Only the first used_ entries of batches_ are live; the rest
 * are kept for reuse.
 */
#include "engine/ui/UiBatcher.h"

#include <algorithm>

namespace engine {

namespace {
// How far back an element looks for a batch to join (bounds the cost on big canvases).
constexpr size_t kLookBack = 24;

// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool Overlap(const Vec4& a, const Vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }
}  // namespace

void UiBatcher::Begin() {
  for (size_t i = 0; i < used_; ++i) batches_[i].vertices.clear();
  used_ = 0;
}

void UiBatcher::Add(const std::shared_ptr<Texture2D>& texture, const std::vector<UiVertex>& v, const Vec4* clip) {
  if (v.empty()) return;
  Vec4 b{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
  for (const UiVertex& p : v)
    b = {std::min(b.x, p.position.x), std::min(b.y, p.position.y), std::max(b.z, p.position.x),
         std::max(b.w, p.position.y)};
  bool clipped = clip != nullptr;
  Vec4 clipRect = clipped ? *clip : Vec4(0);
  Batch* target = nullptr;
  // Searches from the newest batch back. Given batches A and B, an element matching A joins it
  // only if it misses B's bounds; otherwise B would end up covering it.
  for (size_t k = 0; k < used_ && k < kLookBack; ++k) {
    Batch& cand = batches_[used_ - 1 - k];
    if (cand.texture == texture && cand.clip == clipped && (!clipped || cand.clipRect == clipRect)) {
      target = &cand;
      break;
    }
    // Something drawn after that batch covers this element: it must stay after it.
    if (Overlap(cand.bounds, b)) break;
  }
  if (!target) {
    if (used_ == batches_.size()) batches_.emplace_back();
    target = &batches_[used_++];
    target->texture = texture;
    target->clip = clipped;
    target->clipRect = clipRect;
    target->bounds = b;
  } else {
    // Bounds must grow with each joined element, or a later overlap test would miss it.
    target->bounds = {std::min(target->bounds.x, b.x), std::min(target->bounds.y, b.y),
                      std::max(target->bounds.z, b.z), std::max(target->bounds.w, b.w)};
  }
  target->vertices.insert(target->vertices.end(), v.begin(), v.end());
}

void UiBatcher::Flush(UiDrawList& list, UiLayer layer) {
  for (size_t i = 0; i < used_; ++i) {
    const Batch& b = batches_[i];
    list.AddTriangles(layer, b.texture, b.vertices.data(), b.vertices.size(), b.clip ? &b.clipRect : nullptr);
  }
  Begin();
}

}  // namespace engine
