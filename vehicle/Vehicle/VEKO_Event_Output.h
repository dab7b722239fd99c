#pragma once
// The drivetrain stages' output event: listeners wired in the car's data receive each stage's torque record.
#include "engine/core/SceneEvent.h"
#include "vehicle/Vehicle/VEKO_Output.h"

using VEKO_Event_Output = engine::SceneEvent<VEKO_Output>;
