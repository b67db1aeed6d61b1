// rackpilot/editwin/dynamicseditor.h — DynamicsEditor: the edit window's output dynamics:
// compressor, peak limiter, hard limiter and makeup of the selected output.
#pragma once
#include <QtGlobal>

struct EditWindowControls;
class PlotDock;

class DynamicsEditor {
public:
    DynamicsEditor(EditWindowControls& c, PlotDock& dock) : m_c(c), m_dock(dock) {}

    void ConnectDynamicsControls();
    void OutRmsCmp_Change(qint16 tThr, qint16 tRto, qint16 tKnee, qint16 tRel, qint16 tAtk,
                          qint16 tMakeup, qint16 tAutoC);
    void OutPeakLimiter_Change(qint16 tThr, qint16 tRel, qint16 tAtk);
    void HardLimiter_Change(qint16 tThr, qint16 tAtk);
    void OutMakeup_Change(quint8 tLevelH, quint8 tLevelL);

private:
    // The selected output of the shown device, or -1 when an input (or nothing) is selected.
    qint16 SelectedOutput() const;
    quint8& Byte(int offset, qint16 s);  // the shown device's program byte of output s

    EditWindowControls& m_c;
    PlotDock& m_dock;
};
