/*
 * Builds primitive meshes in code and reads OBJ files into a Mesh. The generators collect corners
 * and triangles in a Builder, whose Add returns the index that Tri takes, and Finish moves them
 * into a new Mesh. The OBJ reader works without it: a first pass over the parsed shapes checks the
 * indices and numbers, and a second copies them with no further checks, so it must run after the
 * first. Both routes set vertices before triangles, because the mesh checks indices against its
 * vertex range.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <fstream>

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Add grows v, n and uv together, so normals and uv have the one entry per vertex without which
// the mesh would not use them.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> tris;
  int Add(Vector3 p, Vector3 normal, Vector2 t) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<int>(v.size()) - 1;
  }
  // Front faces are clockwise seen from outside; the order is swapped when it would face away from `out`.
  void Tri(int a, int b, int c, Vector3 out) {
    // Corners may come in either turn. For the back face of a box, bl, tl, tr gives a cross
    // product along -z, which agrees with `out`, so the order stays; a zero-area triangle gives 0
    // and also stays as passed.
    const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    if (Vector3::Dot(face, out) < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
  }
  // Moves the streams out, so a Builder serves for one mesh. Tangents come last because they are
  // worked out from the uv.
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->SetName(name);
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(std::move(uv));
    m->SetTriangles(std::move(tris));
    m->RecalculateTangents();
    return m;
  }
};

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::MakeBox(Vector3 size) {
  Builder b;
  const Vector3 normals[6] = {Vector3::back(),  Vector3::forward(), Vector3::left(),
                              Vector3::right(), Vector3::up(),      Vector3::down()};
  for (const Vector3& nrm : normals) {
    // World up is parallel to the top and bottom normals and would make the cross product zero, so
    // those two faces use +z instead.
    const Vector3 up = std::fabs(nrm.y) > 0.5f ? Vector3::forward() : Vector3::up();
    const Vector3 right = Vector3::Cross(up, -nrm);
    // For the back face (0, 0, -1), right is +x and corner(-1, -1) is (-0.5, -0.5, -0.5) times
    // size, the lower left corner seen from outside.
    auto corner = [&](float r, float u) { return Vector3::Scale((nrm + right * r + up * u) * 0.5f, size); };
    const int bl = b.Add(corner(-1, -1), nrm, {0, 0});
    const int tl = b.Add(corner(-1, 1), nrm, {0, 1});
    const int tr = b.Add(corner(1, 1), nrm, {1, 1});
    const int br = b.Add(corner(1, -1), nrm, {1, 0});
    b.Tri(bl, tl, tr, nrm);
    b.Tri(bl, tr, br, nrm);
  }
  return b.Finish("Cube");
}

std::shared_ptr<Mesh> MeshBuilder::MakeCylinder(float radius, float height, int segments) {
  if (segments < 3) segments = 3;
  Builder b;
  const float h = height * 0.5f;
  // One column more than there are segments: the last lies on the first but has u = 1 instead of
  // 0, so the texture does not run backwards across the final side. Bottom vertices get even
  // indices, top ones odd.
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    const Vector3 dir{std::cos(a), 0, std::sin(a)};
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    b.Add(dir * radius + Vector3{0, -h, 0}, dir, {u, 0});
    b.Add(dir * radius + Vector3{0, h, 0}, dir, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    const int i0 = 2 * s, i1 = 2 * s + 1, i2 = 2 * s + 2, i3 = 2 * s + 3;
    const float a = 2.0f * Mathf::PI * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
    const Vector3 out{std::cos(a), 0, std::sin(a)};
    b.Tri(i0, i1, i3, out);
    b.Tri(i0, i3, i2, out);
  }
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? -h : h;
    const Vector3 nrm = cap == 0 ? Vector3::down() : Vector3::up();
    // Caps have vertices of their own, because the rim needs a vertical normal here and a radial
    // one on the side.
    const int centre = b.Add({0, y, 0}, nrm, {0.5f, 0.5f});
    const int first = static_cast<int>(b.v.size());
    for (int s = 0; s < segments; ++s) {
      const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, nrm,
            {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The rim has no duplicate column, so the index wraps: with 24 segments the last triangle
    // joins first + 23 to first. Both fans run the same way round, and Tri turns the top one over.
    for (int s = 0; s < segments; ++s) b.Tri(centre, first + s, first + (s + 1) % segments, nrm);
  }
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::MakePlane(float width, float depth, int subdivisions) {
  if (subdivisions < 1) subdivisions = 1;
  Builder b;
  const int n = subdivisions;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(n), w = static_cast<float>(j) / static_cast<float>(n);
      b.Add({(u - 0.5f) * width, 0, (w - 0.5f) * depth}, Vector3::up(), {u, w});
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Rows are n + 1 vertices long: with n = 10, the quad at i = 2, j = 1 has bl = 13, br = 14,
      // tl = 24 and tr = 25.
      const int bl = j * (n + 1) + i, br = bl + 1, tl = bl + n + 1, tr = tl + 1;
      b.Tri(bl, tl, tr, Vector3::up());
      b.Tri(bl, tr, br, Vector3::up());
    }
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> MeshBuilder::MakeSphere(float radius, int segments, int rings) {
  if (segments < 3) segments = 3;
  if (rings < 2) rings = 2;
  Builder b;
  // Ring 0 is the pole at +y and the last ring the one at -y; a pole is repeated for every column
  // so that it can carry that column's u.
  for (int r = 0; r <= rings; ++r) {
    const float theta = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 d{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      b.Add(d * radius, d,
            {static_cast<float>(s) / static_cast<float>(segments),
             1.0f - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const int a = r * row + s, c = a + row;
      const Vector3 out = (b.v[a] + b.v[a + 1] + b.v[c] + b.v[c + 1]) * 0.25f;
      // At a pole two corners of the quad fall together, so the triangle with that edge has no
      // area and is left out. The defaults give 24 * 15 * 2 = 720 triangles.
      if (r != 0) b.Tri(a, a + 1, c + 1, out);
      if (r != rings - 1) b.Tri(a, c + 1, c, out);
    }
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshBuilder::MakeQuad(Vector2 size) {
  Builder b;
  const float x = size.x * 0.5f, y = size.y * 0.5f;
  const int bl = b.Add({-x, -y, 0}, Vector3::back(), {0, 0});
  const int tl = b.Add({-x, y, 0}, Vector3::back(), {0, 1});
  const int tr = b.Add({x, y, 0}, Vector3::back(), {1, 1});
  const int br = b.Add({x, -y, 0}, Vector3::back(), {1, 0});
  b.Tri(bl, tl, tr, Vector3::back());
  b.Tri(bl, tr, br, Vector3::back());
  return b.Finish("Quad");
}

// Names must match exactly, case included. Each match builds a new mesh with the default sizes, so
// editing one result does not change another.
std::shared_ptr<Mesh> MeshBuilder::BuiltIn(std::string_view name) {
  if (name == "Cube") return MakeBox();
  if (name == "Cylinder") return MakeCylinder();
  if (name == "Plane") return MakePlane();
  if (name == "Sphere") return MakeSphere();
  if (name == "Quad") return MakeQuad();
  return nullptr;
}

std::shared_ptr<Mesh> MeshBuilder::FromObjFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Mesh file \"{}\" cannot be opened", path);
    return nullptr;
  }
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warn, err;
  // No material reader is passed, so material files are not loaded. The last argument splits
  // polygons into triangles, which the steps of three below rely on.
  if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &in, nullptr, true)) {
    Log::Error("Mesh file \"{}\" is not a readable OBJ file: {}", path, err);
    return nullptr;
  }
  // The parser skips what it does not understand, so garbage, empty and all-zero files come back as
  // "no faces" rather than as an error; every index and number is checked here before use.
  auto refuse = [&](std::string_view why) -> std::shared_ptr<Mesh> {
    Log::Error("Mesh file \"{}\" is refused: {}", path, why);
    return nullptr;
  };
  const auto& pos = attrib.vertices;
  const auto& nrm = attrib.normals;
  const auto& tex = attrib.texcoords;
  // Parsed indices count from 0, with -1 for a part the corner lacks, so the sign is tested before
  // the cast. Nine values at stride 3 are three entries: index 2 passes, 3 does not.
  auto inRange = [](int index, size_t values, size_t stride) {
    return index >= 0 && static_cast<size_t>(index) < values / stride;
  };
  auto finite = [](const std::vector<tinyobj::real_t>& a, int index, int stride) {
    for (int k = 0; k < stride; ++k)
      if (!std::isfinite(a[static_cast<size_t>(index) * static_cast<size_t>(stride) + static_cast<size_t>(k)]))
        return false;
    return true;
  };
  size_t corners = 0;
  bool allNormals = !nrm.empty(), allUvs = !tex.empty();
  for (const auto& shape : shapes) {
    const size_t used = shape.mesh.indices.size() / 3 * 3;
    for (size_t i = 0; i < used; ++i) {
      const auto& ix = shape.mesh.indices[i];
      // Counts triangles from 1 across all shapes, after polygons are split: with 36 corners in
      // earlier shapes, i = 4 lies in face 14.
      const size_t face = (corners + i) / 3 + 1;
      if (!inRange(ix.vertex_index, pos.size(), 3))
        return refuse(fmt::format("face {} uses vertex {} of {}", face, ix.vertex_index + 1, pos.size() / 3));
      if (ix.normal_index >= 0 && !inRange(ix.normal_index, nrm.size(), 3))
        return refuse(fmt::format("face {} uses normal {} of {}", face, ix.normal_index + 1, nrm.size() / 3));
      if (ix.texcoord_index >= 0 && !inRange(ix.texcoord_index, tex.size(), 2))
        return refuse(
            fmt::format("face {} uses texture coordinate {} of {}", face, ix.texcoord_index + 1, tex.size() / 2));
      if (!finite(pos, ix.vertex_index, 3))
        return refuse(fmt::format("vertex {} has a position that is not a finite number", ix.vertex_index + 1));
      if (ix.normal_index >= 0 && !finite(nrm, ix.normal_index, 3))
        return refuse(fmt::format("normal {} is not a finite vector", ix.normal_index + 1));
      if (ix.texcoord_index >= 0 && !finite(tex, ix.texcoord_index, 2))
        return refuse(fmt::format("texture coordinate {} is not a finite number", ix.texcoord_index + 1));
      // One corner without a normal turns the file's normals off for the whole mesh, since a
      // stream must cover every vertex; uv follow the same rule.
      allNormals = allNormals && ix.normal_index >= 0;
      allUvs = allUvs && ix.texcoord_index >= 0;
    }
    corners += used;
  }
  if (corners == 0) return refuse("it has no faces");

  // OBJ files are right-handed: z is mirrored and the winding reversed to keep faces outward.
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> tris;
  v.reserve(corners);
  tris.reserve(corners);
  auto at = [](const std::vector<tinyobj::real_t>& a, int i, int k, int stride) {
    return static_cast<float>(a[static_cast<size_t>(i) * static_cast<size_t>(stride) + static_cast<size_t>(k)]);
  };
  for (const auto& shape : shapes) {
    const auto& idx = shape.mesh.indices;
    for (size_t f = 0; f + 2 < idx.size(); f += 3) {
      const int base = static_cast<int>(v.size());
      for (size_t k = 0; k < 3; ++k) {
        const auto& ix = idx[f + k];
        v.push_back({at(pos, ix.vertex_index, 0, 3), at(pos, ix.vertex_index, 1, 3), -at(pos, ix.vertex_index, 2, 3)});
        if (allNormals)
          n.push_back(
              {at(nrm, ix.normal_index, 0, 3), at(nrm, ix.normal_index, 1, 3), -at(nrm, ix.normal_index, 2, 3)});
        if (allUvs) uv.push_back({at(tex, ix.texcoord_index, 0, 2), at(tex, ix.texcoord_index, 1, 2)});
      }
      // Each triangle has three vertices of its own, so the second one, with base 3, is stored as
      // 3, 5, 4.
      tris.insert(tris.end(), {base, base + 2, base + 1});
    }
  }
  auto m = std::make_shared<Mesh>();
  m->SetVertices(std::move(v));
  if (allUvs) m->SetUVs(std::move(uv));
  m->SetTriangles(std::move(tris));
  // Normals for some corners only would leave the rest black; they are all worked out instead.
  if (allNormals) m->SetNormals(std::move(n));
  else
    m->RecalculateNormals();
  return m;
}

}  // namespace engine
