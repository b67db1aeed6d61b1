// rackpilot/dynamics/rmscompressorpanel.h — RmsCompressorPanel: the RMS compressor of one output:
// threshold on the model's 0.2 dB scale shown in the output unit, ratio 2:1 .. 32:1, knee 0..100,
// release (30 times of 100 .. 15000 ms), attack (65 times of 0.1 .. 10000 ms), makeup 0.0 .. 12.0
// dB, the ON/OFF switch, the AUTO CMP / KNEE / MAKEUP toggles and the gain-reduction meter.
#pragma once
#include <array>

#include "rackpilot/dynamics/outputdynamics.h"

class RmsCompressorPanel : public Dynamics::OutputDynamicsBlock {
    Q_OBJECT
public:
    enum Column { kThreshold = 0, kRatio, kKnee, kRelease, kAttack, kMakeup };

    // outputUnit: the unit its threshold is shown in; it outlives the panel.
    explicit RmsCompressorPanel(const qint16& outputUnit, QWidget* parent = nullptr);

    void Initialize(qint16 tIDCode, qint16 idlang, qint16 tModel);
    // Makeup index 0..120 nearest to fr dB; a tie keeps the lower index.
    qint16 SearchMakeup(double fr) const;
    void refreshCmpUnit(qint16 idx, qint16 ch);
    // idx device slot, ch channel 4..7, then the device bytes: threshold (index + 15), ratio,
    // knee, release with the switch flag in bit 7, attack, makeup, AUTO bits (1 CMP, 2 KNEE,
    // 4 MAKEUP). Values beyond the scale or tables show their ends.
    void Upload(qint16 idx, qint16 ch, quint8 tThr, quint8 tRto, quint8 tKnee, quint8 tRel,
                quint8 tAtk, quint8 tMakeup, quint8 tAutoC);
    void ChangeLanguage(qint16 idlang);
    void Locked(bool tvisible, bool tEnabled);

    qint16 Index(int k) const { return m_index[k]; }
    qint16 SwitchFlag() const { return m_switch; }
    qint16 AutoFlag(int j) const { return m_auto[j]; }
    FlatPushButton* OnOffButton() const { return m_onOff; }
    FlatPushButton* AutoToggle(int j) const { return m_autoToggles[j]; }

signals:
    // event 1: threshold index, ratio index, knee, switch × 128 + release index, attack index,
    // makeup index, AUTO bits
    void UpdateRmsCompressor(qint16 tThr, qint16 tRto, qint16 tKnee, qint16 tRel, qint16 tAtk,
                             qint16 tMakeup, qint16 tAutoC);

protected:
    void ColumnChanged(int) override { Notify(); }
    void ColumnEnter(int k) override;
    std::optional<int> TypedIndex(int k, double x) override;
    void RestoreBox(int k) override;
    void ColumnDoubleClick(int k) override;

private:
    QString BoxText(int k, int index) const;
    void ShowColumn(int k);
    void ShowColumns();
    void ShowAutoCmp();
    void ShowAutoKnee();
    void ShowAutoMakeup();
    void Notify();
    void RefreshCaptions();
    void ArrangeLayout();
    void OnOff_Click();
    void LabelAuto_Click(int j);

    std::array<qint16, 6> m_index{};  // column 0 mirrors m_thr
    qint16 m_switch = 0;
    std::array<qint16, 3> m_auto{};
    std::array<QString, 3> m_autoTexts;
    FlatPushButton* m_onOff = nullptr;
    std::array<FlatPushButton*, 3> m_autoToggles{};
};
