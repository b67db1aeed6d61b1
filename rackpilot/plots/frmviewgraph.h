// rackpilot/plots/frmviewgraph.h — FrmViewGraph: the modal all-channel response window of the
// current device: a channel button per channel, two add-input buttons per output, a reset, and
// the view-all plot of the chosen channels. The choices are kept per device in ModVar's view
// records.
#pragma once
#include <QDialog>
#include <QLabel>
#include <array>

class UCButton;
class UCPlotViewAll;
class QFrame;

class FrmViewGraph : public QDialog {
    Q_OBJECT
public:
    explicit FrmViewGraph(QWidget* parent = nullptr);

    void Form_Load();
    void UCBtnCh_Click(qint16 Index);
    void UCBtnIn1_Click(qint16 Index);
    void UCBtnIn2_Click(qint16 Index);
    void UCBtnReset_Click();

    // Phase of a sum re-wrapped point by point: notFirst 0 starts a new curve.
    float RewrapPhase(float x, int notFirst);
    // The source input (0..3) of add-input button j (0, 1) of output k (0..3).
    static int SourceInput(int k, int j) { return k < 2 ? j : 2 + j; }

    std::array<std::array<qint16, 2>, 4> InputAddFlags{};
    QString ResetCaption;

    UCPlotViewAll* UCPlotView = nullptr;
    QFrame* Frame10 = nullptr;
    std::array<QLabel*, 2> Label1{};
    std::array<UCButton*, 8> UCBtnCh{};
    std::array<QFrame*, 4> Frame2{};
    std::array<UCButton*, 4> UCBtnIn1{};
    std::array<UCButton*, 4> UCBtnIn2{};
    UCButton* UCBtnReset = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override;  // Form_Resize

private:
    void ShowChannelButton(int i);
    void ShowInputAddOff(int k);
    void ShowInputAddButtons(int k);
    void ComputeViewCurves(qint16 device);
    static void UpdateChannelCurve(qint16 device, qint16 c);  // bands, crossover, total
    void RefreshView(qint16 device);
    void RefreshCurrentView();
    void InputAddClick(int k, int j);
    QString ChannelCaption(int i) const;
    QString AddCaption(int k, int j) const;

    float m_prevIn = 0, m_prevOut = 0;
};
