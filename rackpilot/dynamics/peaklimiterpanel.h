// rackpilot/dynamics/peaklimiterpanel.h — PeakLimiterPanel: the peak limiter of one output:
// threshold on the model's 0.2 dB scale shown in the output unit, release (23 times of 100 ..
// 6000 ms), attack (29 times of 1 .. 1000 ms), the ON/OFF switch and the activity meter.
#pragma once
#include "rackpilot/dynamics/outputdynamics.h"

class PeakLimiterPanel : public Dynamics::OutputDynamicsBlock {
    Q_OBJECT
public:
    // outputUnit: the unit its threshold is shown in; it outlives the panel.
    explicit PeakLimiterPanel(const qint16& outputUnit, QWidget* parent = nullptr);

    // tModel: amplifier model 0..8, which sets the threshold scale.
    void Initialize(qint16 tIDCode, qint16 idlang, qint16 tModel);
    void InitializeGui();
    void refreshLimiterUnit(qint16 idx, qint16 ch);
    // idx device slot, ch channel 4..7; threshold byte (index + 15), release index with the
    // switch flag in bit 7, attack index. Values beyond the scale or tables show their ends.
    void Upload(qint16 idx, qint16 ch, quint8 tThr, quint8 tRel, quint8 tAtk);
    void ChangeLanguage(qint16 idlang);
    void Locked(bool tvisible, bool tEnabled);

    qint16 ReleaseIndex() const { return m_rel; }
    qint16 AttackIndex() const { return m_atk; }
    qint16 SwitchFlag() const { return m_switch; }
    FlatPushButton* OnOffButton() const { return m_onOff; }

signals:
    void UpdatePeakLimiter(qint16 tThr, qint16 tRel, qint16 tAtk);  // event 1

protected:
    void ColumnChanged(int) override { Notify(); }
    std::optional<int> TypedIndex(int k, double x) override;
    void RestoreBox(int k) override;
    void ColumnDoubleClick(int k) override;

private:
    void ShowTimeFader(int k);
    void Notify();
    void RefreshCaptions();
    void OnOff_Click();

    qint16 m_rel = 0, m_atk = 0;
    qint16 m_switch = 0;
    FlatPushButton* m_onOff = nullptr;
};
