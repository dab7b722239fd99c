#pragma once
// Customization manager of the suspension and colour tuning: spring, damper, travel and ride height per
// axle, camber, headlight and tyre-smoke colour. After it has initialised, its record is the loadout's.
#include <memory>

#include "engine/math/Color.h"
#include "vehicle/Base/IVEKO_UpgradeComponent.h"
#include "vehicle/Base/VEKO_UpgradeComponent.h"
#include "vehicle/Customization/VEKO_CustomizationData.h"

class VEKO_Axle;

class VEKO_VehicleUpgrade_CustomizationManager : public VEKO_UpgradeComponent, public IVEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_CustomizationManager, VEKO_UpgradeComponent)

  static constexpr float kSmokeAlpha = 0.35f;             ///< tyre smoke is always drawn this see-through
  static constexpr float kMinSuspensionDistance = 0.05f;  ///< m; 0.01 or less becomes this

  std::shared_ptr<VEKO_CustomizationData> customizationData = std::make_shared<VEKO_CustomizationData>();
  std::shared_ptr<VEKO_CustomizationData> customizationDataDefault = std::make_shared<VEKO_CustomizationData>();

  // The part's own registration serves both interfaces.
  void Initialize(VEKO_CarController* car) override { VEKO_UpgradeComponent::Initialize(car); }
  // Applies the loadout's record at the end of this frame.
  void Initialize();
  engine::Routine InitializeDelayed();
  // Puts the car back to the stock values captured at the first initialisation.
  void Restore();
  void Repair();

  void SetFrontSuspensionsSpringForce(float targetValue);
  void SetRearSuspensionsSpringForce(float targetValue);
  void SetFrontSuspensionsSpringDamper(float targetValue);
  void SetRearSuspensionsSpringDamper(float targetValue);
  void SetFrontSuspensionsDistances(float distance);
  void SetRearSuspensionsDistances(float distance);
  void SetFrontSuspensionsTargetPos(float targetPosition);
  void SetRearSuspensionsTargetPos(float targetPosition);
  void SetAllSuspensionsTargetPos(float targetPosition);
  void SetFrontCambers(float camberAngle);
  void SetRearCambers(float camberAngle);
  void SetHeadlightsColor(engine::Color color);
  void SetSmokeColor(engine::Color color);

  CD_METHODS(SetFrontSuspensionsSpringForce, SetRearSuspensionsSpringForce, SetFrontSuspensionsSpringDamper,
             SetRearSuspensionsSpringDamper, SetFrontSuspensionsDistances, SetRearSuspensionsDistances,
             SetFrontSuspensionsTargetPos, SetRearSuspensionsTargetPos, SetAllSuspensionsTargetPos, SetFrontCambers,
             SetRearCambers, Restore, Repair)

 private:
  enum class Spring { Force, Damper };
  void SetSpring(VEKO_Axle* axle, Spring which, float value);
  void SetDistance(VEKO_Axle* axle, float distance);
  void SetTarget(VEKO_Axle* axle, float rideHeight);
  void SetCamber(VEKO_Axle* axle, float angle);
  // Fills `d` from the car; `lastHeadlight` reads every headlight and keeps the last one's colour.
  void Capture(VEKO_CustomizationData& d, bool lastHeadlight);
  void ApplyAll(const VEKO_CustomizationData& d);
  void RecordAndSave();
};
