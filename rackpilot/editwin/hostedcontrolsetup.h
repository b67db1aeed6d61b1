// rackpilot/editwin/hostedcontrolsetup.h — HostedControlSetup: the one-time set-up of the edit
// window's hosted controls at load (captions, colours, sizes, ranges, neutral start values) and
// the plot window's first state. Re-targeting the window to another device does not repeat it.
#pragma once

struct EditWindowControls;
class PlotDock;

class HostedControlSetup {
public:
    HostedControlSetup(EditWindowControls& c, PlotDock& dock) : m_c(c), m_dock(dock) {}

    void InitHostedControls();

private:
    void PlaceOutputDynamics();

    EditWindowControls& m_c;
    PlotDock& m_dock;
};
