/*
 * Declares the dashboard component: references to its widgets, the needle dial type and the entry
 * points that refresh them. Other code reaches the dashboard through Instance(), which fills the
 * private cache behind instance(). The options subscription is tied to the enabled state.
 */
#pragma once
// The dashboard canvas: speed, engine speed, gear, aid and light states, nitrous and fuel, recorder state.
#include <memory>
#include <vector>

#include "engine/render/AssetField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "vehicle/Base/VEKO_UIComponent.h"
#include "vehicle/Event/VEKO_EventList.h"

class VEKO_CarController;

class VEKO_UIManager : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UIManager, VEKO_UIComponent)

  // A needle dial; nothing in the package drives it.
  struct SpeedOMeter {
    // Operate relies on these values: 0 turns x, 1 turns y and anything else turns z.
    enum class TurnAxis { X = 0, Y = 1, Z = 2 };
    engine::Ref<engine::SceneObject> needle;
    engine::Ref<engine::Image> DRPImgfill;
    TurnAxis turnAxis = TurnAxis::Z;
    // Angle added per unit of input: 1000 units move the needle by -24.5.
    float multiplierRotation = -0.0245f;
    float needleDefaultAngle = -1;  ///< -1: not captured yet
    float needleAngle = 0;
    float needleInput = 0;
    CD_PLAIN_FIELDS(needle, DRPImgfill, turnAxis, multiplierRotation)

    void Operate(float input);

   private:
    // Tells whether needleDefaultAngle has been read from the needle; the flag is needed because
    // -1 can also be a real angle.
    bool captured_ = false;
  };

  // Rewritten on each LateUpdate from the registry's active player car, so a value set elsewhere
  // lasts only until then.
  engine::Ref<VEKO_CarController> carController;
  engine::Ref<engine::SceneObject> oldEventReceiver, newEventReceiver, dashboard, mobileControllers, customization,
      settings, rebindInputs, spawnVehicles, spawnPrototypeVehicles, dnrp, gearUp, gearDown;
  SpeedOMeter speedometer;
  engine::Ref<engine::Image> left, right, headlights, ESP, ABS, TCS, NOS, gas;
  engine::Ref<engine::Text> speedText, RPMText, gearText;
  engine::Ref<engine::SceneObject> recording, replaying;
  engine::Ref<engine::Button> rebindInputsButton;
  engine::Ref<engine::Image> SpeedImgfill, Speeddial;
  engine::Ref<engine::Text> speedBaiweiText, speedShiweiText, speedGeweiText;  ///< hundreds, tens, ones digit
  engine::Ref<engine::Image> speedBg;
  // With fewer than two entries the background sprite is left unchanged.
  std::vector<std::shared_ptr<engine::Sprite>> speedBgsprites;  ///< [0] below 81, [1] from 81
  engine::Ref<engine::Image> speedPercentage;

  CD_FIELDS(oldEventReceiver, newEventReceiver, dashboard, mobileControllers, customization, settings, rebindInputs,
            spawnVehicles, spawnPrototypeVehicles, dnrp, gearUp, gearDown, speedometer, left, right, headlights, ESP,
            ABS, TCS, NOS, gas, speedText, RPMText, gearText, recording, replaying, rebindInputsButton, SpeedImgfill,
            Speeddial, speedBaiweiText, speedShiweiText, speedGeweiText, speedBg, speedBgsprites, speedPercentage)

  // The cached dashboard, else the first in the scene; nullptr when the scene has none.
  static VEKO_UIManager* Instance();

  // The sign of value is ignored, so reversing fills the dial too: -30 of 120 gives 0.25.
  void UpdateSpeedDial(float value, float Maxvalue);
  void VEKO_InputManager_OnOptions();
  CD_METHODS(VEKO_InputManager_OnOptions)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  static engine::Ref<VEKO_UIManager>& instance();
  // Kept so that OnDisable can remove exactly this subscription; 0 while there is none.
  VEKO_EventList<>::Id optionsSubscription_ = 0;
};

// The names follow the enumerators' order; keep both lists in step.
CD_ENUM_NAMES(VEKO_UIManager::SpeedOMeter::TurnAxis, "X", "Y", "Z")
