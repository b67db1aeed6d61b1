// rackpilot/editwin/highlowpasseditor.h — HighLowPassEditor: the high-pass and low-pass of the
// selected output (slope popups, owners 8..13, and typed frequencies), the MIR low-latency switch,
// the recompute-and-load LoadHPLP, and the latency link of the outputs.
#pragma once
#include <QtGlobal>

struct EditWindowControls;
class PlotDock;

class HighLowPassEditor {
public:
    HighLowPassEditor(EditWindowControls& c, PlotDock& dock) : m_c(c), m_dock(dock) {}

    // The slope selectors and frequency entries, the low-latency button, the latency strip.
    void ConnectHighLowPassControls();
    void HpLpItemSelected(qint16 owner, qint16 item);  // owner: the slope selector's popup owner
    void LoadHPLP(qint16& device, qint16& channel, qint16& filter);

private:
    void ComboXpLp_Click(qint16 index);
    void TextHpLp_Enter(qint16 index);
    void BtnLatency_Click();
    void LatencyInfo_Click(qint16 index);

    EditWindowControls& m_c;
    PlotDock& m_dock;
};
