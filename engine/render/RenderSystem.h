#pragma once
// The renderer: every frame it simulates particles, then draws each enabled camera (lowest depth
// first): opaque queues, the remaining queues, particles, lines; then over the screen the
// overlay passes that other systems registered, lowest order first: the interface layer of
// every pass, then the overlay layer of every pass. Objects with the same mesh and material
// draw as one instanced call. It starts on the null backend; a Display gives it the GL one.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Camera;
class CommandBuffer;
class Light;
class LineRenderer;
class Material;
class Mesh;
class ParticleSystem;
class Renderer;

struct RenderStats {
  int drawCalls = 0;   // mesh, particle, line and UI calls of the last frame
  int instances = 0;   // mesh copies drawn
  int particles = 0;
  int cameras = 0;
};

class RenderSystem : public System {
 public:
  RenderSystem();
  ~RenderSystem() override;
  // After the systems that fill the UI draw list in their own OnRender.
  int Order() const override { return 1000; }
  void OnRender() override;
  void OnEndOfFrame() override;

  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }
  // The null backend when it is the one in use (tests), else null.
  NullBackend* nullBackend() { return dynamic_cast<NullBackend*>(backend_.get()); }

  // A screen-space draw list that a system fills in its own OnRender (which runs before this
  // system's) and that is drawn over the world each frame in `order`; the owner removes it
  // before the list goes. Adding a list again changes its order.
  void AddOverlayPass(const UiDrawList* list, int order);
  void RemoveOverlayPass(const UiDrawList* list);
  // This system's own pass: extra screen-space drawing for this frame, drawn after every other
  // pass of its layer and emptied in OnRender.
  static constexpr int kOwnPassOrder = 1000;
  UiDrawList& uiDrawList() { return ui_; }
  Color ambientLight{0.42f, 0.44f, 0.5f, 1.0f};
  const RenderStats& stats() const { return stats_; }
  // Frames rendered so far.
  unsigned long long renderedFrames() const { return renderedFrames_; }

  bool Screenshot(const std::string& path);
  void ExecuteCommandBuffer(const CommandBuffer& cb);

  std::shared_ptr<RenderTexture> GetTemporary(int w, int h, int depth, RenderTextureFormat f);
  void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);
  size_t temporaryPoolSize() const { return pool_.size(); }

  const std::shared_ptr<Material>& defaultParticleMaterial();
  const std::shared_ptr<Material>& defaultLineMaterial();

  // Registration from the components' OnEnable/OnDisable.
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Renderer* r);
  void Remove(Renderer* r);
  void Add(LineRenderer* l);
  void Remove(LineRenderer* l);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);
  void Add(Light* l);
  void Remove(Light* l);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }

 private:
  // One material slot of one renderer, as sorted for drawing.
  struct Item {
    const Mesh* mesh;
    const Material* material;
    int submesh;
    int queue;
    bool skinned;
    float distance;
    DrawInstance instance;
  };
  void RenderCamera(Camera& cam);
  void DrawItems(std::vector<Item>& items);
  LightParams CurrentLight() const;
  void BuildPalette();

  std::unique_ptr<RenderBackend> backend_;
  UiDrawList ui_;
  struct OverlayPass {
    const UiDrawList* list;
    int order;
  };
  std::vector<OverlayPass> passes_;  // by order, then by when they came
  RenderStats stats_;
  unsigned long long renderedFrames_ = 0;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<LineRenderer*> lines_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Light*> lights_;
  struct Pooled {
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
    long long lastUsed = 0;
  };
  std::vector<Pooled> pool_;
  std::shared_ptr<Material> particleMaterial_, lineMaterial_;
  // Scratch kept between frames so a frame allocates nothing once warm.
  std::vector<Mat4> palette_;
  std::vector<int> boneBase_;  // per renderer index; -1 when not skinned
  std::vector<Item> items_;
  std::vector<DrawInstance> instances_;
  std::vector<ParticleInstance> particleScratch_;
  std::vector<LineVertex> lineScratch_;
};

}  // namespace engine
