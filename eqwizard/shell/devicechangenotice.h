// eqwizard/shell/devicechangenotice.h — module eqwizard::DeviceChangeNotice: rackpilot's notice
// that the device changed, from the bridge request to the wizard's next 150 ms tick.
#pragma once

namespace eqwizard::DeviceChangeNotice {

// Set by the device-changed notice after a good re-read of the hand-over file; the wizard's
// 150 ms tick refreshes the device views once and clears all three.
extern bool Pending;
extern bool BypassChanged;  // bit 0 of the notice: only a bypass of the channel changed
extern bool ModeChanged;    // bit 1 of the notice: the channel's mode changed

}  // namespace eqwizard::DeviceChangeNotice
