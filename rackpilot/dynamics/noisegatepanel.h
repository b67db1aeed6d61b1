// rackpilot/dynamics/noisegatepanel.h — NoiseGatePanel: the noise gate of one input: threshold (7
// steps of -85 .. -50 dBu, 5 dB higher with the amplifier-gain flag), release and attack (29 times
// of 1 .. 1000 ms) and the ON/OFF switch.
#pragma once
#include <array>

#include "rackpilot/dynamics/faderblock.h"

class NoiseGatePanel : public Dynamics::FaderBlock {
    Q_OBJECT
public:
    explicit NoiseGatePanel(QWidget* parent = nullptr);

    void Initialize(qint16 tIDCode, qint16 idlang);
    // Device bytes: threshold index, release index with the switch flag in bit 7, attack index,
    // amplifier-gain byte (bit 0). Indexes beyond the tables show the table ends.
    void Upload(quint8 tThr, quint8 tRel, quint8 tAtk, quint8 tAmpGain);
    void ChangeLanguage(qint16 idlang);

    qint16 ThresholdIndex() const { return m_thr; }
    qint16 ReleaseIndex() const { return m_rel; }
    qint16 AttackIndex() const { return m_atk; }
    qint16 SwitchFlag() const { return m_switch; }
    FlatPushButton* OnOffButton() const { return m_onOff; }

signals:
    void UpdateGate(qint16 tThr, qint16 tRel, qint16 tAtk);  // event 1: the gate bytes

protected:
    void ColumnChanged(int) override { Notify(); }
    std::optional<int> TypedIndex(int k, double x) override;
    void RestoreBox(int k) override;

private:
    double ThresholdValue(int i) const;
    void ShowThresholdFader();
    void ShowTimeFader(int k);
    void Notify();
    void RefreshCaptions();
    void OnOff_Click();

    qint16 m_thr = 0, m_rel = 0, m_atk = 0;
    qint16 m_switch = 0;
    qint16 m_ampGain = 0;
    FlatPushButton* m_onOff = nullptr;
};
