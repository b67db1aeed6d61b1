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
    // Loads the dialog for mode (0 an impulse response, 1 a verification) and the tool's channel.
    MeasureDialog(MeasureEnv env, qint16 mode, QWidget* parent = nullptr);
    ~MeasureDialog() override;

    void BtnStart_Click();
    void MeasureTimer_Timer() override;
    void TimerTimeOut_Timer() override;

    qint16 MeasureStep = 0;
    FlatPushButton* BtnStart = nullptr;
    QLabel* Labelinfo = nullptr;

protected:
    void StopForClose() override;

private:
    void Finish(bool success, const QString& message, const QString& title);
    void AbortRun();

    bool m_closing = false;
};

}  // namespace eqwizard
