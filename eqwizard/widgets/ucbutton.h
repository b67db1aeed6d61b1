// eqwizard/widgets/ucbutton.h — the tool's flat push button is the program-wide UCButton: the same
// two looks, caption rules and Click gating in both programs.
#pragma once
#include "common/widgets/ucbutton.h"

namespace eqwizard {
using UCButton = ::UCButton;
}  // namespace eqwizard
