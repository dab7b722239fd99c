#pragma once
// Position, rotation and scale of a scene object relative to its parent, with cached world values.
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform final : public Component {
 public:
  CD_COMPONENT(Transform, Component)
  Transform();

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  // Inline: most asks find the pose clean and read one field.
  Vector3 position() const {
    Recompute();
    return localToWorld_.GetPosition();
  }
  Quaternion rotation() const {
    Recompute();
    return worldRotation_;
  }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  Vector3 lossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f, Vector3::up())); }

  const Matrix4x4& localToWorldMatrix() const {
    Recompute();
    return localToWorld_;
  }
  const Matrix4x4& worldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

  void Translate(Vector3 delta, bool relativeToSelf = true);
  void Rotate(Vector3 eulerDeg, bool relativeToSelf = true);
  void Rotate(Vector3 axis, float angleDeg, bool relativeToSelf = true);
  void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

  // Hierarchy views over the owning object.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* p, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const;
  Transform* GetChild(int index) const;  // nullptr (with a log line) when out of range
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // True when this transform or an ancestor moved since it was last set to false.
  bool hasChanged() const { return changeCount() != clearedAt_; }
  void SetHasChanged(bool changed) { clearedAt_ = changed ? 0 : changeCount(); }
  // Grows whenever the world pose of this transform changes (moves of ancestors included): the newest
  // change stamp along the parent chain. Kept with the world pose, so a clean transform answers at once.
  uint64_t changeCount() const {
    Recompute();
    return worldStamp_;
  }

  // A listener of moves (the physics world, for transforms with colliders on them): while set, the first
  // change after the listener last took note adds `tag` to `queue`, moves of ancestors included; the
  // listeners below one move hear of it in no set order. Turning dirty is what reports (a move above stops
  // at a dirty transform), so a listener is kept clean while it waits: ListenForMoves and ClearMoveNoted()
  // (the visit, which lets the next change report) both work out the pose first.
  void ListenForMoves(std::vector<uint32_t>* queue, uint32_t tag) const {
    Recompute();
    moveQueue_ = queue;
    moveTag_ = tag;
    moveNoted_ = false;
  }
  const std::vector<uint32_t>* moveQueue() const { return moveQueue_; }
  uint32_t moveTag() const { return moveTag_; }
  void ClearMoveNoted() const {
    Recompute();
    moveNoted_ = false;
  }
  // As ClearMoveNoted, but a dirty pose stays dirty: until it is next worked out the listener hears only moves
  // of this transform itself, for a caller that learns of the moves above it another way.
  void ClearMoveNotedKeepDirty() const { moveNoted_ = false; }

 private:
  friend class SceneObject;
  // In line: it runs on every set, and most find the transform dirty already.
  void MarkDirty() {
    changeStamp_ = ++lastStamp_;
    // The test in line, the report (rare: a listener that has not heard yet) through the call.
    if (moveQueue_ && !moveNoted_) NoteMove();
    // Descendants of a dirty transform are dirty already (a clean one recomputed its parents first), so the
    // walk stops there.
    if (!dirty_) MarkCleanDirty();
  }
  void MarkCleanDirty();
  void Recompute() const {
    if (dirty_) RecomputeDirty();
  }
  void RecomputeDirty() const;
  static constexpr uint32_t kBasisUnset = 0x7fc0dead;  // a quiet NaN
  bool basisSet() const { return std::bit_cast<uint32_t>(localBasis_[0]) != kBasisUnset; }
  void DropBasis() { localBasis_[0] = std::bit_cast<float>(kBasisUnset); }
  void BuildBasis() const;
  void SetLocalPose(Vector3 p, Quaternion q);
  void MarkSubtreeDirty() const;
  // The parent keeps its clean children on a list of their own: a move walks only what was read since
  // the last move, not every part below. A clean transform with a parent is always on that parent's list.
  void JoinCleanList() const;
  void LeaveCleanList() const;
  void NoteMove() const {
    if (moveQueue_ && !moveNoted_) {
      moveNoted_ = true;
      moveQueue_->push_back(moveTag_);
    }
  }

  // What a move's walk reads comes first, on one cache line of its own: the flags, the listener, the
  // parent and the clean-children list the walk follows, so the walk never leaves the transforms and
  // touches only the parts that were read since the last move.
  alignas(64) mutable bool dirty_ = true;
  mutable bool moveNoted_ = false;
  mutable bool inverseValid_ = false;
  bool unitScale_ = true;  // localScale_ is exactly one: lossyScale's walk up the parents reads only this line
  mutable uint32_t moveTag_ = 0;
  mutable std::vector<uint32_t>* moveQueue_ = nullptr;
  Transform* parent_ = nullptr;
  uint64_t changeStamp_ = 0;  // when this transform's own pose or parent last changed
  mutable uint64_t worldStamp_ = 0;  // the newest changeStamp_ along the parent chain, as of the last Recompute
  mutable const Transform* firstClean_ = nullptr;  // clean children, newest first
  mutable const Transform* nextClean_ = nullptr;   // siblings on the parent's clean list
  mutable const Transform* prevClean_ = nullptr;
  // What the recompute reads of this transform, on the next line: the local pose and the rotation-and-scale
  // part of its local matrix (columns of three), kept while rotation and scale stay as they are. Most
  // recomputes follow a move of the parent alone, and they skip building it from the rotation again. A set of
  // the rotation or the scale marks it with kBasisUnset in its first entry, which no finite product gives.
  alignas(64) mutable float localBasis_[9] = {std::bit_cast<float>(kBasisUnset)};
  Vector3 localPosition_;
  Quaternion localRotation_;
  alignas(64) mutable Matrix4x4 localToWorld_;
  // The world rotation, which a child's recompute reads beside the matrix, and the local scale, which building
  // the basis and lossyScale read.
  alignas(64) mutable Quaternion worldRotation_;
  Vector3 localScale_ = Vector3::one();
  uint64_t clearedAt_ = 0;  // the hasChanged mark
  // Rarely read: the inverse.
  alignas(64) mutable Matrix4x4 worldToLocal_;
  // Makes this the parent of `c`; Unlink takes it out again.
  void LinkChild(Transform& c);
  void UnlinkChild(Transform& c);
  inline static uint64_t lastStamp_ = 0;
};

}  // namespace engine
