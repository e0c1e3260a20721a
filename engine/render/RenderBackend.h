#pragma once
// What the renderer asks of a graphics API. The render system decides what to draw and in which
// order; a backend only executes it (the GL backend), or records it (the null backend).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Material;
class Mesh;
class Renderer;
class RenderTexture;
class Texture2D;

// One copy of a mesh: its object-to-world matrix, where its bones start in the frame's bone
// palette (skinned draws), and who asked for it.
struct DrawInstance {
  Mat4 model{1};
  int boneBase = 0;
  const Renderer* renderer = nullptr;
  int pass = 0;  // index in the renderer's material list
};

struct MeshDraw {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  bool skinned = false;
  const DrawInstance* instances = nullptr;
  size_t count = 0;
};

struct ParticleInstance {
  Vec4 centerSize;  // world centre, size
  Color color;
};

struct LineVertex {
  Vec3 position;
  Color color;
};

struct CameraParams {
  Mat4 view{1};
  Mat4 projection{1};
  Vec3 position{0};
  Vec3 forward{0, 0, 1};
};

struct LightParams {
  Vec3 direction{0.45f, -0.75f, 0.48f};  // the way the light travels
  Vec3 color{0.8f};
  Vec3 ambient{0.4f};
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  // The screen's size for this frame.
  virtual void BeginFrame(int width, int height) = 0;
  virtual void EndFrame() = 0;
  // Null targets the screen.
  virtual void SetTarget(const RenderTexture* target) = 0;
  virtual void SetViewport(const Vec4& pixels) = 0;
  virtual void Clear(bool depth, bool color, const Color& c) = 0;
  virtual void SetCamera(const CameraParams& camera) = 0;
  virtual void SetLight(const LightParams& light) = 0;
  // The bone matrices skinned draws index into, until set again.
  virtual void SetBonePalette(const Mat4* matrices, size_t count) = 0;
  virtual void DrawMesh(const MeshDraw& draw) = 0;
  virtual void DrawParticles(const Material& material, const ParticleInstance* p, size_t count) = 0;
  // Triangles, three vertices each.
  virtual void DrawLines(const Material& material, const LineVertex* v, size_t count) = 0;
  // Pixel-space batches over the whole screen, in order, clipped where they ask.
  virtual void DrawUi(const std::vector<UiBatch>& batches, UiLayer layer) = 0;
  // Draws `src` (a texture or a render texture) over all of `dst` (null: the screen), through
  // `material` when given (its "_MainTex" is the source).
  virtual void Blit(const Texture2D* src2d, const RenderTexture* src, const RenderTexture* dst,
                    const Material* material) = 0;
  virtual void CopyTexture(const RenderTexture& src, const RenderTexture& dst) = 0;
  // RGBA8 rows from the bottom up; false when there is nothing to read.
  virtual bool ReadPixels(const RenderTexture* src, int& width, int& height,
                          std::vector<uint8_t>& rgba) = 0;
};

}  // namespace engine
