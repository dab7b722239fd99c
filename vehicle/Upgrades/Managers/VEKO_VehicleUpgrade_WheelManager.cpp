/*
 * Replaces the visible wheels with copies of a model from the changeable wheel list, and can bring
 * the stock wheels back. Fit is the central step: index -1 leads to Restore, any other goes
 * through ListWheel to ChangeWheels. ChangeWheels hides the stock parts instead of destroying them
 * and notes in hidden_, hiddenRenderers_ and stockRadii_ what Restore must put back. Initialize
 * fits the loadout's wheel, and a paid UpdateWheel also calls Refresh and, with autoSave, Save.
 */
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_WheelManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/render/Renderer.h"
#include "vehicle/Customization/VEKO_CustomizationLoadout.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Others/VEKO_GetBounds.h"
#include "vehicle/Settings/VEKO_ChangableWheels.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_VehicleUpgrade_WheelManager)

engine::SceneObject* VEKO_VehicleUpgrade_WheelManager::DefaultWheelObj() {
  if (defaultWheel_) return defaultWheel_.get();
  VEKO_CarController* car = CarController();
  if (!car) return nullptr;
  // Only the first wheel counts: each path through the body returns, so the later ones are not
  // looked at.
  for (VEKO_WheelCollider* w : car->GetComponentsInChildren<VEKO_WheelCollider>(false)) {
    engine::Transform* model = w->wheelModel.get();
    if (!model) return nullptr;
    engine::SceneObject* copy = world().Instantiate(model->sceneObject(), &sceneObject());
    copy->SetName("VEKO_DefaultWheel");
    // Position, rotation and scale are reset because the copy now hangs below the manager, not in
    // its place on the car.
    copy->transform().SetLocalPosition({});
    copy->transform().SetLocalRotation(engine::Quaternion::identity());
    copy->transform().SetLocalScale(engine::Vector3::one());
    // Earlier fitted copies are no part of the stock wheel.
    for (size_t i = copy->childCount(); i-- > 0;)
      if (copy->child(i)->name() == kCopyName) world().DestroyImmediate(copy->child(i));
    // ChangeWheels switches off renderers on the model itself, and a copy taken after that would
    // stay invisible without this.
    for (engine::Renderer* r : copy->GetComponents<engine::Renderer>()) r->SetEnabled(true);
    copy->SetActive(false);
    defaultWheel_.Reset(copy);
    return copy;
  }
  return nullptr;
}

engine::SceneObject* VEKO_VehicleUpgrade_WheelManager::ListWheel(int index) {
  VEKO_ChangableWheels* list = VEKO_ChangableWheels::Instance();
  if (!list || index < 0 || index >= static_cast<int>(list->wheels.size())) return nullptr;
  const auto i = static_cast<size_t>(index);
  // Sized to the whole list, so slots match list indices: asking for index 4 of 6 grows an empty
  // cache to 6 slots. Wheels loaded earlier keep their slots.
  if (listWheels_.size() <= i) listWheels_.resize(list->wheels.size());
  if (listWheels_[i]) return listWheels_[i].get();
  auto tmpl = engine::Assets::Template(list->wheels[i].wheel);
  if (!tmpl) return nullptr;
  if (!templates_) {
    // Held below an inactive object: the copies ChangeWheels makes from them are active, they are not drawn.
    engine::SceneObject& holder = sceneObject().CreateChild("VEKO_WheelTemplates");
    // The holder is inactive, not the templates themselves, so their own active flag is not
    // changed here. ChangeWheels tests that flag and ignores a wheel whose flag is off.
    holder.SetActive(false);
    templates_.Reset(&holder);
  }
  engine::SceneObject* wheel = world().Instantiate(*tmpl, templates_.get());
  if (!wheel) return nullptr;
  listWheels_[i].Reset(wheel);
  return wheel;
}

void VEKO_VehicleUpgrade_WheelManager::CaptureStockRadii() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  for (const auto& ref : car->AllWheelColliders()) {
    VEKO_WheelCollider* w = ref.get();
    engine::WheelCollider* physics = w ? w->WheelCollider() : nullptr;
    if (!physics) continue;
    // Each wheel is captured once. If a stock radius of 0.34 has become 0.40 through a fitted
    // wheel, reading it again would store 0.40 as stock, and Restore could not return to 0.34.
    const bool known =
        std::any_of(stockRadii_.begin(), stockRadii_.end(), [&](const StockRadius& s) { return s.wheel.get() == w; });
    if (!known) stockRadii_.push_back({engine::Ref<VEKO_WheelCollider>(w), physics->radius});
  }
}

void VEKO_VehicleUpgrade_WheelManager::ChangeWheels(engine::SceneObject* wheel, bool applyRadius) {
  // An inactive wheel is refused here, before any stock part has been hidden.
  if (!wheel || !wheel->activeSelf()) return;
  VEKO_CarController* car = CarController();
  if (!car || car->AllWheelColliders().empty()) return;
  // Has to run before the loop, which overwrites the radii.
  CaptureStockRadii();
  for (const auto& ref : car->AllWheelColliders()) {
    VEKO_WheelCollider* w = ref.get();
    engine::Transform* model = w ? w->wheelModel.get() : nullptr;
    if (!model) continue;
    engine::SceneObject& modelObj = model->sceneObject();
    // An earlier copy goes rather than piling up hidden below the model; what the stock wheel showed is
    // remembered so that Restore can show it again.
    for (size_t i = modelObj.childCount(); i-- > 0;) {
      // Going from the last child to the first keeps the remaining indices valid: destroying child
      // 2 does not move children 1 and 0.
      engine::SceneObject* child = modelObj.child(i);
      if (child->name() == kCopyName) {
        world().DestroyImmediate(child);
      } else if (child->activeSelf()) {
        // Only children that are visible now are hidden and noted. One that was already off stays
        // out of hidden_, so Restore does not switch it on, and a second fitting adds no
        // duplicates.
        child->SetActive(false);
        hidden_.emplace_back(child);
      }
    }
    // The stock mesh may sit on the model object itself.
    for (engine::Renderer* r : modelObj.GetComponents<engine::Renderer>())
      if (r->enabled()) {
        // The same rule applies to renderers: those already disabled are not noted and stay
        // disabled after Restore.
        r->SetEnabled(false);
        hiddenRenderers_.emplace_back(r);
      }
    engine::SceneObject* copy =
        world().Instantiate(*wheel, w->transform().position(), w->transform().rotation(), &modelObj);
    if (!copy) continue;
    copy->SetName(kCopyName);
    // The copy was created at the wheel collider's pose; zeroing the local values lines it up with
    // the model, so it follows the model's movement.
    copy->transform().SetLocalPosition({});
    copy->transform().SetLocalRotation(engine::Quaternion::identity());
    copy->SetActive(true);
    if (applyRadius) {
      // Measured on the placed and active copy, before the mirroring below makes a scale negative.
      const float extent = VEKO_GetBounds::MaxBoundsExtent(copy->transform());
      engine::WheelCollider* physics = w->WheelCollider();
      // A copy with no measurable size leaves the radius as it is, so it does not become zero.
      if (physics && extent > 0) physics->radius = extent;
    }
    // Wheels at positive local x are mirrored so that the same model faces outward on both sides:
    // a scale of (1, 1, 1) becomes (-1, 1, 1).
    if (w->transform().localPosition().x > 0) {
      engine::Vector3 s = copy->transform().localScale();
      s.x = -s.x;
      copy->transform().SetLocalScale(s);
    }
  }
}

void VEKO_VehicleUpgrade_WheelManager::Restore() {
  if (engine::SceneObject* stock = DefaultWheelObj()) stock->SetActive(false);
  VEKO_CarController* car = CarController();
  if (!car) return;
  // Undoing the change shows the stock wheel exactly as designed, where a copy of it would stack a second
  // mesh on the model's own renderer.
  for (const auto& ref : car->AllWheelColliders()) {
    // Both the wheel and its model may be gone; such an entry is skipped and the others are still
    // cleaned.
    engine::Transform* model = ref ? ref->wheelModel.get() : nullptr;
    if (!model) continue;
    for (size_t i = model->sceneObject().childCount(); i-- > 0;)
      if (model->sceneObject().child(i)->name() == kCopyName) world().DestroyImmediate(model->sceneObject().child(i));
  }
  // The references are tested one by one, since an object may have been destroyed after it was
  // hidden.
  for (auto& ref : hidden_)
    if (engine::SceneObject* o = ref.get()) o->SetActive(true);
  for (auto& ref : hiddenRenderers_)
    if (engine::Renderer* r = ref.get()) r->SetEnabled(true);
  // Emptied so that the next fitting starts a fresh record. The stock radii are kept, because they
  // are captured only once.
  hidden_.clear();
  hiddenRenderers_.clear();
  // The designed radius, not one measured from the mesh.
  for (const StockRadius& s : stockRadii_)
    if (VEKO_WheelCollider* w = s.wheel.get())
      if (engine::WheelCollider* physics = w->WheelCollider()) physics->radius = s.radius;
}

bool VEKO_VehicleUpgrade_WheelManager::Fit(int index) {
  if (index == -1) {
    wheelIndex = -1;
    Restore();
    return true;
  }
  // The wheel is looked up before wheelIndex changes, so an unknown index returns false and leaves
  // the current wheel and its index in place.
  engine::SceneObject* wheel = ListWheel(index);
  if (!wheel) {
    engine::Log::ErrorText("VEKO_ChangableWheels doesn't have that wheelIndex numbered " + std::to_string(index));
    return false;
  }
  wheelIndex = index;
  ChangeWheels(wheel, true);
  return true;
}

void VEKO_VehicleUpgrade_WheelManager::Initialize() {
  // Asks for the stock copy before any fitting, while the model still has its designed look.
  if (engine::SceneObject* stock = DefaultWheelObj()) stock->SetActive(false);
  VEKO_CustomizationLoadout* loadout = Loadout();
  if (!loadout) return;
  // A stored entry that the list no longer has means the stock wheels.
  if (!Fit(loadout->wheel)) Fit(-1);
}

// The result is dropped: an unknown index only logs an error and the car keeps its wheels.
void VEKO_VehicleUpgrade_WheelManager::UpdateWheelWithoutSave(int index) { Fit(index); }

void VEKO_VehicleUpgrade_WheelManager::UpdateWheel(int index, bool IsPay) {
  // A failed fitting is not recorded, even when paid. Index -1 counts as success, so a return to
  // the stock wheels can be recorded and saved as well.
  if (!Fit(index) || !IsPay) return;
  Refresh(this);
  VEKO_CarController* car = CarController();
  VEKO_Customizer* customizer = car ? car->Customizer() : nullptr;
  if (customizer && customizer->autoSave) Save();
}
