/*
 * Stores vertex streams and per-submesh index lists, and computes bounds and normals from them.
 * Changes to streams or indices bump the revision, which tells the backend to upload again.
 * Vertices must be set before triangles, because SetTriangles checks indices against the vertices
 * present at that moment. Stream lengths are not compared with each other.
 */
#include "engine/render/Mesh.h"

namespace engine {

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
  auto m = std::make_shared<Mesh>();
  m->name = std::move(name);
  return m;
}

// The bounds keep their old value until RecalculateBounds or SetTriangles refreshes them.
void Mesh::SetVertices(std::vector<Vec3> v) { vertices_ = std::move(v); Touch(); }
void Mesh::SetNormals(std::vector<Vec3> n) { normals_ = std::move(n); Touch(); }
void Mesh::SetTangents(std::vector<Vec4> t) { tangents_ = std::move(t); Touch(); }
void Mesh::SetColors(std::vector<Color> c) { colors_ = std::move(c); Touch(); }
void Mesh::SetBoneWeights(std::vector<BoneWeight> w) { boneWeights_ = std::move(w); Touch(); }
void Mesh::SetBindposes(std::vector<Mat4> b) { bindposes_ = std::move(b); Touch(); }

void Mesh::SetUVs(int channel, const std::vector<Vec2>& uv) {
  std::vector<Vec4> v(uv.size());
  for (size_t i = 0; i < uv.size(); ++i) v[i] = Vec4(uv[i], 0, 0);
  // The widened array selects the Vec4 overload, which stores it and bumps the revision.
  SetUVs(channel, std::move(v));
}

void Mesh::SetUVs(int channel, const std::vector<Vec3>& uv) {
  std::vector<Vec4> v(uv.size());
  for (size_t i = 0; i < uv.size(); ++i) v[i] = Vec4(uv[i], 0);
  SetUVs(channel, std::move(v));
}

void Mesh::SetUVs(int channel, std::vector<Vec4> uv) {
  // Channel() clamps, so channel 7 writes channel 3 and -1 writes channel 0.
  uvs_[Channel(channel)] = std::move(uv);
  Touch();
}

void Mesh::SetSubMeshCount(int count) {
  // Shrinking discards the triangles of the dropped submeshes; growing adds empty ones.
  submeshes_.resize(count < 0 ? 0 : static_cast<size_t>(count));
  Touch();
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh, bool calculateBounds) {
  if (submesh < 0) return;
  // Setting submesh 2 on an empty mesh also creates empty submeshes 0 and 1.
  if (static_cast<size_t>(submesh) >= submeshes_.size()) submeshes_.resize(submesh + 1);
  // Indices past the vertex list would read outside the GPU buffers: drop bad triangles.
  std::vector<uint32_t> ok;
  ok.reserve(indices.size());
  // Stopping at i + 2 ignores an incomplete last triangle: seven indices yield two triangles.
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    if (indices[i] < vertices_.size() && indices[i + 1] < vertices_.size() &&
        indices[i + 2] < vertices_.size())
      ok.insert(ok.end(), {indices[i], indices[i + 1], indices[i + 2]});
  submeshes_[submesh] = std::move(ok);
  // The bounds cover all vertices, not just those this submesh uses.
  if (calculateBounds) RecalculateBounds();
  Touch();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
  // The static empty list gives the returned reference something lasting to refer to.
  static const std::vector<uint32_t> kNone;
  if (submesh < 0 || static_cast<size_t>(submesh) >= submeshes_.size()) return kNone;
  return submeshes_[submesh];
}

std::vector<uint32_t> Mesh::AllIndices(std::vector<uint32_t>* starts) const {
  std::vector<uint32_t> all;
  if (starts) starts->clear();
  for (auto& s : submeshes_) {
    // The start is taken before appending: submeshes of 6 and 3 indices give starts 0 and 6.
    if (starts) starts->push_back(static_cast<uint32_t>(all.size()));
    all.insert(all.end(), s.begin(), s.end());
  }
  return all;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting at a vertex rather than zero keeps the origin out of the box unless the mesh reaches
  // it.
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (auto& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> n(vertices_.size(), Vec3(0));
  for (auto& s : submeshes_)
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      // Indices are used unchecked here, so the vertex list must not have become shorter since
      // SetTriangles.
      const Vec3 &a = vertices_[s[i]], &b = vertices_[s[i + 1]], &c = vertices_[s[i + 2]];
      // Front faces wind clockwise as seen from the front, so (b - a) x (c - a) points out.
      Vec3 f = glm::cross(b - a, c - a);
      // The cross product's length is twice the triangle's area, so adding it unnormalised gives
      // the area weighting.
      n[s[i]] += f;
      n[s[i + 1]] += f;
      n[s[i + 2]] += f;
    }
  // Vertices without a triangle, or whose sums cancel, point up.
  for (auto& v : n) v = Math::SafeNormalize(v, Vec3(0, 1, 0));
  SetNormals(std::move(n));
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  for (auto& u : uvs_) u.clear();
  boneWeights_.clear();
  bindposes_.clear();
  submeshes_.clear();
  bounds_ = Bounds();
  // The revision keeps counting instead of restarting, so an emptied mesh still looks changed.
  Touch();
}

}  // namespace engine
