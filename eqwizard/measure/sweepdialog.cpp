/*
 * Holds the shared behaviour of the sweep dialogs: window set-up, the two timers, the option rows
 * and the link to DevicePreparation. A derived class builds its controls, creates the rows and
 * then loads the initial options. Timer ticks and closing reach it through virtual methods, while
 * Prepare passes the chosen options on to the amplifier.
 */
#include "eqwizard/measure/sweepdialog.h"

#include <QCloseEvent>
#include <QLabel>

#include "eqwizard/measure/dialogparts.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardlanguagetable.h"

namespace eqwizard {

namespace {
constexpr int kPollMs = 150;
// The same offset as in preparedevice.cpp; the two must agree, or the FIR option would be offered
// by a different byte than the one that decides whether it is sent.
constexpr int kXoverMode = 378;
}  // namespace

QString SweepDialog::T(const char* key) const {
    return m_env.Language ? m_env.Language->GetLangText(QString::fromLatin1(key)) : QString();
}

// env has been moved from when m_prep is built, so m_prep reads m_env. This relies on m_env being
// declared before m_prep.
SweepDialog::SweepDialog(MeasureEnv env, int widthTwips, int heightTwips, QWidget* parent)
    : QDialog(parent), m_env(std::move(env)), m_prep(m_env.Link, m_env.Device, m_env.Language) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setModal(true);
    DialogParts::SetSizeTwips(this, widthTwips, heightTwips, 0x202020);
    // The timers are members as well as children. Members are destroyed before the QObject base
    // and detach themselves then, so the parent does not delete them again.
    MeasureTimer.setParent(this);
    TimerTimeOut.setParent(this);
    MeasureTimer.setInterval(kPollMs);
    connect(&MeasureTimer, &QTimer::timeout, this, &SweepDialog::MeasureTimer_Timer);
    connect(&TimerTimeOut, &QTimer::timeout, this, &SweepDialog::TimerTimeOut_Timer);
}

SweepDialog::~SweepDialog() = default;

// A caption's width follows from its left edge: from 10185 to a captionRight of 12900 it is 2715
// twips.
void SweepDialog::MakeOptionRows(const std::array<int, 3>& lefts, const std::array<int, 3>& tops,
                                 int captionRight, int checkLeft, int checkDrop) {
    for (int i = 0; i < 3; ++i) {
        LabelOptionCorr[std::size_t(i)] =
            DialogParts::Label(this,
                               T(i == 0   ? "strMisWin_7"
                                 : i == 1 ? "strMisWin_8"
                                          : "strMisWin_9"),
                               lefts[i], tops[i], captionRight - lefts[i], 240, 0xA0A0A0, false);
        ImgOptions[std::size_t(i)] = DialogParts::Label(
            this, QString(), checkLeft, tops[i] + checkDrop, 195, 195, 0xC0C0C0, false);
        for (QLabel* l : {LabelOptionCorr[std::size_t(i)], ImgOptions[std::size_t(i)]}) {
            l->setCursor(Qt::PointingHandCursor);
            // QLabel has no click signal, so caption and box both report their mouse events to
            // eventFilter.
            l->installEventFilter(this);
        }
    }
}

void SweepDialog::LoadInitialOptions() {
    const qint16 channel = m_env.Device ? m_env.Device->AeqChannel : 0;
    // Only outputs have a crossover byte: channel 5 reads 378 + 5 - 4 = 379. Inputs, or no device,
    // count as 0.
    const quint8 xover = m_env.Device && channel >= 4 && channel <= 7
                             ? m_env.Device->ProgramImage.ByteAt(kXoverMode + channel - 4)
                             : 0;
    const MeasureOptionSet set = InitialMeasureOptions(channel, xover, m_env.SaveFileMode);
    MeasureOptions = set.Options;
    ImgOptions[2]->setVisible(set.FirVisible);
    LabelOptionCorr[2]->setVisible(set.FirVisible);
    for (int i = 0; i < 3; ++i) ShowOption(i);
}

void SweepDialog::ShowOption(int i) {
    DialogParts::ShowCheck(ImgOptions[std::size_t(i)], MeasureOptions[std::size_t(i)]);
}

bool SweepDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 3; ++i)
            if (watched == ImgOptions[std::size_t(i)] || watched == LabelOptionCorr[std::size_t(i)])
                ImgOptions_Click(i);
    // The release is not consumed, so the label still receives it after the option has toggled.
    return QDialog::eventFilter(watched, event);
}

void SweepDialog::ImgOptions_Click(int Index) {
    if (Index < 0 || Index > 2) return;
    MeasureOptions[std::size_t(Index)] = !MeasureOptions[std::size_t(Index)];
    ShowOption(Index);
}

void SweepDialog::Prepare(bool restore) {
    m_prep.PrepareDeviceForMeasure(MeasureOptions, m_env.Device ? m_env.Device->AeqChannel : 0,
                                   m_env.SaveFileMode, restore);
}

void SweepDialog::StopTimers() {
    TimerTimeOut.stop();
    MeasureTimer.stop();
}

// The sweep ends before the base class handles the close. For a visible dialog QDialog::closeEvent
// calls reject(), so StopForClose can run twice and must do nothing the second time.
void SweepDialog::closeEvent(QCloseEvent* event) {
    StopForClose();
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so the stop is needed in this method too.
void SweepDialog::reject() {
    StopForClose();
    QDialog::reject();
}

}  // namespace eqwizard
