#include "engine/core/Transform.h"

#include <algorithm>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

CD_REGISTER(engine::Transform)

namespace {
// World matrices are affine: the inverse of the 3x3 part and the moved translation give the whole inverse,
// at a fraction of a general 4x4 inverse. A singular one gives the zero matrix, as Matrix4x4::inverse does.
Matrix4x4 AffineInverse(const Matrix4x4& a) {
  float a00 = a.at(0, 0), a01 = a.at(0, 1), a02 = a.at(0, 2);
  float a10 = a.at(1, 0), a11 = a.at(1, 1), a12 = a.at(1, 2);
  float a20 = a.at(2, 0), a21 = a.at(2, 1), a22 = a.at(2, 2);
  float c00 = a11 * a22 - a12 * a21, c10 = a12 * a20 - a10 * a22, c20 = a10 * a21 - a11 * a20;
  float det = a00 * c00 + a01 * c10 + a02 * c20;
  Matrix4x4 r;
  if (det == 0 || !std::isfinite(det)) {
    for (auto& col : r.m)
      for (float& v : col) v = 0;
    return r;
  }
  float k = 1 / det;
#if defined(__SSE__)
  // The cofactor rows are cross products of a's columns, lane by lane the products and differences of the
  // plain form below; transposed they are the inverse's columns.
  auto cross = [](__m128 u, __m128 v) {
    const __m128 uyzx = _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 0, 2, 1)), uzxy = _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 vyzx = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1)), vzxy = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 0, 2));
    return _mm_sub_ps(_mm_mul_ps(uyzx, vzxy), _mm_mul_ps(uzxy, vyzx));
  };
  const __m128 col0 = _mm_loadu_ps(a.m[0]), col1 = _mm_loadu_ps(a.m[1]), col2 = _mm_loadu_ps(a.m[2]);
  const __m128 kk = _mm_set1_ps(k);
  __m128 r0 = _mm_mul_ps(cross(col1, col2), kk), r1 = _mm_mul_ps(cross(col2, col0), kk);
  __m128 r2 = _mm_mul_ps(cross(col0, col1), kk), r3 = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  const __m128 t = _mm_add_ps(_mm_add_ps(_mm_mul_ps(r0, _mm_set1_ps(a.at(0, 3))), _mm_mul_ps(r1, _mm_set1_ps(a.at(1, 3)))),
                              _mm_mul_ps(r2, _mm_set1_ps(a.at(2, 3))));
  _mm_storeu_ps(r.m[0], r0);
  _mm_storeu_ps(r.m[1], r1);
  _mm_storeu_ps(r.m[2], r2);
  _mm_storeu_ps(r.m[3], _mm_xor_ps(t, _mm_set1_ps(-0.0f)));
  r.m[0][3] = r.m[1][3] = r.m[2][3] = 0;
  r.m[3][3] = 1;
#else
  float c01 = a02 * a21 - a01 * a22, c02 = a01 * a12 - a02 * a11;
  float c11 = a00 * a22 - a02 * a20, c12 = a02 * a10 - a00 * a12;
  float c21 = a01 * a20 - a00 * a21, c22 = a00 * a11 - a01 * a10;
  float inv[3][3] = {{c00 * k, c01 * k, c02 * k}, {c10 * k, c11 * k, c12 * k}, {c20 * k, c21 * k, c22 * k}};
  float t[3] = {a.at(0, 3), a.at(1, 3), a.at(2, 3)};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) r.at(row, col) = inv[row][col];
    r.at(row, 3) = -(inv[row][0] * t[0] + inv[row][1] * t[1] + inv[row][2] * t[2]);
  }
#endif
  return r;
}

// Stored rotations are unit, so composing them needs no length test. Quaternion::Normalize's steps, with the
// four divisions in one instruction; one too long to normalise (its length overflows) becomes the identity,
// as one too short to normalise does.
[[gnu::always_inline]] inline Quaternion UnitRotation(Quaternion q) {
  const float n = std::sqrt(Quaternion::Dot(q, q));
  if (n < 1e-9f || !std::isfinite(n)) return Quaternion::identity();
#if defined(__SSE__)
  Quaternion r;
  _mm_storeu_ps(&r.x, _mm_div_ps(_mm_loadu_ps(&q.x), _mm_set1_ps(n)));
  return r;
#else
  return {q.x / n, q.y / n, q.z / n, q.w / n};
#endif
}

// a * b as Quaternion's operator* computes it, all four parts at once: each lane adds and subtracts the
// same products in the same order (x - y is x + -y to the bit).
Quaternion Compose(Quaternion a, Quaternion b) {
#if defined(__SSE__)
  const __m128 qa = _mm_loadu_ps(&a.x), qb = _mm_loadu_ps(&b.x);
  const __m128 lastNegated = _mm_set_ps(-0.0f, 0.0f, 0.0f, 0.0f);
  const __m128 t1 = _mm_mul_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(3, 3, 3, 3)), qb);
  const __m128 t2 = _mm_mul_ps(_mm_xor_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(0, 2, 1, 0)), lastNegated),
                               _mm_shuffle_ps(qb, qb, _MM_SHUFFLE(0, 3, 3, 3)));
  const __m128 t3 = _mm_mul_ps(_mm_xor_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(1, 0, 2, 1)), lastNegated),
                               _mm_shuffle_ps(qb, qb, _MM_SHUFFLE(1, 1, 0, 2)));
  const __m128 t4 = _mm_mul_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(2, 1, 0, 2)), _mm_shuffle_ps(qb, qb, _MM_SHUFFLE(2, 0, 2, 1)));
  Quaternion r;
  _mm_storeu_ps(&r.x, _mm_sub_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4));
  return r;
#else
  return a * b;
#endif
}

// All four parts finite: x - x is zero for a finite x and NaN for an infinite or NaN one.
[[gnu::always_inline]] inline bool AllFinite(Quaternion q) {
#if defined(__SSE__)
  const __m128 v = _mm_loadu_ps(&q.x), d = _mm_sub_ps(v, v);
  return _mm_movemask_ps(_mm_cmpunord_ps(d, d)) == 0;
#else
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
#endif
}

// Out of the setters' way: the line a refused value gets.
[[gnu::cold, gnu::noinline]] void RefuseNotFinite(const Transform& t, std::string_view what) {
  Log::Error("{}: refused a {} that is not finite", t.owner() ? t.owner()->name() : "?", what);
}

}  // namespace

Transform::Transform() { SetReceivesUpdates(false); }

void Transform::MarkCleanDirty() {
  LeaveCleanList();
  MarkSubtreeDirty();
}

void Transform::JoinCleanList() const {
  nextClean_ = parent_->firstClean_;
  prevClean_ = nullptr;
  if (nextClean_) nextClean_->prevClean_ = this;
  parent_->firstClean_ = this;
}

void Transform::LeaveCleanList() const {
  if (!parent_) return;
  (prevClean_ ? prevClean_->nextClean_ : parent_->firstClean_) = nextClean_;
  if (nextClean_) nextClean_->prevClean_ = prevClean_;
}

void Transform::MarkSubtreeDirty() const {
  // Only the clean parts need the mark, and every clean part hangs on its clean parent's list: the walk goes
  // down those lists (emptying them, as everything on them turns dirty) without a call per part. Waiting
  // listeners are clean, so they are all met.
  dirty_ = true;
  if (moveQueue_ && !moveNoted_) NoteMove();
  const Transform* t = firstClean_;
  firstClean_ = nullptr;
  while (t) {
    t->dirty_ = true;
    if (t->moveQueue_ && !t->moveNoted_) t->NoteMove();
    if (const Transform* c = t->firstClean_) {
      t->firstClean_ = nullptr;
      t = c;
      continue;
    }
    // On to the next clean sibling, climbing where there is none.
    while (!t->nextClean_) {
      t = t->parent_;
      if (t == this) return;
    }
    t = t->nextClean_;
  }
}

void Transform::LinkChild(Transform& c) {
  c.parent_ = this;
  // A clean child goes on a clean parent's list (a new parent's adoption marks it next), and under a dirty
  // one it turns dirty.
  if (!c.dirty_) {
    if (dirty_) c.MarkSubtreeDirty();
    else
      c.JoinCleanList();
  }
}

void Transform::UnlinkChild(Transform& c) {
  if (!c.dirty_) c.LeaveCleanList();
  c.parent_ = nullptr;
}

namespace {
// The rotation-and-scale part of a TRS matrix, columns of three, in Matrix4x4::TRS's products.
[[gnu::always_inline]] inline void BasisOf(Quaternion q, Vector3 sc, float* l) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  l[0] = (1 - 2 * (y * y + z * z)) * sc.x, l[1] = 2 * (x * y + w * z) * sc.x, l[2] = 2 * (x * z - w * y) * sc.x;
  l[3] = 2 * (x * y - w * z) * sc.y, l[4] = (1 - 2 * (x * x + z * z)) * sc.y, l[5] = 2 * (y * z + w * x) * sc.y;
  l[6] = 2 * (x * z + w * y) * sc.z, l[7] = 2 * (y * z - w * x) * sc.z, l[8] = (1 - 2 * (x * x + y * y)) * sc.z;
}
}  // namespace

void Transform::BuildBasis() const { BasisOf(localRotation_, localScale_, localBasis_); }

void Transform::RecomputeDirty() const {
  Transform* p = parent();
  const Quaternion q = localRotation_;
  if (!p) {
    // A root's pose is its TRS. TRS renormalises a rotation that drifted, which a stored one never has, so
    // the check only keeps the two the same. Roots are mostly bodies turned by every step: the basis is
    // worked out in place, not kept.
    const float n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (std::fabs(n2 - 1) < 1e-5f) {
      float l[9];
      BasisOf(q, localScale_, l);
      float (&r)[4][4] = localToWorld_.m;
      r[0][0] = l[0], r[0][1] = l[1], r[0][2] = l[2], r[0][3] = 0;
      r[1][0] = l[3], r[1][1] = l[4], r[1][2] = l[5], r[1][3] = 0;
      r[2][0] = l[6], r[2][1] = l[7], r[2][2] = l[8], r[2][3] = 0;
      r[3][0] = localPosition_.x, r[3][1] = localPosition_.y, r[3][2] = localPosition_.z, r[3][3] = 1;
    } else {
      localToWorld_ = Matrix4x4::TRS(localPosition_, q, localScale_);
    }
    worldRotation_ = q;
    worldStamp_ = changeStamp_;
  } else {
    p->Recompute();
    // A clean transform's ancestors are clean too (a move marks the whole subtree), so the parent's
    // stamp is the newest above it.
    worldStamp_ = std::max(changeStamp_, p->worldStamp_);
    // The parent's matrix times this one's TRS, written in place (this runs for every part of a moved car).
    // Both are affine (last row 0 0 0 1): the product skips the known zeros and sums the rest in the
    // order the general product does, so the result is the same.
    if (!basisSet()) BuildBasis();
    const float* l = localBasis_;
    const Vector3 t = localPosition_;
    const Matrix4x4& a = p->localToWorld_;
    float (&r)[4][4] = localToWorld_.m;
#if defined(__SSE__)
    // A whole column at once: each lane multiplies and sums in the order of the plain loop below.
    const __m128 a0 = _mm_loadu_ps(a.m[0]), a1 = _mm_loadu_ps(a.m[1]), a2 = _mm_loadu_ps(a.m[2]);
    auto column = [&](float k0, float k1, float k2) {
      return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(k0)), _mm_mul_ps(a1, _mm_set1_ps(k1))),
                        _mm_mul_ps(a2, _mm_set1_ps(k2)));
    };
    _mm_storeu_ps(r[0], column(l[0], l[1], l[2]));
    _mm_storeu_ps(r[1], column(l[3], l[4], l[5]));
    _mm_storeu_ps(r[2], column(l[6], l[7], l[8]));
    _mm_storeu_ps(r[3], _mm_add_ps(column(t.x, t.y, t.z), _mm_loadu_ps(a.m[3])));
    r[0][3] = r[1][3] = r[2][3] = 0;
#else
    const float lt[4][3] = {{l[0], l[1], l[2]}, {l[3], l[4], l[5]}, {l[6], l[7], l[8]}, {t.x, t.y, t.z}};
    for (int c = 0; c < 3; ++c) {
      for (int row = 0; row < 3; ++row)
        r[c][row] = a.m[0][row] * lt[c][0] + a.m[1][row] * lt[c][1] + a.m[2][row] * lt[c][2];
      r[c][3] = 0;
    }
    for (int row = 0; row < 3; ++row)
      r[3][row] = a.m[0][row] * lt[3][0] + a.m[1][row] * lt[3][1] + a.m[2][row] * lt[3][2] + a.m[3][row];
#endif
    r[3][3] = 1;
    // Unit rotations stay unit when multiplied: only the ones that are set are normalised.
    worldRotation_ = Compose(p->worldRotation_, q);
  }
  inverseValid_ = false;
  dirty_ = false;
  if (p) JoinCleanList();
}

void Transform::SetLocalPosition(Vector3 p) {
  if (!p.isFinite()) return RefuseNotFinite(*this, "position");
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
  if (!AllFinite(q)) return RefuseNotFinite(*this, "rotation");
  localRotation_ = UnitRotation(q);
  DropBasis();
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  if (!s.isFinite()) return;
  localScale_ = s;
  unitScale_ = s.x == 1 && s.y == 1 && s.z == 1;
  DropBasis();
  MarkDirty();
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
  Recompute();
  if (!inverseValid_) {
    worldToLocal_ = AffineInverse(localToWorld_);
    inverseValid_ = true;
  }
  return worldToLocal_;
}
Vector3 Transform::lossyScale() const {
  // Asked every frame along chains that mostly have no scale at all: a factor of exactly one changes no
  // bit of the product, so those parents are passed by on their flag and their scale is never read.
  Vector3 s = unitScale_ ? Vector3::one() : localScale_;
  for (const Transform* p = parent_; p; p = p->parent_)
    if (!p->unitScale_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetPosition(Vector3 p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(Quaternion q) {
  Transform* par = parent();
  SetLocalRotation(par ? Quaternion::Inverse(par->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  Transform* par = parent();
  if (!par) return SetLocalPose(p, q);
  SetLocalPose(par->InverseTransformPoint(p), Quaternion::Inverse(par->rotation()) * q);
}

void Transform::SetLocalPose(Vector3 p, Quaternion q) {
  // One change mark for both; each is refused on its own as the single setters do.
  const bool posOk = p.isFinite(), rotOk = AllFinite(q);
  if (!posOk) RefuseNotFinite(*this, "position");
  if (!rotOk) RefuseNotFinite(*this, "rotation");
  if (posOk) localPosition_ = p;
  if (rotOk) {
    localRotation_ = UnitRotation(q);
    DropBasis();
  }
  if (posOk || rotOk) MarkDirty();
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }

void Transform::Translate(Vector3 delta, bool relativeToSelf) {
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}
void Transform::Rotate(Vector3 eulerDeg, bool relativeToSelf) {
  Quaternion q = Quaternion::Euler(eulerDeg);
  if (relativeToSelf) SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}
void Transform::Rotate(Vector3 axis, float angleDeg, bool relativeToSelf) {
  if (relativeToSelf) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDeg, axis));
  else
    SetRotation(Quaternion::AngleAxis(angleDeg, axis) * rotation());
}
void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
  Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}
void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 dir = worldPoint - position();
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (owner()) owner()->SetParent(p ? p->owner() : nullptr, worldPositionStays);
}
Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent()) t = t->parent();
  return const_cast<Transform*>(t);
}
int Transform::childCount() const { return owner() ? static_cast<int>(owner()->childCount()) : 0; }
Transform* Transform::GetChild(int index) const {
  if (!owner() || index < 0 || index >= childCount()) {
    Log::Error("{}: child index {} is out of range (it has {})", owner() ? owner()->name() : "?", index, childCount());
    return nullptr;
  }
  return &owner()->child(static_cast<size_t>(index))->transform();
}
Transform* Transform::Find(std::string_view path) const {
  SceneObject* o = owner() ? owner()->Find(path) : nullptr;
  return o ? &o->transform() : nullptr;
}
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}
int Transform::GetSiblingIndex() const { return owner() ? owner()->siblingIndex() : 0; }
void Transform::SetSiblingIndex(int index) {
  if (owner()) owner()->SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::DetachChildren() {
  if (!owner()) return;
  while (owner()->childCount() > 0) owner()->child(0)->SetParent(nullptr, true);
}

}  // namespace engine
