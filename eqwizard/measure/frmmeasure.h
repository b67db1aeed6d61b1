// eqwizard/measure/frmmeasure.h — FrmMeasure, the modal impulse-response measurement dialog:
// switches the chosen processing off, runs the sweep, follows it every 150 ms under a 50 s
// watchdog, restores the amplifier and stores the result.
#pragma once
#include <QDialog>
#include <QTimer>
#include <array>

#include "eqwizard/measure/measureenv.h"
#include "eqwizard/measure/preparedevice.h"

class QLabel;
class QProgressBar;
class UCButton;

namespace eqwizard {

class FrmMeasure : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog for ModAEQCommon::SaveFileMode and the tool's channel.
    explicit FrmMeasure(MeasureEnv env, QWidget* parent = nullptr);
    ~FrmMeasure() override;

    void ImgOptions_Click(int Index);
    void UCBtnStart_Click();
    void MeasureTimer_Timer();
    void TimerTimeOut_Timer();

    // True while a sweep runs (between a good start and its ending).
    bool Running() const { return MeasureTimer.isActive(); }

    std::array<bool, 3> MeasureOptions{};
    qint32 SampleRate = 48000;
    qint16 MeasureStep = 0;
    QTimer MeasureTimer;
    QTimer TimerTimeOut;
    UCButton* UCBtnStart = nullptr;
    std::array<QLabel*, 3> ImgOptions{};
    std::array<QLabel*, 3> LabelOptionCorr{};
    QLabel* Labelinfo = nullptr;
    QLabel* LblPeakMis = nullptr;
    QLabel* LabelMsg = nullptr;
    QProgressBar* ProgressBar2 = nullptr;

protected:
    // A close while the sweep runs stops it and restores the amplifier first.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowOption(int i);
    void Prepare(bool restore);
    void StopTimers();
    void Finish(bool success, const QString& message, const QString& title);
    void AbortRun();

    MeasureEnv m_env;
    DevicePreparation m_prep;
    bool m_closing = false;
};

}  // namespace eqwizard
