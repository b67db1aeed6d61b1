// eqwizard/widgets/wizardflatpushbutton.h — the tool's flat push button is the program-wide
// FlatPushButton: the same two looks, caption rules and Click gating in both programs.
#pragma once
#include "common/widgets/flatpushbutton.h"

namespace eqwizard {
using FlatPushButton = ::FlatPushButton;
}  // namespace eqwizard
