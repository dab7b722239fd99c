#include "vehicle/Others/VEKO_Skidmarks.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/ThreadPool.h"
#include "vehicle/Manager/VEKO_SceneManager.h"

CD_REGISTER(VEKO_Skidmarks)

using engine::Vector3;
using engine::Vector4;

namespace {

// Sections further apart than this (a car moved away) are not joined.
constexpr float kMaxJoinDistance = 10;

bool IsZero(Vector3 v) { return v.sqrMagnitude() < 1e-10f; }

size_t Slot(int index, int maxMarks) { return static_cast<size_t>(((index % maxMarks) + maxMarks) % maxMarks); }

}  // namespace

void VEKO_Skidmarks::Awake() {
  transform().SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
  maxMarks = std::max(maxMarks, 1);
  skidmarks.assign(static_cast<size_t>(maxMarks), MarkSection{});
  meshFilter.Reset(GetComponent<engine::MeshFilter>());
  if (engine::MeshFilter* f = meshFilter.get()) {
    mesh = f->mesh();
    mesh->MarkDynamic();
  }
  updated = false;
  drawing = false;
}

void VEKO_Skidmarks::OnEnable() {
  drawing = false;
  updated = false;
}

void VEKO_Skidmarks::OnDisable() {
  drawing = false;
  updated = false;
}

void VEKO_Skidmarks::OnDestroy() {
  if (!cancellationSource) cancellationSource = std::make_unique<engine::CancellationSource>();
  cancellationSource->Cancel();
}

int VEKO_Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, float width, int lastIndex) {
  intensity = std::min(intensity, 1.0f);
  if (intensity < 0) return -1;
  if (IsZero(pos) || IsZero(normal)) return -1;
  if (skidmarks.empty()) return -1;
  const int ring = static_cast<int>(skidmarks.size());
  if (lastIndex < -1) lastIndex = -1;
  if (lastIndex != -1) {
    const MarkSection& prev = skidmarks[Slot(lastIndex, ring)];
    if ((pos - prev.pos).sqrMagnitude() < minDistance) return lastIndex;
  }
  MarkSection& s = skidmarks[Slot(markCount, ring)];
  s.pos = pos + normal * groundOffset;
  s.normal = normal;
  s.intensity = intensity;
  s.lastIndex = lastIndex;
  if (lastIndex != -1) {
    MarkSection& prev = skidmarks[Slot(lastIndex, ring)];
    Vector3 d = s.pos - prev.pos;
    Vector3 t = Vector3::Cross(d, normal);
    t = t.magnitude() > 1e-5f ? t.normalized() : Vector3::zero();
    s.tangent = Vector4{t.x, t.y, t.z, 1};
    s.posl = s.pos + t * width * 0.5f;
    s.posr = s.pos - t * width * 0.5f;
    if (prev.lastIndex == -1) {
      prev.tangent = s.tangent;
      prev.posl = prev.pos + t * width * 0.5f;
      prev.posr = prev.pos - t * width * 0.5f;
    }
  } else {
    s.tangent = Vector4{};
    s.posl = s.posr = Vector3::zero();
  }
  updated = true;
  return markCount++;
}

void VEKO_Skidmarks::Clean() {
  markCount = 0;
  updated = true;
}

void VEKO_Skidmarks::BuildMeshArrays(const std::vector<MarkSection>& ring, int count, int maxMarks, MeshArrays& out) {
  maxMarks = std::min(maxMarks, static_cast<int>(ring.size()));
  if (maxMarks <= 0) count = 0;
  const int w = std::min(count, maxMarks);
  auto drawable = [&](const MarkSection& s) { return s.lastIndex != -1 && s.lastIndex > count - maxMarks; };
  int quads = 0;
  for (int i = 0; i < w; ++i) quads += drawable(ring[static_cast<size_t>(i)]) ? 1 : 0;
  const size_t nv = static_cast<size_t>(quads) * 4;
  out.vertices.assign(nv, Vector3::zero());
  out.normals.assign(nv, Vector3::zero());
  out.tangents.assign(nv, Vector4{});
  out.colors.assign(nv, engine::Color{0, 0, 0, 0});
  out.uvs.assign(nv, engine::Vector2{0, 0});
  out.triangles.assign(static_cast<size_t>(quads) * 6, 0);
  size_t b = 0;
  for (int i = 0; i < w && b < static_cast<size_t>(quads); ++i) {
    const MarkSection& s = ring[static_cast<size_t>(i)];
    if (!drawable(s)) continue;
    const MarkSection& p = ring[Slot(s.lastIndex, maxMarks)];
    const size_t v = b * 4;
    if (!IsZero(p.pos) && !IsZero(p.normal) && Vector3::Distance(s.pos, p.pos) < kMaxJoinDistance) {
      out.vertices[v] = p.posl;
      out.vertices[v + 1] = p.posr;
      out.vertices[v + 2] = s.posl;
      out.vertices[v + 3] = s.posr;
      out.normals[v] = out.normals[v + 1] = p.normal;
      out.normals[v + 2] = out.normals[v + 3] = s.normal;
      out.tangents[v] = out.tangents[v + 1] = p.tangent;
      out.tangents[v + 2] = out.tangents[v + 3] = s.tangent;
      out.colors[v] = out.colors[v + 1] = engine::Color{0, 0, 0, p.intensity};
      out.colors[v + 2] = out.colors[v + 3] = engine::Color{0, 0, 0, s.intensity};
      out.uvs[v] = {0, 0};
      out.uvs[v + 1] = {1, 0};
      out.uvs[v + 2] = {0, 1};
      out.uvs[v + 3] = {1, 1};
      const int iv = static_cast<int>(v);
      int* t = &out.triangles[b * 6];
      t[0] = iv;
      t[1] = iv + 2;
      t[2] = iv + 1;
      t[3] = iv + 2;
      t[4] = iv + 3;
      t[5] = iv + 1;
    }
    ++b;
  }
}

void VEKO_Skidmarks::Apply(engine::Mesh& m, MeshArrays& a) {
  m.Clear();
  m.SetVertices(std::move(a.vertices));
  m.SetNormals(std::move(a.normals));
  m.SetTangents(std::move(a.tangents));
  m.SetTriangles(std::move(a.triangles));
  m.SetColors(std::move(a.colors));
  m.SetUVs(std::move(a.uvs));
}

void VEKO_Skidmarks::DrawRaw() {
  if (!mesh) return;
  MeshArrays arrays;
  BuildMeshArrays(skidmarks, markCount, maxMarks, arrays);
  Apply(*mesh, arrays);
}

void VEKO_Skidmarks::Draw() { Draw(engine::ThreadPool::Shared()); }

void VEKO_Skidmarks::Draw(engine::ThreadPool& pool) {
  drawing = true;
  if (!cancellationSource) cancellationSource = std::make_unique<engine::CancellationSource>();
  // The worker builds from a copy of the ring and the count taken now, so sections the main loop adds
  // meanwhile can neither tear the build nor make it write past the arrays it sized.
  auto ring = std::make_shared<const std::vector<MarkSection>>(skidmarks);
  work_ = std::make_shared<MeshArrays>();
  const int count = markCount;
  const int marks = maxMarks;
  task_ = pool.Run(
      [ring, work = work_, count, marks](engine::CancellationToken token) {
        if (token.IsCancellationRequested()) return;
        BuildMeshArrays(*ring, count, marks, *work);
      },
      cancellationSource->Token());
}

void VEKO_Skidmarks::FinishDraw() {
  if (!drawing) return;
  // Started a frame ago: the marks land one frame later on every machine, however busy.
  task_.Wait();
  const bool cancelled = cancellationSource && cancellationSource->IsCancellationRequested();
  const bool failed = task_.GetStatus() != engine::Task::Status::Succeeded;
  if (!failed && !cancelled && mesh && work_) Apply(*mesh, *work_);
  work_.reset();
  drawing = false;
  if (failed && !cancelled) {
    // A build that failed (or a pool that would not run it) must not leave `drawing` set, or the marks would
    // never be drawn again: this rebuild is done on the main loop instead.
    if (task_.IsFaulted())
      engine::Log::Warning("Skid marks of {}: background rebuild failed ({}); rebuilt on the main loop.",
                           sceneObject().name(), task_.Error());
    DrawRaw();
  }
  task_ = {};
}

void VEKO_Skidmarks::LateUpdate() {
  FinishDraw();
  if (!updated) return;
  VEKO_SceneManager* registry = VEKSceneManager();
  const bool threaded = registry && registry->mutlithreadingSupported;
  // A change made while a rebuild runs is drawn once it has finished, not dropped.
  if (threaded && drawing) return;
  updated = false;
  if (threaded) Draw();
  else
    DrawRaw();
}
