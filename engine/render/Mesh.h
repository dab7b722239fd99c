#pragma once
// Editable triangle mesh: vertex streams, index lists per submesh and bounds, shared by mesh filters.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Mesh : public Asset {
 public:
  CD_TYPE(Mesh, Asset)
  Mesh() = default;

  // A separate copy of every stream; the GL back end uploads it as a new mesh.
  std::shared_ptr<Mesh> Clone() const;

  // Streams. Optional streams (normals, tangents, colors, uv) are used only when they hold one entry per vertex.
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector4>& tangents() const { return tangents_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetTangents(std::vector<Vector4> t);
  void SetColors(std::vector<Color> c);
  void SetUVs(std::vector<Vector2> uv);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  // Index lists, three per triangle. Lists with a length not a multiple of three or indices outside the
  // vertex range are refused with a log line (the mesh keeps its old list). Setting triangles recomputes
  // the bounds.
  std::vector<int> triangles() const;                       // every submesh, in order
  const std::vector<int>& GetTriangles(int submesh) const;  // empty list for an unknown submesh
  bool SetTriangles(std::vector<int> indices, int submesh = 0);
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void SetSubMeshCount(int count);

  // Adds vertices with their optional streams (each given for every new vertex, or left empty when the mesh
  // does not keep that stream) and indices into submesh 0 (absolute, checked against the grown vertex
  // count). The bounds grow to hold the new vertices instead of being recomputed over the whole mesh, for
  // meshes that only ever grow at the end. Refused with a log line (the mesh unchanged) on a mismatch.
  bool Append(std::span<const Vector3> vertices, std::span<const Vector3> normals, std::span<const Vector4> tangents,
              std::span<const Color> colors, std::span<const Vector2> uv, std::span<const int> indices);

  // Rewrites the vertices [first, first + vertices.size()) in place, with the streams given (each as long as
  // `vertices`, or empty to leave that stream as it is); indices and vertex count stay. The bounds are not
  // recomputed: call RecalculateBounds after the last write of a batch. Refused with a log line (the mesh
  // unchanged) when the range or a stream does not fit.
  bool WriteVertices(size_t first, std::span<const Vector3> vertices, std::span<const Vector3> normals,
                     std::span<const Vector4> tangents, std::span<const Color> colors);

  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  // Smooth normals: face normals (area weighted) summed per vertex.
  void RecalculateNormals();
  // Tangents from uv; vertices without uv get a tangent along +x.
  void RecalculateTangents();
  // Empties every stream and index list. `keepVertexLayout` is accepted for callers that pass it.
  void Clear(bool keepVertexLayout = true);

  // Meshes loaded from files may be upload-only; deformation code checks this first.
  bool isReadable() const { return readable_; }
  void SetReadable(bool readable) { readable_ = readable; }
  // Hint that the mesh changes often (kept in a streaming buffer by the GL back end).
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }

  // Bumped by every change; the GL back end re-uploads when it differs from what it holds.
  uint64_t version() const { return version_; }
  // Bumped only when the index lists or the vertex count change: while it holds, a new version means the
  // vertex streams alone changed and the GL back end rewrites the vertex buffer in place.
  uint64_t topologyVersion() const { return topologyVersion_; }
  // True when every index of every submesh addresses an existing vertex.
  bool IndicesValid() const;

 private:
  void Touch() { ++version_; }
  void TouchTopology() {
    ++topologyVersion_;
    Touch();
  }

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Color> colors_;
  std::vector<Vector2> uv_;
  std::vector<std::vector<int>> subMeshes_{1};
  Bounds bounds_;
  bool readable_ = true;
  bool dynamic_ = false;
  uint64_t version_ = 1;
  uint64_t topologyVersion_ = 1;
};

}  // namespace engine
