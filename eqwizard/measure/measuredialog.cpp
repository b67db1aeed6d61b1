/*
 * Runs one sweep measurement from a dialog and hands the impulse response to the save function
 * that SaveFileMode selects. BtnStart_Click starts the measurer and two timers: MeasureTimer polls
 * the measurer's state and moves the display along, while TimerTimeOut ends a run that takes too
 * long. A started run ends through Finish, which records the outcome and closes the dialog, or
 * through AbortRun when the dialog is closed or destroyed first. Both stop the timers before
 * anything else, and Prepare(false) at the start is answered by Prepare(true) on these ways out.
 */
#include "eqwizard/measure/measuredialog.h"

#include <QLabel>
#include <QProgressBar>
#include <cmath>

#include "eqwizard/measure/dialogparts.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/audio/sweepmeasurer.h"
#include "platform/audio/wavfile.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

namespace eqwizard {

MeasureDialog::MeasureDialog(MeasureEnv env, QWidget* parent)
    : SweepDialog(std::move(env), 5670, 2760, parent) {
    BtnStart = new FlatPushButton(this);
    BtnStart->Initialize(T("StrSTART"), 10, T("strMisWin_0"), 0, 0x202020, 0, true, 315, 1455);
    DialogParts::PlaceTwips(BtnStart, 3990, 2280);
    connect(BtnStart, &FlatPushButton::Click, this, &MeasureDialog::BtnStart_Click);
    Labelinfo = DialogParts::Label(this, T("strMisWin_2"), 60, 180, 5220, 540, 0xA0A0A0, true);
    MakeOptionRows({3105, 4050, 4005}, {900, 1260, 1620}, 5200, 5250, 0);
    PeakLabel = DialogParts::Label(this, T("strMisWin_3"), 150, 1650, 2115, 300, 0x0080FF, false);
    StatusLabel = DialogParts::Label(this, T("strMisWin_4"), 150, 2040, 1620, 300, 0xE0E0E0, false);
    ProgressSweep = new QProgressBar(this);
    ProgressSweep->setTextVisible(false);
    DialogParts::PlaceTwips(ProgressSweep, 150, 2430, 3555, 135);
    setWindowTitle(T("strMisWin_1"));

    LoadInitialOptions();
    StatusLabel->hide();
    PeakLabel->hide();
}

// Aborting here, before the base part is destroyed, matters because m_env and the timers that
// AbortRun uses belong to it.
MeasureDialog::~MeasureDialog() { AbortRun(); }

void MeasureDialog::BtnStart_Click() {
    // A second click during a run is ignored. The test for a measurer also covers
    // MeasureTimer_Timer, which uses the pointer without testing it and is started below.
    if (Running() || !m_env.Sweep) return;
    Prepare(false);
    const QString sweep = Platform::SweepFilePath(m_env.SweepFolder);
    const QString inverse = Platform::InverseSweepFilePath(m_env.SweepFolder);
    SampleRate = 48000;
    const QString r =
        m_env.Sweep->StartSweepMeasure(m_env.Audio.DriverIndex, m_env.Audio.InputChannel,
                                       m_env.Audio.OutputChannel, SampleRate, 1000, sweep, inverse);
    // A non-empty text is the reason the start failed. No timer runs yet, so undoing the
    // preparation and closing is enough, without Finish.
    if (!r.isEmpty()) {
        Platform::MsgBox(r, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         T("StrIRTitleFrame_1"));
        Prepare(true);
        close();
        return;
    }
    BtnStart->eStatus(1, T("StrSTART"));
    StatusLabel->setText(T("strMisWin_5"));
    StatusLabel->show();
    ProgressSweep->setMaximum(100);
    ProgressSweep->setValue(0);
    ProgressSweep->show();
    PeakLabel->setText(T("strMisWin_3") + QStringLiteral(" = --"));
    PeakLabel->show();
    TimerTimeOut.start(kWatchdogMs);
    MeasureTimer.start();
    BtnStart->eEnabled(false);
}

// Handles one state of the measurer per tick: playing, computing, failed or ready. Any other state
// just waits for the next tick, with the watchdog as the limit.
void MeasureDialog::MeasureTimer_Timer() {
    Platform::SweepMeasurer& s = *m_env.Sweep;
    MeasureStep = 0;
    if (s.State() == Platform::SweepMeasurer::kPlaying) {
        const float p = s.PeakLevel();
        const qint32 progress = s.Progress();
        // Turns the linear peak into decibels: 8.686 is 20 / ln 10, so 0.5 gives about -6 dB and
        // 0.1 gives -20 dB. A peak of zero or less has no logarithm and yields no value, which
        // ends the run below, as does a progress outside 0 to 100.
        const auto v = p > 0 ? Platform::ToInt16(std::log(double(p)) * 8.686) : std::nullopt;
        if (!v || progress < 0 || progress > 100) {
            Finish(false, QStringLiteral("timeout, error:") + QString::number(MeasureStep),
                   T("StrIRTitleFrame_1"));
            return;
        }
        const QString text =
            T("strMisWin_3") + QStringLiteral(" = ") + QString::number(*v) + QStringLiteral(" dB");
        // The text is set only when it differs, which spares a repaint on ticks with the same
        // rounded level.
        if (PeakLabel->text() != text) PeakLabel->setText(text);
        ProgressSweep->setValue(progress);
        return;
    }
    if (s.State() == Platform::SweepMeasurer::kComputing) {
        if (PeakLabel->isVisible()) PeakLabel->hide();
        if (StatusLabel->text() != T("strMisWin_6")) StatusLabel->setText(T("strMisWin_6"));
        MeasureStep = 1;
        // While computing, a progress out of range is clamped and the run goes on; during playback
        // it ends the run.
        ProgressSweep->setValue(std::clamp(s.Progress(), 0, 100));
        MeasureStep = 2;
        return;
    }
    if (s.State() == Platform::SweepMeasurer::kFailed) {
        MeasureStep = 2;
        Finish(false, s.ErrorText(), T("StrIRTitleFrame_1"));
        return;
    }
    if (s.State() != Platform::SweepMeasurer::kReady) return;
    // The timers stop before the result is saved, so neither another poll nor the watchdog can
    // interrupt a measurement that is already complete.
    StopTimers();
    PeakLabel->hide();
    StatusLabel->hide();
    Prepare(true);
    MeasureStep = 3;
    const std::vector<double> ir = s.ImpulseResponse();
    MeasureStep = 4;
    // Mode 0 keeps what SaveMyIr returns in m_measured, where an empty result means the save
    // failed. Mode 1 keeps the raw samples in m_verifySamples, and only after SaveMyIrVerify has
    // succeeded.
    if (m_env.SaveFileMode == 0) {
        const QString name = QStringLiteral("tmpIRMis");
        m_measured = m_env.SaveMyIr ? m_env.SaveMyIr(name, ir) : std::nullopt;
        if (!m_measured) {
            Finish(false, QStringLiteral("Error"), T("StrIRTitleFrame_1"));
            return;
        }
        MeasureStep = 5;
        if (m_env.ShowIrName) m_env.ShowIrName(name + QStringLiteral(" *"));
        MeasureStep = 6;
    } else if (m_env.SaveFileMode == 1) {
        const QString name = QStringLiteral("tmpIRVerify");
        if (!m_env.SaveMyIrVerify || !m_env.SaveMyIrVerify(name, ir)) {
            Finish(false, QStringLiteral("Error"), T("StrMainBtn_1"));
            return;
        }
        m_verifySamples = ir;
    }
    Finish(true, QString(), QString());
}

void MeasureDialog::TimerTimeOut_Timer() {
    Finish(false, QStringLiteral("timeout"), T("StrIRTitleFrame_1"));
}

// Common end of a started run. On failure the measurer is stopped and the result dropped before
// the message appears, so nothing is still measuring while the user reads it.
void MeasureDialog::Finish(bool success, const QString& message, const QString& title) {
    StopTimers();
    if (!success && m_env.Sweep) m_env.Sweep->Stop();
    BtnStart->eEnabled(true);
    BtnStart->eStatus(0, T("StrSTART"));
    Prepare(true);
    m_succeeded = success;
    if (!success) {
        m_measured.reset();
        Platform::MsgBox(message, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
    }
    // Set before close, so that StopForClose leaves the outcome alone; AbortRun could otherwise
    // turn a success into a failure and drop m_measured.
    m_closing = true;
    close();
}

// Does nothing when no run is active and no preparation is pending, so calling it again after a
// finished run keeps that run's result. It shows no message, unlike Finish.
void MeasureDialog::AbortRun() {
    if (!Running() && !m_prep.Pending()) return;
    StopTimers();
    if (m_env.Sweep) m_env.Sweep->Stop();
    Prepare(true);
    m_succeeded = false;
    m_measured.reset();
}

void MeasureDialog::StopForClose() {
    if (!m_closing) AbortRun();
}

}  // namespace eqwizard
