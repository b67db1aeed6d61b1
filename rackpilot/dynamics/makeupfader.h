// rackpilot/dynamics/makeupfader.h — MakeupFader: the makeup gain of one output, 0.00 .. 12.00 dB
// in 0.01 dB steps (index 0..1200, sent as two bytes, high first).
#pragma once
#include "rackpilot/dynamics/levelfader.h"

class MakeupFader : public Dynamics::LevelFader {
    Q_OBJECT
public:
    explicit MakeupFader(QWidget* parent = nullptr);

    void Initialize(qint16 tIDCode, qint16 idlang);
    // Shows tLevelH × 256 + tLevelL; a value above 1200 shows 12 dB.
    void Upload(quint8 tLevelH, quint8 tLevelL);
    void ChangeLanguage(qint16 idlang);
    void Locked(bool tvisible, bool tEnabled);

signals:
    void UpdateMakeUp(quint8 tLevelH, quint8 tLevelL);  // event 1

protected:
    double LevelValue(int index) const override { return index / 100.0; }
    void RaiseStep() override { RaiseLevelChanged(); }

private:
    void RaiseLevelChanged();
    void RefreshCaptions();
};
