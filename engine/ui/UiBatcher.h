#pragma once
// Groups a canvas's elements into as few draw batches as drawing order allows: an element
// joins an earlier batch of its texture and clip when nothing drawn in between overlaps it.
#include <memory>
#include <vector>

#include "engine/render/UiDrawList.h"

namespace engine {

class UiBatcher {
 public:
  void Begin();
  void Add(const std::shared_ptr<Texture2D>& texture, const std::vector<UiVertex>& vertices, const Vec4* clip);
  // Appends the batches to the list in order.
  void Flush(UiDrawList& list, UiLayer layer);

 private:
  struct Batch {
    std::shared_ptr<Texture2D> texture;
    bool clip = false;
    Vec4 clipRect{0};
    Vec4 bounds{0};  // min x, min y, max x, max y of everything in it
    std::vector<UiVertex> vertices;
  };
  std::vector<Batch> batches_;
  size_t used_ = 0;  // batches_ keeps its storage between frames
};

}  // namespace engine
