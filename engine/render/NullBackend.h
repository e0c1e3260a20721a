#pragma once
// A backend that draws nothing and records every call, so tests can see what a frame drew:
// which renderers, with which material, in which pass, in which order.
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

enum class DrawKind { Mesh, Particles, Lines, Ui, Blit, Copy, Clear };

struct DrawRecord {
  DrawKind kind = DrawKind::Mesh;
  const Material* material = nullptr;
  std::string shader;
  const Mesh* mesh = nullptr;
  int submesh = 0;
  bool skinned = false;
  size_t count = 0;  // instances, particles, vertices or UI batches
  std::vector<const Renderer*> renderers;
  std::vector<int> passes;
  const RenderTexture* target = nullptr;
  UiLayer layer = UiLayer::Interface;
};

class NullBackend : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  void BeginFrame(int width, int height) override;
  void EndFrame() override {}
  void SetTarget(const RenderTexture* target) override { target_ = target; }
  void SetViewport(const Vec4&) override {}
  void Clear(bool depth, bool color, const Color& c) override;
  void SetCamera(const CameraParams& camera) override { camera_ = camera; }
  void SetLight(const LightParams&) override {}
  void SetBonePalette(const Mat4* matrices, size_t count) override;
  void DrawMesh(const MeshDraw& draw) override;
  void DrawParticles(const Material& material, const ParticleInstance* p, size_t count) override;
  void DrawLines(const Material& material, const LineVertex* v, size_t count) override;
  void DrawUi(const std::vector<UiBatch>& batches, UiLayer layer) override;
  void Blit(const Texture2D*, const RenderTexture*, const RenderTexture* dst, const Material* m) override;
  void CopyTexture(const RenderTexture&, const RenderTexture& dst) override;
  bool ReadPixels(const RenderTexture*, int&, int&, std::vector<uint8_t>&) override { return false; }

  // Everything since the last BeginFrame.
  const std::vector<DrawRecord>& draws() const { return draws_; }
  // The mesh draws that used this renderer, in order.
  std::vector<DrawRecord> DrawsOf(const Renderer* r) const;
  const std::vector<Mat4>& bonePalette() const { return palette_; }
  const CameraParams& camera() const { return camera_; }
  int frames() const { return frames_; }

 private:
  std::vector<DrawRecord> draws_;
  std::vector<Mat4> palette_;
  const RenderTexture* target_ = nullptr;
  CameraParams camera_;
  int frames_ = 0;
};

}  // namespace engine
