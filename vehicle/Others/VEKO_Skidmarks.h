#pragma once
// One ground material's skid marks: a ring of sections, each linked to the section its wheel laid before, drawn
// as one mesh at the world origin. New sections of a ring that has not come round yet are appended to the mesh;
// once it has come round the mesh holds one quad per ring slot and a change rewrites only the quads it touches;
// anything else (a clean, a section the mesh already reads changed before the ring came round) rebuilds it, at
// once or on a worker thread.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/tasks/CancellationSource.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/ThreadPool.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_Skidmarks : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_Skidmarks, VEKO_GenericComponent)

  struct MarkSection {
    engine::Vector3 pos;  ///< centre, already lifted off the ground
    engine::Vector3 normal;
    engine::Vector4 tangent;  ///< across the strip; w = 1 once set
    engine::Vector3 posl;     ///< left edge
    engine::Vector3 posr;     ///< right edge
    float intensity = 0;      ///< opacity, 0..1
    int lastIndex = 0;        ///< previous section of the same strip; -1 starts a strip
  };

  // The streams of one rebuild.
  struct MeshArrays {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<int> triangles;
  };

  std::unique_ptr<engine::CancellationSource> cancellationSource = std::make_unique<engine::CancellationSource>();
  bool drawing = false;  ///< a background rebuild is running
  engine::Ref<engine::MeshFilter> meshFilter;
  std::shared_ptr<engine::Mesh> mesh;
  int maxMarks = 1024;         ///< sections in the ring
  float groundOffset = 0.02f;  ///< metres along the normal
  float minDistance = 0.1f;    ///< squared metres between consecutive sections of a strip
  int markCount = 0;           ///< sections since the last clean; the next section's index
  std::vector<MarkSection> skidmarks;  ///< written by AddSkidMark only (and sized by Awake)
  bool updated = false;  ///< the mesh must be rebuilt

  CD_FIELDS(maxMarks, groundOffset, minDistance)

  // Returns the new section's index, `lastIndex` when the wheel has not moved far enough, or -1.
  int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, float width, int lastIndex);
  void Clean();
  void DrawRaw();
  // Rebuilds on `pool` (the shared one in the game).
  void Draw(engine::ThreadPool& pool);
  void Draw();

  // The quads of the sections [0, count) of `ring` (count = the mark count of the moment the build started).
  // A ring that has come round (count >= maxMarks == its size) is laid out as BuildRingArrays lays it.
  static void BuildMeshArrays(const std::vector<MarkSection>& ring, int count, int maxMarks, MeshArrays& out);
  // One quad per slot, in slot order, with fixed indices: a slot that draws nothing keeps four zero vertices.
  static void BuildRingArrays(const std::vector<MarkSection>& ring, int count, MeshArrays& out);
  // Adds to `out` the quads of the sections [from, to) as a build of `count` sections lays them, numbering
  // vertices from `firstVertex`.
  static void AppendQuads(const std::vector<MarkSection>& ring, int from, int to, int count, int maxMarks,
                          int firstVertex, MeshArrays& out);
  static void Apply(engine::Mesh& mesh, MeshArrays& arrays);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void FinishDraw();
  // True when the sections since the last build can be added to the mesh as they are.
  bool CanAppend() const;
  // Notes which sections the quads of a build of [0, count) read as their previous section.
  void NoteBuilt(int count);
  // Marks the sections that the quads of sections [from, to) of a build of `count` read as their previous.
  void NoteReads(int from, int to, int count, int marks);
  void NoteRead(int slotIndex);
  void AppendNew(bool deferred);
  void AppendNow(MeshArrays& quads);
  // The ring layout: what each slot's quad in the mesh was made from, and the rewrite of the quads whose
  // sources changed since.
  struct QuadKey {
    uint32_t self = 0;  // writes of the slot's section
    uint32_t prev = 0;  // writes of the section it joins (0 when it draws nothing)
    int last = -1;      // the section's previous index and its slot, kept so a scan need not read the section
    uint32_t lastSlot = 0;
    bool drawable = false;
  };
  // Rewritten quads in slot order, their streams side by side so that a run of neighbouring slots (a wheel
  // lays its sections in consecutive slots) goes to the mesh in one write. The streams hold four entries per
  // slot listed; past those they keep what earlier rewrites left.
  struct QuadPatches {
    std::vector<size_t> slots;
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Color> colors;
    bool empty() const { return slots.empty(); }
    void clear() { slots.clear(); }
    void Open(size_t most);    // room for `most` quads, none made yet
    size_t Add(size_t slot);   // a quad for the slot, to be filled; returns its first vertex
    void Empty(size_t first);  // fills the quad from `first` with four zero vertices
  };
  QuadKey KeyOf(size_t slot, int count) const;
  void NoteRingKeys(int count);
  bool CanRewrite() const;
  void RewriteChanged(bool deferred);
  bool ApplyPatches(const QuadPatches& patches);
  std::vector<uint32_t> slotWrites_;       // per ring slot: writes of its section so far
  std::vector<QuadKey> ringKeys_;          // per slot, for the ring layout built last
  bool ringLayoutBuilt_ = false;           // the build last started lays out the ring
  bool ringLayout_ = false;                // the mesh holds the ring layout, with ringKeys_
  QuadPatches pendingPatches_;             // rewritten quads that land with the next late update
  bool patchesPending_ = false;
  // Which quads a rewrite must look at, without a pass over the ring: the slots written since the keys were
  // last brought up to date, the quads whose kept key joins one of those, and the quads joining sections
  // that the count has passed since. Each slot's key is on the list of the slot it joins.
  std::vector<uint32_t> writtenSinceKeys_;  // may repeat
  bool keysNeedScan_ = true;                // too many written, or no keys kept: look at every slot
  std::vector<int32_t> joinHead_;           // per slot: the first slot whose key joins it, -1 for none
  std::vector<int32_t> joinNext_, joinPrev_;
  std::vector<int32_t> joinedTo_;   // per slot: the slot its key is listed under, -1 for none
  std::vector<uint32_t> lookedAt_;  // per slot: the rewrite that last took it as a candidate
  uint32_t rewrites_ = 0;
  std::vector<uint32_t> candidates_;
  void ResetJoins();
  void Link(size_t slot);
  void Unlink(size_t slot);

  engine::Task task_;
  std::shared_ptr<MeshArrays> work_;
  std::unique_ptr<MeshArrays> pendingQuads_;  // new quads that land with the next late update
  bool rebuild_ = true;                        // the next draw must build the whole mesh
  int builtCount_ = 0;                         // the mesh holds the quads of the sections [0, builtCount_)
  int builtMaxMarks_ = 0;
  uint64_t builtVersion_ = 0;                  // the mesh's version after our last write
  std::vector<uint8_t> readAsPrevious_;        // per ring slot: a quad in the mesh reads it
  // The copy of the ring a background build reads. Brought up to date slot by slot before the next build
  // when no build holds it any more: a car lays a few sections a frame, and copying the whole ring for each
  // rebuild showed in profiles.
  std::shared_ptr<std::vector<MarkSection>> snapshot_;
  std::vector<size_t> unsnapped_;  // ring slots written since the snapshot was taken
  bool snapshotWhole_ = true;      // too much changed to follow slot by slot: copy the whole ring
  void NoteWrite(size_t slot);
};
