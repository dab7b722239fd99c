/*
 * Gathers the tuning values as public fields with defaults, plus one lookup that depends on
 * several of them. SelectedBehaviorType() combines overrideBehavior, behaviorSelectedIndex and the
 * length of behaviorTypes into a preset pointer or null, so callers must handle null. That pointer
 * leads into the behaviorTypes vector, so adding or removing presets can invalidate it. Apart from
 * the private warned index, the members are plain data named in the field lists.
 */
#pragma once
// The vehicle package's settings record: global physics and frame options, behaviour presets, layers, defaults.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/AnimationCurve.h"
#include "vehicle/Vehicle/VEKO_Differential.h"

class VEKO_Settings : public engine::Asset {
 public:
  CD_TYPE(VEKO_Settings, engine::Asset)

  enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

  // One driving-behaviour preset.
  struct BehaviorType {
    std::string behaviorName = "New Behavior";
    bool ABS = true, ESP = true, TCS = true, steeringHelper = true, tractionHelper = true;
    // Off by default, unlike the aids on the line above, so a new preset does not drift unless its
    // data says so.
    bool angularDragHelper = false, driftMode = false, driftAngleLimiter = false;
    float driftAngleLimit = 30;  ///< degrees
    float driftAngleCorrectionFactor = 3;
    // Each new preset builds its own curve. By default the angle falls from 40 degrees at
    // standstill to 20 at 50 km/h and 5 at 200 km/h.
    engine::AnimationCurve steeringCurve = DefaultSteeringCurve();  ///< steer angle (deg) by speed (km/h)
    float steeringSensitivity = 1;
    bool counterSteering = true, limitSteering = true;
    VEKO_Differential::DifferentialType differentialType = VEKO_Differential::DifferentialType::Open;
    // The Minimum/Maximum pairs are separate floats that the record neither clamps nor reorders,
    // so readers get them exactly as the data gives them.
    float counterSteeringMinimum = 0.5f, counterSteeringMaximum = 1;
    float steeringSpeedMinimum = 0.5f, steeringSpeedMaximum = 1;
    float steeringHelperStrengthMinimum = 0.1f, steeringHelperStrengthMaximum = 1;
    float tractionHelperStrengthMinimum = 0.1f, tractionHelperStrengthMaximum = 1;
    float angularDrag = 0.1f;
    float angularDragHelperMinimum = 0.1f, angularDragHelperMaximum = 1;
    // Has no maximum beside it, unlike the neighbouring pairs.
    float antiRollMinimum = 1000;  ///< N
    float gearShiftingThreshold = 0.8f;
    // The default range is 150 to 500 milliseconds.
    float gearShiftingDelayMinimum = 0.15f, gearShiftingDelayMaximum = 0.5f;  ///< seconds
    // Each friction set is two points, an extremum and an asymptote, given as slip and value. With
    // these defaults the value goes from 1 at slip 0.4 down to 0.5 at slip 0.8.
    float forwardExtremumSlip_F = 0.4f, forwardExtremumValue_F = 1, forwardAsymptoteSlip_F = 0.8f,
          forwardAsymptoteValue_F = 0.5f;
    // The _R defaults are not a copy of the _F ones: the forward peak is 0.95 instead of 1, and
    // the asymptote comes at slip 0.75 instead of 0.8.
    float forwardExtremumSlip_R = 0.4f, forwardExtremumValue_R = 0.95f, forwardAsymptoteSlip_R = 0.75f,
          forwardAsymptoteValue_R = 0.5f;
    float sidewaysExtremumSlip_F = 0.4f, sidewaysExtremumValue_F = 1, sidewaysAsymptoteSlip_F = 0.5f,
          sidewaysAsymptoteValue_F = 0.75f;
    // Here the _R peak is the higher one, 1.05 against 1, with an asymptote value of 0.8 against
    // 0.75.
    float sidewaysExtremumSlip_R = 0.4f, sidewaysExtremumValue_R = 1.05f, sidewaysAsymptoteSlip_R = 0.5f,
          sidewaysAsymptoteValue_R = 0.8f;

    // Static, so the steeringCurve initializer can call it without relying on a partly built
    // preset.
    static engine::AnimationCurve DefaultSteeringCurve();

    // Names every data member of the preset in declaration order; a field added above has to be
    // added here too.
    CD_PLAIN_FIELDS(behaviorName, ABS, ESP, TCS, steeringHelper, tractionHelper, angularDragHelper, driftMode,
                    driftAngleLimiter, driftAngleLimit, driftAngleCorrectionFactor, steeringCurve, steeringSensitivity,
                    counterSteering, limitSteering, differentialType, counterSteeringMinimum, counterSteeringMaximum,
                    steeringSpeedMinimum, steeringSpeedMaximum, steeringHelperStrengthMinimum,
                    steeringHelperStrengthMaximum, tractionHelperStrengthMinimum, tractionHelperStrengthMaximum,
                    angularDrag, angularDragHelperMinimum, angularDragHelperMaximum, antiRollMinimum,
                    gearShiftingThreshold, gearShiftingDelayMinimum, gearShiftingDelayMaximum, forwardExtremumSlip_F,
                    forwardExtremumValue_F, forwardAsymptoteSlip_F, forwardAsymptoteValue_F, forwardExtremumSlip_R,
                    forwardExtremumValue_R, forwardAsymptoteSlip_R, forwardAsymptoteValue_R, sidewaysExtremumSlip_F,
                    sidewaysExtremumValue_F, sidewaysAsymptoteSlip_F, sidewaysAsymptoteValue_F, sidewaysExtremumSlip_R,
                    sidewaysExtremumValue_R, sidewaysAsymptoteSlip_R, sidewaysAsymptoteValue_R)
  };

  bool multithreading = true;
  // Zero-based, valid from 0 to behaviorTypes.size() - 1. The default 0 is out of range while the
  // list is empty, so SelectedBehaviorType() then returns null.
  int behaviorSelectedIndex = 0;
  // The switch and its value are separate fields; the number is maxFPS further down.
  bool overrideFPS = true;
  bool overrideFixedTimeStep = true;
  // The default 0.02 gives 50 steps per simulated second.
  float fixedTimeStep = 0.02f;  ///< seconds
  bool overrideAutoSyncTransforms = true;
  bool autoSyncTransforms = true;
  float maxAngularVelocity = 6;
  int maxFPS = 60;
  // Gates SelectedBehaviorType(): when false, it returns null before looking at the index, so a
  // bad index is not reported either.
  bool overrideBehavior = true;
  // Starts empty. Pointers returned by SelectedBehaviorType() point into this storage and must not
  // be kept across a change of its size.
  std::vector<BehaviorType> behaviorTypes;
  bool useFixedWheelColliders = true;
  bool autoReset = true;
  bool useTelemetry = false;
  bool useInputDebugger = false;
  bool useNewInputSystem = true;
  bool autoSaveLoadInputRebind = true;
  // The chosen controller and the enabled flag are independent: the default choice is TouchScreen
  // while the flag is false.
  MobileController mobileController = MobileController::TouchScreen;
  bool mobileControllerEnabled = false;
  float gyroSensitivity = 2.5f;
  bool setLayers = true;
  // Layers are held by name, not by number.
  std::string VEKOLayer = "VEKO_Vehicle";
  std::string VEKOWheelColliderLayer = "VEKO_WheelCollider";
  std::string VEKODetachablePartLayer = "VEKO_DetachablePart";
  std::string VEKOPropLayer = "VEKO_Prop";
  // The only one of the five vertex-light flags that is off by default.
  bool useHeadLightsAsVertexLights = false;
  bool useBrakeLightsAsVertexLights = true;
  bool useReverseLightsAsVertexLights = true;
  bool useIndicatorLightsAsVertexLights = true;
  bool useOtherLightsAsVertexLights = true;
  // Templates, clips and effects are asset names (templates/<name>.json, clips by name).
  std::string headLights_Low, headLights_High, brakeLights, reverseLights, indicatorLights_L, indicatorLights_R,
      tailLights, lightBox;
  std::string VEKOMainCamera, VEKOHoodCamera, VEKOWheelCamera, VEKOCinematicCamera, VEKOFixedCamera, VEKOCanvas;
  std::string VEKOTelemetry;
  std::string audioMixer;
  std::string engineLowClipOn, engineLowClipOff, engineMedClipOn, engineMedClipOff, engineHighClipOn, engineHighClipOff,
      engineIdleClipOn, engineIdleClipOff, engineStartClip, reversingClip, windClip, brakeClip, wheelDeflateClip,
      wheelInflateClip, wheelFlatClip, indicatorClip, bumpClip, NOSClip, turboClip;
  // These are lists and start empty, so a reader must check the size before picking a clip.
  // blowoutClip is a list as well, despite its singular name.
  std::vector<std::string> gearClips, crashClips, blowoutClip, exhaustFlameClips;
  std::string contactParticles, scratchParticles, wheelSparkleParticles, exhaustGas;
  std::string skidmarksManager;
  std::string wheelBlur;
  std::string lensFlareData;
  // All nine flags start false; resourcesSettings is declared with the fold group although it
  // lacks the prefix.
  bool foldGeneralSettings = false, foldBehaviorSettings = false, foldControllerSettings = false,
       foldUISettings = false, foldWheelPhysics = false, foldOptimization = false, foldTagsAndLayers = false,
       foldExtensions = false, resourcesSettings = false;

  // Names every public data member. warnedIndex_ is left out on purpose of its role: it is
  // run-time state, not a setting.
  CD_FIELDS(multithreading, behaviorSelectedIndex, overrideFPS, overrideFixedTimeStep, fixedTimeStep,
            overrideAutoSyncTransforms, autoSyncTransforms, maxAngularVelocity, maxFPS, overrideBehavior, behaviorTypes,
            useFixedWheelColliders, autoReset, useTelemetry, useInputDebugger, useNewInputSystem,
            autoSaveLoadInputRebind, mobileController, mobileControllerEnabled, gyroSensitivity, setLayers, VEKOLayer,
            VEKOWheelColliderLayer, VEKODetachablePartLayer, VEKOPropLayer, useHeadLightsAsVertexLights,
            useBrakeLightsAsVertexLights, useReverseLightsAsVertexLights, useIndicatorLightsAsVertexLights,
            useOtherLightsAsVertexLights, headLights_Low, headLights_High, brakeLights, reverseLights,
            indicatorLights_L, indicatorLights_R, tailLights, lightBox, VEKOMainCamera, VEKOHoodCamera, VEKOWheelCamera,
            VEKOCinematicCamera, VEKOFixedCamera, VEKOCanvas, VEKOTelemetry, audioMixer, engineLowClipOn,
            engineLowClipOff, engineMedClipOn, engineMedClipOff, engineHighClipOn, engineHighClipOff, engineIdleClipOn,
            engineIdleClipOff, engineStartClip, reversingClip, windClip, brakeClip, wheelDeflateClip, wheelInflateClip,
            wheelFlatClip, indicatorClip, bumpClip, NOSClip, turboClip, gearClips, crashClips, blowoutClip,
            exhaustFlameClips, contactParticles, scratchParticles, wheelSparkleParticles, exhaustGas, skidmarksManager,
            wheelBlur, lensFlareData, foldGeneralSettings, foldBehaviorSettings, foldControllerSettings, foldUISettings,
            foldWheelPhysics, foldOptimization, foldTagsAndLayers, foldExtensions, resourcesSettings)

  // The record loaded from settings/VEKO_Settings.json; nullptr while it is missing.
  static VEKO_Settings* Instance();
  // The selected preset; nullptr when no preset is selected or the index lies outside the list.
  BehaviorType* SelectedBehaviorType();

 private:
  // Starting at -1 makes a selected index of -1 count as already reported, so it yields null
  // without a warning unless another bad index was reported last.
  int warnedIndex_ = -1;  // the bad index already reported, so the per-step readers do not flood the log
};

// The names follow the enumerator order, from TouchScreen at 0 to Joystick at 3, so a new value
// needs its name in the same position.
CD_ENUM_NAMES(VEKO_Settings::MobileController, "TouchScreen", "Gyro", "SteeringWheel", "Joystick")
