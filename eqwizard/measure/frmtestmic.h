// eqwizard/measure/frmtestmic.h — FrmTestMic, the modal microphone test: plays the sweep while
// the input's peak level shows as text and as a bar from -40 to 0 dBFS; the chosen processing of
// the amplifier is switched off for each test and restored after it.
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

// Width of the level bar in twips for a level v (dBFS, rounded to 0.1): 0 and hidden at -40 or
// below, 150 twips per dB above, 6000 at 0 dBFS. text receives the level text.
int MicLevelBarTwips(double v, QString& text);

class FrmTestMic : public QDialog {
    Q_OBJECT
public:
    explicit FrmTestMic(MeasureEnv env, QWidget* parent = nullptr);
    ~FrmTestMic() override;

    void ImgOptions_Click(int Index);
    void UCBtn_Click(int Index);
    void MeasureTimer_Timer();
    void TimerTimeOut_Timer();
    void ShowMicLevel(double v);
    bool Testing() const { return MeasureTimer.isActive(); }

    std::array<bool, 3> MeasureOptions{};
    qint32 SampleRate = 48000;
    QTimer MeasureTimer;
    QTimer TimerTimeOut;
    std::array<UCButton*, 2> UCBtn{};
    std::array<QLabel*, 3> ImgOptions{};
    std::array<QLabel*, 3> LabelOptionCorr{};
    QLabel* ImageMeter = nullptr;
    QLabel* PeakValueLbl = nullptr;
    QLabel* MeasureStatusLbl = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    // A close while a test runs stops it and restores the amplifier first.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndTest(bool success);
    void Prepare(bool restore);

    MeasureEnv m_env;
    DevicePreparation m_prep;
};

}  // namespace eqwizard
