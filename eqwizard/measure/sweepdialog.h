// eqwizard/measure/sweepdialog.h — SweepDialog, what the measurement and microphone-test dialogs
// share: a fixed-size modal dialog with a 150 ms poll timer and a watchdog, the three "switch off
// before measuring" options with their check boxes, and the amplifier switched for the sweep and
// restored after it.
#pragma once
#include <QDialog>
#include <QTimer>
#include <array>

#include "eqwizard/measure/measureenv.h"
#include "eqwizard/measure/preparedevice.h"

class QLabel;
class QProgressBar;

namespace eqwizard {

class SweepDialog : public QDialog {
    Q_OBJECT
public:
    ~SweepDialog() override;

    void ImgOptions_Click(int Index);
    virtual void MeasureTimer_Timer() = 0;  // every 150 ms while a sweep runs
    virtual void TimerTimeOut_Timer() = 0;  // the watchdog

    // True while a sweep runs (between a good start and its ending).
    bool Running() const { return MeasureTimer.isActive(); }
    // 0 an impulse response, 1 a verification.
    qint16 Mode() const { return m_mode; }

    std::array<bool, 3> MeasureOptions{};
    qint32 SampleRate = 48000;
    QTimer MeasureTimer;
    QTimer TimerTimeOut;
    std::array<QLabel*, 3> ImgOptions{};
    std::array<QLabel*, 3> LabelOptionCorr{};
    // The peak level, the state of the sweep and its progress; the derived dialog places them.
    QLabel* PeakLabel = nullptr;
    QLabel* StatusLabel = nullptr;
    QProgressBar* ProgressSweep = nullptr;

protected:
    static constexpr int kWatchdogMs = 50000;

    // A dialog of width × height twips; the derived dialog builds its controls.
    // mode: 0 an impulse response, 1 a verification.
    SweepDialog(MeasureEnv env, qint16 mode, int widthTwips, int heightTwips, QWidget* parent);

    // The option rows: captions from lefts[i] to captionRight at tops[i], check boxes at
    // checkLeft, checkDrop lower than their caption.
    void MakeOptionRows(const std::array<int, 3>& lefts, const std::array<int, 3>& tops,
                        int captionRight, int checkLeft, int checkDrop);
    // The options the channel starts with for the dialog's mode (the FIR option only where it
    // applies), shown.
    void LoadInitialOptions();
    void ShowOption(int i);
    // Switches the chosen processing off (restore false) or back on.
    void Prepare(bool restore);
    void StopTimers();
    // A close while a sweep runs stops it and restores the amplifier first.
    virtual void StopForClose() = 0;

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    MeasureEnv m_env;
    const qint16 m_mode;
    DevicePreparation m_prep;
};

}  // namespace eqwizard
