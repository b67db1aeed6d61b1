// eqwizard/shell/devicechangenotice.h — DeviceChangeNotice: rackpilot's notice that the device
// changed, as the bridge link keeps it until the wizard's next 150 ms tick takes it.
#pragma once

namespace eqwizard {

struct DeviceChangeNotice {
    bool BypassChanged = false;  // bit 0 of the notice: only a bypass of the channel changed
    bool ModeChanged = false;    // bit 1 of the notice: the channel's mode changed
};

}  // namespace eqwizard
