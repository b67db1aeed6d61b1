// rackpilot/editwin/dynamicseditor.h — DynamicsEditor: the edit window's output dynamics:
// compressor, peak limiter, hard limiter and makeup of the selected output.
#pragma once
#include <QtGlobal>

class DeviceEditWindow;

class DynamicsEditor {
public:
    explicit DynamicsEditor(DeviceEditWindow& w) : m_w(w) {}

    void ConnectDynamicsControls();
    void OutRmsCmp_Change(qint16 tThr, qint16 tRto, qint16 tKnee, qint16 tRel, qint16 tAtk,
                          qint16 tMakeup, qint16 tAutoC);
    void OutPeakLimiter_Change(qint16 tThr, qint16 tRel, qint16 tAtk);
    void HardLimiter_Change(qint16 tThr, qint16 tAtk);
    void OutMakeup_Change(quint8 tLevelH, quint8 tLevelL);

private:
    DeviceEditWindow& m_w;
};
