/*
 * Scales the received torque by the current gear's ratio and shares it among the wired listeners.
 * Gear changes, apart from OverrideGear, go through the ShiftTo routine, which holds shiftingNow
 * for shiftingTime; meanwhile FixedUpdate forces neutral, so no torque passes. In the automatic
 * modes FixedUpdate first decides on a shift from engine speed and road speed, then applies the
 * force flags, then derives gearInput, which Output multiplies in. The speed limits between gears
 * are kept in targetSpeeds and refilled when their inputs change.
 */
#include "vehicle/Vehicle/VEKO_Gearbox.h"

#include <algorithm>
#include <bit>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "vehicle/Base/VEKO_TorqueHandOff.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Engine.h"

CD_REGISTER(VEKO_Gearbox)

void VEKO_Gearbox::ReceiveOutput(VEKO_Output received) { receivedTorqueAsNM = received.NM; }

// The selector restricts shifts in Automatic_DNRP mode alone; the other two modes are never
// blocked by it.
bool VEKO_Gearbox::SelectorBlocks(SemiAutomaticDNRPGear required) const {
  return transmissionType == TransmissionType::Automatic_DNRP && automaticGearSelector != required;
}

void VEKO_Gearbox::ShiftUp() {
  if (shiftingNow || SelectorBlocks(SemiAutomaticDNRPGear::D)) return;
  // Reverse shares index 0 with first gear, so counting up from currentGear would land in second;
  // the way out of reverse is gear 0.
  if (currentGearState.gearState == GearState::InReverseGear) {
    ShiftToGear(0);
    return;
  }
  if (currentGear >= static_cast<int>(gearRatios.size()) - 1) return;
  ShiftToGear(currentGear + 1);
}

void VEKO_Gearbox::ShiftDown() {
  if (shiftingNow || SelectorBlocks(SemiAutomaticDNRPGear::D)) return;
  // Below first gear comes reverse. In Automatic_DNRP mode this path ends there, since ShiftDown
  // needs the selector at D and ShiftReverse needs it at R.
  if (currentGear <= 0) {
    ShiftReverse();
    return;
  }
  ShiftToGear(currentGear - 1);
}

void VEKO_Gearbox::ShiftReverse() {
  if (shiftingNow || SelectorBlocks(SemiAutomaticDNRPGear::R)) return;
  VEKO_CarController* car = CarController();
  if (car && car->speed > 20) return;
  ShiftToGear(-1);
}

// Takes an index into gearRatios, or -1 for reverse. It does not check the selector, so callers
// that need that check make it themselves.
void VEKO_Gearbox::ShiftToGear(int gear) {
  if (shiftingNow) return;
  StartRoutine(ShiftTo(gear));
}

// A toggle: any state other than neutral goes to neutral, and neutral goes to forward. In
// Automatic_DNRP mode the selector writes over the result on the next step.
void VEKO_Gearbox::ShiftToN() {
  if (shiftingNow) return;
  currentGearState.gearState =
      currentGearState.gearState == GearState::Neutral ? GearState::InForwardGear : GearState::Neutral;
}

// Takes effect at once, with no shift routine and no neutral gap. With six gears, a request for 9
// becomes 5 and -1 becomes 0; reverse is expressed through the state, not the index.
void VEKO_Gearbox::OverrideGear(int targetGear, GearState state) {
  int n = static_cast<int>(gearRatios.size());
  // Replays recorded on another car may name gears this box does not have.
  if (n > 0 && (targetGear < 0 || targetGear >= n)) {
    engine::Log::Warning("VEKO_Gearbox on {}: gear {} does not exist ({} gears); using the nearest.",
                         sceneObject().name(), targetGear, n);
    targetGear = std::clamp(targetGear, 0, n - 1);
  }
  currentGear = targetGear;
  currentGearState.gearState = state;
}

// Spreads the top speed evenly over the gears, scaled by shiftThreshold. For a top speed of 240,
// six gears and 0.8 the limits are 32, 64, 96, 128, 160 and 192.
const std::vector<float>& VEKO_Gearbox::FindTargetSpeed() {
  size_t n = gearRatios.size();
  VEKO_CarController* car = CarController();
  float maxSpeed = car ? car->maximumSpeed : 0;
  // The speeds follow from the gear count, the top speed and the threshold alone, which hold for most steps.
  const uint32_t top = std::bit_cast<uint32_t>(maxSpeed), threshold = std::bit_cast<uint32_t>(shiftThreshold);
  // Compared as bits, so even a NaN input matches itself and does not force a refill. Entries
  // edited from outside at the same size stay until one of the inputs changes.
  if (targetsFilled_ && targetSpeeds.size() == n && top == targetsTopSpeed_ && threshold == targetsThreshold_)
    return targetSpeeds;
  targetSpeeds.resize(n);  // every entry is written below
  for (size_t i = 0; i < n; ++i)
    targetSpeeds[i] = maxSpeed / static_cast<float>(n) * static_cast<float>(i + 1) * shiftThreshold;
  targetsFilled_ = true;
  targetsTopSpeed_ = top;
  targetsThreshold_ = threshold;
  return targetSpeeds;
}

// Picks the lowest gear whose limit lies above the current speed: with limits of 32, 64 and 96, a
// speed of 70 gives index 2. It reads targetSpeeds as last filled, so FindTargetSpeed has to run
// first.
int VEKO_Gearbox::FindEligibleGear() {
  VEKO_CarController* car = CarController();
  float speed = car ? car->speed : 0;
  for (size_t i = 0; i < targetSpeeds.size(); ++i)
    if (targetSpeeds[i] > speed) return static_cast<int>(i);
  return 0;
}

// Gives the speed behind the gearbox at full engine speed: 7000 rpm through 4.35 is about 1609.
// Entries are zero without an engine or for a zero ratio.
const std::vector<float>& VEKO_Gearbox::GearRPMs() {
  gearRPMs.assign(gearRatios.size(), 0.0f);
  VEKO_CarController* car = CarController();
  VEKO_Engine* eng = car ? car->GetComponentInChildren<VEKO_Engine>(true) : nullptr;
  if (eng)
    for (size_t i = 0; i < gearRatios.size(); ++i)
      gearRPMs[i] = gearRatios[i] != 0 ? eng->maxEngineRPM / gearRatios[i] : 0;
  return gearRPMs;
}

void VEKO_Gearbox::InitGears(int totalGears) {
  switch (totalGears) {
    case 1: gearRatios = {1}; break;
    case 2: gearRatios = {2, 1}; break;
    case 3: gearRatios = {2.0f, 1.5f, 1.0f}; break;
    case 4: gearRatios = {2.86f, 1.62f, 1.0f, 0.72f}; break;
    case 5: gearRatios = {4.23f, 2.52f, 1.66f, 1.22f, 1.0f}; break;
    case 6: gearRatios = {4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f}; break;
    case 7: gearRatios = {4.5f, 2.5f, 1.66f, 1.23f, 1.0f, 0.9f, 0.8f}; break;
    case 8: gearRatios = {4.6f, 2.5f, 1.86f, 1.43f, 1.23f, 1.05f, 0.9f, 0.72f}; break;
    // Counts above 8 get zero ratios, which pass no torque until real ones are filled in; zero or
    // a negative count leaves no gears.
    default: gearRatios.assign(static_cast<size_t>(std::max(totalGears, 0)), 0.0f); break;
  }
}

void VEKO_Gearbox::Reload() {
  shiftingNow = false;
  currentGearState.gearState = defaultGearState;
  lastTimeShifted = 0;
  currentGear = 0;
  gearInput = 0;
  receivedTorqueAsNM = producedTorqueAsNM = 0;
}

void VEKO_Gearbox::Update() {
  if (lastTimeShifted > 0) lastTimeShifted -= engine::Time::deltaTime();
  lastTimeShifted = engine::Mathf::Clamp(lastTimeShifted, 0.0f, 10.0f);
}

void VEKO_Gearbox::FixedUpdate() {
  if (!overrideGear) {
    if (transmissionType == TransmissionType::Automatic) AutomaticTransmission();
    else if (transmissionType == TransmissionType::Automatic_DNRP)
      AutomaticTransmissionDNRP();
    // Later lines win: reverse beats neutral when both flags are set, and a running shift beats
    // both.
    if (forceToNGear) currentGearState.gearState = GearState::Neutral;
    if (forceToRGear) currentGearState.gearState = GearState::InReverseGear;
    if (shiftingNow) currentGearState.gearState = GearState::Neutral;
    GearState s = currentGearState.gearState;
    gearInput = (s == GearState::InReverseGear || s == GearState::InForwardGear) ? 1.0f : 0.0f;
  }
  Output();
}

void VEKO_Gearbox::AutomaticTransmissionDNRP() {
  switch (automaticGearSelector) {
    // Written every step, so the selector overrides any state set elsewhere before the shift rules
    // look at it.
    case SemiAutomaticDNRPGear::D: currentGearState.gearState = GearState::InForwardGear; break;
    case SemiAutomaticDNRPGear::N: currentGearState.gearState = GearState::Neutral; break;
    case SemiAutomaticDNRPGear::R: currentGearState.gearState = GearState::InReverseGear; break;
    case SemiAutomaticDNRPGear::P: currentGearState.gearState = GearState::Park; break;
  }
  AutomaticTransmission();
}

void VEKO_Gearbox::AutomaticTransmission() {
  if (overrideGear) return;
  VEKO_CarController* car = CarController();
  if (!car || gearRatios.empty()) return;
  float rpm = car->engineRPM;
  // Must come before the tests below, which index targetSpeeds by currentGear and call
  // FindEligibleGear.
  FindTargetSpeed();
  int n = static_cast<int>(gearRatios.size());
  bool inReverse = currentGearState.gearState == GearState::InReverseGear;
  bool gearValid = currentGear >= 0 && currentGear < n;
  // Wheel speed and car speed must both pass the limit, so wheels spinning on the spot do not
  // trigger an upshift.
  bool up = gearValid && !inReverse && rpm >= shiftUpRPM &&
            car->wheelRPM2Speed >= targetSpeeds[static_cast<size_t>(currentGear)] &&
            car->speed >= targetSpeeds[static_cast<size_t>(currentGear)];
  // A downshift may skip gears, because it goes straight to the eligible one: in gear index 4 at
  // speed 50, with a 64 limit on index 1, it selects index 1.
  bool down = currentGear > 0 && !inReverse && rpm <= shiftDownRPM && FindEligibleGear() != currentGear;
  if (!dontShiftTimer) lastTimeShifted = 0;
  // ShiftTo sets the timer to 1 and Update counts it down, which blocks automatic shifts for just
  // under a second. Clearing dontShiftTimer removes this pause.
  if (shiftingNow || lastTimeShifted > 0.02f) return;
  if (down) ShiftToGear(FindEligibleGear());
  if (up) ShiftUp();
}

engine::Routine VEKO_Gearbox::ShiftTo(int gear) {
  shiftingNow = true;
  co_await engine::WaitForSeconds(shiftingTime);
  lastTimeShifted = 1;
  currentGearState.gearState = gear == -1 ? GearState::InReverseGear : GearState::InForwardGear;
  // The gear count is read after the wait, as InitGears may have changed the list meanwhile. The
  // clamp also turns the reverse marker -1 into index 0.
  int n = static_cast<int>(gearRatios.size());
  currentGear = n > 0 ? std::clamp(gear, 0, n - 1) : 0;
  shiftingNow = false;
}

// An index outside the list counts as ratio 0. For example, 200 N·m through 4.35 makes 870, and
// two listeners receive 435 each; in reverse the sign flips.
void VEKO_Gearbox::Output() {
  int n = static_cast<int>(gearRatios.size());
  float ratio = (currentGear >= 0 && currentGear < n) ? gearRatios[static_cast<size_t>(currentGear)] : 0.0f;
  producedTorqueAsNM = receivedTorqueAsNM * ratio * gearInput;
  if (currentGearState.gearState == GearState::InReverseGear) producedTorqueAsNM = -producedTorqueAsNM;
  // Several differentials share the torque; with none wired the torque reaches nobody and is not divided.
  int listeners = outputEvent.GetPersistentEventCount();
  outputRecord.NM = listeners > 0 ? producedTorqueAsNM / static_cast<float>(listeners) : producedTorqueAsNM;
  veko::HandOnTorque(outputEvent, outputRecord);
}
