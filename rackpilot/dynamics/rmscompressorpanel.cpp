/*
 * Edits an RMS compressor through six fader columns, an ON/OFF switch and three AUTO toggles.
 * Upload fills indexes and flags from device bytes, sets the sliders and redraws; a user change
 * ends in Notify, which redraws, reads the indexes back from the sliders and emits the whole block
 * at once. The threshold belongs to the base class and is copied into the index array whenever its
 * column is shown. Initialize has to come first, because its model sets the threshold range. The
 * KNEE and MAKEUP flags change the display only while CMP is on.
 */
#include "rackpilot/dynamics/rmscompressorpanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/vbnum.h"
#include "rackpilot/link/blockranges.h"

namespace {
constexpr std::array<double, 30> kReleaseMs = {
    100,  150,  200,  250,  300,  350,  400,  450,  500,  600,  700,  800,  900,   1000,  1200,
    1400, 1600, 1800, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 6000, 7500, 10000, 12500, 15000};
constexpr std::array<double, 65> kAttackMs = {
    0.1,  0.3,  0.5,  1,    2,    3,    4,    5,    6,    7,    8,    9,    10,
    11,   12,   13,   14,   15,   16,   17,   18,   19,   20,   22,   24,   26,
    28,   30,   35,   40,   45,   50,   60,   70,   80,   90,   100,  120,  140,
    160,  180,  200,  250,  300,  400,  500,  600,  700,  800,  900,  1000, 1200,
    1400, 1600, 1800, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 6000, 7500, 10000};
// Slider upper limits of columns 1..5; column 0 follows the model.
constexpr std::array<int, 6> kSteps = {156,
                                       BlockRanges::kCompRatioMax + 1,
                                       BlockRanges::kCompKneeMax + 1,
                                       int(kReleaseMs.size()),
                                       int(kAttackMs.size()),
                                       BlockRanges::kCompMakeupMax + 1};
// A time added to either table needs a raised range maximum too, or the build stops; ratio, knee
// and makeup take their counts from the ranges directly.
static_assert(kSteps[3] == BlockRanges::kCompReleaseMax + 1 &&
              kSteps[4] == BlockRanges::kCompAttackMax + 1);
const QColor kKneeText{192, 192, 192};
const QColor kKneeAutoText{128, 128, 128};

void SetTextColour(QLineEdit* box, const QColor& c) {
    // An equal colour returns early, which spares Qt a palette change on each redraw.
    if (box->palette().color(QPalette::Text) == c) return;
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text, c);
    box->setPalette(pal);
}
}  // namespace

RmsCompressorPanel::RmsCompressorPanel(const qint16& outputUnit, QWidget* parent)
    : OutputDynamicsBlock(outputUnit, parent) {
    SetThumbLimits(2370, 400);
    // Columns stand 870 twips apart, so makeup, column 5, starts at 4440.
    for (int k = 0; k < 6; ++k)
        AddColumn(kSteps[k], 90 + 870 * k, 810, 840, 2850,
                  k == kRatio ? Dynamics::EntryKeys::Whole : Dynamics::EntryKeys::Decimal);
    LabelCmpParFix(kThreshold)->setText(QStringLiteral("[dBu]"));
    LabelCmpParFix(kRelease)->setText(QStringLiteral("[ms]"));
    LabelCmpParFix(kAttack)->setText(QStringLiteral("[ms]"));
    LabelCmpParFix(kMakeup)->setText(QStringLiteral("[dB]"));
    m_onOff = MakeSwitch(5400, 60, 750, [this] { OnOff_Click(); });
    for (int j = 0; j < 3; ++j)
        m_autoToggles[j] = MakeSwitch(90 + 1740 * j, 390, 1560, [this, j] { LabelAuto_Click(j); });
    ArrangeLayout();
}

void RmsCompressorPanel::Initialize(qint16 tIDCode, qint16 idlang, qint16 tModel) {
    SetModel(tModel);
    m_decimalCode = tIDCode;
    m_decimalComma = tIDCode != 0;
    SetThumbLimits(2370, 400);
    // Start values: threshold at the top, ratio 32:1 (index 30), knee 0, release 100 ms, attack 8
    // ms (index 10) and makeup 0 dB.
    m_index = {m_scale.TopIndex, 30, 0, 0, 10, 0};
    m_thr = m_scale.TopIndex;
    m_switch = 0;
    m_language = idlang;
    m_locked->hide();
    RefreshCaptions();
    ArrangeLayout();
}

qint16 RmsCompressorPanel::SearchMakeup(double fr) const {
    // Each index step is a tenth of a dB, so 3.14 gives index 31.
    return Dynamics::FindNearestStep(fr, kSteps[kMakeup], [](int i) { return i / 10.0; });
}

void RmsCompressorPanel::refreshCmpUnit(qint16 idx, qint16 ch) { RefreshUnit(idx, ch); }

void RmsCompressorPanel::Upload(qint16 idx, qint16 ch, quint8 tThr, quint8 tRto, quint8 tKnee,
                                quint8 tRel, quint8 tAtk, quint8 tMakeup, quint8 tAutoC) {
    UpdateLoad(idx, ch);
    m_thr = ThresholdFromByte(tThr);
    // The threshold goes in with its offset of 15 already removed, and release without the switch
    // bit.
    const std::array<int, 6> bytes = {m_thr, tRto, tKnee, tRel & 127, tAtk, tMakeup};
    // No lower bound is needed, as none of these values can be negative. A ratio byte of 40
    // becomes 30, shown as 32:1.
    for (int k = 0; k < 6; ++k) m_index[k] = qint16(qMin(bytes[k], ColumnN(k) - 1));
    m_switch = tRel >= 128 ? 1 : 0;
    // A value of 5 sets CMP and MAKEUP and clears KNEE.
    for (int j = 0; j < 3; ++j) m_auto[j] = (tAutoC >> j) & 1;
    // Makeup index 31 of 121 steps puts the slider at 90. This has to precede ShowColumns, which
    // takes the indexes from the sliders.
    for (int k = 0; k < 6; ++k) SetSliderValue(k, ColumnN(k) - m_index[k]);
    ShowAutoCmp();
    ShowOnState(m_onOff, m_switch);
    ShowColumns();
}

void RmsCompressorPanel::ChangeLanguage(qint16 idlang) {
    m_language = idlang;
    RefreshCaptions();
}

void RmsCompressorPanel::Locked(bool tvisible, bool tEnabled) {
    m_onOff->setVisible(tvisible);
    if (tvisible) {
        m_autoToggles[0]->show();
        // Decides whether the KNEE and MAKEUP toggles appear, since they stay hidden while CMP is
        // off.
        ShowAutoCmp();
    } else {
        for (FlatPushButton* t : m_autoToggles) t->hide();
    }
    SetLockedWidgets(tvisible, tEnabled);
}

// Ratio index 0 reads 2:1, and the default branch serves makeup, where 31 stands for 3.1 dB. The
// threshold does not come through here: both callers send it to ShowThresholdFader instead.
QString RmsCompressorPanel::BoxText(int k, int index) const {
    switch (k) {
        case kRatio:
            return Dynamics::ValueText(index + 2) + QStringLiteral(":1");
        case kKnee:
            return Dynamics::ValueText(index);
        case kRelease:
            return Dynamics::ValueText(kReleaseMs[index]);
        case kAttack:
            return Dynamics::ValueText(kAttackMs[index]);
        default:
            return Dynamics::ValueText(index / 10.0);
    }
}

void RmsCompressorPanel::ShowColumn(int k) {
    if (k == kThreshold) {
        ShowThresholdFader();
        // Keeps the copy current, because Notify emits column 0 from m_index.
        m_index[k] = m_thr;
        return;
    }
    m_index[k] = qint16(RefreshColumn(k));
    SetBoxText(k, BoxText(k, m_index[k]));
    // This is the same CMP and KNEE test as in ShowAutoKnee; the two have to change together.
    if (k == kKnee)
        SetTextColour(ValueBox(k), m_auto[0] == 1 && m_auto[1] == 1 ? kKneeAutoText : kKneeText);
}

void RmsCompressorPanel::ShowColumns() {
    for (int k = 0; k < 6; ++k) ShowColumn(k);
}

void RmsCompressorPanel::ShowAutoCmp() {
    ShowLit(m_autoToggles[0], m_auto[0] == 1, m_autoTexts[0]);
    // Both depend on the CMP flag, so a change of it has to redraw them as well.
    ShowAutoKnee();
    ShowAutoMakeup();
}

void RmsCompressorPanel::ShowAutoKnee() {
    ShowLit(m_autoToggles[1], m_auto[1] == 1, m_autoTexts[1]);
    // The KNEE flag can stay set while CMP is off, and the knee is then edited by hand, so both
    // flags are tested.
    const bool automatic = m_auto[0] == 1 && m_auto[1] == 1;
    Fader(kKnee)->setEnabled(!automatic);
    SetThumbPicture(kKnee, automatic ? Dynamics::kThumbDimmed : Dynamics::kThumbNormal);
    SetTextColour(ValueBox(kKnee), automatic ? kKneeAutoText : kKneeText);
    FrameFader(kKnee)->setEnabled(!automatic);
    // Hiding the toggle leaves its flag alone: it still goes out in the AUTO bits and applies
    // again once CMP is back on.
    m_autoToggles[1]->setVisible(m_auto[0] == 1);
}

void RmsCompressorPanel::ShowAutoMakeup() {
    ShowLit(m_autoToggles[2], m_auto[2] == 1, m_autoTexts[2]);
    const bool maxMakeup = m_auto[0] == 1 && m_auto[2] == 1;
    // Unlike the knee, the makeup fader stays usable in automatic mode; just its caption changes.
    LabelCmpPar(kMakeup)->setText(maxMakeup ? Tr("Max Makeup", "最大补偿") : Tr("Makeup", "补偿"));
    m_autoToggles[2]->setVisible(m_auto[0] == 1);
}

void RmsCompressorPanel::Notify() {
    ShowAutoCmp();
    ShowOnState(m_onOff, m_switch);
    // Has to run before the emit, since it refreshes m_index from the sliders.
    ShowColumns();
    // Switch on with release index 9 is sent as 137, and CMP with MAKEUP as AUTO bits 5.
    emit UpdateRmsCompressor(m_index[kThreshold], m_index[kRatio], m_index[kKnee],
                             qint16(m_switch * 128 + m_index[kRelease]), m_index[kAttack],
                             m_index[kMakeup], qint16(m_auto[0] + 2 * m_auto[1] + 4 * m_auto[2]));
}

void RmsCompressorPanel::ColumnEnter(int k) {
    QString t = ValueBox(k)->text();
    // Reduces ratio notation to a number: 1:4 and 4:1 both become 4. The leading part has to go
    // first; otherwise the search for ":1" would find it in 1:16 and leave 1 instead of 16.
    if (t.startsWith(QLatin1String("1:"))) t.remove(0, 2);
    const qsizetype ratio = t.indexOf(QLatin1String(":1"));
    if (ratio >= 0) t.truncate(ratio);
    if (t != ValueBox(k)->text()) ValueBox(k)->setText(t);
    // For the ratio, a form such as 4:2 gets past both strips, so the part before the colon is
    // taken.
    CommitTyped(k, k == kRatio ? t.trimmed().section(QLatin1Char(':'), 0, 0) : t);
}

std::optional<int> RmsCompressorPanel::TypedIndex(int k, double x) {
    switch (k) {
        case kThreshold:
            return TypedThreshold(x);
        case kRatio:
            // Index 0 is 2:1, so a typed 4 selects index 2.
            return Dynamics::FindNearestStep(x, kSteps[kRatio], [](int i) { return i + 2.0; });
        case kKnee:
            // The knee index is the knee value itself; 12.5 rounds half to even and gives 12.
            return int(Platform::RoundHalfEven(Dynamics::ClampTyped(x, 0, 100)));
        case kRelease:
            return Dynamics::FindNearestStep(x, kSteps[kRelease],
                                             [](int i) { return kReleaseMs[i]; });
        case kAttack:
            return Dynamics::FindNearestStep(x, kSteps[kAttack],
                                             [](int i) { return kAttackMs[i]; });
        default:
            return SearchMakeup(Dynamics::ClampTyped(x, 0, 12));
    }
}

void RmsCompressorPanel::RestoreBox(int k) {
    // Rewrites the box of a time, ratio, knee or makeup column from the stored index, leaving
    // slider and index as they are.
    if (k == kThreshold)
        ShowThresholdFader();
    else
        SetBoxText(k, BoxText(k, m_index[k]));
}

void RmsCompressorPanel::ColumnDoubleClick(int k) {
    // Threshold returns to its top index. Makeup goes to the full step count, which is index 0 or
    // 0.0 dB. Other columns return without a signal.
    if (k == kThreshold)
        SetSliderValue(k, ColumnN(k) - m_scale.TopIndex);
    else if (k == kMakeup)
        SetSliderValue(k, kSteps[kMakeup]);
    else
        return;
    Notify();
}

void RmsCompressorPanel::RefreshCaptions() {
    const bool en = m_language == 0;
    ApplyCommonTexts();
    // Five captions serve six columns, because ShowAutoMakeup picks the makeup caption from the
    // AUTO flags.
    SetCaptions("RMS COMPRESSOR", "RMS压缩器",
                {{"Threshold", "阈值"},
                 {"Ratio", "压缩比"},
                 {"Knee", "软拐点"},
                 {"Rel", "释放"},
                 {"Atk", "启控"}});
    // These have to be filled before ShowAutoCmp below, which writes them onto the toggles.
    m_autoTexts =
        en ? std::array<QString, 3>{QStringLiteral("AUTO CMP"), QStringLiteral("AUTO KNEE"),
                                    QStringLiteral("AUTO MAKEUP")}
           : std::array<QString, 3>{QStringLiteral("自动压缩"), QStringLiteral("自动拐点"),
                                    QStringLiteral("自动补偿")};
    ShowOnState(m_onOff, m_switch);
    ShowAutoCmp();
}

void RmsCompressorPanel::ArrangeLayout() {
    UiLayout::Place(m_onOff, 5400, 60, 750, 285);
    for (int k = 0; k < 6; ++k) PlaceColumn(k, 90 + 870 * k, 840, 1050);
    for (int j = 0; j < 3; ++j) {
        UiLayout::Place(m_autoToggles[j], 90 + 1740 * j, 390, 1560, 285);
        m_autoToggles[j]->show();
    }
    UiLayout::SetLeft(m_meter, 5490);
    UiLayout::SetTop(m_meter, 1080);
    // The AUTO toggles take the row under the title: the padlock stands left of ON/OFF.
    UiLayout::SetLeft(m_locked, 5070);
    UiLayout::SetTop(m_locked, 60);
    resize(UiLayout::Px(6225), UiLayout::Px(4245));
}

void RmsCompressorPanel::OnOff_Click() {
    m_switch = qint16(1 - m_switch);
    Notify();
}

void RmsCompressorPanel::LabelAuto_Click(int j) {
    // The sliders are not moved, so turning AUTO KNEE off brings back the knee set by hand.
    m_auto[j] = qint16(1 - m_auto[j]);
    if (j == 0)
        ShowAutoCmp();
    else if (j == 1)
        ShowAutoKnee();
    else
        ShowAutoMakeup();
    // Sends the new AUTO bits together with the rest of the block.
    Notify();
}
