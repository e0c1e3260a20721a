/*
 * Verifies generated meshes by geometry instead of by stored vertex lists, and checks how Mesh and
 * Texture2D treat bad input. The builder tests recompute normals, winding, volume and bounds from
 * the vertices and indices they get back. The last two tests feed in unusable indices and image
 * files, and expect these to be dropped, or reported with a null result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Texture2D.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

TEST(MeshBuilder, BoxCornersCarryTheAveragedNormalForOutlines) {
  auto box = MeshBuilder::Box(Vec3(2));
  const auto& v = box->vertices();
  ASSERT_EQ(v.size(), 24u);
  // A box of size 2 has corners at plus or minus 1, so sign(v) is the corner direction with length
  // sqrt(3). Scaling by k, about 0.577, makes it a unit vector.
  const float k = 1.0f / std::sqrt(3.0f);
  for (size_t i = 0; i < v.size(); ++i) {
    Vec3 expected = glm::sign(v[i]) * k;
    EXPECT_LT(glm::length(Vec3(box->uv(3)[i]) - expected), 1e-5f) << "vertex " << i;
    // A flat face normal has one component of plus or minus 1, so its dot product with (1,1,1) is
    // exactly 1 or -1. An averaged corner normal could give 1.73.
    EXPECT_EQ(std::abs(glm::dot(box->normals()[i], Vec3(1))), 1.0f) << "faces stay flat";
  }
  MeshBuilder::BakeSmoothNormals(*box, true);
  EXPECT_LT(glm::length(Vec3(box->tangents()[0]) - glm::sign(v[0]) * k), 1e-5f);
}

TEST(MeshBuilder, ShapesAreClosedWithFrontFacesOutward) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vec3 size;
  };
  const Case cases[] = {{"box", MeshBuilder::Box(Vec3(1, 2, 3)), {1, 2, 3}},
                        {"sphere", MeshBuilder::Sphere(0.5f), {1, 1, 1}},
                        {"capsule", MeshBuilder::Capsule(0.5f, 3.0f), {1, 3, 1}},
                        {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f), {1, 2, 1}}};
  for (const Case& c : cases) {
    const auto& v = c.mesh->vertices();
    const auto& idx = c.mesh->GetTriangles(0);
    ASSERT_FALSE(idx.empty()) << c.name;
    // Front faces (clockwise on screen) have (b - a) x (c - a) pointing away from the centre,
    // and a closed mesh wound that way encloses a positive signed volume.
    float volume = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
      const Vec3 &a = v[idx[i]], &b = v[idx[i + 1]], &cc = v[idx[i + 2]];
      Vec3 n = glm::cross(b - a, cc - a);
      EXPECT_GE(glm::dot(n, (a + b + cc) / 3.0f), -1e-6f) << c.name << " triangle " << i / 3;
      // Signed volume of the tetrahedron from the origin to this triangle. Triangles wound the
      // other way subtract, so a mesh turned inside out sums to a negative number.
      volume += glm::dot(a, glm::cross(b, cc)) / 6.0f;
    }
    EXPECT_GT(volume, 0) << c.name;
    EXPECT_LT(glm::length(c.mesh->bounds().size() - c.size), 1e-4f) << c.name;
  }
}

TEST(Mesh, TrianglesNamingMissingVerticesAreDropped) {
  auto m = Mesh::Create();
  m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Eight indices for three vertices: 0,1,2 is kept, 0,1,7 goes because there is no vertex 7, and
  // the trailing 2,1 is no whole triangle. Filling submesh 1 first also creates an empty submesh
  // 0.
  m->SetTriangles({0, 1, 2, 0, 1, 7, 2, 1}, 1);
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_TRUE(m->GetTriangles(0).empty());
  EXPECT_EQ(m->GetTriangles(1), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_TRUE(m->GetTriangles(5).empty());
}

TEST(Texture2D, MissingOrBrokenImageIsReportedWithItsPath) {
  testing_support::TempDir dir;
  auto bad = dir.path() / "broken.png";
  FILE* f = std::fopen(bad.c_str(), "wb");
  std::fputs("not a png", f);
  std::fclose(f);
  for (auto path : {bad, dir.path() / "missing.png"}) {
    LogCapture log;
    EXPECT_EQ(Texture2D::Load(path.string()), nullptr);
    EXPECT_TRUE(log.Contains(path.string(), LogLevel::Error));
  }
}

}  // namespace
