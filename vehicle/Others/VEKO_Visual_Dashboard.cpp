/*
 * Drives the cockpit model from the car's state each frame: the steering wheel first, then the
 * dials, then the lamps. StartComponent has to come first, as it takes the rest rotations from
 * which the needles turn. Steering wheel and dials keep the inputs and result of their last turn
 * and compare them bit for bit, so a frame that changes nothing writes no transform.
 */
#include "vehicle/Others/VEKO_Visual_Dashboard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/math/TextFormat.h"
#include "vehicle/Base/VEKO_Rotation.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Visual_Dashboard)

using engine::Quaternion;

namespace {

// Unlike ==, this matches a NaN with the same NaN and tells 0 from -0. T must have no padding
// bytes, which could differ between equal values.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void VEKO_Visual_Dashboard::RPMDial::Init() {
  // Taken before the first turn; every turn starts from this rotation, so turns do not add up.
  if (engine::SceneObject* d = dial.get()) dialDefaultRotation = d->transform().localRotation();
}

engine::Transform* VEKO_Visual_Dashboard::RPMDial::Needle() {
  // A live transform means its object is alive too, so a dial naming an object at the same address names
  // that object: the dial's own handle need not be read.
  engine::Transform* t = needle.get();
  if (t && dial.address() == needleOf) return t;
  engine::SceneObject* d = dial.get();
  if (!d) return nullptr;
  if (d != needleOf || !t) {
    t = &d->transform();
    needle.Reset(t);
    needleOf = d;
  }
  return t;
}

void VEKO_Visual_Dashboard::RPMDial::Update(float value) {
  engine::Transform* needleTransform = Needle();
  if (!needleTransform) return;
  engine::Transform& t = *needleTransform;
  // The needle's present rotation is tested too, so a needle moved by other code is turned back
  // even if the value is the same.
  if (shown && SameBits(t.localRotation(), shownRotation) && SameBits(multiplier, shownMultiplier) &&
      rotateAround == shownAxis && SameBits(dialDefaultRotation, shownFrom)) {
    if (SameBits(value, shownValue)) return;
    // At 0.05 degrees per unit, a change of 30 swings the needle 1.5 degrees and waits for the
    // period to pass, while a change of 50 swings it 2.5 degrees and shows at once. The number
    // readout waits along with the needle.
    if (sinceShown < kPeriod && std::fabs(multiplier * (value - shownValue)) < kSwing) return;
  }
  const float angle = -multiplier * value;
  const Quaternion turn = rotateAround == RotateAround::X   ? veko::AngleAxisUnit(angle, 1, 0, 0)
                          : rotateAround == RotateAround::Y ? veko::AngleAxisUnit(angle, 0, 1, 0)
                                                            : veko::AngleAxisUnit(angle, 0, 0, 1);
  t.SetLocalRotation(dialDefaultRotation * turn);
  if (engine::TextMesh* tm = text.get()) tm->text = engine::TextFormat::Format(value, "F0");
  shown = true;
  sinceShown = 0;
  shownValue = value;
  shownMultiplier = multiplier;
  shownAxis = rotateAround;
  shownFrom = dialDefaultRotation;
  // Read back from the transform, so that the next frame compares like with like.
  shownRotation = t.localRotation();
}

void VEKO_Visual_Dashboard::InteriorLight::Init() {
  if (engine::Light* l = lightSource.get()) l->renderMode = renderMode;
}

void VEKO_Visual_Dashboard::InteriorLight::Update(bool state) {
  engine::Light* l = lightSource.get();
  if (!l) return;
  // Off means intensity 0, not a disabled light, so a light found disabled is enabled in either
  // state.
  if (!l->enabled()) l->SetEnabled(true);
  // Written only when it changes: the line then stays clean.
  if (const float to = state ? intensity : 0; !SameBits(l->intensity, to)) l->intensity = to;
}

void VEKO_Visual_Dashboard::StartComponent() {
  VEKO_Component::StartComponent();
  rPMDial.Init();
  speedDial.Init();
  for (InteriorLight& l : interiorLights) l.Init();
}

void VEKO_Visual_Dashboard::Update() {
  SteeringWheel();
  Dials();
  Lights();
}

void VEKO_Visual_Dashboard::SteeringWheel() {
  engine::Transform* wheel = steeringWheel.get();
  VEKO_CarController* car = CarController();
  if (!wheel || !car) return;
  if (!restRotationTaken_) {
    steeringWheelDefaultRotation = wheel->localRotation();
    restRotationTaken_ = true;
  }
  float angle = car->steerAngle * steeringAngleMultiplier;
  if (!steerTargetKnown_ || !SameBits(angle, steerAngleFor_) || steerAxisFor_ != steeringWheelRotateAround ||
      !SameBits(steeringWheelDefaultRotation, steerRestFor_)) {
    switch (steeringWheelRotateAround) {
      // About the negated unit axes, their zero components negated too.
      case SteeringWheelRotateAround::XAxis:
        steerTarget_ = steeringWheelDefaultRotation * veko::AngleAxisUnit(angle, -1.0f, -0.0f, -0.0f);
        break;
      case SteeringWheelRotateAround::YAxis:
        steerTarget_ = steeringWheelDefaultRotation * veko::AngleAxisUnit(angle, -0.0f, -1.0f, -0.0f);
        break;
      case SteeringWheelRotateAround::ZAxis:
        steerTarget_ = steeringWheelDefaultRotation * veko::AngleAxisUnit(angle, -0.0f, -0.0f, -1.0f);
        break;
    }
    steerTargetKnown_ = true;
    steerAngleFor_ = angle;
    steerAxisFor_ = steeringWheelRotateAround;
    steerRestFor_ = steeringWheelDefaultRotation;
    // A new target has to be approached even if the wheel had settled on the old one.
    steerSettled_ = false;
  }
  const Quaternion from = wheel->localRotation();
  // The share of the remaining turn made this frame: with a smoother of 5, a 0.02 s frame gives
  // 0.3.
  const float step = engine::Time::deltaTime() * steeringAngleSmoother * 3;
  // The same start, step and target would leave the wheel in place again; a different frame time
  // gives another step, which might still move it.
  if (steerSettled_ && SameBits(from, steerFrom_) && SameBits(step, steerStep_)) return;
  wheel->SetLocalRotation(Quaternion::Slerp(from, steerTarget_, step));
  // The steps shrink as the wheel nears its target, until one leaves the rotation the same to the
  // bit.
  steerSettled_ = SameBits(wheel->localRotation(), from);
  steerFrom_ = from;
  steerStep_ = step;
}

void VEKO_Visual_Dashboard::Dials() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  const float dt = engine::Time::deltaTime();
  // Added before the dials update, so this frame counts towards the wait: with 0.01 s frames a
  // creeping needle turns on every fourth one, at 0.04 s.
  rPMDial.sinceShown += dt;
  speedDial.sinceShown += dt;
  rPMDial.Update(car->engineRPM);
  // The needle shows the size of the speed, so a negative speed reads like a positive one.
  speedDial.Update(std::fabs(car->speed));
}

void VEKO_Visual_Dashboard::Lights() {
  VEKO_CarController* car = CarController();
  VEKO_Lights* lights = car ? car->Lights() : nullptr;
  if (!lights) return;
  for (InteriorLight& l : interiorLights) l.Update(lights->lowBeamHeadlights);
}
