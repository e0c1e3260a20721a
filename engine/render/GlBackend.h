#pragma once
// The OpenGL 3.3 core / OpenGL ES 3.0 backend (through libepoxy). Needs a current context for
// its whole life. The screen is an offscreen framebuffer of the frame's size, so frames can be
// read back the same way with or without a window; the display copies it to the window.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

class GlBackend : public RenderBackend {
 public:
  // `gles`: the context is OpenGL ES 3 (shaders get the ES version header).
  explicit GlBackend(bool gles);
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

  // Copies the last frame to the window's framebuffer (0) of this size.
  void PresentTo(int windowWidth, int windowHeight);
  int screenWidth() const;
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
