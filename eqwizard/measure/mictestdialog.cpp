/*
 * Runs the microphone test on top of SweepDialog's timers, options and amplifier preparation. The
 * start button switches the processing off, starts the sweep and then both timers; each poll tick
 * reads the peak and the progress from the sweep object and updates the meter. Once the timers
 * run, a normal end, an error, the watchdog and a close all lead to EndTest, which stops the
 * timers and restores the amplifier. A sweep that fails to start is undone in the click handler
 * itself.
 */
#include "eqwizard/measure/mictestdialog.h"

#include <QLabel>
#include <QProgressBar>
#include <cmath>

#include "eqwizard/measure/dialogparts.h"
#include "eqwizard/measure/micsetuppicture.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/audio/sweepmeasurer.h"
#include "platform/audio/wavfile.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {
// The bar starts 15 twips right of its background. The constructor passes that difference to
// MeterBackground as barLeft, so the ticks stay aligned with the bar if either constant moves.
constexpr int kMeterLeft = 7155, kMeterTop = 4590, kMeterHeight = 120;
constexpr int kMeterBackLeft = 7140, kMeterBackTop = 4440;
}  // namespace

// Text and width both come from the rounded level, so they agree at the threshold: -39.96 rounds
// to -40 and counts as below the scale.
int MicLevelBarTwips(double v, QString& text) {
    const double r = Platform::RoundHalfEven(v, 1);
    if (r > -40) {
        text = Platform::NumberToText(r) + QStringLiteral(" dBfs");
        // A tenth of a decibel is 15 twips: -12.3 gives (-123 + 400) * 15 = 4155. The 150 twips
        // per dB passed to MeterBackground must match this.
        return int(std::lround((r * 10 + 400) * 15));
    }
    text = QStringLiteral("<-40 dBfs");
    return 0;
}

MicTestDialog::MicTestDialog(MeasureEnv env, QWidget* parent)
    : SweepDialog(std::move(env), 13380, 6015, parent) {
    setWindowTitle(T("strMicWin_1"));
    for (int i = 0; i < 2; ++i) {
        ActionButtons[std::size_t(i)] = new FlatPushButton(this);
        ActionButtons[std::size_t(i)]->Initialize(T(i == 0 ? "strMicWin_0" : "StrSTART"), 10,
                                                  QString(), 0, 0x202020, 0, true, 345, 1155);
        DialogParts::PlaceTwips(ActionButtons[std::size_t(i)], i == 0 ? 10740 : 12000, 5490);
        connect(ActionButtons[std::size_t(i)], &FlatPushButton::Click, this,
                [this, i] { ActionButtons_Click(i); });
    }
    // Must be set before LoadInitialOptions, which picks the starting options by it. The value 0
    // also makes Prepare bypass the filters instead of activating them.
    m_env.SaveFileMode = 0;
    DialogParts::Label(this, T("strMicWin_4"), 6780, 330, 6495, 660, 0xA0A0A0, false);
    DialogParts::Label(this, QStringLiteral("- ") + T("strMicWin_5"), 6780, 1020, 6495, 600,
                       0xA0A0A0, false);
    DialogParts::Label(this, QStringLiteral("- ") + T("strMicWin_6"), 6780, 1680, 6495, 500,
                       0xA0A0A0, false);
    DialogParts::Label(this, T("strMisWin_2"), 6750, 2220, 6390, 660, 0xA0A0A0, true);
    MakeOptionRows({10185, 11475, 11400}, {2880, 3240, 3600}, 12900, 12990, 60);
    const char* scale[7] = {"-40", "-30", "-20", "-10", "-5", "-2", "0"};
    // Placed by hand, not computed from the meter scale: the -10 tick is at 7155 + 30 * 150 =
    // 11655, inside its label's span of 11490 to 11790. A change of scale or meter position needs
    // new values here.
    const int scaleLefts[7] = {6990, 8520, 10020, 11490, 12300, 12750, 13095};
    for (int i = 0; i < 7; ++i)
        DialogParts::Label(this, QString::fromLatin1(scale[i]), scaleLefts[i], 4170, 300, 240,
                           0xA0A0A0, false);
    // The set-up illustration at the left, the meter's background behind the level bar.
    auto* setupImage = new QLabel(this);
    DialogParts::PlaceTwips(setupImage, 240, 330, 6240, 5505);
    // The pixmap is drawn at the label's current size, so the label has to be placed first.
    setupImage->setPixmap(MicSetupPicture(setupImage->size()));
    auto* meterBackImage = new QLabel(this);
    DialogParts::PlaceTwips(meterBackImage, kMeterBackLeft, kMeterBackTop, 6015, 390);
    meterBackImage->setPixmap(MeterBackground(meterBackImage->size(),
                                              Platform::TwipsToPx(kMeterLeft - kMeterBackLeft),
                                              Platform::TwipsToPx(150.0)));
    // Qt stacks sibling widgets in order of creation, so the bar must be created after the
    // background to appear on top of it.
    ImageMeter = new QLabel(this);
    ImageMeter->setStyleSheet(QStringLiteral("background-color: #20c040;"));
    DialogParts::PlaceTwips(ImageMeter, kMeterLeft, kMeterTop, 0, kMeterHeight);
    PeakLabel = DialogParts::Label(this, QString(), 9750, 4980, 795, 240, 0x0080FF, false);
    // As wide as the progress bar under it: the status fits on one line in either language.
    StatusLabel =
        DialogParts::Label(this, T("strMicWin_2"), 6660, 5370, 3945, 240, 0x0080FF, false);
    ProgressSweep = new QProgressBar(this);
    ProgressSweep->setTextVisible(false);
    DialogParts::PlaceTwips(ProgressSweep, 6630, 5640, 3945, 195);

    // Needs the option rows from MakeOptionRows, whose labels it dereferences.
    LoadInitialOptions();
    PeakLabel->hide();
    StatusLabel->hide();
    ProgressSweep->hide();
    ImageMeter->hide();
}

// Covers destruction without a preceding close, which would otherwise leave the amplifier switched
// off. In the base destructor it would be too late, as this class's overrides no longer apply
// there. The buttons EndTest touches are child widgets and still exist at this point.
MicTestDialog::~MicTestDialog() {
    if (Running() || m_prep.Pending()) EndTest(false);
}

void MicTestDialog::ActionButtons_Click(int Index) {
    if (Index == 0) {
        close();
        return;
    }
    if (Index != 1 || Running() || !m_env.Sweep) return;
    ActionButtons[1]->eStatus(1, T("strMicWin_3"));
    // The processing has to be off before the sweep starts, or it would act on the first part of
    // the signal.
    Prepare(false);
    SampleRate = 48000;
    const QString r = m_env.Sweep->StartMicTest(m_env.Audio.DriverIndex, m_env.Audio.InputChannel,
                                                m_env.Audio.OutputChannel, SampleRate,
                                                Platform::SweepFilePath(m_env.SweepFolder));
    // An empty result means the sweep started; otherwise it is the message to show. The timers are
    // not running yet, so this branch restores the amplifier itself, and the close after it finds
    // nothing left to end.
    if (!r.isEmpty()) {
        Platform::MsgBox(r, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         T("strMicWin_3"));
        ActionButtons[1]->eStatus(0, T("strMicWin_3"));
        Prepare(true);
        close();
        return;
    }
    PeakLabel->show();
    ActionButtons[0]->eEnabled(false);
    ActionButtons[1]->eEnabled(false);
    StatusLabel->show();
    ProgressSweep->setMaximum(100);
    ProgressSweep->setValue(0);
    ProgressSweep->show();
    TimerTimeOut.start(kWatchdogMs);
    // Running() reports whether this timer is active, so it starts only after a successful start
    // of the sweep.
    MeasureTimer.start();
}

void MicTestDialog::ShowMicLevel(double v) {
    QString text;
    const int width = MicLevelBarTwips(v, text);
    if (width > 0) {
        ImageMeter->resize(Platform::TwipsToPx(width), Platform::TwipsToPx(kMeterHeight));
        if (ImageMeter->isHidden()) ImageMeter->show();
        ImageMeter->update();
    } else if (!ImageMeter->isHidden()) {
        ImageMeter->hide();
    }
    PeakLabel->setText(text);
}

void MicTestDialog::MeasureTimer_Timer() {
    const float p = m_env.Sweep->PeakLevel();
    // 8.686 is about 20 / ln 10 and turns the natural logarithm into decibels: a peak of 0.5 gives
    // about -6.02. A peak of 0 has no logarithm and yields no value, which ends the test.
    const auto v = p > 0 ? Platform::ToInt16(std::log(double(p)) * 8.686) : std::nullopt;
    if (!v) {
        EndTest(false);
        Platform::MsgBox(QStringLiteral("timeout"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, T("StrIRBtn_1"));
        return;
    }
    // Skips the redraw while the whole-number level is unchanged. At -40 or below the label reads
    // "<-40 dBfs", so the texts differ and ShowMicLevel runs again.
    if (PeakLabel->text() != QString::number(*v) + QStringLiteral(" dBfs")) ShowMicLevel(*v);
    // QProgressBar ignores values outside its range, so the progress is clamped to keep the bar
    // moving.
    ProgressSweep->setValue(std::clamp(m_env.Sweep->Progress(), 0, 100));
    if (m_env.Sweep->MicTestRunning() == 0) {
        // A test the interface could not run ends as an error, with the interface's reason.
        if (m_env.Sweep->State() == Platform::SweepMeasurer::kFailed) {
            // Read before EndTest(false), which calls Stop() on the same sweep object.
            const QString reason = m_env.Sweep->ErrorText();
            EndTest(false);
            Platform::MsgBox(reason, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                             T("StrIRBtn_1"));
            return;
        }
        PeakLabel->hide();
        StatusLabel->hide();
        ProgressSweep->hide();
        EndTest(true);
    }
}

void MicTestDialog::EndTest(bool success) {
    // The timers stop first because Prepare(true) can show a warning box, and a tick during it
    // could enter this method again.
    StopTimers();
    if (!success && m_env.Sweep) m_env.Sweep->Stop();
    Prepare(true);
    ActionButtons[0]->eEnabled(true);
    ActionButtons[1]->eEnabled(true);
    ActionButtons[1]->eStatus(0, T("strMicWin_3"));
    m_succeeded = success;
}

// Unlike a failed poll, which leaves the dialog open for another try, the watchdog also closes it.
// EndTest has cleared the running and pending states by then, so the close does not end the test
// twice.
void MicTestDialog::TimerTimeOut_Timer() {
    EndTest(false);
    Platform::MsgBox(QStringLiteral("timeout"), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation, T("StrIRBtn_1"));
    close();
}

void MicTestDialog::StopForClose() {
    if (Running() || m_prep.Pending()) EndTest(false);
}

}  // namespace eqwizard
