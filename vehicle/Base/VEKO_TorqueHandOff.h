#pragma once
// Hands a drivetrain stage's torque record on to the stages its output event names.
#include "vehicle/Vehicle/VEKO_Event_Output.h"

namespace veko {

// What event.Invoke(record) does, in the same order. Every step each stage hands its torque on, and the
// car's data wires each listener to the next stage's ReceiveOutput: such a listener (a clutch, gearbox or
// differential of exactly that type, no fixed argument) is called directly, where the event would box the
// record and look the method up. Any other listener, or a run-time one, sends the whole record through the
// event.
void HandOnTorque(const VEKO_Event_Output& event, VEKO_Output record);

}  // namespace veko
