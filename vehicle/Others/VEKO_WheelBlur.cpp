#include "vehicle/Others/VEKO_WheelBlur.h"

#include <algorithm>
#include <cmath>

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

constexpr const char* kBlurIntensity = "_BlurIntensity";

// The renderer's instance is taken once (again if its material was swapped), and an unchanged value is not
// written again: this runs for every wheel every frame.
void SetBlur(VEKO_WheelBlur::Wheel& w, engine::MeshRenderer& r, float value) {
  const auto& slots = r.sharedMaterials();
  if (!w.material || slots.empty() || slots[0] != w.material) {
    w.material = r.material();
    w.writtenBlur = -1;
  }
  if (!w.material || w.writtenBlur == value) return;
  w.material->SetFloat(kBlurIntensity, value);
  w.writtenBlur = value;
}

// Where the wheel model sits, from its parent's pose: the blur needs only the point, not the model's matrix.
Vector3 ModelPosition(const engine::Transform& model) {
  const engine::Transform* parent = model.parent();
  return parent ? parent->TransformPoint(model.localPosition()) : model.localPosition();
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

void VEKO_WheelBlur::Place(Wheel& w, Vector3 position, float angle) {
  engine::MeshRenderer* r = w.blurredWheel.get();
  VEKO_WheelCollider* wheel = w.wheelCollider.get();
  VEKO_CarController* car = CarController();
  if (!r || !wheel || !car) return;
  // This runs for every wheel every frame: the hierarchy is walked again only when the one under the blur
  // changed, and the mesh's own rotation and scale are written only for a new side or scale.
  const uint64_t structure = sceneObject().subtreeChangeCount();
  const bool restructured = w.posedAt != structure;
  if (restructured) {
    w.root = r->transform().parent();
    w.holder = w.root ? w.root->parent() : nullptr;
    w.posedAt = structure;
  }
  engine::Transform* root = w.root;
  if (!root) return;
  engine::WheelCollider* wc = wheel->WheelCollider();
  float steer = wc ? wc->steerAngle : 0;
  // The pose in the holder's frame, written as it is kept: the side comes from where the wheel sits in the
  // holder, the offset pushes outwards, and camber turns the mesh about the car's forward axis (turning
  // about the car's own forward after the car's rotation is the same turn).
  const engine::Transform* holder = w.holder;
  Vector3 local = holder ? holder->InverseTransformPoint(position) : position;
  const bool right = local.x > 0;
  const float side = right ? 1.0f : -1.0f;
  local += offset * side;
  // The car's rotation seen from the holder is the same for every wheel of a frame: worked out once.
  const uint64_t bodyStamp = car->transform().changeCount();
  const uint64_t holderStamp = holder ? holder->changeCount() : 0;
  if (frameHolder_ != holder || frameBody_ != &car->transform() || frameBodyStamp_ != bodyStamp ||
      frameHolderStamp_ != holderStamp) {
    const Quaternion body = car->transform().rotation();
    frameToHolder_ = holder ? Quaternion::Inverse(holder->rotation()) * body : body;
    frameHolder_ = holder;
    frameBody_ = &car->transform();
    frameBodyStamp_ = bodyStamp;
    frameHolderStamp_ = holderStamp;
  }
  Quaternion rotation = veko::EulerXY(angle, steer);
  if (wheel->camber != 0) rotation = Quaternion::AngleAxis(side * wheel->camber, Vector3::forward()) * rotation;
  rotation = frameToHolder_ * rotation;
  root->SetLocalPosition(local);
  root->SetLocalRotation(rotation);  // the first write marked the subtree dirty, this one only stamps it
  if (restructured || w.posedRight != right || w.posedScale != scale) {
    static const Quaternion kRightMesh = Quaternion::Euler(0, 180, 90), kLeftMesh = Quaternion::Euler(0, 0, 90);
    const Quaternion& meshRotation = right ? kRightMesh : kLeftMesh;
    if (r->transform().localRotation() != meshRotation) r->transform().SetLocalRotation(meshRotation);
    if (r->transform().localScale() != Vector3{scale, scale, scale}) r->transform().SetLocalScale({scale, scale, scale});
    w.posedRight = right;
    w.posedScale = scale;
  }
}

void VEKO_WheelBlur::Update() {
  const float dt = engine::Time::deltaTime();
  if (blurIntensities.size() < blurWheels.size()) blurIntensities.resize(blurWheels.size(), 0);
  for (size_t i = 0; i < blurWheels.size(); ++i) {
    Wheel& w = blurWheels[i];
    engine::MeshRenderer* r = w.blurredWheel.get();
    VEKO_WheelCollider* wheel = w.wheelCollider.get();
    if (!r || !wheel) continue;
    engine::WheelCollider* wc = wheel->WheelCollider();
    float rpm = wc ? wc->rpm() : 0;
    w.wheelRPM += dt * (rpm * 6 / 5);
    blurIntensities[i] += (std::fabs(rpm / 2000) - blurIntensities[i]) * std::clamp(dt * smoothness, 0.0f, 1.0f);
    SetBlur(w, *r, blurIntensities[i]);
    engine::Transform* model = wheel->wheelModel.get();
    Place(w, model ? ModelPosition(*model) : wheel->transform().position(), w.wheelRPM * rotationSpeed);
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
