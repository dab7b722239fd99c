#pragma once
// Customization manager of the wheels: swaps the visible wheel models of every wheel for an entry of the
// shared changeable-wheel list and fits the physics radius to it; puts the stock wheels back.
#include <vector>

#include "vehicle/Base/IVEKO_UpgradeComponent.h"
#include "vehicle/Base/VEKO_UpgradeComponent.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

class VEKO_VehicleUpgrade_WheelManager : public VEKO_UpgradeComponent, public IVEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_WheelManager, VEKO_UpgradeComponent)

  static constexpr const char* kCopyName = "VEKO_ChangedWheel";  ///< name of a fitted copy below a wheel model

  int wheelIndex = -1;  ///< chosen entry of the changeable-wheel list; -1 stock

  // The part's own registration serves both interfaces.
  void Initialize(VEKO_CarController* car) override { VEKO_UpgradeComponent::Initialize(car); }
  void Initialize();
  // With `IsPay` the choice is recorded (and saved with the customizer's autoSave); -1 fits the stock wheels.
  void UpdateWheel(int index, bool IsPay);
  void UpdateWheelWithoutSave(int index);
  // Fits the stock wheels back with their stock radius.
  void Restore();
  // Puts a copy of `wheel` on every wheel model, mirrored on the right side; the physics radius follows the
  // copy's drawn size when `applyRadius`.
  void ChangeWheels(engine::SceneObject* wheel, bool applyRadius);
  // A hidden copy of the stock wheel model, made on first use; nullptr while the car has no wheel model.
  engine::SceneObject* DefaultWheelObj();
  // The live, hidden copy of list entry `index` that ChangeWheels copies from; nullptr when there is none.
  engine::SceneObject* ListWheel(int index);

  CD_METHODS(UpdateWheelWithoutSave)

 private:
  bool Fit(int index);
  void CaptureStockRadii();
  engine::Ref<engine::SceneObject> defaultWheel_;
  engine::Ref<engine::SceneObject> templates_;
  std::vector<engine::Ref<engine::SceneObject>> listWheels_;
  struct StockRadius {
    engine::Ref<VEKO_WheelCollider> wheel;
    float radius;
  };
  std::vector<StockRadius> stockRadii_;
  std::vector<engine::Ref<engine::SceneObject>> hidden_;  // stock parts ChangeWheels switched off
  std::vector<engine::Ref<engine::Renderer>> hiddenRenderers_;
};
