/*
 * Edits a noise gate with threshold, release and attack faders, each stepping through a fixed
 * table, and an ON/OFF switch. Upload sets the fields and sliders and shows them without emitting;
 * user changes reach Notify, which rereads the three indices from the sliders and emits them with
 * the switch flag packed into the release value. m_ampGain shifts only the threshold scale and is
 * not sent back.
 */
#include "rackpilot/dynamics/noisegatepanel.h"

#include <QLabel>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/blockranges.h"

namespace {
constexpr std::array<qint16, 7> kThresholds = {-85, -75, -70, -65, -60, -55, -50};
constexpr std::array<qint16, 29> kTimes = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,
                                           15,  20,  30,  40,  50,  60,  70,  80,  90,  100,
                                           200, 300, 400, 500, 600, 700, 800, 900, 1000};
constexpr int kThrSteps = int(kThresholds.size());
constexpr int kTimeSteps = int(kTimes.size());
// The table sizes set the slider limits and the pins in Upload, so a table that no longer matches
// its device range stops the build.
static_assert(kThrSteps == BlockRanges::kGateThresholdMax + 1 &&
              kTimeSteps == BlockRanges::kGateTimeMax + 1);
}  // namespace

NoiseGatePanel::NoiseGatePanel(QWidget* parent) : FaderBlock(parent) {
    SetThumbLimits(2370, 400);
    for (int k = 0; k < 3; ++k)
        AddColumn(k == 0 ? kThrSteps : kTimeSteps, 90 + 1110 * k, 810, 1020, 2850);
    LabelCmpParFix(0)->setText(QStringLiteral("[dBu]"));
    LabelCmpParFix(1)->setText(QStringLiteral("[ms]"));
    LabelCmpParFix(2)->setText(QStringLiteral("[ms]"));
    m_onOff = MakeSwitch(2430, 60, 900, [this] { OnOff_Click(); });
    resize(UiLayout::Px(3450), UiLayout::Px(4245));
}

void NoiseGatePanel::Initialize(qint16 tIDCode, qint16 idlang) {
    SetThumbLimits(2370, 400);
    m_decimalCode = tIDCode;
    m_decimalComma = tIDCode != 0;
    m_switch = m_thr = m_rel = m_atk = 0;
    m_language = idlang;
    RefreshCaptions();
}

void NoiseGatePanel::Upload(quint8 tThr, quint8 tRel, quint8 tAtk, quint8 tAmpGain) {
    m_thr = qint16(qMin<int>(tThr, kThrSteps - 1));
    // Bit 7 is the switch flag, packed again in Notify: 147 gives flag 1 (OFF) and index 19, which
    // is 100 ms.
    m_rel = qint16(qMin<int>(tRel & 127, kTimeSteps - 1));
    m_atk = qint16(qMin<int>(tAtk, kTimeSteps - 1));
    m_switch = (tRel & 128) ? 1 : 0;
    // Must be set before ShowThresholdFader, whose text depends on it.
    m_ampGain = BitBytes::GetBit(0, tAmpGain);
    SetSliderValue(0, kThrSteps - m_thr);
    SetSliderValue(1, kTimeSteps - m_rel);
    SetSliderValue(2, kTimeSteps - m_atk);
    ShowOnState(m_onOff, m_switch);
    ShowThresholdFader();
    ShowTimeFader(1);
    ShowTimeFader(2);
}

void NoiseGatePanel::ChangeLanguage(qint16 idlang) {
    m_language = idlang;
    RefreshCaptions();
}

// With m_ampGain 1 the scale moves from -85..-50 to -80..-45 dBu, while the index that is sent
// stays the same.
double NoiseGatePanel::ThresholdValue(int i) const { return kThresholds[i] + 5 * m_ampGain; }

void NoiseGatePanel::ShowThresholdFader() {
    m_thr = qint16(RefreshColumn(0));
    SetBoxText(0, Dynamics::ValueText(ThresholdValue(m_thr)));
}

void NoiseGatePanel::ShowTimeFader(int k) {
    const qint16 index = qint16(RefreshColumn(k));
    (k == 1 ? m_rel : m_atk) = index;
    SetBoxText(k, QString::number(kTimes[index]));
}

void NoiseGatePanel::Notify() {
    ShowOnState(m_onOff, m_switch);
    ShowThresholdFader();
    ShowTimeFader(1);
    ShowTimeFader(2);
    emit UpdateGate(m_thr, qint16(m_switch * 128 + m_rel), m_atk);
}

std::optional<int> NoiseGatePanel::TypedIndex(int k, double x) {
    if (k == 0) {
        // The limits span both scales, so -45 typed while m_ampGain is 0 gives the top step, -50.
        x = Dynamics::ClampTyped(x, -85, -45);
        return Dynamics::FindNearestStep(x, kThrSteps, [this](int i) { return ThresholdValue(i); });
    }
    x = Dynamics::ClampTyped(x, 1, 1000);
    // The steps are uneven: 150 ms lies midway between 100 and 200, and the tie keeps 100, index
    // 19.
    return Dynamics::FindNearestStep(x, kTimeSteps, [](int i) { return double(kTimes[i]); });
}

void NoiseGatePanel::RestoreBox(int k) {
    if (k == 0)
        ShowThresholdFader();
    else
        SetBoxText(k, QString::number(kTimes[k == 1 ? m_rel : m_atk]));
}

void NoiseGatePanel::RefreshCaptions() {
    ApplyCommonTexts();
    SetCaptions("GATE", "噪声门", {{"Threshold", "阈值"}, {"Rel", "释放"}, {"Atk", "启控"}});
    ShowOnState(m_onOff, m_switch);
}

void NoiseGatePanel::OnOff_Click() {
    m_switch = qint16(1 - m_switch);
    Notify();
}
