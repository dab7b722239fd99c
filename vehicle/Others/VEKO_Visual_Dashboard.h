#pragma once
// The cockpit model: turns the steering wheel with the steer angle, the rpm and speed needles with their values,
// and switches the interior lamps with the low beams.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/TextMesh.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_Visual_Dashboard : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Visual_Dashboard, VEKO_Component)

  enum class SteeringWheelRotateAround { XAxis, YAxis, ZAxis };
  enum class RotateAround { X, Y, Z };

  // A needle turned by a value, with an optional number readout.
  // What a frame that leaves the needle alone reads comes first, the dial's and readout's handles after it.
  struct RPMDial {
    float multiplier = 0.05f;  ///< needle degrees per unit of value
    RotateAround rotateAround = RotateAround::Z;
    engine::Quaternion dialDefaultRotation = engine::Quaternion::identity();
    void Init();
    void Update(float value);
    // A needle is turned at most this often, unless it swings at least kSwing degrees: finer steps are not
    // seen, and most frames the needles creep.
    static constexpr float kPeriod = 1.0f / 30;
    static constexpr float kSwing = 2;
    float sinceShown = 0;  ///< seconds since the needle was last turned; the dashboard adds the frame times
    // The value last shown and the rotation it gave the needle: a needle that has not moved is not turned again.
    bool shown = false;
    float shownValue = 0;
    float shownMultiplier = 0;
    RotateAround shownAxis = RotateAround::Z;
    engine::Quaternion shownFrom;
    engine::Quaternion shownRotation;
    // The needle's transform, kept while `dial` names the object it was found on: the frame then reads the
    // transform without the object.
    engine::SceneObject* needleOf = nullptr;
    engine::Ref<engine::Transform> needle;
    engine::Transform* Needle();
    engine::Ref<engine::SceneObject> dial;
    engine::Ref<engine::TextMesh> text;
    CD_PLAIN_FIELDS(dial, multiplier, rotateAround, text)
  };
  struct InteriorLight {
    engine::Ref<engine::Light> lightSource;
    float intensity = 1;
    engine::Light::RenderMode renderMode = engine::Light::RenderMode::Auto;
    CD_PLAIN_FIELDS(lightSource, intensity, renderMode)
    void Init();
    void Update(bool state);
  };

  engine::Ref<engine::Transform> steeringWheel;
  engine::Quaternion steeringWheelDefaultRotation{0, 0, 0, 0};  ///< taken from the model on the first frame
  SteeringWheelRotateAround steeringWheelRotateAround = SteeringWheelRotateAround::ZAxis;
  float steeringAngleMultiplier = 3;  ///< wheel-model degrees per degree of steer angle
  float steeringAngleSmoother = 5;

 private:
  // Beside the wheel's settings and the interior lamps, which the frame reads with them.
  // The rest rotation is taken once: a model at rest with all-zero angles would otherwise be re-read every frame.
  bool restRotationTaken_ = false;
  // The steering wheel's last turn: its inputs, and whether it left the wheel where it was (then the same
  // inputs leave it there again).
  bool steerSettled_ = false;
  float steerAngleFor_ = 0;
  SteeringWheelRotateAround steerAxisFor_ = SteeringWheelRotateAround::ZAxis;
  bool steerTargetKnown_ = false;
  engine::Quaternion steerRestFor_;
  engine::Quaternion steerTarget_;
  engine::Quaternion steerFrom_;
  float steerStep_ = 0;

 public:
  std::vector<InteriorLight> interiorLights;
  RPMDial rPMDial;
  RPMDial speedDial;

  CD_FIELDS(steeringWheel, steeringWheelRotateAround, steeringAngleMultiplier, steeringAngleSmoother, rPMDial,
            speedDial, interiorLights)

  void Reload() {}
  void StartComponent() override;
  void Update() override;
  void SteeringWheel();
  void Dials();
  void Lights();
};

CD_ENUM_NAMES(VEKO_Visual_Dashboard::SteeringWheelRotateAround, "XAxis", "YAxis", "ZAxis")
CD_ENUM_NAMES(VEKO_Visual_Dashboard::RotateAround, "X", "Y", "Z")
