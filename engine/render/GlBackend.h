#pragma once
// The OpenGL 3.3 core / OpenGL ES 3.0 backend (through libepoxy). Needs a current context for
// its whole life. With a window the screen is the window's own framebuffer, drawn into
// directly (a copy of every frame costs a full-screen pass on phone GPUs); headless it is a
// multisampled framebuffer of the frame's size. Every bind and upload goes through a state
// cache, so only what changed since the last draw reaches the driver.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

struct GlStateChanges;

// Where the screen's pixels go.
enum class GlScreen { Window, Offscreen };

class GlBackend : public RenderBackend {
 public:
  // `gles`: the context is OpenGL ES 3 (shaders get the ES version header). `samples`: the
  // multisampling of an offscreen screen (a window's comes with its context).
  explicit GlBackend(bool gles, GlScreen screen = GlScreen::Offscreen, int samples = 4);
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  const char* name() const override { return "gl"; }
  void BeginFrame(int width, int height) override;
  void EndFrame() override;
  void SetTarget(const RenderTexture* target) override;
  void SetViewport(const Vec4& pixels) override;
  void Clear(bool depth, bool color, const Color& c) override;
  void SetCamera(const CameraParams& camera) override;
  void SetLight(const LightParams& light) override;
  void SetBonePalette(const Mat4* matrices, size_t count) override;
  void DrawMesh(const MeshDraw& draw) override;
  void DrawParticles(const Material& material, const ParticleInstance* p, size_t count) override;
  void DrawLines(const Material& material, const LineVertex* v, size_t count) override;
  void DrawUi(const std::vector<UiBatch>& batches, UiLayer layer) override;
  void Blit(const Texture2D* src2d, const RenderTexture* src, const RenderTexture* dst,
            const Material* material) override;
  void CopyTexture(const RenderTexture& src, const RenderTexture& dst) override;
  bool ReadPixels(const RenderTexture* src, int& width, int& height, std::vector<uint8_t>& rgba) override;

  // Right before the window shows the frame: with SetKeepFrames on, keeps a copy that
  // ReadPixels of the screen returns (after the swap the window's pixels are gone).
  void BeforeSwap();
  void SetKeepFrames(bool keep);
  int screenWidth() const;
  // Samples per pixel of an offscreen screen (0: single-sample).
  int screenSamples() const;
  // What the state cache let through to the driver so far.
  const GlStateChanges& stateChanges() const;
  int screenHeight() const;
  // Waits until the GPU has finished everything issued so far (benchmarks).
  void Finish();
  // Compiles every built-in shader; false (with the errors logged) if one fails.
  bool CompileAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
