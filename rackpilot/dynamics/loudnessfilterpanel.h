// rackpilot/dynamics/loudnessfilterpanel.h — LoudnessFilterPanel: the dynamic loudness filter of
// one input: LOW and HIGH largest boost (0.0 .. 10.0 dB in 0.1 dB steps), speed SLOW / MID / FAST
// and the ON/OFF switch.
#pragma once
#include <array>

#include "rackpilot/dynamics/faderblock.h"

class LoudnessFilterPanel : public Dynamics::FaderBlock {
    Q_OBJECT
public:
    explicit LoudnessFilterPanel(QWidget* parent = nullptr);

    void Initialize(qint16 tIDCode, qint16 idlang);
    // LOW boost index with the switch flag in bit 7, HIGH boost index, speed code (4 SLOW,
    // 2 MID, 0 FAST). A boost index above 100 shows 10 dB; any other speed code is kept as FAST.
    void Upload(quint8 tLoBoost, quint8 tHiBoost, quint8 tAtkRel);
    void ChangeLanguage(qint16 idlang);

    qint16 LowIndex() const { return m_low; }
    qint16 HighIndex() const { return m_high; }
    qint16 SpeedCode() const { return m_speed; }
    qint16 SwitchFlag() const { return m_switch; }
    FlatPushButton* OnOffButton() const { return m_onOff; }
    FlatPushButton* SpeedOption(int i) const { return m_speedOptions[i]; }  // 0 SLOW, 1 MID, 2 FAST
    // Nearest boost index 0..100 of a value in dB; a tie keeps the lower index.
    static qint16 FindBoostIndex(double value);

signals:
    void UpdateDLF(qint16 tLoBoost, qint16 tHiBoost, qint16 tRel);  // event 1

protected:
    void ColumnChanged(int) override { Notify(); }
    std::optional<int> TypedIndex(int k, double x) override;
    void RestoreBox(int) override {}  // the box keeps what was typed
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSpeed();
    void ShowBoostFader(int k);
    void Notify();
    void RefreshCaptions();
    void OnOff_Click();
    void LabelDLFRel_Click(int i);
    // Key press in box k; true when the key is consumed.
    bool ValueBox_KeyPress(int k, class QKeyEvent* key);

    qint16 m_low = 100, m_high = 100;
    qint16 m_speed = 0;
    qint16 m_switch = 0;
    std::array<QString, 3> m_speedTexts;
    FlatPushButton* m_onOff = nullptr;
    std::array<FlatPushButton*, 3> m_speedOptions{};
    std::array<QLabel*, 2> m_bandTitles{};  // LabelCmpPar(2), (3): "LOW", "HIGH"
};
