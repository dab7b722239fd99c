/*
 * Holds vertex streams, triangle lists per submesh and bounds, and checks edits before applying
 * them. SetTriangles, Append and WriteVertices validate their whole input first, so a rejected
 * call leaves the mesh unchanged. Edits that change the vertex count or the indices end in
 * TouchTopology, while edits that only replace values end in Touch. Vertices must be in place
 * before the triangles that refer to them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

CD_REGISTER(engine::Mesh)

std::shared_ptr<Mesh> Mesh::Clone() const {
  auto m = std::make_shared<Mesh>();
  m->SetName(name());
  m->vertices_ = vertices_;
  m->normals_ = normals_;
  m->tangents_ = tangents_;
  m->colors_ = colors_;
  m->uv_ = uv_;
  m->subMeshes_ = subMeshes_;
  m->bounds_ = bounds_;
  m->readable_ = readable_;
  m->dynamic_ = dynamic_;
  return m;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  // Compared before the move, since afterwards the old count is gone. Existing indices are not
  // checked against a smaller count here; IndicesValid does that.
  const bool resized = v.size() != vertices_.size();
  vertices_ = std::move(v);
  if (resized) TouchTopology();
  else
    Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  Touch();
}
void Mesh::SetTangents(std::vector<Vector4> t) {
  tangents_ = std::move(t);
  Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  Touch();
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  Touch();
}

std::vector<int> Mesh::triangles() const {
  if (subMeshes_.size() == 1) return subMeshes_[0];
  std::vector<int> all;
  for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
  // Static, so the reference returned for a bad submesh stays valid after the call.
  static const std::vector<int> empty;
  if (submesh < 0 || submesh >= subMeshCount()) return empty;
  return subMeshes_[static_cast<size_t>(submesh)];
}

bool Mesh::SetTriangles(std::vector<int> indices, int submesh) {
  if (submesh < 0 || submesh >= subMeshCount()) {
    Log::Error("Mesh '{}': submesh {} does not exist (the mesh has {})", name(), submesh, subMeshCount());
    return false;
  }
  if (indices.size() % 3 != 0) {
    Log::Error("Mesh '{}': {} triangle indices is not a multiple of 3; triangles not set", name(), indices.size());
    return false;
  }
  const int n = vertexCount();
  for (int i : indices) {
    if (i < 0 || i >= n) {
      Log::Error("Mesh '{}': triangle index {} is outside the {} vertices; triangles not set", name(), i, n);
      return false;
    }
  }
  subMeshes_[static_cast<size_t>(submesh)] = std::move(indices);
  // Covers every vertex, not just those the new triangles use.
  RecalculateBounds();
  TouchTopology();
  return true;
}

bool Mesh::Append(std::span<const Vector3> v, std::span<const Vector3> n, std::span<const Vector4> t,
                  std::span<const Color> c, std::span<const Vector2> uv, std::span<const int> indices) {
  const size_t old = vertices_.size();
  // An optional stream grows only where it is kept whole: given for every new vertex and held for every old one.
  auto fits = [&](size_t kept, size_t given) {
    // With 4 old vertices and 4 normals, adding 2 vertices requires 2 normals. With 4 old vertices
    // and no normals, only an empty span passes, since a partial stream would no longer line up
    // with the vertices. An empty mesh accepts either choice.
    return (given == v.size() && kept == old) || (given == 0 && (kept != old || old == 0));
  };
  if (!fits(normals_.size(), n.size()) || !fits(tangents_.size(), t.size()) || !fits(colors_.size(), c.size()) ||
      !fits(uv_.size(), uv.size()) || indices.size() % 3 != 0) {
    Log::Error("Mesh '{}': appended streams do not match the mesh; nothing appended", name());
    return false;
  }
  const size_t total = old + v.size();
  // Indices count from the start of the whole mesh, not of the appended part: with 4 old vertices
  // and 3 new ones, 0 to 6 are valid and the first new vertex is 4.
  for (int i : indices)
    if (i < 0 || static_cast<size_t>(i) >= total) {
      Log::Error("Mesh '{}': appended triangle index {} is outside the {} vertices; nothing appended", name(), i, total);
      return false;
    }
  if (v.empty() && indices.empty()) return true;
  if (!v.empty()) {
    // Grows the current bounds by the new points alone, without rescanning the old ones. An empty
    // mesh starts from v[0], so the origin is not pulled into the box.
    Vector3 mn = old ? bounds_.min() : v[0], mx = old ? bounds_.max() : v[0];
    for (const Vector3& p : v) {
      mn = Vector3::Min(mn, p);
      mx = Vector3::Max(mx, p);
    }
    bounds_.SetMinMax(mn, mx);
  }
  vertices_.insert(vertices_.end(), v.begin(), v.end());
  normals_.insert(normals_.end(), n.begin(), n.end());
  tangents_.insert(tangents_.end(), t.begin(), t.end());
  colors_.insert(colors_.end(), c.begin(), c.end());
  uv_.insert(uv_.end(), uv.begin(), uv.end());
  // Appended triangles go to the first submesh, whatever the submesh count.
  auto& list = subMeshes_[0];
  list.insert(list.end(), indices.begin(), indices.end());
  TouchTopology();
  return true;
}

bool Mesh::WriteVertices(size_t first, std::span<const Vector3> v, std::span<const Vector3> n,
                         std::span<const Vector4> t, std::span<const Color> c) {
  auto fits = [&](size_t kept, size_t given) { return given == 0 || (given == v.size() && first + given <= kept); };
  // Testing first before subtracting keeps the unsigned difference from wrapping. With 10 vertices
  // and first at 8, 2 fit and 3 are refused.
  if (first > vertices_.size() || v.size() > vertices_.size() - first || !fits(normals_.size(), n.size()) ||
      !fits(tangents_.size(), t.size()) || !fits(colors_.size(), c.size())) {
    Log::Error("Mesh '{}': {} vertices from {} do not fit its {}; nothing written", name(), v.size(), first,
               vertices_.size());
    return false;
  }
  std::copy(v.begin(), v.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(first));
  std::copy(n.begin(), n.end(), normals_.begin() + static_cast<std::ptrdiff_t>(first));
  std::copy(t.begin(), t.end(), tangents_.begin() + static_cast<std::ptrdiff_t>(first));
  std::copy(c.begin(), c.end(), colors_.begin() + static_cast<std::ptrdiff_t>(first));
  Touch();
  return true;
}

void Mesh::SetSubMeshCount(int count) {
  // Keeps at least one submesh, which Append relies on. Shrinking drops the triangles of the
  // removed submeshes; growing adds empty ones.
  if (count < 1) count = 1;
  subMeshes_.resize(static_cast<size_t>(count));
  TouchTopology();
}

bool Mesh::IndicesValid() const {
  const int n = vertexCount();
  for (const auto& s : subMeshes_) {
    if (s.size() % 3 != 0) return false;
    for (int i : s)
      if (i < 0 || i >= n) return false;
  }
  return true;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (const Vector3& v : vertices_) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  const int count = vertexCount();
  for (const auto& s : subMeshes_) {
    for (size_t t = 0; t + 2 < s.size(); t += 3) {
      const int a = s[t], b = s[t + 1], c = s[t + 2];
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
      // Clockwise triangles seen from the front, as the left-handed frame expects: (b-a) x (c-a) points out.
      const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      n[a] += face;
      n[b] += face;
      n[c] += face;
    }
  }
  for (Vector3& v : n) v = v.normalized();
  normals_ = std::move(n);
  Touch();
}

void Mesh::RecalculateTangents() {
  // Vertices that gain no usable tangent below keep this default, as does the whole mesh when the
  // UV count differs from the vertex count.
  std::vector<Vector4> out(vertices_.size(), Vector4{1, 0, 0, 1});
  if (uv_.size() == vertices_.size()) {
    std::vector<Vector3> acc(vertices_.size());
    const int count = vertexCount();
    for (const auto& s : subMeshes_) {
      for (size_t t = 0; t + 2 < s.size(); t += 3) {
        const int a = s[t], b = s[t + 1], c = s[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        const Vector3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
        const Vector2 d1 = uv_[b] - uv_[a], d2 = uv_[c] - uv_[a];
        const float det = d1.x * d2.y - d2.x * d1.y;
        // A near-zero determinant means the triangle's UVs collapse to a line or point, so no
        // direction of increasing u exists and the division would blow up.
        if (std::fabs(det) < 1e-12f) continue;
        // Solves the two edges for the direction in which u grows. With UV edges (1, 0) and (0, 1)
        // the determinant is 1 and the result is e1 itself.
        const Vector3 tan = (e1 * d2.y - e2 * d1.y) / det;
        acc[a] += tan;
        acc[b] += tan;
        acc[c] += tan;
      }
    }
    for (size_t i = 0; i < acc.size(); ++i) {
      Vector3 t = acc[i];
      // Uses the normals as they are now, so recalculate those first if both are out of date.
      if (normals_.size() == vertices_.size()) t = Vector3::ProjectOnPlane(t, normals_[i]);
      t = t.normalized();
      if (t.sqrMagnitude() > 0) out[i] = Vector4{t, 1};
    }
  }
  tangents_ = std::move(out);
  Touch();
}

void Mesh::Clear(bool) {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  uv_.clear();
  // Empties each list but keeps the submesh count, so submesh numbers stay valid for refilling.
  // The bool argument has no effect.
  for (auto& s : subMeshes_) s.clear();
  bounds_ = Bounds();
  TouchTopology();
}

}  // namespace engine
