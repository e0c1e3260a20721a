/*
 * Forwards immediate drawing, copying and reading to the backend of the current runtime's
 * RenderSystem, which is looked up again on each call. Shared pointers are passed on as raw ones,
 * so the caller's references must keep the objects alive during the call.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
RenderSystem& Rs() { return Runtime::Current().GetSystem<RenderSystem>(); }
}  // namespace

void Graphics::Blit(const std::shared_ptr<RenderTexture>& src, const std::shared_ptr<RenderTexture>& dst,
                    const std::shared_ptr<Material>& material) {
  // The backend takes both kinds of source; this overload leaves the Texture2D slot null, the
  // other one the RenderTexture slot.
  Rs().backend().Blit(nullptr, src.get(), dst.get(), material.get());
}

void Graphics::Blit(const std::shared_ptr<Texture2D>& src, const std::shared_ptr<RenderTexture>& dst,
                    const std::shared_ptr<Material>& material) {
  Rs().backend().Blit(src.get(), nullptr, dst.get(), material.get());
}

void Graphics::CopyTexture(const std::shared_ptr<RenderTexture>& src, const std::shared_ptr<RenderTexture>& dst) {
  // A missing texture makes the copy a silent no-op, while a size mismatch is logged.
  if (!src || !dst) return;
  if (src->width() != dst->width() || src->height() != dst->height()) {
    Log::Error("Graphics::CopyTexture: sizes differ (", src->width(), "x", src->height(), " to ",
               dst->width(), "x", dst->height(), ")");
    return;
  }
  Rs().backend().CopyTexture(*src, *dst);
}

void Graphics::ExecuteCommandBuffer(const CommandBuffer& cb) { Rs().ExecuteCommandBuffer(cb); }

std::shared_ptr<Texture2D> Graphics::ReadPixels(const std::shared_ptr<RenderTexture>& src) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  // An empty size counts as a failed read, so Create gets only positive dimensions.
  if (!Rs().backend().ReadPixels(src.get(), w, h, rgba) || w <= 0 || h <= 0) return nullptr;
  return Texture2D::Create(w, h, rgba.data());
}

}  // namespace engine
