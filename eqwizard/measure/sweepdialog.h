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
    // True when the last run ended well (the measurement stored, the microphone test done).
    bool Succeeded() const { return m_succeeded; }
    qint16 SaveFileMode() const { return m_env.SaveFileMode; }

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
    SweepDialog(MeasureEnv env, int widthTwips, int heightTwips, QWidget* parent);

    // The option rows: captions from lefts[i] to captionRight at tops[i], check boxes at
    // checkLeft, checkDrop lower than their caption.
    void MakeOptionRows(const std::array<int, 3>& lefts, const std::array<int, 3>& tops,
                        int captionRight, int checkLeft, int checkDrop);
    // The options the channel starts with for the dialog's SaveFileMode (the FIR option only
    // where it applies), shown.
    void LoadInitialOptions();
    void ShowOption(int i);
    // Switches the chosen processing off (restore false) or back on.
    void Prepare(bool restore);
    void StopTimers();
    // The text of key in the tool's language (empty without a table).
    QString T(const char* key) const;
    // A close while a sweep runs stops it and restores the amplifier first.
    virtual void StopForClose() = 0;

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    MeasureEnv m_env;
    DevicePreparation m_prep;
    bool m_succeeded = false;
};

}  // namespace eqwizard
