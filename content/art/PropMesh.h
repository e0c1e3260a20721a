#pragma once
// A low-poly prop put together from coloured primitive pieces into one flat-shaded mesh with
// vertex colours (crates with their frames, barrels with their hoops, striped balls).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content {

class PropMesh {
 public:
  // Adds `piece` turned by `turn`, then moved to `at`, in `colour`.
  PropMesh& Add(const engine::Mesh& piece, const engine::Vec3& at, const engine::Color& colour,
                const engine::Quat& turn = engine::Quat(1, 0, 0, 0));
  // Colours each triangle of `piece` by `colourOf(triangle centre)`.
  PropMesh& AddPainted(const engine::Mesh& piece, const engine::Vec3& at,
                       engine::Color (*colourOf)(const engine::Vec3& centre));
  std::shared_ptr<engine::Mesh> Build(const std::string& name) const;
  // The vertices, for a convex collider of the same shape.
  const std::vector<engine::Vec3>& vertices() const { return v_; }

 private:
  std::vector<engine::Vec3> v_, n_;
  std::vector<engine::Color> c_;
  std::vector<uint32_t> idx_;
};

}  // namespace content
