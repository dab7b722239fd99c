#include "vehicle/Others/VEKO_Skidmarks.h"

#include <algorithm>
#include <atomic>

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
  readAsPrevious_.assign(skidmarks.size(), 0);
  snapshotWhole_ = true;
  unsnapped_.clear();
  rebuild_ = true;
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
  pendingQuads_.reset();
  rebuild_ = true;
}

void VEKO_Skidmarks::OnDisable() {
  drawing = false;
  updated = false;
  pendingQuads_.reset();
  rebuild_ = true;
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
  NoteRead(static_cast<int>(Slot(markCount, ring)));
  NoteWrite(Slot(markCount, ring));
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
      NoteRead(static_cast<int>(Slot(lastIndex, ring)));
      NoteWrite(Slot(lastIndex, ring));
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
  rebuild_ = true;
}

void VEKO_Skidmarks::NoteRead(int slotIndex) {
  // A section that a quad of the mesh reads is about to change: appending cannot mend that quad.
  if (slotIndex >= 0 && static_cast<size_t>(slotIndex) < readAsPrevious_.size() &&
      readAsPrevious_[static_cast<size_t>(slotIndex)])
    rebuild_ = true;
}

void VEKO_Skidmarks::NoteWrite(size_t slot) {
  if (snapshotWhole_) return;
  if (unsnapped_.size() >= skidmarks.size() / 4) {
    snapshotWhole_ = true;
    unsnapped_.clear();
    return;
  }
  unsnapped_.push_back(slot);
}

namespace {

bool Drawable(const VEKO_Skidmarks::MarkSection& s, int count, int maxMarks) {
  return s.lastIndex != -1 && s.lastIndex > count - maxMarks;
}

}  // namespace

void VEKO_Skidmarks::BuildMeshArrays(const std::vector<MarkSection>& ring, int count, int maxMarks, MeshArrays& out) {
  out = MeshArrays{};
  AppendQuads(ring, 0, count, count, maxMarks, 0, out);
}

void VEKO_Skidmarks::AppendQuads(const std::vector<MarkSection>& ring, int from, int to, int count, int maxMarks,
                                 int firstVertex, MeshArrays& out) {
  maxMarks = std::min(maxMarks, static_cast<int>(ring.size()));
  if (maxMarks <= 0) return;
  to = std::min(to, std::min(count, maxMarks));
  from = std::max(from, 0);
  int quads = 0;
  for (int i = from; i < to; ++i) quads += Drawable(ring[static_cast<size_t>(i)], count, maxMarks) ? 1 : 0;
  const size_t v0 = out.vertices.size();
  const size_t nv = v0 + static_cast<size_t>(quads) * 4;
  out.vertices.resize(nv, Vector3::zero());
  out.normals.resize(nv, Vector3::zero());
  out.tangents.resize(nv, Vector4{});
  out.colors.resize(nv, engine::Color{0, 0, 0, 0});
  out.uvs.resize(nv, engine::Vector2{0, 0});
  const size_t t0 = out.triangles.size();
  out.triangles.resize(t0 + static_cast<size_t>(quads) * 6, 0);
  size_t b = 0;
  for (int i = from; i < to && b < static_cast<size_t>(quads); ++i) {
    const MarkSection& s = ring[static_cast<size_t>(i)];
    if (!Drawable(s, count, maxMarks)) continue;
    const MarkSection& p = ring[Slot(s.lastIndex, maxMarks)];
    const size_t v = v0 + b * 4;
    // A quad that joins nothing keeps four zero vertices and indices, so the layout stays one quad per section.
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
      const int iv = firstVertex + static_cast<int>(b * 4);
      int* t = &out.triangles[t0 + b * 6];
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

void VEKO_Skidmarks::NoteReads(int from, int to, int count, int marks) {
  for (int i = from; i < to; ++i)
    if (const MarkSection& s = skidmarks[static_cast<size_t>(i)]; Drawable(s, count, marks))
      readAsPrevious_[Slot(s.lastIndex, marks)] = 1;
}

void VEKO_Skidmarks::NoteBuilt(int count) {
  const int marks = std::min(maxMarks, static_cast<int>(skidmarks.size()));
  builtCount_ = count;
  builtMaxMarks_ = maxMarks;
  if (count >= marks) {
    // A ring that has come round is built whole for every change until a clean: what its quads read as their
    // previous sections would never be asked, so it is not noted.
    rebuild_ = true;
    return;
  }
  readAsPrevious_.assign(skidmarks.size(), 0);
  NoteReads(0, count, count, marks);
  rebuild_ = false;
}

bool VEKO_Skidmarks::CanAppend() const {
  // Until the ring comes round every section stays drawable and keeps its place in the mesh, so the new
  // ones go on the end; from the section that fills the ring on, old ones drop out and the mesh is rebuilt.
  const int ring = static_cast<int>(skidmarks.size());
  return mesh && !rebuild_ && maxMarks == ring && builtMaxMarks_ == maxMarks && mesh->version() == builtVersion_ &&
         markCount >= builtCount_ && markCount < ring;
}

void VEKO_Skidmarks::AppendNew(bool deferred) {
  auto quads = std::make_unique<MeshArrays>();
  AppendQuads(skidmarks, builtCount_, markCount, markCount, maxMarks, mesh->vertexCount(), *quads);
  NoteReads(builtCount_, markCount, markCount, maxMarks);
  builtCount_ = markCount;
  if (!deferred) {
    AppendNow(*quads);
    return;
  }
  // As a background build would: taken now, in the mesh with the next late update.
  pendingQuads_ = std::move(quads);
  drawing = true;
}

void VEKO_Skidmarks::AppendNow(MeshArrays& q) {
  if (!mesh || mesh->version() != builtVersion_ ||
      !mesh->Append(q.vertices, q.normals, q.tangents, q.colors, q.uvs, q.triangles)) {
    rebuild_ = true;  // the mesh was changed elsewhere: the next draw starts it again
    updated = true;
    return;
  }
  builtVersion_ = mesh->version();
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
  NoteBuilt(markCount);
  builtVersion_ = mesh->version();
}

void VEKO_Skidmarks::Draw() { Draw(engine::ThreadPool::Shared()); }

void VEKO_Skidmarks::Draw(engine::ThreadPool& pool) {
  drawing = true;
  if (!cancellationSource) cancellationSource = std::make_unique<engine::CancellationSource>();
  // The worker builds from a copy of the ring and the count taken now, so sections the main loop adds
  // meanwhile can neither tear the build nor make it write past the arrays it sized.
  // A snapshot that an earlier build still holds is left to it; this build gets a new one.
  const bool ours = snapshot_ && snapshot_.use_count() == 1;
  if (!ours || snapshotWhole_ || snapshot_->size() != skidmarks.size()) {
    snapshot_ = std::make_shared<std::vector<MarkSection>>(skidmarks);
  } else {
    // The last holder let go after its reads: they come before the writes below.
    std::atomic_thread_fence(std::memory_order_acquire);
    for (size_t slot : unsnapped_) (*snapshot_)[slot] = skidmarks[slot];
  }
  unsnapped_.clear();
  snapshotWhole_ = false;
  std::shared_ptr<const std::vector<MarkSection>> ring = snapshot_;
  work_ = std::make_shared<MeshArrays>();
  const int count = markCount;
  const int marks = maxMarks;
  pendingQuads_.reset();
  NoteBuilt(count);
  task_ = pool.Run(
      [ring, work = work_, count, marks](engine::CancellationToken token) mutable {
        if (!token.IsCancellationRequested()) BuildMeshArrays(*ring, count, marks, *work);
        // Let go before the task counts as done, so the next build finds the snapshot free to update.
        ring.reset();
      },
      cancellationSource->Token());
}

void VEKO_Skidmarks::FinishDraw() {
  if (!drawing) return;
  if (pendingQuads_) {
    AppendNow(*pendingQuads_);
    pendingQuads_.reset();
    drawing = false;
    return;
  }
  // Started a frame ago: the marks land one frame later on every machine, however busy.
  task_.Wait();
  const bool cancelled = cancellationSource && cancellationSource->IsCancellationRequested();
  const bool failed = task_.GetStatus() != engine::Task::Status::Succeeded;
  if (!failed && !cancelled && mesh && work_) {
    Apply(*mesh, *work_);
    builtVersion_ = mesh->version();
  } else {
    rebuild_ = true;
  }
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
  if (CanAppend()) AppendNew(threaded);
  else if (threaded)
    Draw();
  else
    DrawRaw();
}
