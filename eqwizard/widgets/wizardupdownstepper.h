// eqwizard/widgets/wizardupdownstepper.h — the tool's up-down stepper is the program-wide
// UpDownStepper: a step at the press, then one every 200 ms while held, never past the limits.
#pragma once
#include "common/widgets/updownstepper.h"

namespace eqwizard {
using UpDownStepper = ::UpDownStepper;
}  // namespace eqwizard
