/*
 * Turns a PhysicsMesh into a Bullet shape, either the convex hull of its vertices or the exact
 * triangles. CreateShape checks the data on the way and returns null with a log line when nothing
 * usable is left. ShapeKey hashes the inputs that decide the shape apart from scale, so a changed
 * key tells that the shape is out of date. localBounds works on unscaled vertices, and Volume
 * scales that box.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/RigidBody.h"

CD_REGISTER(engine::MeshCollider)

namespace engine {
namespace {

// Bullet keeps pointers into the triangle arrays, so the shape owns them.
struct TriangleStorage {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  // Refers to the memory of the two vectors above, so neither may be resized or reassigned once
  // the mesh has been added.
  btTriangleIndexVertexArray array;
};

// Builds with the arrays in place before the Bullet base sees them.
std::unique_ptr<btCollisionShape> MakeTriangleShape(std::vector<btScalar> verts, std::vector<int> idx) {
  // The base order matters: TriangleStorage is constructed before btBvhTriangleMeshShape, which
  // reads the triangles while building its tree, and it is destroyed after it.
  struct Shape : TriangleStorage, btBvhTriangleMeshShape {
    static TriangleStorage& Init(TriangleStorage& self, std::vector<btScalar>&& v, std::vector<int>&& i) {
      self.vertices = std::move(v);
      self.indices = std::move(i);
      btIndexedMesh mesh;
      mesh.m_numTriangles = static_cast<int>(self.indices.size() / 3);
      mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(self.indices.data());
      mesh.m_triangleIndexStride = 3 * sizeof(int);
      mesh.m_numVertices = static_cast<int>(self.vertices.size() / 3);
      mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(self.vertices.data());
      mesh.m_vertexStride = 3 * sizeof(btScalar);
      // PHY_INTEGER has to match the element type of the indices and their stride; the vertex type
      // stays at the btIndexedMesh default, which follows btScalar.
      self.array.addIndexedMesh(mesh, PHY_INTEGER);
      return self;
    }
    // Init runs while the second base's arguments are evaluated, which is the last moment to fill
    // the arrays. The final true asks Bullet for quantized bounds in the tree, which take less
    // memory.
    Shape(std::vector<btScalar>&& v, std::vector<int>&& i)
        : TriangleStorage(), btBvhTriangleMeshShape(&Init(*this, std::move(v), std::move(i)).array, true) {}
  };
  return std::make_unique<Shape>(std::move(verts), std::move(idx));
}

// The fallback is static so that the returned reference stays valid after the call.
const std::string& NameOf(const Component& c) {
  static const std::string unknown = "?";
  return c.owner() ? c.owner()->name() : unknown;
}

}  // namespace

// Makes a new mesh instead of editing the old one, so other colliders sharing the old one keep
// their data. Nothing is validated here; CreateShape does that.
void MeshCollider::SetMesh(std::span<const Vector3> vertices, std::span<const int> triangles) {
  auto mesh = std::make_shared<PhysicsMesh>();
  mesh->vertices.assign(vertices.begin(), vertices.end());
  mesh->triangles.assign(triangles.begin(), triangles.end());
  sharedMesh = std::move(mesh);
}

Bounds MeshCollider::localBounds() const {
  if (!sharedMesh || sharedMesh->vertices.empty()) return Bounds();
  // Starting from the first vertex and not the origin keeps the box tight: x values of 5 and 7
  // give 5..7, not 0..7.
  Bounds b(sharedMesh->vertices[0], Vector3::zero());
  for (const Vector3& v : sharedMesh->vertices)
    if (v.isFinite()) b.Encapsulate(v);
  return b;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale) const {
  if (!sharedMesh) {
    Log::Warning("MeshCollider on {} has no mesh; it collides with nothing", NameOf(*this));
    return nullptr;
  }
  const PhysicsMesh& mesh = *sharedMesh;
  for (const Vector3& v : mesh.vertices)
    if (!v.isFinite()) {
      Log::Error("MeshCollider on {}: the mesh has a vertex that is not finite; it collides with nothing",
                 NameOf(*this));
      return nullptr;
    }
  // Bullet's triangle mesh shape is not meant for bodies moved by forces, so these get a hull even
  // with convex off. The decision stays in a local and the convex field keeps its value.
  bool hull = convex;
  if (!hull) {
    RigidBody* rb = attachedRigidbody();
    if (rb && !rb->isKinematic) {
      Log::Warning("MeshCollider on {}: a moving body needs a convex mesh; using the hull of its vertices",
                   NameOf(*this));
      hull = true;
    }
  }
  if (hull) {
    // Four points, a tetrahedron, are the fewest that can enclose a volume.
    if (mesh.vertices.size() < 4) {
      Log::Error("MeshCollider on {}: a convex mesh needs at least 4 vertices, found {}", NameOf(*this),
                 mesh.vertices.size());
      return nullptr;
    }
    auto shape = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which then runs once after the last point instead
    // of once per point.
    for (const Vector3& v : mesh.vertices) shape->addPoint(ToBt(Vector3::Scale(v, scale)), false);
    shape->recalcLocalAabb();
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 ext = mx - mn;
    if (ext.x() < 1e-4f || ext.y() < 1e-4f || ext.z() < 1e-4f) {
      Log::Error("MeshCollider on {}: the convex mesh is flat or a point; it collides with nothing", NameOf(*this));
      return nullptr;
    }
    shape->optimizeConvexHull();
    return shape;
  }
  // Exact triangles: keep only valid, non-degenerate ones.
  const auto& tris = mesh.triangles;
  if (tris.size() % 3 != 0)
    Log::Warning("MeshCollider on {}: {} triangle indices is not a multiple of 3; the rest is ignored", NameOf(*this),
                 tris.size());
  std::vector<btScalar> verts;
  verts.reserve(mesh.vertices.size() * 3);
  // Unused vertices are copied too, because dropping one would shift the positions that the
  // triangle indices refer to.
  for (const Vector3& v : mesh.vertices) {
    Vector3 s = Vector3::Scale(v, scale);
    verts.push_back(s.x);
    verts.push_back(s.y);
    verts.push_back(s.z);
  }
  std::vector<int> idx;
  idx.reserve(tris.size());
  size_t skipped = 0;
  const int n = static_cast<int>(mesh.vertices.size());
  // The bound leaves out an incomplete last triple: with 7 indices t takes 0 and 3, and the
  // seventh index is not read.
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    int a = tris[t], b = tris[t + 1], c = tris[t + 2];
    // Indices are checked before they are used to read the vertices below.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++skipped;
      continue;
    }
    Vector3 pa = mesh.vertices[static_cast<size_t>(a)], pb = mesh.vertices[static_cast<size_t>(b)],
            pc = mesh.vertices[static_cast<size_t>(c)];
    // The cross product's length is twice the triangle's area, so a squared length under 1e-16
    // means an area under 5e-9, measured before scaling.
    if (Vector3::Cross(pb - pa, pc - pa).sqrMagnitude() < 1e-16f) {
      ++skipped;
      continue;
    }
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
  }
  if (skipped > 0)
    Log::Warning("MeshCollider on {}: skipped {} triangles with bad indices or no area", NameOf(*this), skipped);
  if (idx.empty()) {
    Log::Error("MeshCollider on {}: the mesh has no usable triangles; it collides with nothing", NameOf(*this));
    return nullptr;
  }
  return MakeTriangleShape(std::move(verts), std::move(idx));
}

// For the same mesh and convex flag, different versions give different keys, because multiplying
// by an odd constant maps no two 64-bit values to one.
uint64_t MeshCollider::ShapeKey() const {
  uint64_t h = HashFloats({convex ? 1.0f : 0.0f});
  h ^= reinterpret_cast<uintptr_t>(sharedMesh.get()) * 31u;
  if (sharedMesh) h ^= (sharedMesh->version + 1) * 0x9E3779B97F4A7C15ull;
  return h;
}

// Takes the volume of the bounding box, which is at least that of the mesh inside it. fabs handles
// mirrored scales: size (2, 1, 3) with scale (-1, 1, 2) gives -12, returned as 12.
float MeshCollider::Volume(Vector3 scale) const {
  Vector3 s = Vector3::Scale(localBounds().size(), scale);
  return std::fabs(s.x * s.y * s.z);
}

}  // namespace engine
