/*
 * Draws a frame from lists of registered components. OnRender advances the particles, uploads one
 * bone palette and one light for the whole frame, renders the cameras in depth order and puts the
 * UI on top. Each camera gathers its visible mesh items, which DrawItems sorts and merges into
 * instanced draws, then adds particles and lines grouped by material. The lists hold raw pointers,
 * so components must remove themselves before they die. Temporary render textures come from a pool
 * that OnEndOfFrame trims.
 */
#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

// A second registration is ignored, so nothing is drawn twice. Registration order is kept, and it
// decides the active light and breaks ties between cameras of equal depth.
template <class T> void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T> void RemoveFrom(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// Layer n is bit n of the mask: layer 5 shows when the bit worth 32 is set.
bool Visible(unsigned mask, const Component* c) { return (mask >> c->gameObject()->layer()) & 1u; }

// The six planes of a view-projection's frustum, to skip what a camera cannot see.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& vp) {
    // glm stores columns, so after the transpose t[i] is row i of vp. A point is inside when -w <=
    // x <= w in clip space, and the left half of that reads dot(t[3] + t[0], point) >= 0; y and z
    // work the same way. The planes therefore face inwards, and they are not normalized.
    Mat4 t = glm::transpose(vp);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  bool Intersects(const Bounds& b) const {
    for (const Vec4& p : planes) {
      Vec3 n(p);
      // r is how far the box reaches along the plane's normal. For the plane x >= -5 and extents
      // of 2, a centre at x = -6 gives -6 + 5 + 2 = 1 and stays, while -8 gives -1 and is
      // rejected. Only the sign matters, so unnormalized planes will do. A box outside the frustum
      // near a corner can still pass, which costs a draw but loses nothing visible.
      float r = glm::dot(glm::abs(n), b.extents);
      if (glm::dot(n, b.center) + p.w + r < 0) return false;
    }
    return true;
  }
};

// Skinned renderers draw through the bone palette; others as plain meshes at their transform.
const SkinnedMeshRenderer* AsSkinned(const Renderer* r) {
  auto* s = dynamic_cast<const SkinnedMeshRenderer*>(r);
  // A SkinnedMeshRenderer whose skinned() is false takes the plain mesh path.
  return s && s->skinned() ? s : nullptr;
}

}  // namespace

// Starting with a NullBackend means backend_ can be used without null checks. The system's own UI
// list is an ordinary overlay pass, so other lists can be ordered below or above it.
RenderSystem::RenderSystem() : backend_(std::make_unique<NullBackend>()) { AddOverlayPass(&ui_, kOwnPassOrder); }
RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  // Null falls back to the recording backend, which keeps backend_ non-null.
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void RenderSystem::AddOverlayPass(const UiDrawList* list, int order) {
  if (!list) return;
  // Adding a list again moves it to its new order instead of drawing it twice. The pointer is not
  // owned, so the list must be removed before it is destroyed.
  RemoveOverlayPass(list);
  // upper_bound places a new pass after those of equal order: adding 10 to 0, 10, 20 gives 0, 10,
  // new, 20.
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                             [](int o, const OverlayPass& p) { return o < p.order; });
  passes_.insert(at, OverlayPass{list, order});
}

void RenderSystem::RemoveOverlayPass(const UiDrawList* list) {
  passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [&](const OverlayPass& p) { return p.list == list; }),
                passes_.end());
}

void RenderSystem::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderSystem::Remove(Camera* c) { RemoveFrom(cameras_, c); }
void RenderSystem::Add(Renderer* r) { AddOnce(renderers_, r); }
void RenderSystem::Remove(Renderer* r) { RemoveFrom(renderers_, r); }
void RenderSystem::Add(LineRenderer* l) { AddOnce(lines_, l); }
void RenderSystem::Remove(LineRenderer* l) { RemoveFrom(lines_, l); }
void RenderSystem::Add(ParticleSystem* p) { AddOnce(particles_, p); }
void RenderSystem::Remove(ParticleSystem* p) { RemoveFrom(particles_, p); }
void RenderSystem::Add(Light* l) { AddOnce(lights_, l); }
void RenderSystem::Remove(Light* l) { RemoveFrom(lights_, l); }

const std::shared_ptr<Material>& RenderSystem::defaultParticleMaterial() {
  // Created on first use and then shared, so particle systems without a material have the same
  // pointer and land in one group in RenderCamera.
  if (!particleMaterial_) {
    particleMaterial_ = Material::Create("Particles");
    particleMaterial_->name = "Default-Particle";
  }
  return particleMaterial_;
}

const std::shared_ptr<Material>& RenderSystem::defaultLineMaterial() {
  if (!lineMaterial_) {
    lineMaterial_ = Material::Create("Lines");
    lineMaterial_->name = "Default-Line";
  }
  return lineMaterial_;
}

LightParams RenderSystem::CurrentLight() const {
  LightParams p;
  p.ambient = Vec3(ambientLight);
  if (!lights_.empty()) {
    // Only the light registered first counts; the next one takes over when it is removed.
    const Light* l = lights_.front();
    p.direction = Math::SafeNormalize(l->transform().forward(), p.direction);
    p.color = Vec3(l->color) * l->intensity;
  } else {
    // The default direction is slightly shorter than one unit (about 0.998), so it is normalized
    // here.
    p.direction = glm::normalize(p.direction);
  }
  return p;
}

void RenderSystem::BuildPalette() {
  palette_.clear();
  // boneBase_ runs parallel to renderers_, with -1 for plain meshes. If the first renderer appends
  // 20 matrices, the second is plain and the third is skinned, the bases are 0, -1 and 20.
  // RenderCamera indexes both by the same i, so renderers_ must not change between this call and
  // the last camera.
  boneBase_.assign(renderers_.size(), -1);
  for (size_t i = 0; i < renderers_.size(); ++i)
    if (auto* s = AsSkinned(renderers_[i])) {
      boneBase_[i] = static_cast<int>(palette_.size());
      s->AppendSkinMatrices(palette_);
    }
  backend_->SetBonePalette(palette_.data(), palette_.size());
}

void RenderSystem::OnRender() {
  float dt = Time::deltaTime();
  // Simulated here, not per camera, so that particles run at the same speed however many cameras
  // show them.
  for (size_t i = 0; i < particles_.size(); ++i) particles_[i]->Simulate(dt);

  stats_ = RenderStats{};
  ++renderedFrames_;
  backend_->BeginFrame(Screen::width(), Screen::height());
  backend_->SetTarget(nullptr);
  backend_->SetViewport(Vec4(0, 0, Screen::width(), Screen::height()));
  // Clears the whole screen first, since cameras may cover just part of it or not clear at all.
  backend_->Clear(true, true, Color(0, 0, 0, 1));
  BuildPalette();
  backend_->SetLight(CurrentLight());

  // Sorts a copy to leave the registration order alone; the stable sort keeps that order for
  // cameras of equal depth.
  std::vector<Camera*> order = cameras_;
  std::stable_sort(order.begin(), order.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* c : order) RenderCamera(*c);

  // The last camera may have left a render texture or a partial viewport set.
  backend_->SetTarget(nullptr);
  backend_->SetViewport(Vec4(0, 0, Screen::width(), Screen::height()));
  // The layer is the outer loop, so Interface batches of every pass come before the Overlay
  // batches of any pass, whatever their order.
  for (UiLayer layer : {UiLayer::Interface, UiLayer::Overlay})
    for (const OverlayPass& pass : passes_)
      if (const auto& batches = pass.list->Batches(layer); !batches.empty()) {
        backend_->DrawUi(batches, layer);
        stats_.drawCalls += static_cast<int>(batches.size());
      }
  // Emptied only after drawing, ready for the next frame. Lists added by others are const here, so
  // their owners must clear them.
  ui_.Clear();
  backend_->EndFrame();
}

void RenderSystem::RenderCamera(Camera& cam) {
  ++stats_.cameras;
  backend_->SetTarget(cam.targetTexture.get());
  backend_->SetViewport(cam.pixelRect());
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: backend_->Clear(true, true, cam.backgroundColor); break;
    // Keeping the colour lets this camera draw over what earlier ones left in the same target.
    case CameraClearFlags::Depth: backend_->Clear(true, false, cam.backgroundColor); break;
    case CameraClearFlags::Nothing: break;
  }
  CameraParams cp;
  cp.view = cam.worldToCameraMatrix();
  cp.projection = cam.projectionMatrix();
  cp.position = cam.transform().position();
  cp.forward = cam.transform().forward();
  backend_->SetCamera(cp);
  Frustum frustum(cp.projection * cp.view);

  items_.clear();
  for (size_t i = 0; i < renderers_.size(); ++i) {
    Renderer* r = renderers_[i];
    const Mesh* mesh = r->drawnMesh();
    if (!mesh || mesh->subMeshCount() == 0 || !Visible(cam.cullingMask, r)) continue;
    Bounds b = r->bounds();
    if (!frustum.Intersects(b)) continue;
    // Marks the renderer as seen by at least one camera this frame. OnRender raised the counter
    // before any camera ran.
    r->visibleInFrame_ = renderedFrames_;
    bool skinned = boneBase_[i] >= 0;
    const auto& mats = r->sharedMaterials();
    // Depth along the view direction, not straight-line distance, taken at the centre of the
    // bounds. DrawItems uses it to order transparent items.
    float dist = glm::dot(b.center - cp.position, cp.forward);
    for (size_t m = 0; m < mats.size(); ++m) {
      // An empty slot draws nothing but still counts, so later materials keep their submesh.
      if (!mats[m]) continue;
      Item it;
      it.mesh = mesh;
      it.material = mats[m].get();
      // Materials past the last submesh draw the last submesh again (extra passes).
      it.submesh = std::min(static_cast<int>(m), mesh->subMeshCount() - 1);
      it.queue = mats[m]->renderQueue();
      it.skinned = skinned;
      it.distance = dist;
      // Skinned vertices are placed by the palette matrices, so the model matrix stays identity.
      it.instance.model = skinned ? Mat4(1) : r->transform().localToWorldMatrix();
      it.instance.boneBase = skinned ? boneBase_[i] : 0;
      it.instance.renderer = r;
      // The unclamped slot number: with 2 submeshes and 3 materials, passes 0, 1 and 2 draw
      // submeshes 0, 1 and 1.
      it.instance.pass = static_cast<int>(m);
      items_.push_back(it);
    }
  }
  DrawItems(items_);

  // Particles, batched by material.
  particleScratch_.clear();
  // A vector rather than a map, so groups draw in the order their first system was registered.
  std::vector<std::pair<const Material*, std::vector<ParticleSystem*>>> groups;
  for (ParticleSystem* p : particles_) {
    if (p->particleCount() == 0 || !Visible(cam.cullingMask, p)) continue;
    const Material* m = p->material ? p->material.get() : defaultParticleMaterial().get();
    auto g = std::find_if(groups.begin(), groups.end(), [&](auto& e) { return e.first == m; });
    if (g == groups.end()) groups.push_back({m, {p}});
    else g->second.push_back(p);
  }
  for (auto& [m, list] : groups) {
    particleScratch_.clear();
    // Instances come out in world space, so local and world systems can share one draw.
    for (ParticleSystem* p : list) p->AppendInstances(particleScratch_);
    backend_->DrawParticles(*m, particleScratch_.data(), particleScratch_.size());
    ++stats_.drawCalls;
    stats_.particles += static_cast<int>(particleScratch_.size());
  }

  // Lines, batched by material.
  std::vector<std::pair<const Material*, std::vector<LineRenderer*>>> lineGroups;
  for (LineRenderer* l : lines_) {
    if (l->positionCount() < 2 || !Visible(cam.cullingMask, l)) continue;
    const Material* m = l->material ? l->material.get() : defaultLineMaterial().get();
    auto g = std::find_if(lineGroups.begin(), lineGroups.end(), [&](auto& e) { return e.first == m; });
    if (g == lineGroups.end()) lineGroups.push_back({m, {l}});
    else g->second.push_back(l);
  }
  for (auto& [m, list] : lineGroups) {
    lineScratch_.clear();
    // Built anew for each camera, because the ribbon depends on the view position and direction.
    for (LineRenderer* l : list) l->BuildRibbon(cp.position, cp.forward, cam.orthographic, lineScratch_);
    if (lineScratch_.empty()) continue;
    backend_->DrawLines(*m, lineScratch_.data(), lineScratch_.size());
    ++stats_.drawCalls;
  }
}

void RenderSystem::DrawItems(std::vector<Item>& items) {
  auto opaque = [](const Item& i) { return i.queue <= RenderQueue::GeometryLast; };
  // Queue comes first, and past GeometryLast the farther item goes first so that blending layers
  // correctly. The remaining keys bring identical items together: opaque items A, B, A become A,
  // A, B and need two draws instead of three. Opaque items skip the distance test, which would
  // split such runs. Comparing ids rather than pointers keeps the order independent of memory
  // addresses.
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (!opaque(a) && a.distance != b.distance) return a.distance > b.distance;  // far first
    if (a.material != b.material) return a.material->InstanceId() < b.material->InstanceId();
    if (a.mesh != b.mesh) return a.mesh->InstanceId() < b.mesh->InstanceId();
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    return a.skinned < b.skinned;
  });
  for (size_t i = 0; i < items.size();) {
    size_t j = i;
    instances_.clear();
    // Only neighbours merge, so transparent copies with something else sorted between them stay
    // separate draws. Since j starts at i, a run has at least one item and the outer loop always
    // advances.
    while (j < items.size() && items[j].mesh == items[i].mesh && items[j].material == items[i].material &&
           items[j].submesh == items[i].submesh && items[j].skinned == items[i].skinned &&
           items[j].queue == items[i].queue) {
      instances_.push_back(items[j].instance);
      ++j;
    }
    MeshDraw d;
    d.mesh = items[i].mesh;
    d.submesh = items[i].submesh;
    d.material = items[i].material;
    d.skinned = items[i].skinned;
    // Points into instances_, which the next run overwrites, so a backend must use or copy the
    // instances before DrawMesh returns.
    d.instances = instances_.data();
    d.count = instances_.size();
    backend_->DrawMesh(d);
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(d.count);
    i = j;
  }
}

void RenderSystem::ExecuteCommandBuffer(const CommandBuffer& cb) {
  cb.ExecuteOn(*backend_, *this);
}

bool RenderSystem::Screenshot(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  // The null backend always returns false here, so a screenshot with it ends in this error.
  if (!backend_->ReadPixels(nullptr, w, h, rgba) || w <= 0 || h <= 0) {
    Log::Error("Screenshot '", path, "': the ", backend_->name(), " renderer has no frame to read");
    return false;
  }
  // PNG rows go top down.
  size_t row = static_cast<size_t>(w) * 4;
  // Rows arrive bottom up and are copied in reverse: with h = 3, output row 0 comes from input row
  // 2 and row 1 stays in place.
  std::vector<uint8_t> flipped(rgba.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(&rgba[static_cast<size_t>(h - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
  if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
    Log::Error("Screenshot '", path, "': cannot write the file");
    return false;
  }
  return true;
}

std::shared_ptr<RenderTexture> RenderSystem::GetTemporary(int w, int h, int depth, RenderTextureFormat f) {
  // Depth requests collapse to 0 or 24 bits, so asking for 16 can reuse a texture made for 24.
  int d = depth > 0 ? 24 : 0;
  for (auto& p : pool_)
    if (!p.inUse && p.texture->width() == w && p.texture->height() == h && p.texture->depth() == d &&
        p.texture->format() == f) {
      // Nothing here clears a reused texture, so it may still hold its last user's pixels. It
      // stays reserved until ReleaseTemporary; without that call OnEndOfFrame never drops it.
      p.inUse = true;
      p.lastUsed = Time::frameCount();
      return p.texture;
    }
  Pooled p;
  p.texture = RenderTexture::Create(w, h, d, f);
  p.texture->name = "Temporary";
  p.inUse = true;
  p.lastUsed = Time::frameCount();
  pool_.push_back(p);
  return p.texture;
}

void RenderSystem::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
  // A texture that is not from the pool matches nothing and is ignored.
  for (auto& p : pool_)
    if (p.texture == rt) {
      p.inUse = false;
      // The idle time counts from the release, not from when the texture was handed out.
      p.lastUsed = Time::frameCount();
    }
}

void RenderSystem::OnEndOfFrame() {
  // Free textures nobody asked for in a while; the backend drops their GPU side.
  constexpr long long kKeepFrames = 30;
  long long now = Time::frameCount();
  // A texture released on frame 100 is still kept on frame 130 and goes at the end of frame 131,
  // unless it is in use again.
  pool_.erase(std::remove_if(pool_.begin(), pool_.end(),
                             [&](const Pooled& p) { return !p.inUse && now - p.lastUsed > kKeepFrames; }),
              pool_.end());
}

}  // namespace engine
