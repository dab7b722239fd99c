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
  slotWrites_.assign(skidmarks.size(), 0);
  ringKeys_.assign(skidmarks.size(), QuadKey{});
  ResetJoins();
  ringLayout_ = false;
  pendingPatches_.clear();
  patchesPending_ = false;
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
  patchesPending_ = false;
  ringLayout_ = false;
  rebuild_ = true;
}

void VEKO_Skidmarks::OnDisable() {
  drawing = false;
  updated = false;
  pendingQuads_.reset();
  patchesPending_ = false;
  ringLayout_ = false;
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
  ringLayout_ = false;
}

void VEKO_Skidmarks::NoteRead(int slotIndex) {
  // A section that a quad of the mesh reads is about to change: appending cannot mend that quad.
  if (slotIndex >= 0 && static_cast<size_t>(slotIndex) < readAsPrevious_.size() &&
      readAsPrevious_[static_cast<size_t>(slotIndex)])
    rebuild_ = true;
}

void VEKO_Skidmarks::NoteWrite(size_t slot) {
  if (slot < slotWrites_.size()) ++slotWrites_[slot];
  if (!keysNeedScan_) {
    if (writtenSinceKeys_.size() >= skidmarks.size() / 8) {
      keysNeedScan_ = true;
      writtenSinceKeys_.clear();
    } else {
      writtenSinceKeys_.push_back(static_cast<uint32_t>(slot));
    }
  }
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

// Sections of one strip too far apart (or a previous one never laid) leave their quad empty.
bool Joins(const VEKO_Skidmarks::MarkSection& s, const VEKO_Skidmarks::MarkSection& p) {
  return !IsZero(p.pos) && !IsZero(p.normal) && Vector3::Distance(s.pos, p.pos) < kMaxJoinDistance;
}

// The quad from the previous section `p` to `s`: its four vertices with their normals, tangents and colours.
void QuadOf(const VEKO_Skidmarks::MarkSection& s, const VEKO_Skidmarks::MarkSection& p, Vector3* v, Vector3* n,
            Vector4* t, engine::Color* c) {
  v[0] = p.posl;
  v[1] = p.posr;
  v[2] = s.posl;
  v[3] = s.posr;
  n[0] = n[1] = p.normal;
  n[2] = n[3] = s.normal;
  t[0] = t[1] = p.tangent;
  t[2] = t[3] = s.tangent;
  c[0] = c[1] = engine::Color{0, 0, 0, p.intensity};
  c[2] = c[3] = engine::Color{0, 0, 0, s.intensity};
}

void QuadCorners(engine::Vector2* uv, int* t, int iv) {
  uv[0] = {0, 0};
  uv[1] = {1, 0};
  uv[2] = {0, 1};
  uv[3] = {1, 1};
  t[0] = iv;
  t[1] = iv + 2;
  t[2] = iv + 1;
  t[3] = iv + 2;
  t[4] = iv + 3;
  t[5] = iv + 1;
}

}  // namespace

void VEKO_Skidmarks::BuildMeshArrays(const std::vector<MarkSection>& ring, int count, int maxMarks, MeshArrays& out) {
  if (maxMarks > 0 && static_cast<size_t>(maxMarks) == ring.size() && count >= maxMarks) {
    BuildRingArrays(ring, count, out);
    return;
  }
  out = MeshArrays{};
  AppendQuads(ring, 0, count, count, maxMarks, 0, out);
}

void VEKO_Skidmarks::BuildRingArrays(const std::vector<MarkSection>& ring, int count, MeshArrays& out) {
  out = MeshArrays{};
  const size_t marks = ring.size();
  const size_t nv = marks * 4;
  out.vertices.assign(nv, Vector3::zero());
  out.normals.assign(nv, Vector3::zero());
  out.tangents.assign(nv, Vector4{});
  out.colors.assign(nv, engine::Color{0, 0, 0, 0});
  out.uvs.resize(nv);
  out.triangles.resize(marks * 6);
  const int m = static_cast<int>(marks);
  for (size_t k = 0; k < marks; ++k) {
    const size_t v = k * 4;
    QuadCorners(&out.uvs[v], &out.triangles[k * 6], static_cast<int>(v));
    const MarkSection& s = ring[k];
    if (!Drawable(s, count, m)) continue;
    const MarkSection& p = ring[Slot(s.lastIndex, m)];
    if (Joins(s, p)) QuadOf(s, p, &out.vertices[v], &out.normals[v], &out.tangents[v], &out.colors[v]);
  }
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
    if (Joins(s, p)) {
      QuadOf(s, p, &out.vertices[v], &out.normals[v], &out.tangents[v], &out.colors[v]);
      QuadCorners(&out.uvs[v], &out.triangles[t0 + b * 6], firstVertex + static_cast<int>(b * 4));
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
  ringLayoutBuilt_ = false;
  if (count >= marks) {
    // A ring that has come round is never appended to until a clean: what its quads read as their previous
    // sections would never be asked, so it is not noted. Built in the ring layout, it is rewritten quad by quad.
    rebuild_ = true;
    if (maxMarks == static_cast<int>(skidmarks.size())) {
      NoteRingKeys(count);
      ringLayoutBuilt_ = true;
    }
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

VEKO_Skidmarks::QuadKey VEKO_Skidmarks::KeyOf(size_t slot, int count) const {
  const int marks = static_cast<int>(skidmarks.size());
  const MarkSection& s = skidmarks[slot];
  QuadKey key;
  key.self = slotWrites_[slot];
  key.last = s.lastIndex;
  key.lastSlot = static_cast<uint32_t>(Slot(s.lastIndex, marks));
  key.drawable = Drawable(s, count, marks);
  if (key.drawable) key.prev = slotWrites_[key.lastSlot];
  return key;
}

void VEKO_Skidmarks::ResetJoins() {
  const size_t n = skidmarks.size();
  joinHead_.assign(n, -1);
  joinNext_.assign(n, -1);
  joinPrev_.assign(n, -1);
  joinedTo_.assign(n, -1);
  lookedAt_.assign(n, 0);
  rewrites_ = 0;
  writtenSinceKeys_.clear();
  keysNeedScan_ = true;
}

void VEKO_Skidmarks::Link(size_t k) {
  const QuadKey& key = ringKeys_[k];
  if (key.last == -1) return;
  const int32_t to = static_cast<int32_t>(key.lastSlot);
  const int32_t self = static_cast<int32_t>(k);
  joinedTo_[k] = to;
  joinPrev_[k] = -1;
  joinNext_[k] = joinHead_[static_cast<size_t>(to)];
  if (joinNext_[k] >= 0) joinPrev_[static_cast<size_t>(joinNext_[k])] = self;
  joinHead_[static_cast<size_t>(to)] = self;
}

void VEKO_Skidmarks::Unlink(size_t k) {
  const int32_t to = joinedTo_[k];
  if (to < 0) return;
  const int32_t prev = joinPrev_[k], next = joinNext_[k];
  if (prev >= 0) joinNext_[static_cast<size_t>(prev)] = next;
  else
    joinHead_[static_cast<size_t>(to)] = next;
  if (next >= 0) joinPrev_[static_cast<size_t>(next)] = prev;
  joinedTo_[k] = -1;
}

void VEKO_Skidmarks::NoteRingKeys(int count) {
  ringKeys_.resize(skidmarks.size());
  ResetJoins();
  for (size_t k = 0; k < skidmarks.size(); ++k) {
    ringKeys_[k] = KeyOf(k, count);
    Link(k);
  }
  keysNeedScan_ = false;
}

bool VEKO_Skidmarks::CanRewrite() const {
  const int ring = static_cast<int>(skidmarks.size());
  return mesh && ringLayout_ && maxMarks == ring && markCount >= ring && mesh->version() == builtVersion_ &&
         ringKeys_.size() == skidmarks.size() && slotWrites_.size() == skidmarks.size();
}

void VEKO_Skidmarks::QuadPatches::Open(size_t most) {
  // The streams only grow: a rewrite fills the entries of the quads it makes, and the slots say how many.
  clear();
  if (vertices.size() >= most * 4) return;
  vertices.resize(most * 4);
  normals.resize(most * 4);
  tangents.resize(most * 4);
  colors.resize(most * 4);
}

size_t VEKO_Skidmarks::QuadPatches::Add(size_t slot) {
  const size_t v = slots.size() * 4;
  slots.push_back(slot);
  return v;
}

void VEKO_Skidmarks::QuadPatches::Empty(size_t v) {
  Vector3* pv = vertices.data() + v;
  Vector3* pn = normals.data() + v;
  Vector4* pt = tangents.data() + v;
  engine::Color* pc = colors.data() + v;
  for (int i = 0; i < 4; ++i) {
    pv[i] = pn[i] = Vector3::zero();
    pt[i] = Vector4{};
    pc[i] = engine::Color{0, 0, 0, 0};
  }
}

void VEKO_Skidmarks::RewriteChanged(bool deferred) {
  // A quad changes only with its own section, the section it joins, or whether it is drawn at all: the keys
  // say which, without reading the sections of the others.
  const int marks = static_cast<int>(skidmarks.size());
  const int oldest = markCount - marks;  // joining this index or older: not drawn
  auto visit = [&](size_t k) {
    QuadKey& kept = ringKeys_[k];
    if (kept.self == slotWrites_[k]) {
      // The section is as it was: only what it joins, or the count passing it, can have moved its quad.
      const bool drawable = kept.last != -1 && kept.last > oldest;
      if (drawable == kept.drawable && (!drawable || kept.prev == slotWrites_[kept.lastSlot])) return;
    }
    const QuadKey key = KeyOf(k, markCount);
    if (key.last != kept.last || key.lastSlot != kept.lastSlot) {
      Unlink(k);
      kept = key;
      Link(k);
    } else {
      kept = key;
    }
    const size_t v = pendingPatches_.Add(k);
    const MarkSection& s = skidmarks[k];
    const MarkSection& p = skidmarks[key.lastSlot];
    if (key.drawable && Joins(s, p))
      QuadOf(s, p, &pendingPatches_.vertices[v], &pendingPatches_.normals[v], &pendingPatches_.tangents[v],
             &pendingPatches_.colors[v]);
    else
      pendingPatches_.Empty(v);  // four zero vertices
  };
  // The keys are those of a ring at builtCount_; a quad outside the candidates keeps its key's answer, so
  // looking at the candidates in slot order finds what a pass over every slot finds, in the same order.
  const int passedFrom = builtCount_ - marks;  // sections after this one and up to `oldest` dropped out
  if (keysNeedScan_ || markCount < builtCount_ || oldest - passedFrom >= marks) {
    pendingPatches_.Open(skidmarks.size());
    for (size_t k = 0; k < skidmarks.size(); ++k) visit(k);
  } else {
    if (++rewrites_ == 0) {
      std::fill(lookedAt_.begin(), lookedAt_.end(), 0);
      rewrites_ = 1;
    }
    candidates_.clear();
    auto take = [&](size_t k) {
      if (lookedAt_[k] == rewrites_) return;
      lookedAt_[k] = rewrites_;
      candidates_.push_back(static_cast<uint32_t>(k));
    };
    auto takeJoining = [&](size_t slot) {
      for (int32_t j = joinHead_[slot]; j >= 0; j = joinNext_[static_cast<size_t>(j)]) take(static_cast<size_t>(j));
    };
    for (uint32_t w : writtenSinceKeys_) {
      take(w);
      takeJoining(w);
    }
    for (int index = passedFrom + 1; index <= oldest; ++index) takeJoining(Slot(index, marks));
    std::sort(candidates_.begin(), candidates_.end());
    pendingPatches_.Open(candidates_.size());
    for (uint32_t k : candidates_) visit(k);
  }
  writtenSinceKeys_.clear();
  keysNeedScan_ = false;
  builtCount_ = markCount;
  if (!deferred) {
    ApplyPatches(pendingPatches_);
    pendingPatches_.clear();
    return;
  }
  // As a background build would: taken now, in the mesh with the next late update.
  patchesPending_ = true;
  drawing = true;
}

bool VEKO_Skidmarks::ApplyPatches(const QuadPatches& patches) {
  bool ok = mesh && mesh->version() == builtVersion_;
  for (size_t i = 0, n = patches.slots.size(); ok && i < n;) {
    size_t end = i + 1;  // a run of neighbouring slots
    while (end < n && patches.slots[end] == patches.slots[end - 1] + 1) ++end;
    const size_t v = i * 4, count = (end - i) * 4;
    ok = mesh->WriteVertices(patches.slots[i] * 4, {patches.vertices.data() + v, count},
                             {patches.normals.data() + v, count}, {patches.tangents.data() + v, count},
                             {patches.colors.data() + v, count});
    i = end;
  }
  if (!ok) {
    // The mesh was changed elsewhere: the next draw starts it again.
    ringLayout_ = false;
    rebuild_ = true;
    updated = true;
    return false;
  }
  // The bounds grow to hold the rewritten quads instead of being worked out over the whole ring again (as an
  // append grows them): a quad that went out leaves them larger than they need be until the next build.
  if (!patches.empty()) {
    Vector3 mn = mesh->bounds().min(), mx = mesh->bounds().max();
    for (size_t i = 0, n = patches.slots.size() * 4; i < n; ++i) {
      mn = Vector3::Min(mn, patches.vertices[i]);
      mx = Vector3::Max(mx, patches.vertices[i]);
    }
    engine::Bounds grown;
    grown.SetMinMax(mn, mx);
    mesh->SetBounds(grown);
  }
  builtVersion_ = mesh->version();
  return true;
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
  ringLayout_ = ringLayoutBuilt_;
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
  patchesPending_ = false;
  ringLayout_ = false;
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
  if (patchesPending_) {
    ApplyPatches(pendingPatches_);
    pendingPatches_.clear();
    patchesPending_ = false;
    drawing = false;
    return;
  }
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
    ringLayout_ = ringLayoutBuilt_;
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
  else if (CanRewrite())
    RewriteChanged(threaded);
  else if (threaded)
    Draw();
  else
    DrawRaw();
}
