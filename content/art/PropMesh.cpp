/*
 * Gathers coloured pieces into parallel vertex, normal and colour buffers plus one index list,
 * then hands them over as a single mesh. Both adding methods return the object, so calls chain.
 * Build only reads the buffers, so more pieces can follow it.
 */
#include "content/art/PropMesh.h"

namespace content {

using engine::Color;
using engine::Vec3;

PropMesh& PropMesh::Add(const engine::Mesh& piece, const Vec3& at, const Color& colour, const engine::Quat& turn) {
  // Taken before any push: piece indices count from zero, so after an 8-vertex piece index 3
  // becomes 11.
  auto base = static_cast<uint32_t>(v_.size());
  const auto& pv = piece.vertices();
  const auto& pn = piece.normals();
  for (size_t i = 0; i < pv.size(); ++i) {
    v_.push_back(at + turn * pv[i]);
    // A missing normal becomes straight up, keeping the buffers equally long.
    n_.push_back(i < pn.size() ? turn * pn[i] : Vec3(0, 1, 0));
    c_.push_back(colour);
  }
  for (uint32_t i : piece.GetTriangles(0)) idx_.push_back(base + i);
  return *this;
}

PropMesh& PropMesh::AddPainted(const engine::Mesh& piece, const Vec3& at, Color (*colourOf)(const Vec3& centre)) {
  // Unshared vertices per triangle so each facet carries its own colour.
  const auto& pv = piece.vertices();
  const auto& pn = piece.normals();
  const auto& tris = piece.GetTriangles(0);
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    // The centre is in the piece's own coordinates, before `at` is added.
    Vec3 centre = (pv[tris[t]] + pv[tris[t + 1]] + pv[tris[t + 2]]) / 3.0f;
    Color colour = colourOf(centre);
    for (size_t k = 0; k < 3; ++k) {
      idx_.push_back(static_cast<uint32_t>(v_.size()));
      v_.push_back(at + pv[tris[t + k]]);
      n_.push_back(tris[t + k] < pn.size() ? pn[tris[t + k]] : Vec3(0, 1, 0));
      c_.push_back(colour);
    }
  }
  return *this;
}

std::shared_ptr<engine::Mesh> PropMesh::Build(const std::string& name) const {
  auto mesh = engine::Mesh::Create(name);
  mesh->SetVertices(v_);
  mesh->SetNormals(n_);
  mesh->SetColors(c_);
  mesh->SetTriangles(idx_, 0);
  return mesh;
}

}  // namespace content
