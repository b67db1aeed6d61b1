// eqwizard/measure/mictestdialog.h — MicTestDialog, the modal microphone test: plays the sweep
// while the input's peak level shows as text and as a bar from -40 to 0 dBFS; the chosen processing
// of the amplifier is switched off for each test and restored after it.
#pragma once
#include <array>

#include "eqwizard/measure/sweepdialog.h"

class QLabel;
class FlatPushButton;

namespace eqwizard {

// Width of the level bar in twips for a level v (dBFS, rounded to 0.1): 0 and hidden at -40 or
// below, 150 twips per dB above, 6000 at 0 dBFS. text receives the level text.
int MicLevelBarTwips(double v, QString& text);

class MicTestDialog : public SweepDialog {
    Q_OBJECT
public:
    explicit MicTestDialog(MeasureEnv env, QWidget* parent = nullptr);
    ~MicTestDialog() override;

    void ActionButtons_Click(int Index);
    void MeasureTimer_Timer() override;
    void TimerTimeOut_Timer() override;
    void ShowMicLevel(double v);

    std::array<FlatPushButton*, 2> ActionButtons{};
    QLabel* ImageMeter = nullptr;

protected:
    void StopForClose() override;

private:
    void EndTest(bool success);
};

}  // namespace eqwizard
