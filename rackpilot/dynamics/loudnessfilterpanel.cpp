/*
 * Edits a two-band loudness boost with two faders, three speed options and an ON/OFF switch.
 * Upload unpacks device bytes into the fields and sliders and draws them without emitting; user
 * changes end in Notify, which redraws, rereads both boosts from the sliders and emits the whole
 * state in one signal. The sliders must be set before ShowBoostFader runs, since it overwrites
 * m_low or m_high from them. The entry boxes have their keys filtered by eventFilter, and a
 * rejected entry stays in the box.
 */
#include "rackpilot/dynamics/loudnessfilterpanel.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/link/blockranges.h"

namespace {
constexpr int kSteps = BlockRanges::kLoudnessBoostMax + 1;
// The order matches the option buttons, so a click on option i selects kSpeedCodes[i].
constexpr std::array<qint16, 3> kSpeedCodes = {4, 2, 0};  // SLOW, MID, FAST
}  // namespace

LoudnessFilterPanel::LoudnessFilterPanel(QWidget* parent) : FaderBlock(parent) {
    SetThumbLimits(2370, 400);
    for (int k = 0; k < 2; ++k) {
        AddColumn(kSteps, 90 + 1110 * k, 810, 1020, 2850, Dynamics::EntryKeys::Own);
        // EntryKeys::Own leaves key filtering to this panel, so each box reports its key presses
        // to eventFilter.
        ValueBox(k)->installEventFilter(this);
        LabelCmpParFix(k)->setText(QStringLiteral("[dB]"));
        m_bandTitles[k] = MakeLabel(this, QString(), 90 + 1110 * k, 540, 1020, 240);
    }
    m_onOff = MakeSwitch(2340, 540, 900, [this] { OnOff_Click(); });
    for (int i = 0; i < 3; ++i)
        m_speedOptions[i] =
            MakeSwitch(2340, 1080 + 420 * i, 900, [this, i] { LabelDLFRel_Click(i); });
    resize(UiLayout::Px(3360), UiLayout::Px(4245));
}

void LoudnessFilterPanel::Initialize(qint16 tIDCode, qint16 idlang) {
    m_low = m_high = 100;
    m_speed = 0;
    m_switch = 0;
    SetThumbLimits(2370, 400);
    m_decimalCode = tIDCode;
    m_decimalComma = tIDCode == 1;
    m_language = idlang;
    // This draws the switch and the speed options from the fields, so both are set above.
    RefreshCaptions();
}

void LoudnessFilterPanel::Upload(quint8 tLoBoost, quint8 tHiBoost, quint8 tAtkRel) {
    // A code none of the options name is kept as FAST, the option lit, so the next edit sends
    // the speed the block shows.
    const bool known = std::ranges::find(kSpeedCodes, qint16(tAtkRel)) != kSpeedCodes.end();
    m_speed = known ? qint16(tAtkRel) : kSpeedCodes[2];
    // Bit 7 is the switch flag and the low seven bits are the index: 178 gives flag 1 (OFF) and
    // index 50 (5.0 dB), while 127 is pinned to 100.
    m_low = qint16(qMin(tLoBoost & 127, kSteps - 1));
    m_high = qint16(qMin<int>(tHiBoost, kSteps - 1));
    m_switch = (tLoBoost & 128) ? 1 : 0;
    SetSliderValue(0, kSteps - m_low);
    SetSliderValue(1, kSteps - m_high);
    ShowOnState(m_onOff, m_switch);
    ShowSpeed();
    ShowBoostFader(0);
    ShowBoostFader(1);
}

void LoudnessFilterPanel::ChangeLanguage(qint16 idlang) {
    m_language = idlang;
    RefreshCaptions();
}

qint16 LoudnessFilterPanel::FindBoostIndex(double value) {
    return Dynamics::FindNearestStep(value, kSteps, [](int i) { return i / 10.0; });
}

void LoudnessFilterPanel::ShowSpeed() {
    const int selected = m_speed == 4 ? 0 : m_speed == 2 ? 1 : 2;
    for (int i = 0; i < 3; ++i) ShowLit(m_speedOptions[i], i == selected, m_speedTexts[i]);
}

void LoudnessFilterPanel::ShowBoostFader(int k) {
    const qint16 index = qint16(RefreshColumn(k));
    (k == 0 ? m_low : m_high) = index;
    SetBoxText(k, Dynamics::ValueText(index / 10.0));
}

void LoudnessFilterPanel::Notify() {
    ShowOnState(m_onOff, m_switch);
    ShowSpeed();
    ShowBoostFader(0);
    ShowBoostFader(1);
    // The first value is packed the way Upload reads it: flag 1 with index 50 gives 128 + 50 =
    // 178.
    emit UpdateDLF(qint16(m_switch * 128 + m_low), m_high, m_speed);
}

std::optional<int> LoudnessFilterPanel::TypedIndex(int, double x) {
    // Both bands share one scale: 12 is limited to 10 and gives index 100, and -3 gives index 0.
    return FindBoostIndex(Dynamics::ClampTyped(x, 0, 10));
}

void LoudnessFilterPanel::RefreshCaptions() {
    const bool en = m_language == 0;
    ApplyCommonTexts();
    SetCaptions("DYNAMIC LOUDNESS FILTER", "动态响度提升器",
                {{"Max Boost", "最大提升"}, {"Max Boost", "最大提升"}});
    m_bandTitles[0]->setText(Tr("LOW", "超低频"));
    m_bandTitles[1]->setText(Tr("HIGH", "高频"));
    m_speedTexts = en ? std::array<QString, 3>{QStringLiteral("SLOW"), QStringLiteral("MID"),
                                               QStringLiteral("FAST")}
                      : std::array<QString, 3>{QStringLiteral("慢速"), QStringLiteral("中速"),
                                               QStringLiteral("快速")};
    ShowOnState(m_onOff, m_switch);
    // Needs the m_speedTexts rebuilt above, or the options would keep the old language.
    ShowSpeed();
}

void LoudnessFilterPanel::OnOff_Click() {
    m_switch = qint16(1 - m_switch);
    Notify();
}

void LoudnessFilterPanel::LabelDLFRel_Click(int i) {
    // Clicking the option already in use sends nothing.
    if (kSpeedCodes[i] == m_speed) return;
    m_speed = kSpeedCodes[i];
    Notify();
}

bool LoudnessFilterPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    for (int k = 0; k < 2; ++k)
        if (watched == ValueBox(k)) return ValueBox_KeyPress(k, dynamic_cast<QKeyEvent*>(event));
    return false;
}

bool LoudnessFilterPanel::ValueBox_KeyPress(int k, QKeyEvent* key) {
    // Enter is consumed here, so the line edit does not see it and emits no returnPressed of its
    // own.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        CommitTyped(k, ValueBox(k)->text());
        return true;
    }
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
        key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
        key->matches(QKeySequence::SelectAll) || key->key() == Qt::Key_Backspace)
        return false;
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;  // arrows, Delete, Tab
    const QChar c = typed.at(0);
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
        c == QLatin1Char('+'))
        return false;
    if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
        // Either separator key types the configured one, so with m_decimalCode 1 a dot goes in as
        // a comma. The key is then consumed, or its own character would follow.
        ValueBox(k)->insert(m_decimalCode == 1 ? QStringLiteral(",") : QStringLiteral("."));
        return true;
    }
    ShowWrongValue();  // the key still goes into the box
    return false;
}
