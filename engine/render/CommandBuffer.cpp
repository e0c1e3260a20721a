/*
 * Records drawing commands as tagged structs and replays them in order through a backend in
 * ExecuteOn. Recording touches no GPU state, and a replay leaves the list as it was, so it can run
 * again until Clear. Targets, meshes and materials are kept alive by shared pointers, while a
 * renderer is held by a Ref and may be gone by the time of the replay. A target or camera that is
 * set holds for the commands after it.
 */
#include "engine/render/CommandBuffer.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

void CommandBuffer::SetRenderTarget(std::shared_ptr<RenderTexture> target) {
  Command c;
  c.op = Op::Target;
  c.target = std::move(target);
  commands_.push_back(std::move(c));
}

void CommandBuffer::ClearRenderTarget(bool depth, bool color, const Color& col) {
  Command c;
  c.op = Op::ClearTarget;
  c.depth = depth;
  c.color = color;
  c.clearColor = col;
  commands_.push_back(std::move(c));
}

void CommandBuffer::SetViewProjectionMatrices(const Mat4& view, const Mat4& projection) {
  Command c;
  c.op = Op::Matrices;
  c.view = view;
  c.projection = projection;
  commands_.push_back(std::move(c));
}

void CommandBuffer::DrawRenderer(Renderer* renderer, std::shared_ptr<Material> material, int submesh) {
  Command c;
  c.op = Op::Renderer;
  c.renderer = renderer;
  c.material = std::move(material);
  c.submesh = submesh;
  commands_.push_back(std::move(c));
}

void CommandBuffer::DrawMesh(std::shared_ptr<Mesh> mesh, const Mat4& matrix,
                             std::shared_ptr<Material> material, int submesh) {
  Command c;
  c.op = Op::Mesh;
  c.mesh = std::move(mesh);
  c.matrix = matrix;
  c.material = std::move(material);
  c.submesh = submesh;
  commands_.push_back(std::move(c));
}

void CommandBuffer::ExecuteOn(RenderBackend& backend, RenderSystem&) const {
  auto viewportOf = [](const RenderTexture* t) {
    return t ? Vec4(0, 0, t->width(), t->height()) : Vec4(0, 0, Screen::width(), Screen::height());
  };
  // Start from the whole screen, whatever was bound before, so a buffer that sets no target draws
  // there.
  backend.SetTarget(nullptr);
  backend.SetViewport(viewportOf(nullptr));
  std::vector<Mat4> palette;
  for (const Command& c : commands_) {
    switch (c.op) {
      case Op::Target:
        backend.SetTarget(c.target.get());
        backend.SetViewport(viewportOf(c.target.get()));
        break;
      case Op::ClearTarget: backend.Clear(c.depth, c.color, c.clearColor); break;
      case Op::Matrices: {
        CameraParams cp;
        cp.view = c.view;
        cp.projection = c.projection;
        Mat4 inv = glm::inverse(c.view);
        // The columns of the inverted view matrix are the camera's axes and position in the world.
        // The view looks down -z, so forward is the negated third column.
        cp.position = Vec3(inv[3]);
        cp.forward = -Vec3(inv[2]);
        backend.SetCamera(cp);
        break;
      }
      case Op::Renderer:
      case Op::Mesh: {
        if (!c.material) break;
        const Renderer* r = c.renderer.Get();
        const Mesh* mesh = c.op == Op::Mesh ? c.mesh.get() : (r ? r->drawnMesh() : nullptr);
        // Also skips a renderer that has been destroyed since recording: r is null then, and so is
        // mesh.
        if (!mesh || mesh->subMeshCount() == 0) break;
        DrawInstance inst;
        inst.renderer = r;
        MeshDraw d;
        d.mesh = mesh;
        // With two submeshes, a request for 5 draws submesh 1 and a request for -1 draws submesh
        // 0.
        d.submesh = std::clamp(c.submesh, 0, mesh->subMeshCount() - 1);
        d.material = c.material.get();
        auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r);
        if (skinned && skinned->skinned()) {
          // Each skinned draw replaces the palette; without the clear it would still start with
          // the previous renderer's matrices.
          palette.clear();
          skinned->AppendSkinMatrices(palette);
          backend.SetBonePalette(palette.data(), palette.size());
          d.skinned = true;
        } else {
          // For Op::Mesh r is null, so the matrix must come from the command; for Op::Renderer the
          // mesh check above has already ruled out a null r.
          inst.model = c.op == Op::Mesh ? c.matrix : r->transform().localToWorldMatrix();
        }
        d.instances = &inst;
        d.count = 1;
        backend.DrawMesh(d);
        break;
      }
    }
  }
  backend.SetTarget(nullptr);
}

}  // namespace engine
