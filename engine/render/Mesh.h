#pragma once
// Geometry the renderer draws: vertex streams, submeshes of 32-bit triangle indices, skinning
// data and bounds. The backend uploads it again whenever its revision changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Bounds.h"

namespace engine {

// Up to four bones per vertex; weights sum to one.
struct BoneWeight {
  glm::ivec4 boneIndex{0};
  Vec4 weight{1, 0, 0, 0};
};

class Mesh : public Object {
 public:
  static constexpr int kUvChannels = 4;
  static std::shared_ptr<Mesh> Create(std::string name = "Mesh");

  std::string name;
  const std::string& GetName() const override { return name; }

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec4>& tangents() const { return tangents_; }
  const std::vector<Color>& colors() const { return colors_; }
  // Channels hold up to four components; two-component sets leave z and w at zero.
  const std::vector<Vec4>& uv(int channel) const { return uvs_[Channel(channel)]; }
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  const std::vector<Mat4>& bindposes() const { return bindposes_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  void SetVertices(std::vector<Vec3> v);
  void SetNormals(std::vector<Vec3> n);
  void SetTangents(std::vector<Vec4> t);
  void SetColors(std::vector<Color> c);
  void SetUVs(int channel, const std::vector<Vec2>& uv);
  void SetUVs(int channel, const std::vector<Vec3>& uv);
  void SetUVs(int channel, std::vector<Vec4> uv);
  void SetBoneWeights(std::vector<BoneWeight> w);
  void SetBindposes(std::vector<Mat4> b);

  int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void SetSubMeshCount(int count);
  // Triangles of one submesh (three indices each); grows the submesh list when needed.
  void SetTriangles(std::vector<uint32_t> indices, int submesh = 0, bool calculateBounds = true);
  const std::vector<uint32_t>& GetTriangles(int submesh) const;
  // Every submesh's indices, one after the other, and where each starts.
  std::vector<uint32_t> AllIndices(std::vector<uint32_t>* starts = nullptr) const;

  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  // Area-weighted vertex normals from the triangles (vertices that share an index share one).
  void RecalculateNormals();

  void Clear();
  uint64_t revision() const { return revision_; }

 private:
  static int Channel(int c) { return c < 0 ? 0 : (c >= kUvChannels ? kUvChannels - 1 : c); }
  void Touch() { ++revision_; }
  std::vector<Vec3> vertices_, normals_;
  std::vector<Vec4> tangents_;
  std::vector<Color> colors_;
  std::vector<Vec4> uvs_[kUvChannels];
  std::vector<BoneWeight> boneWeights_;
  std::vector<Mat4> bindposes_;
  std::vector<std::vector<uint32_t>> submeshes_;
  Bounds bounds_;
  uint64_t revision_ = 1;
};

}  // namespace engine
