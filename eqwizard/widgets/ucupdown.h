// eqwizard/widgets/ucupdown.h — the tool's up-down stepper is the program-wide UCUpDown: a step
// at the press, then one every 200 ms while held, never past the limits.
#pragma once
#include "common/widgets/ucupdown.h"

namespace eqwizard {
using UCUpDown = ::UCUpDown;
}  // namespace eqwizard
