/*
 * Bakes outline meshes on first request and hands out the cached copy afterwards. CreateOrGet
 * looks up the source's id, and on a miss copies the mesh, computes smoothed normals, stores them
 * where the mesh kind needs them and caches the result. The source is only read, so renderers
 * still using it are unaffected, while all users of a bake share one object.
 */
#include "frame/SmoothMeshManager.h"

#include <map>
#include <tuple>

#include "engine/core/Runtime.h"

using engine::Mesh;
using engine::Vec3;

namespace {

// Gives std::map the strict ordering it needs, by x, then y, then z. Positions group only when all
// three coordinates compare equal: 0.0 and -0.0 match, 1.0 and 1.0001 do not.
struct PositionLess {
  bool operator()(const Vec3& a, const Vec3& b) const {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
  }
};

// Every attribute of the source, so the copy draws (and skins) exactly as the source did.
std::shared_ptr<Mesh> CopyOf(const Mesh& source) {
  auto mesh = Mesh::Create(source.name);
  mesh->SetVertices(source.vertices());
  mesh->SetNormals(source.normals());
  mesh->SetTangents(source.tangents());
  mesh->SetColors(source.colors());
  for (int c = 0; c < Mesh::kUvChannels; ++c) mesh->SetUVs(c, source.uv(c));
  mesh->SetBoneWeights(source.boneWeights());
  mesh->SetBindposes(source.bindposes());
  mesh->SetSubMeshCount(source.subMeshCount());
  for (int s = 0; s < source.subMeshCount(); ++s) mesh->SetTriangles(source.GetTriangles(s), s, false);
  mesh->SetBounds(source.bounds());
  return mesh;
}

}  // namespace

SmoothMeshManager::Pool& SmoothMeshManager::pool() { return engine::Runtime::Current().GetSystem<Pool>(); }

std::vector<Vec3> SmoothMeshManager::SmoothNormals(const Mesh& mesh) {
  const auto& vertices = mesh.vertices();
  const auto& normals = mesh.normals();
  std::map<Vec3, NormalData, PositionLess> groups;
  for (size_t i = 0; i < vertices.size(); ++i) {
    NormalData& g = groups[vertices[i]];
    g.vertexIndices.push_back(static_cast<int>(i));
    // A mesh may have fewer normals than vertices; the extra vertices still join their group but
    // add nothing to its sum.
    if (i < normals.size()) g.normal += normals[i];
  }
  std::vector<Vec3> out(vertices.size(), Vec3(0));
  for (auto& [position, g] : groups) {
    float length = glm::length(g.normal);
    // Three cube faces meeting at a corner sum to (1, 1, 1), length about 1.732, so each vertex
    // there gets about 0.577 per axis. Opposite normals cancel out, and the zero vector then
    // avoids dividing by almost nothing.
    Vec3 n = length > 1e-5f ? g.normal / length : Vec3(0);
    for (int i : g.vertexIndices) out[static_cast<size_t>(i)] = n;
  }
  return out;
}

std::shared_ptr<Mesh> SmoothMeshManager::CreateOrGet(const std::shared_ptr<Mesh>& source, bool skinned) {
  if (!source) return nullptr;
  auto& meshes = skinned ? pool().skinnedMeshes : pool().normalMeshes;
  if (auto it = meshes.find(source->InstanceId()); it != meshes.end()) return it->second;

  auto mesh = CopyOf(*source);
  std::vector<Vec3> smooth = SmoothNormals(*source);
  if (skinned) {
    std::vector<engine::Vec4> tangents;
    tangents.reserve(smooth.size());
    for (const Vec3& n : smooth) tangents.emplace_back(n, 1.0f);
    mesh->SetTangents(std::move(tangents));
  } else {
    mesh->SetUVs(3, smooth);
  }
  if (source->subMeshCount() > 1) {
    // With three submeshes, 0 to 2, `last` is 3: the count grows to 4 and slot 3 takes all the
    // indices. A single submesh already covers the whole mesh.
    int last = source->subMeshCount();
    mesh->SetSubMeshCount(last + 1);
    mesh->SetTriangles(source->AllIndices(), last, false);
  }
  meshes.emplace(source->InstanceId(), mesh);
  return mesh;
}

std::shared_ptr<Mesh> SmoothMeshManager::CreateOrGetAsNormalMesh(const std::shared_ptr<Mesh>& sourceMesh) {
  return CreateOrGet(sourceMesh, false);
}

std::shared_ptr<Mesh> SmoothMeshManager::CreateOrGetAsSkinnedMesh(const std::shared_ptr<Mesh>& sourceMesh) {
  return CreateOrGet(sourceMesh, true);
}
