#include "vehicle/Others/VEKO_WheelBlur.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/core/Assets.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "vehicle/Base/VEKO_Rotation.h"
#include "vehicle/Others/VEKO_GetBounds.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_WheelBlur)

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr char kBlurIntensity[] = "_BlurIntensity";

// The material's blur entry as kept, without a name lookup: trusted only as the map's first or last entry
// (both reached through the map's own header) under the blur's own name, since an erase or a copy into the
// map may have freed or reused the node. Null when it is not that.
float* KeptSlot(engine::Material& m, float* slot) {
  auto& floats = m.floats;
  if (!slot || floats.empty()) return nullptr;
  auto& entry = &floats.begin()->second == slot ? *floats.begin() : *floats.rbegin();
  if (&entry.second != slot || entry.first.size() != sizeof(kBlurIntensity) - 1 ||
      std::memcmp(entry.first.data(), kBlurIntensity, sizeof(kBlurIntensity) - 1) != 0)
    return nullptr;
  return slot;
}

// The renderer's instance is taken once (again if its material was swapped), and an unchanged value is not
// written again: this runs for every wheel every frame.
[[gnu::always_inline]] inline void SetBlur(VEKO_WheelBlur::Wheel& w, engine::MeshRenderer& r, float value) {
  const auto& slots = r.sharedMaterials();
  if (!w.material || slots.empty() || slots[0] != w.material) {
    w.material = r.material();
    w.writtenBlur = -1;
    w.blurSlot = nullptr;
  }
  if (!w.material || w.writtenBlur == value) return;
  w.writtenBlur = value;
  if (float* slot = KeptSlot(*w.material, w.blurSlot)) {
    *slot = value;
    return;
  }
  w.material->SetFloat(kBlurIntensity, value);
  auto& floats = w.material->floats;
  const auto it = floats.find(kBlurIntensity);
  w.blurSlot = it != floats.end() && (it == floats.begin() || std::next(it) == floats.end()) ? &it->second : nullptr;
}

// Matrix4x4::MultiplyPoint3x4 a column at a time: each lane multiplies and adds in the order of the plain form,
// so the point is the same to the bit, without the call (two a wheel a frame).
[[gnu::always_inline]] inline Vector3 AffinePoint(const engine::Matrix4x4& a, Vector3 p) {
#if defined(__SSE__)
  const __m128 r = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(a.m[0]), _mm_set1_ps(p.x)),
                                                    _mm_mul_ps(_mm_loadu_ps(a.m[1]), _mm_set1_ps(p.y))),
                                         _mm_mul_ps(_mm_loadu_ps(a.m[2]), _mm_set1_ps(p.z))),
                              _mm_loadu_ps(a.m[3]));
  alignas(16) float out[4];
  _mm_store_ps(out, r);
  return {out[0], out[1], out[2]};
#else
  return a.MultiplyPoint3x4(p);
#endif
}

// Where the wheel model sits, from its parent's pose: the blur needs only the point, not the model's matrix.
Vector3 ModelPosition(const engine::Transform& model) {
  const engine::Transform* parent = model.parent();
  return parent ? AffinePoint(parent->localToWorldMatrix(), model.localPosition()) : model.localPosition();
}

using veko::SameBits;

// The link's local pose as kept, all ten values to the bit: one test of the whole difference, no branch a value.
bool Unchanged(const VEKO_WheelBlur::Chain::Link& l) {
  const engine::Vector3 p = l.t->localPosition(), s = l.t->localScale();
  const engine::Quaternion q = l.t->localRotation();
  const auto diff = [](float a, float b) { return std::bit_cast<uint32_t>(a) ^ std::bit_cast<uint32_t>(b); };
  return (diff(p.x, l.position.x) | diff(p.y, l.position.y) | diff(p.z, l.position.z) | diff(q.x, l.rotation.x) |
          diff(q.y, l.rotation.y) | diff(q.z, l.rotation.z) | diff(q.w, l.rotation.w) | diff(s.x, l.scale.x) |
          diff(s.y, l.scale.y) | diff(s.z, l.scale.z)) == 0;
}

}  // namespace

void VEKO_WheelBlur::StartComponent() {
  VEKO_Component::StartComponent();
  CreateRenderers();
}

void VEKO_WheelBlur::DestroyRenderers() {
  for (int i = 0; i < transform().childCount(); ++i) world().Destroy(&transform().GetChild(i)->sceneObject());
  blurWheels.clear();
  blurIntensities.clear();
}

void VEKO_WheelBlur::DestroyRenderersEditor() {
  while (transform().childCount() > 0)
    world().DestroyImmediate(&transform().GetChild(transform().childCount() - 1)->sceneObject());
  blurWheels.clear();
  blurIntensities.clear();
}

void VEKO_WheelBlur::CreateRenderers() {
  DestroyRenderers();
  VEKO_CarController* car = CarController();
  if (!car) return;
  std::vector<VEKO_WheelCollider*> wheels;
  for (VEKO_WheelCollider* w : car->sceneObject().GetComponentsInChildren<VEKO_WheelCollider>(false))
    wheels.push_back(w);
  if (wheels.empty()) return;
  VEKO_Settings* settings = VEKOSettings();
  auto tmpl = settings && !settings->wheelBlur.empty() ? engine::Assets::Template(settings->wheelBlur) : nullptr;
  blurWheels.assign(wheels.size(), {});
  blurIntensities.assign(wheels.size(), 0);
  for (size_t i = 0; i < wheels.size(); ++i) {
    blurWheels[i].wheelCollider.Reset(wheels[i]);
    if (!tmpl) continue;
    engine::SceneObject* copy = world().Instantiate(*tmpl, &sceneObject());
    if (!copy) continue;
    copy->transform().SetLocalPosition(Vector3::zero());
    copy->transform().SetLocalRotation(Quaternion::identity());
    engine::MeshRenderer* r = copy->GetComponentInChildren<engine::MeshRenderer>(true);
    blurWheels[i].blurredWheel.Reset(r);
    if (r && targetMaterial) r->SetMaterial(targetMaterial);
  }
}

bool VEKO_WheelBlur::FindHolder(Wheel& w, engine::MeshRenderer& r) {
  const uint64_t structure = sceneObject().subtreeChangeCount();
  if (w.posedAt == structure) return false;
  w.root = r.transform().parent();
  w.holder = w.root ? w.root->parent() : nullptr;
  w.posedAt = structure;
  return true;
}

bool VEKO_WheelBlur::Chain::Holds(const engine::Transform& start, const engine::Transform& top) const {
  if (count < 0 || from != &start || car != &top || at != top.sceneObject().subtreeChangeCount()) return false;
  for (int i = 0; i < count; ++i)
    if (!Unchanged(links[static_cast<size_t>(i)])) return false;
  return true;
}

bool VEKO_WheelBlur::Chain::Keep(const engine::Transform& start, const engine::Transform& top) {
  count = -1;
  int n = 0;
  const engine::Transform* t = &start;
  for (; t && t != &top; t = t->parent()) {
    if (n == kMaxLinks) return false;
    links[static_cast<size_t>(n++)] = {t, t->localPosition(), t->localRotation(), t->localScale()};
  }
  if (t != &top) return false;
  count = n;
  at = top.sceneObject().subtreeChangeCount();
  from = &start;
  car = &top;
  return true;
}

bool VEKO_WheelBlur::HolderFrame(const engine::Transform& holder, const engine::Transform& car) {
  // The holder is the same for every wheel: checked once an update.
  if (checkedHolder_ != &holder) {
    checkedHolder_ = &holder;
    holderHolds_ = holderChain_.Holds(holder, car);
    if (!holderHolds_ && holderChain_.Keep(holder, car)) {
      holderHolds_ = true;
      // A holder sitting unmoved on the car (as it is made) is the car's own frame: no product to form.
      holderIsCar_ = true;
      for (int i = 0; i < holderChain_.count; ++i) {
        const Chain::Link& l = holderChain_.links[static_cast<size_t>(i)];
        const Vector3 p = l.position, s = l.scale;
        const Quaternion q = l.rotation;
        holderIsCar_ = holderIsCar_ && p.x == 0 && p.y == 0 && p.z == 0 && s.x == 1 && s.y == 1 && s.z == 1 &&
                       q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1;
      }
      holderFromCar_ = holder.worldToLocalMatrix() * car.localToWorldMatrix();
      carToHolder_ = holderIsCar_ ? Quaternion::identity() : Quaternion::Inverse(holder.rotation()) * car.rotation();
    }
    if (holderHolds_) worldToHolder_ = holderIsCar_ ? car.worldToLocalMatrix() : holderFromCar_ * car.worldToLocalMatrix();
  }
  return holderHolds_;
}

[[gnu::always_inline]] inline void VEKO_WheelBlur::Pose(Wheel& w, engine::MeshRenderer& r, VEKO_WheelCollider& wheel,
                                                        Vector3 local, const Quaternion* carToHolder, bool restructured,
                                                        float angle, float steer) {
  engine::Transform* root = w.root;
  // The pose in the holder's frame: the side comes from where the wheel sits in the holder, the offset pushes
  // outwards, and camber turns the mesh about the car's forward axis (turning about the car's own forward
  // after the car's rotation is the same turn).
  const bool right = local.x > 0;
  const float side = right ? 1.0f : -1.0f;
  local += offset * side;
  Quaternion rotation = w.steerTurn.EulerXY(angle, steer);
  if (wheel.camber != 0) {
    if (w.camberFor != wheel.camber || w.camberSide != side) {
      w.camberTurn = Quaternion::AngleAxis(side * wheel.camber, Vector3::forward());
      w.camberFor = wheel.camber;
      w.camberSide = side;
    }
    rotation = w.camberTurn * rotation;
  }
  if (carToHolder) rotation = *carToHolder * rotation;
  // A wheel at rest leaves its blur where it was.
  if (!w.rootPosed || !SameBits(local, w.rootPosition) || !SameBits(rotation, w.rootGiven) ||
      !SameBits(root->localPosition(), w.rootPosition) || !SameBits(root->localRotation(), w.rootKept)) {
    root->SetLocalPosition(local);
    root->SetLocalRotation(rotation);  // the first write marked the subtree dirty, this one only stamps it
    w.rootPosed = true;
    w.rootPosition = root->localPosition();
    w.rootGiven = rotation;
    w.rootKept = root->localRotation();
  }
  if (restructured || w.posedRight != right || w.posedScale != scale) {
    static const Quaternion kRightMesh = Quaternion::Euler(0, 180, 90), kLeftMesh = Quaternion::Euler(0, 0, 90);
    const Quaternion& meshRotation = right ? kRightMesh : kLeftMesh;
    if (r.transform().localRotation() != meshRotation) r.transform().SetLocalRotation(meshRotation);
    if (r.transform().localScale() != Vector3{scale, scale, scale}) r.transform().SetLocalScale({scale, scale, scale});
    w.posedRight = right;
    w.posedScale = scale;
  }
}

void VEKO_WheelBlur::Place(Wheel& w, Vector3 position, float angle) {
  engine::MeshRenderer* r = w.blurredWheel.get();
  VEKO_WheelCollider* wheel = w.wheelCollider.get();
  VEKO_CarController* car = CarController();
  if (!r || !wheel || !car) return;
  const bool restructured = FindHolder(w, *r);
  if (w.root) PlaceAt(w, *r, *wheel, *car, position, restructured, angle);
}

void VEKO_WheelBlur::PlaceAt(Wheel& w, engine::MeshRenderer& r, VEKO_WheelCollider& wheel, VEKO_CarController& car,
                             Vector3 position, bool restructured, float angle) {
  const engine::Transform* holder = w.holder;
  const Quaternion body = car.transform().rotation();
  const Quaternion carToHolder = holder ? Quaternion::Inverse(holder->rotation()) * body : body;
  engine::WheelCollider* wc = wheel.WheelCollider();
  Pose(w, r, wheel, holder ? holder->InverseTransformPoint(position) : position, &carToHolder, restructured, angle,
       wc ? wc->steerAngle : 0);
}

void VEKO_WheelBlur::Update() {
  const float dt = engine::Time::deltaTime();
  const float follow = std::clamp(dt * smoothness, 0.0f, 1.0f);
  if (blurIntensities.size() < blurWheels.size()) blurIntensities.resize(blurWheels.size(), 0);
  VEKO_CarController* car = CarController();
  checkedHolder_ = nullptr;
  for (size_t i = 0; i < blurWheels.size(); ++i) {
    Wheel& w = blurWheels[i];
    engine::MeshRenderer* r = w.blurredWheel.get();
    VEKO_WheelCollider* wheel = w.wheelCollider.get();
    if (!r || !wheel) continue;
    engine::WheelCollider* wc = wheel->WheelCollider();
    float rpm = wc ? wc->rpm() : 0;
    w.wheelRPM += dt * (rpm * 6 / 5);
    blurIntensities[i] += (std::fabs(rpm / 2000) - blurIntensities[i]) * follow;
    SetBlur(w, *r, blurIntensities[i]);
    if (!car) continue;
    const bool restructured = FindHolder(w, *r);
    if (!w.root) continue;
    const float angle = w.wheelRPM * rotationSpeed;
    // The holder rides with the car: its frame follows from the car's pose, without a pose of its own.
    engine::Transform* model = wheel->wheelModel.get();
    const Vector3 at = model ? ModelPosition(*model) : wheel->transform().position();
    // The holder is the same for every wheel: after the first, the answer is at hand without a call.
    if (w.holder && (checkedHolder_ == w.holder ? holderHolds_ : HolderFrame(*w.holder, car->transform())))
      Pose(w, *r, *wheel, AffinePoint(worldToHolder_, at), holderIsCar_ ? nullptr : &carToHolder_, restructured, angle,
           wc ? wc->steerAngle : 0);
    else
      PlaceAt(w, *r, *wheel, *car, at, restructured, angle);
  }
}

void VEKO_WheelBlur::Reload() {
  for (Wheel& w : blurWheels) {
    engine::MeshRenderer* r = w.blurredWheel.get();
    VEKO_WheelCollider* wheel = w.wheelCollider.get();
    if (!r || !wheel) continue;
    w.wheelRPM = 0;
    SetBlur(w, *r, 0);
    engine::Transform* model = wheel->wheelModel.get();
    Place(w, model ? model->position() : wheel->transform().position(), 0);
  }
}

void VEKO_WheelBlur::Toggle() {
  for (Wheel& w : blurWheels) {
    VEKO_WheelCollider* wheel = w.wheelCollider.get();
    if (!w.blurredWheel || !wheel) continue;
    engine::Transform* model = wheel->wheelModel.get();
    Vector3 centre = model ? VEKO_GetBounds::GetBoundsCenter(*model) : wheel->transform().position();
    Place(w, centre, w.wheelRPM);
  }
}
