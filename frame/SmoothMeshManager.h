#pragma once
// One baked copy per source mesh for outlines: the same mesh with a smoothed normal per vertex
// position (the normalised sum of the normals of every vertex there), so outlines grow
// without cracks at hard edges. Ordinary meshes carry it in UV channel 3; skinned meshes in
// the tangents, which the skin moves with the pose. Meshes with several submeshes get one more
// submesh holding every triangle, for the appended outline materials to draw the whole object.
// The cache lives as long as the runtime and is keyed by the source's instance id, which is
// never reused, so a freed mesh cannot alias a new one.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/Mesh.h"

class SmoothMeshManager {
 public:
  struct NormalData {
    std::vector<int> vertexIndices;
    engine::Vec3 normal{0};
  };

  // Ordinary and skinned bakes of one source differ, so each kind has its own map.
  struct Pool : engine::System {
    std::unordered_map<uint64_t, std::shared_ptr<engine::Mesh>> normalMeshes;
    std::unordered_map<uint64_t, std::shared_ptr<engine::Mesh>> skinnedMeshes;
  };

  static std::shared_ptr<engine::Mesh> CreateOrGetAsNormalMesh(const std::shared_ptr<engine::Mesh>& sourceMesh);
  static std::shared_ptr<engine::Mesh> CreateOrGetAsSkinnedMesh(const std::shared_ptr<engine::Mesh>& sourceMesh);
  // The running program's cache.
  static Pool& pool();

  // The smoothed normal of every vertex, grouped by exact position.
  static std::vector<engine::Vec3> SmoothNormals(const engine::Mesh& mesh);

 private:
  static std::shared_ptr<engine::Mesh> CreateOrGet(const std::shared_ptr<engine::Mesh>& source, bool skinned);
};
