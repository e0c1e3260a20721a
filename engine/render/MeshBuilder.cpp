/*
 * Generates primitive meshes by collecting vertices, normals and triangles in a Builder and
 * handing them to a Mesh in Finish. Shapes need not care about triangle direction, since Tri turns
 * each triangle to agree with its vertex normals. Round shapes revolve a profile around the y
 * axis. Finish also bakes a second set of normals, averaged across vertices that share a position,
 * beside the shading normals.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <map>
#include <tuple>

namespace engine {

namespace {

// Collects vertices and triangles, fixing each triangle's winding from its outward direction.
struct Builder {
  // v, n and uv grow together in Add, so one index addresses all three; idx holds three entries
  // per triangle.
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;

  uint32_t Add(const Vec3& p, const Vec3& normal, const Vec2& t) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<uint32_t>(v.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    // The summed vertex normals stand for the outward direction, so normals must be right before a
    // triangle is added.
    Vec3 out = n[a] + n[b] + n[c];
    Vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
    // The squared length is four times the squared area, so the limit drops triangles below about
    // 5e-8 square units.
    if (glm::dot(f, f) < 1e-14f) return;  // degenerate (a pole)
    // Swapping two corners reverses the winding and so flips the face.
    if (glm::dot(f, out) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  // Corners must follow the outline, because the quad is split along a-c; a crossed order would
  // overlap the halves.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // The arrays are moved out, so a Builder is finished once. Vertices go in before triangles,
  // which are checked against them, and baking comes last because it reads positions and normals.
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto m = Mesh::Create(name);
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(0, uv);
    m->SetTriangles(std::move(idx), 0);
    MeshBuilder::BakeSmoothNormals(*m);
    return m;
  }

  // Revolves a profile of (radius, y) points with their (radial, y) normals around the y axis.
  void Revolve(const std::vector<Vec2>& prof, const std::vector<Vec2>& pn, int segments) {
    // Indices are offset by the vertices already present, so a shape can combine several parts.
    uint32_t base = static_cast<uint32_t>(v.size());
    int rows = static_cast<int>(prof.size());
    // Each row has segments + 1 vertices: the last repeats the first position with u = 1, so the
    // texture does not run backwards across the seam.
    for (int r = 0; r < rows; ++r)
      for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * Math::kPi * s / segments;
        float c = std::cos(a), sn = std::sin(a);
        Add(Vec3(prof[r].x * c, prof[r].y, prof[r].x * sn),
            Math::SafeNormalize(Vec3(pn[r].x * c, pn[r].y, pn[r].x * sn), Vec3(0, 1, 0)),
            Vec2(static_cast<float>(s) / segments, rows > 1 ? static_cast<float>(r) / (rows - 1) : 0));
      }
    uint32_t w = segments + 1;
    for (int r = 0; r + 1 < rows; ++r)
      for (int s = 0; s < segments; ++s) {
        // With base 0 and 4 segments a row is 5 wide, so row 1, segment 2 gives i = 7 and the quad
        // 7, 8, 13, 12.
        uint32_t i = base + r * w + s;
        Quad(i, i + 1, i + w + 1, i + w);
      }
  }
  void Cap(float radius, float y, float ny, int segments) {
    // The cap has its own rim vertices, so its flat normal stays apart from the side's and the
    // edge looks sharp.
    uint32_t c = Add(Vec3(0, y, 0), Vec3(0, ny, 0), Vec2(0.5f));
    uint32_t first = static_cast<uint32_t>(v.size());
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Math::kPi * s / segments;
      // The texture coordinates trace a circle of radius 0.5 around the middle of the texture.
      Add(Vec3(radius * std::cos(a), y, radius * std::sin(a)), Vec3(0, ny, 0),
          Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
    }
    for (int s = 0; s < segments; ++s) Tri(c, first + s, first + s + 1);
  }
};

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(const Vec3& size) {
  Builder b;
  Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      // Each face gets four vertices of its own, since corners shared between faces could not
      // carry flat normals.
      Vec3 n(0);
      n[axis] = static_cast<float>(sign);
      // The other two axes follow in cyclic order: axis 1 gives u = 2 and w = 0.
      int u = (axis + 1) % 3, w = (axis + 2) % 3;
      uint32_t first = static_cast<uint32_t>(b.v.size());
      // The corners run around the face, as Quad requires.
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (auto& c : corners) {
        Vec3 p(0);
        p[axis] = sign * h[axis];
        p[u] = c[0] * h[u];
        p[w] = c[1] * h[w];
        b.Add(p, n, Vec2((c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f));
      }
      b.Quad(first, first + 1, first + 2, first + 3);
    }
  return b.Finish("Box");
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
  // Fewer than three segments or two rings would enclose no volume.
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  std::vector<Vec2> prof, pn;
  for (int r = 0; r <= rings; ++r) {
    // The angle climbs from -90 to 90 degrees; two rings give -90, 0 and 90. At the poles a whole
    // row shrinks to one point, and Tri drops the empty triangles there.
    float a = Math::kPi * r / rings - Math::kPi * 0.5f;
    pn.emplace_back(std::cos(a), std::sin(a));
    prof.push_back(pn.back() * radius);
  }
  Builder b;
  b.Revolve(prof, pn, segments);
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int capRings) {
  segments = std::max(3, segments);
  capRings = std::max(1, capRings);
  // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below the
  // diameter gives 0, which leaves a sphere.
  float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Vec2> prof, pn;
  for (int r = 0; r <= capRings; ++r) {  // bottom hemisphere, pole up to the equator
    float a = Math::kPi * 0.5f * r / capRings - Math::kPi * 0.5f;
    pn.emplace_back(std::cos(a), std::sin(a));
    prof.emplace_back(radius * std::cos(a), -half + radius * std::sin(a));
  }
  // The equator occurs in both halves, at -half and +half, and the quads between those two rows
  // form the straight side.
  for (int r = 0; r <= capRings; ++r) {  // top hemisphere, equator up to the pole
    float a = Math::kPi * 0.5f * r / capRings;
    pn.emplace_back(std::cos(a), std::sin(a));
    prof.emplace_back(radius * std::cos(a), half + radius * std::sin(a));
  }
  Builder b;
  b.Revolve(prof, pn, segments);
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  float h = height * 0.5f;
  Builder b;
  // The side normals have no y part, so the wall is shaded as round but upright.
  b.Revolve({{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments);
  b.Cap(radius, h, 1, segments);
  b.Cap(radius, -h, -1, segments);
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::Quad(const Vec2& size) {
  Builder b;
  Vec2 h = size * 0.5f;
  // The quad faces -z; Tri takes its winding from this normal.
  Vec3 n(0, 0, -1);
  uint32_t a = b.Add(Vec3(-h.x, -h.y, 0), n, Vec2(0, 0));
  uint32_t c = b.Add(Vec3(h.x, -h.y, 0), n, Vec2(1, 0));
  uint32_t d = b.Add(Vec3(h.x, h.y, 0), n, Vec2(1, 1));
  uint32_t e = b.Add(Vec3(-h.x, h.y, 0), n, Vec2(0, 1));
  b.Quad(a, c, d, e);
  return b.Finish("Quad");
}

void MeshBuilder::BakeSmoothNormals(Mesh& mesh, bool intoTangents) {
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  // Each vertex needs its own normal here, so a mesh without them is left unchanged.
  if (n.size() != v.size()) return;
  // Vertices within a tenth of a millimetre count as one position.
  auto key = [](const Vec3& p) {
    // Rounding to a grid gives nearby points one key: 0.12336 and 0.12344 both become 1234.
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
  };
  // A corner where several vertices carry one normal (a cap's rim, say) counts it once.
  std::map<std::tuple<long, long, long>, std::vector<Vec3>> normalsAt;
  for (size_t i = 0; i < v.size(); ++i) {
    auto& list = normalsAt[key(v[i])];
    bool seen = false;
    // A dot product above 0.9999 means unit normals less than about 0.8 degrees apart.
    for (auto& m : list) seen = seen || glm::dot(m, n[i]) > 0.9999f;
    if (!seen) list.push_back(n[i]);
  }
  std::map<std::tuple<long, long, long>, Vec3> sum;
  for (auto& [k, list] : normalsAt) {
    Vec3 s(0);
    for (auto& m : list) s += m;
    // Sums stay unnormalised until the end: a box corner adds three axis normals to (1, 1, 1),
    // which becomes about 0.577 in each component.
    sum[k] = s;
  }
  // Where opposite normals cancel, the vertex keeps its own normal. The w component is 1 in
  // tangents and 0 in texture coordinates.
  std::vector<Vec4> out(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    out[i] = Vec4(Math::SafeNormalize(sum[key(v[i])], n[i]), intoTangents ? 1.0f : 0.0f);
  // The result replaces whatever the tangents or UV channel 3 held before.
  if (intoTangents)
    mesh.SetTangents(std::move(out));
  else
    mesh.SetUVs(3, std::move(out));
}

}  // namespace engine
