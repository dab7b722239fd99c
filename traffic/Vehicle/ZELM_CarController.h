#pragma once
// A traffic car: a rigid body on wheel colliders with its own small driving model. It follows lanes
// waypoint by waypoint, takes a junction link now and then, slows for turns, watches the road with a fan
// of rays (cars, signal stop boxes, obstacles), backs out when stuck, rights itself and can be driven from
// outside. Its compact engine, clutch, gearbox, lights, sound and paint are in ZELM_CarControllerDrive.cpp.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneEvent.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/physics/RayCache.h"
#include "engine/physics/RaycastHit.h"
#include "traffic/Base/ZELM_VehicleTypes.h"
#include "traffic/Vehicle/ZELM_Core.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/render/LensFlareComponent.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace engine {
class Camera;
class Material;
class RigidBody;
}  // namespace engine
class ZELM_Waypoint;
class ZELM_Lane;

class ZELM_CarController : public ZELM_Core {
 public:
  CD_COMPONENT(ZELM_CarController, ZELM_Core)
  ZELM_CarController();
  ~ZELM_CarController() override;

  struct Wheel {
    engine::Ref<engine::Transform> wheelModel;
    engine::Ref<engine::WheelCollider> wheelCollider;
    bool isTraction = false, isSteering = false, isBraking = true;
    CD_PLAIN_FIELDS(wheelModel, wheelCollider, isTraction, isSteering, isBraking)
    // What the model was last given, so a wheel that neither turned, spun nor moved on its suspension is not
    // written again.
    bool posed = false, hubKnown = false;
    float shownSpin = 0, shownSteer = 0;
    float steerFor = 0, steerSin = 0, steerCos = 1;  // half-angle of the last steer turned
    engine::Quaternion shownRotation;
    engine::Vector3 hubLocal, hubCenter;
    float hubTravel = 0;
    uint64_t hubStamp = 0;
    bool scaleKnown = false, unitScale = false;
    uint64_t scaleStamp = 0;
  };
  struct Bound {
    float front = 2.5f, rear = -2.5f, left = -1, right = 1, up = 0.5f, down = -0.5f;
    CD_PLAIN_FIELDS(front, rear, left, right, up, down)
  };
  enum class LightType { Brake = 0, Indicator_L = 1, Indicator_R = 2, Headlight = 3 };
  struct Lights {
    engine::Ref<engine::Light> light;
    LightType lightType = LightType::Brake;
    float intensity = 1;
    float smoothness = 20;
    engine::Ref<engine::LensFlareComponent> flare;
    float flareIntensity = 0.85f;
    engine::Ref<engine::Renderer> meshRenderer;
    std::string shaderKeyword = "_EmissionColor";
    int materialIndex = 0;
    CD_PLAIN_FIELDS(light, lightType, intensity, smoothness, flare, flareIntensity, meshRenderer, shaderKeyword,
                    materialIndex)
    // What the lamp's material was last given, so a steady light does not write it every frame.
    const engine::Material* shownMaterial = nullptr;
    const engine::Light* flareFor = nullptr;  // the light whose object was searched for a flare
    engine::Color shownColor;
  };
  struct Paint {
    engine::Ref<engine::Renderer> meshRenderer;
    int materialIndex = 0;
    std::string colorString = "_Color";
    CD_PLAIN_FIELDS(meshRenderer, materialIndex, colorString)
  };

  // ---- driving and navigation ----
  bool useWaypointNavigation = true;
  engine::Ref<engine::Transform> COM;
  std::vector<Wheel> wheels;
  ZELM_VehicleTypes::VehicleType vehicleType = ZELM_VehicleTypes::VehicleType::Light;
  Bound bounds;
  float throttleInput = 0, brakeInput = 0, steerInput = 0;
  float throttleInputRaw = 0, brakeInputRaw = 0, steerInputRaw = 0;
  float currentSpeed = 0;  ///< km/h, unsigned
  float desiredSpeed = 0;  ///< km/h
  float maximumSpeed = 160;
  float steerAngle = 40;
  int direction = 1;
  float waitingAtWaypoint = 0;
  bool stopNow = false;
  engine::Ref<ZELM_Waypoint> currentWaypoint, nextWaypoint, pastWaypoint;
  float lookAhead = 0.125f;
  bool interconnecting = false;
  bool willTurnLeft = false, willTurnRight = false;
  bool isNight = false;
  bool checkUpsideDown = false;
  float m_checkUpsideDown = 0;
  bool canCrash = false;
  float crashImpact = 3;
  float disableAfterCrash = 0;
  float m_disableAfterCrash = 0;
  bool crashed = false;
  bool canTakeover = false;
  bool stoppedForReason = false;
  float stoppedTime = 0;
  float timeNeededToTakeover = 3;
  bool passingObstacle = false;
  bool ignoreInputs = false;
  bool useSideRaycasts = false;
  float overtakingTimer = 0;
  float waitForHorn = 0;
  bool smoothInputs = true;
  bool useRaycasts = true;
  std::vector<engine::RaycastHit> hit;
  int raycastOrder = -1;
  engine::LayerMask raycastLayermask = engine::LayerMask::Everything();
  float baseRaycastDistance = 1.5f;
  float raycastDistance = 1.5f;
  float raycastDistanceRate = 20;
  float raycastHitDistance = 0;
  engine::Vector3 raycastOrigin;
  engine::Ref<ZELM_CarController> raycastedVehicle;
  engine::Vector3 spawnPositionOffset{0, 0.5f, 0};
  engine::Ref<engine::Transform> navigator;
  engine::Ref<engine::BoxCollider> projector;
  engine::SceneEvent<> outputEvent_OnEnable, outputEvent_OnDisable, outputEvent_OnCollision;

  // ---- engine, wheels, lights and sound ----
  float clutchInput = 1, clutchInputRaw = 1;
  float fuelInput = 0, idleInput = 0;
  float clutchVelocity = 0, engineRPMVelocity = 0;
  bool engineRunning = true;
  engine::AnimationCurve engineTorqueCurve;
  bool autoGenerateEngineRPMCurve = true;
  float maxEngineTorqueAtRPM = 4000;
  float wantedEngineRPMRaw = 0, currentEngineRPM = 0;
  float engageClutchRPM = 600, minEngineRPM = 800, maxEngineRPM = 7000;
  float tractionWheelRPM2EngineRPM = 0, wheelRPM2Speed = 0, targetWheelSpeedForCurrentGear = 0;
  std::vector<float> gearRatios{4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f};
  int currentGear = 0;
  float gearShiftThreshold = 0.8f;
  float gearShiftUpRPM = 5000, gearShiftDownRPM = 3250;
  float gearShiftingTime = 0.2f;
  bool gearShiftingNow = false;
  bool dontGearShiftTimer = true;
  float lastTimeShifted = 0;
  float differentialRatio = 3.6f;
  float engineTorque = 200;
  float brakeTorque = 1000;
  std::vector<Lights> lights;
  float indicatorTimer = 0;
  bool optimization = true;
  float distanceForLOD = 100;
  bool wheelAligning = true, lighting = true, sounding = true;
  engine::Ref<engine::AudioSource> engineSoundOnSource, engineSoundOffSource, hornSource;
  std::shared_ptr<engine::AudioClip> engineSoundOn, engineSoundOff, horn;
  float minAudioRadius = 5, maxAudioRadius = 50;
  float minAudioVolume = 0.1f, maxAudioVolume = 0.5f;
  float minAudioPitch = 0.6f, maxAudioPitch = 1.2f;
  std::vector<Paint> paints;

  CD_FIELDS(useWaypointNavigation, COM, wheels, vehicleType, bounds, maximumSpeed, steerAngle, lookAhead, isNight,
            checkUpsideDown, canCrash, crashImpact, disableAfterCrash, canTakeover, timeNeededToTakeover, smoothInputs,
            useRaycasts, raycastLayermask, raycastDistance, raycastDistanceRate, raycastOrigin, spawnPositionOffset,
            outputEvent_OnEnable, outputEvent_OnDisable, outputEvent_OnCollision, engineRunning, engineTorqueCurve,
            autoGenerateEngineRPMCurve, maxEngineTorqueAtRPM, engageClutchRPM, minEngineRPM, maxEngineRPM, gearRatios,
            gearShiftThreshold, gearShiftUpRPM, gearShiftDownRPM, gearShiftingTime, dontGearShiftTimer,
            differentialRatio, engineTorque, brakeTorque, lights, optimization, distanceForLOD, engineSoundOn,
            engineSoundOff, horn, minAudioRadius, maxAudioRadius, minAudioVolume, maxAudioVolume, minAudioPitch,
            maxAudioPitch, paints)

  static inline engine::Event<ZELM_CarController*> OnTrafficSpawned;
  static inline engine::Event<ZELM_CarController*> OnTrafficDeSpawned;

  engine::RigidBody* Rigid();
  ZELM_Lane* CurrentLane() const;
  ZELM_Lane* NextLane() const;
  void SetWaypoint(ZELM_Waypoint* waypoint);
  void FindClosest();
  void PassWaypoint();
  // Starts the back-out manoeuvre unless one is already under way.
  void Reverse();
  bool reversing() const { return static_cast<bool>(reverseRoutine_); }
  void ResetVehicle();
  void ResetVehicleOnEnable() { ResetVehicle(); }
  void ResetVehicleOnDisable() { ResetVehicle(); }
  void CreateEngineTorqueCurve();
  void ShiftToGear(int gear);
  void ShiftUp();
  void CalculateBounds();
  void Paint();
  void OnValidate();
  // The uniform draws of junction choices and paint; tests seed it.
  engine::Random& random() { return random_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision&) override;

  // ---- the steps, in the order the physics step and the frame run them ----
  void Throttle();
  void Brake();
  void Steering();
  void FrontRays();
  void SideRays();
  void EngineStep();
  void Clutch();
  void Gearbox();
  void WheelColliders();
  void Inputs();
  void ClampInputs();
  void Navigation();
  void WheelAlign();
  void LightsStep();
  void Optimization();
  void Sounds();
  void Takeover();
  // Whether the car's reason to stand is none after all: the cars it waits for wait, one behind the other,
  // for itself (a lock; the one of the circle made first gives way, so only one backs out) or for a car
  // that stands for nothing of its own.
  bool WaitsForNoRealReason() const;
  void CrashCountdown();
  void UpsideDown();

 private:
  engine::Routine ShiftTo(int gear);
  engine::Routine BackOut();
  void RejoinIfBehind();
  void AlignLocal(Wheel& w, engine::Transform& model, const engine::WheelCollider& wc, uint64_t stamp);
  void DriveLight(Lights& l, float target);
  void UpdateFlare(Lights& l, engine::Camera* cam);
  bool IsPartOfThisCar(const engine::Collider* c) const;

  engine::RigidBody* rigid_ = nullptr;
  engine::RoutineHandle reverseRoutine_;
  engine::Random random_;
  bool stoppedByLight_ = false;  // the front rays' nearest hit is a signal's stop box
  float projectorYaw_ = 0;        // the projector box's turn as last written
  bool projectorTurned_ = false;
  // The still colliders near each of the three front rays (left, middle, right), kept between steps.
  std::array<engine::RayCache, 3> frontRayCaches_;
  // What the navigator was last turned toward, and its pose's change count right after.
  engine::Vector3 navTarget_;
  uint64_t navAimedAt_ = 0;
  bool navAimed_ = false;
};

CD_ENUM_NAMES(ZELM_CarController::LightType, "Brake", "Indicator_L", "Indicator_R", "Headlight")
