// rackpilot/dynamics/gainfader.h — GainFader: the gain of one channel, -18.0 .. +12.0 dB in 0.1 dB
// steps (index 0..300, device code index + 420), with the channel's group-gain text.
#pragma once
#include "rackpilot/dynamics/levelfader.h"

class GainFader : public Dynamics::LevelFader {
    Q_OBJECT
public:
    explicit GainFader(QWidget* parent = nullptr);

    void Initialize(qint16 tIDCode, qint16 idlang, bool tGroupGainUsed);
    // Shows the device gain code GH × 256 + GL; a code outside 420..720 shows the nearest end.
    void Upload(quint8 GH, quint8 GL);
    void ChangeLanguage(qint16 idlang);
    void Locked(bool tvisible, bool tEnabled);
    // Group gain byte: value / 10 - 12 dB, 120 = 0 dB (hidden).
    void SetStringGroupGain(quint8 value);

    QLabel* GroupGainLabel() const { return m_groupGain; }
    QWidget* ImageLocked() const { return m_locked; }

signals:
    void UpdateGain(quint8 tGainH, quint8 tGainL);  // event 1: the index 0..300, high byte first

protected:
    double LevelValue(int index) const override { return (index - 180) / 10.0; }
    void RaiseStep() override { RaiseGainChanged(); }
    void ColumnDoubleClick(int) override;

private:
    void RaiseGainChanged();
    void ShowGroupGainText(quint8 value);
    void RefreshCaptions();

    qint16 m_groupGainByte = 120;
    bool m_visible = true;
    bool m_groupGainUsed = false;
    QLabel* m_groupGain = nullptr;
    QWidget* m_locked = nullptr;
};
