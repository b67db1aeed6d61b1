/*
 * Edits a peak limiter through three fader columns whose sliders run against the indexes: the
 * slider value is the step count minus the index. Upload turns device bytes into indexes, sets the
 * sliders and redraws, while a user change ends in Notify, which reads the indexes back from the
 * sliders and emits them. Initialize has to come first, since its model sets the scale that bounds
 * the threshold.
 */
#include "rackpilot/dynamics/peaklimiterpanel.h"

#include <QLabel>
#include <array>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/link/blockranges.h"

namespace {
constexpr std::array<qint16, 23> kRelease = {100,  200,  300,  400,  500,  600,  700,  800,
                                             900,  1000, 1200, 1400, 1600, 1800, 2000, 2500,
                                             3000, 3500, 4000, 4500, 5000, 5500, 6000};
constexpr std::array<qint16, 29> kAttack = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,
                                            12,  14,  16,  18,  20,  30,  40,  50,  70,  100,
                                            200, 300, 400, 500, 600, 700, 800, 900, 1000};
constexpr int kRelSteps = int(kRelease.size());
// The tables and the link's index ranges have to agree: a time added without raising the matching
// maximum stops the build.
static_assert(kRelSteps == BlockRanges::kPeakReleaseMax + 1 &&
              int(kAttack.size()) == BlockRanges::kPeakAttackMax + 1);
constexpr int kAtkSteps = int(kAttack.size());

double TableValue(int k, int i) { return k == 1 ? kRelease[i] : kAttack[i]; }
}  // namespace

PeakLimiterPanel::PeakLimiterPanel(const qint16& outputUnit, QWidget* parent)
    : OutputDynamicsBlock(outputUnit, parent) {
    SetThumbLimits(2370, 400);
    // The 156 steps hold until SetModel puts the model's own count on column 0.
    AddColumn(156, 0, 0, 1020, 2850);
    AddColumn(kRelSteps, 0, 0, 1020, 2850);
    AddColumn(kAtkSteps, 0, 0, 1020, 2850);
    LabelCmpParFix(0)->setText(QStringLiteral("[dBu]"));
    LabelCmpParFix(1)->setText(QStringLiteral("[ms]"));
    LabelCmpParFix(2)->setText(QStringLiteral("[ms]"));
    m_onOff = MakeSwitch(3360, 60, 750, [this] { OnOff_Click(); });
    InitializeGui();
}

void PeakLimiterPanel::Initialize(qint16 tIDCode, qint16 idlang, qint16 tModel) {
    SetModel(tModel);
    SetThumbLimits(2370, 400);
    m_decimalCode = tIDCode;
    m_decimalComma = tIDCode != 0;
    m_switch = 0;
    // Start values until an Upload: threshold at the top of the scale, release 100 ms and attack 1
    // ms.
    m_thr = m_scale.TopIndex;
    m_rel = m_atk = 0;
    m_locked->hide();
    m_language = idlang;
    RefreshCaptions();
    InitializeGui();
}

void PeakLimiterPanel::InitializeGui() {
    UiLayout::Place(m_onOff, 3360, 60, 750, 285);
    for (int k = 0; k < 3; ++k) PlaceColumn(k, 90 + 1110 * k, 1020, 1110);
    UiLayout::SetLeft(m_meter, 3480);
    UiLayout::SetTop(m_meter, 1080);
    resize(UiLayout::Px(4200), UiLayout::Px(4245));
}

void PeakLimiterPanel::refreshLimiterUnit(qint16 idx, qint16 ch) { RefreshUnit(idx, ch); }

void PeakLimiterPanel::Upload(qint16 idx, qint16 ch, quint8 tThr, quint8 tRel, quint8 tAtk) {
    UpdateLoad(idx, ch);
    m_thr = ThresholdFromByte(tThr);
    // The switch bit is masked off before the index is bounded: 0x85 means switch on and index 5,
    // which is 600 ms.
    m_rel = qint16(qMin<int>(tRel & 127, kRelSteps - 1));
    m_atk = qint16(qMin<int>(tAtk, kAtkSteps - 1));
    m_switch = (tRel & 128) ? 1 : 0;
    // Release index 5 of 23 steps puts its slider at 18. The sliders have to be set before the
    // Show calls below, which read the indexes back from them.
    SetSliderValue(0, ColumnN(0) - m_thr);
    SetSliderValue(1, kRelSteps - m_rel);
    SetSliderValue(2, kAtkSteps - m_atk);
    ShowOnState(m_onOff, m_switch);
    ShowThresholdFader();
    ShowTimeFader(1);
    ShowTimeFader(2);
}

void PeakLimiterPanel::ChangeLanguage(qint16 idlang) {
    m_language = idlang;
    RefreshCaptions();
}

void PeakLimiterPanel::Locked(bool tvisible, bool tEnabled) {
    m_onOff->setVisible(tvisible);
    SetLockedWidgets(tvisible, tEnabled);
}

void PeakLimiterPanel::ShowTimeFader(int k) {
    // The slider is the source here and the stored index follows it; RestoreBox goes the other way
    // for the time columns.
    const qint16 index = qint16(RefreshColumn(k));
    (k == 1 ? m_rel : m_atk) = index;
    SetBoxText(k, Dynamics::ValueText(TableValue(k, index)));
}

void PeakLimiterPanel::Notify() {
    ShowOnState(m_onOff, m_switch);
    ShowThresholdFader();
    ShowTimeFader(1);
    ShowTimeFader(2);
    // Packs the switch as Upload unpacks it: on with release index 5 gives 133. The redraws above
    // have to come first, because they refresh the three indexes.
    emit UpdatePeakLimiter(m_thr, qint16(m_switch * 128 + m_rel), m_atk);
}

std::optional<int> PeakLimiterPanel::TypedIndex(int k, double x) {
    if (k == 0) return TypedThreshold(x);
    // A typed release of 1150 ms selects the 1200 ms entry, index 10.
    return Dynamics::FindNearestStep(x, k == 1 ? kRelSteps : kAtkSteps,
                                     [k](int i) { return TableValue(k, i); });
}

void PeakLimiterPanel::RestoreBox(int k) {
    if (k == 0)
        ShowThresholdFader();
    else
        SetBoxText(k, Dynamics::ValueText(TableValue(k, k == 1 ? m_rel : m_atk)));
}

void PeakLimiterPanel::ColumnDoubleClick(int k) {
    if (k != 0) return;
    // A double-click returns the threshold to the top of its scale; the time columns have no such
    // reset.
    SetSliderValue(0, ColumnN(0) - m_scale.TopIndex);
    Notify();
}

void PeakLimiterPanel::RefreshCaptions() {
    ApplyCommonTexts();
    SetCaptions("PEAK LIMITER", "峰值限幅器",
                {{"Threshold", "阈值"}, {"Rel", "释放"}, {"Atk", "启控"}});
    ShowOnState(m_onOff, m_switch);
}

void PeakLimiterPanel::OnOff_Click() {
    m_switch = qint16(1 - m_switch);
    Notify();
}
