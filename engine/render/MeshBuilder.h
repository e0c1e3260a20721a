#pragma once
// Procedural meshes for content made in code. Every builder centres the shape on the origin,
// winds front faces clockwise as seen from outside, fills normals, UV channel 0 and, in UV
// channel 3, the smoothed normals that outlines extrude along.
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
  // Along the y axis; height is the whole length including the rounded ends.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12,
                                       int capRings = 4);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
  // In the xy plane, facing -z (towards a camera that looks along +z).
  static std::shared_ptr<Mesh> Quad(const Vec2& size = Vec2(1));

  // Averages the normals of vertices that share a position (split at hard edges) and stores
  // them in UV channel 3, or in the tangents (xyz, w = 1) where skinning must move them.
  static void BakeSmoothNormals(Mesh& mesh, bool intoTangents = false);
};

}  // namespace engine
