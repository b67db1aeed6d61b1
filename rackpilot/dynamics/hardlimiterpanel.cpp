/*
 * Edits the hard limiter of one output with a level fader and an attack popup menu, and passes LED
 * states on to a picture. Upload stores and shows both values without emitting; fader changes and
 * menu choices meet in RaiseLimiterChanged, which refreshes the display and emits level and attack
 * together. Initialize must run before the menu can open, because it adds the second and third
 * items.
 */
#include "rackpilot/dynamics/hardlimiterpanel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/dynamics/pictures.h"
#include "rackpilot/link/blockranges.h"

namespace {
constexpr int kSteps = BlockRanges::kHardLimitLevelMax + 1;
constexpr double kBoxLeft = 90;
constexpr double kBoxTop = 3660;
constexpr double kBoxWidth = 1020;

}  // namespace

HardLimiterPanel::HardLimiterPanel(QWidget* parent) : LevelFader(parent, kSteps, 32, 43, 2370) {
    TitleLabel()->setText(QStringLiteral("HARD LIM"));
    LabelCmpPar(0)->setText(QStringLiteral("Thr"));
    LabelCmpParFix(0)->setText(QStringLiteral("[dBu]"));
    m_attackBox = MakeSwitch(kBoxLeft, kBoxTop, kBoxWidth, [this] { AttackBox_Click(); });
    m_attackBox->eStatus(0, QStringLiteral("ATK:10ms"));
    m_menu = new QMenu(this);
    m_items[0] = m_menu->addAction(QStringLiteral("---"));
    m_led = new Dynamics::LedPicture(this, 1020, 120);
    resize(UiLayout::Px(1200), UiLayout::Px(4050));
}

void HardLimiterPanel::Initialize(qint16 tIDCode, qint16 idlang) {
    m_decimalCode = tIDCode;
    m_decimalComma = tIDCode != 0;
    m_levelIndex = 0;
    m_attack = 0;
    m_menu->hide();
    for (int i = 0; i < 3; ++i) {
        // A checkable item is already connected, so a repeated Initialize skips it; a second
        // connection would run the handler twice per click.
        if (m_items[i] && m_items[i]->isCheckable()) continue;  // set up before
        if (!m_items[i]) m_items[i] = m_menu->addAction(QString());
        m_items[i]->setCheckable(true);
        connect(m_items[i], &QAction::triggered, this, [this, i] { HLimMenuItem_Click(i); });
    }
    m_language = idlang;
    RefreshCaptions();
    ShowLevel();
}

void HardLimiterPanel::Upload(quint8 tThr, quint8 tAtk) {
    // m_attack indexes the three entries of m_attackTexts, so it is pinned before ShowAttack reads
    // it; 7 becomes 2, the 0 ms entry.
    m_attack = qint16(qMin<int>(tAtk, 2));
    ShowAttack();
    ShowIndex(tThr);
}

void HardLimiterPanel::ChangeLanguage(qint16 idlang) {
    m_language = idlang;
    RefreshCaptions();
}

void HardLimiterPanel::VuMeter(int nLed) { m_led->Show(nLed); }

int HardLimiterPanel::LedPicture() const { return m_led->Picture(); }

int HardLimiterPanel::LedPaints() const { return m_led->Changes(); }

void HardLimiterPanel::Locked(bool tvisible, bool tEnabled) {
    ShowEditing(tvisible);
    m_attackBox->setVisible(tvisible);
    setEnabled(tEnabled);
}

void HardLimiterPanel::ShowAttack() { ShowLit(m_attackBox, false, m_attackTexts[m_attack]); }

void HardLimiterPanel::RefreshCaptions() {
    const QString prefix = m_language == 0 ? QStringLiteral("ATK") : QStringLiteral("启控");
    m_attackTexts = {prefix + QStringLiteral(":10ms"), prefix + QStringLiteral(":5ms"),
                     prefix + QStringLiteral(":0ms")};
    ApplyLevelTexts("HARD-LIM", "硬限幅器");
    // Comes after m_attackTexts is rebuilt, so the box takes the new language.
    ShowAttack();
}

void HardLimiterPanel::AttackBox_Click() {
    for (int i = 0; i < 3; ++i) {
        if (!m_items[i]) return;  // not initialised yet
        // The menu runs opposite to the attack index: item 0 is attack 2 (0 ms) and item 2 is
        // attack 0 (10 ms).
        m_items[i]->setText(m_attackTexts[2 - i]);
        m_items[i]->setVisible(true);
        m_items[i]->setChecked(m_attack == 2 - i);
    }
    const QPoint below = m_attackBox->geometry().bottomLeft() + QPoint(0, 1);
    m_menu->popup(mapToGlobal(below));
}

void HardLimiterPanel::HLimMenuItem_Click(int Index) {
    const qint16 a = qint16(2 - Index);
    // Qt toggles a checkable action before triggered arrives, so picking the current attack would
    // clear its mark without this line.
    m_items[Index]->setChecked(m_attack == a);  // the check mark follows the stored choice
    if (a == m_attack) return;
    m_attack = a;
    RaiseLimiterChanged();
}

void HardLimiterPanel::RaiseLimiterChanged() {
    ShowAttack();
    ShowLevel();
    emit UpdateHardLimiter(m_levelIndex, m_attack);
}
