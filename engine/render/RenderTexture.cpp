/*
 * Holds the size and format of a render target, and sends requests for temporary ones to the
 * RenderSystem of the current runtime, which keeps the pool.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Sizes are clamped to 1..8192 and any positive depth becomes 24, so asking for 0 x 9000 with
// depth 16 gives 1 x 8192 with depth 24.
RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)),
      depthBits_(depthBits > 0 ? 24 : 0), format_(format) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits,
                                                     RenderTextureFormat format) {
  return std::make_shared<RenderTexture>(width, height, depthBits, format);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           RenderTextureFormat format) {
  return Runtime::Current().GetSystem<RenderSystem>().GetTemporary(width, height, depthBits, format);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  Runtime::Current().GetSystem<RenderSystem>().ReleaseTemporary(texture);
}

}  // namespace engine
