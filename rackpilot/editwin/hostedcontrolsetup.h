// rackpilot/editwin/hostedcontrolsetup.h — HostedControlSetup: the one-time set-up of the edit
// window's hosted controls at load (captions, colours, sizes, ranges, neutral start values) and
// the plot window's first state. Re-targeting the window to another device does not repeat it.
#pragma once

class DeviceEditWindow;

class HostedControlSetup {
public:
    explicit HostedControlSetup(DeviceEditWindow& w) : m_w(w) {}

    void InitHostedControls();

private:
    void PlaceOutputDynamics();

    DeviceEditWindow& m_w;
};
