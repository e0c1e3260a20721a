/*
 * Turns drawing calls into DrawRecords, appended in call order and kept until the next BeginFrame.
 * SetTarget just remembers a pointer, which later clears and mesh, particle, line and UI draws
 * copy into their records, while Blit and CopyTexture record their own destination. Materials,
 * meshes, renderers and targets are held as raw pointers, so they must outlive any use of the
 * records.
 */
#include "engine/render/NullBackend.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine {

void NullBackend::BeginFrame(int, int) {
  // Target, palette and camera carry over from the previous frame.
  draws_.clear();
  ++frames_;
}

void NullBackend::Clear(bool, bool, const Color&) {
  DrawRecord r;
  r.kind = DrawKind::Clear;
  r.target = target_;
  draws_.push_back(r);
}

void NullBackend::SetBonePalette(const Mat4* matrices, size_t count) {
  palette_.assign(matrices, matrices + count);
}

void NullBackend::DrawMesh(const MeshDraw& d) {
  DrawRecord r;
  r.kind = DrawKind::Mesh;
  r.material = d.material;
  // Copied as text, so a later shader change on the material does not alter the record.
  r.shader = d.material->shaderKey();
  r.mesh = d.mesh;
  r.submesh = d.submesh;
  r.skinned = d.skinned;
  r.count = d.count;
  r.target = target_;
  // Copied out because the caller may reuse its instance array for the next batch; renderers[i]
  // and passes[i] describe the same instance.
  for (size_t i = 0; i < d.count; ++i) {
    r.renderers.push_back(d.instances[i].renderer);
    r.passes.push_back(d.instances[i].pass);
  }
  draws_.push_back(std::move(r));
}

void NullBackend::DrawParticles(const Material& m, const ParticleInstance*, size_t count) {
  DrawRecord r;
  r.kind = DrawKind::Particles;
  r.material = &m;
  r.shader = m.shaderKey();
  r.count = count;
  r.target = target_;
  draws_.push_back(std::move(r));
}

void NullBackend::DrawLines(const Material& m, const LineVertex*, size_t count) {
  DrawRecord r;
  r.kind = DrawKind::Lines;
  r.material = &m;
  r.shader = m.shaderKey();
  r.count = count;
  r.target = target_;
  draws_.push_back(std::move(r));
}

void NullBackend::DrawUi(const std::vector<UiBatch>& batches, UiLayer layer) {
  DrawRecord r;
  r.kind = DrawKind::Ui;
  r.count = batches.size();
  r.layer = layer;
  r.target = target_;
  draws_.push_back(std::move(r));
}

void NullBackend::Blit(const Texture2D*, const RenderTexture*, const RenderTexture* dst, const Material* m) {
  DrawRecord r;
  r.kind = DrawKind::Blit;
  r.material = m;
  r.target = dst;
  draws_.push_back(std::move(r));
}

void NullBackend::CopyTexture(const RenderTexture&, const RenderTexture& dst) {
  DrawRecord r;
  r.kind = DrawKind::Copy;
  r.target = &dst;
  draws_.push_back(std::move(r));
}

std::vector<DrawRecord> NullBackend::DrawsOf(const Renderer* who) const {
  std::vector<DrawRecord> out;
  for (auto& d : draws_)
    if (d.kind == DrawKind::Mesh && std::find(d.renderers.begin(), d.renderers.end(), who) != d.renderers.end())
      out.push_back(d);
  return out;
}

}  // namespace engine
