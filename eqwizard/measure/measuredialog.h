// eqwizard/measure/measuredialog.h — MeasureDialog, the modal impulse-response measurement dialog:
// switches the chosen processing off, runs the sweep, follows it every 150 ms under a 50 s
// watchdog, restores the amplifier and stores the result.
#pragma once
#include <array>

#include "eqwizard/measure/sweepdialog.h"

class QLabel;
class FlatPushButton;

namespace eqwizard {

class MeasureDialog : public SweepDialog {
    Q_OBJECT
public:
    // Loads the dialog for env.SaveFileMode and the tool's channel.
    explicit MeasureDialog(MeasureEnv env, QWidget* parent = nullptr);
    ~MeasureDialog() override;

    void BtnStart_Click();
    void MeasureTimer_Timer() override;
    void TimerTimeOut_Timer() override;

    // The response a measurement for the design stored (SaveFileMode 0, run succeeded).
    const std::optional<IrResponse>& Measured() const { return m_measured; }
    // The samples (48000 Hz) a verification measurement stored (SaveFileMode 1, run succeeded).
    const std::vector<double>& VerifySamples() const { return m_verifySamples; }

    qint16 MeasureStep = 0;
    FlatPushButton* BtnStart = nullptr;
    QLabel* Labelinfo = nullptr;

protected:
    void StopForClose() override;

private:
    void Finish(bool success, const QString& message, const QString& title);
    void AbortRun();

    bool m_closing = false;
    std::optional<IrResponse> m_measured;
    std::vector<double> m_verifySamples;
};

}  // namespace eqwizard
