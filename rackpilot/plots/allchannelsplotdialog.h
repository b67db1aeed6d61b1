// rackpilot/plots/allchannelsplotdialog.h — AllChannelsPlotDialog: the modal all-channel response
// window of the slot the edit window shows: a channel button per channel, two add-input buttons per
// output, a reset, and the view-all plot of the chosen channels. The choices are kept per device in
// DeviceTables's view records.
#pragma once
#include <QDialog>
#include <QLabel>
#include <array>

#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/dspmath/viewcurves.h"
#include "rackpilot/link/slotstate.h"

class FlatPushButton;
class AllChannelsPlot;
class QFrame;
struct LanguageTexts;
namespace MainWindowState {
struct DialogHooks;
}

class AllChannelsPlotDialog : public QDialog {
    Q_OBJECT
public:
    // store: the main window's response curves, brought up to date and read for the view.
    // dialogs: the main window's hooks (the plot's shared popup). texts: the language shown (the
    // edit window's). slotState: the main window's slot state. All outlive the dialog.
    AllChannelsPlotDialog(PlotCurves::CurveStore& store,
                          const MainWindowState::DialogHooks& dialogs, const LanguageTexts& texts,
                          const DeviceSlots::SlotState& slotState, QWidget* parent = nullptr);

    void Form_Load();
    void BtnCh_Click(qint16 Index);
    void BtnAddFirstInput_Click(qint16 Index);
    void BtnAddSecondInput_Click(qint16 Index);
    void BtnReset_Click();

    // Phase of a sum re-wrapped point by point: notFirst 0 starts a new curve.
    float RewrapPhase(float x, int notFirst);
    // The source input (0..3) of add-input button j (0, 1) of output k (0..3).
    static int SourceInput(int k, int j) { return k < 2 ? j : 2 + j; }

    PlotCurves::ViewCurves Curves;  // the channels shown and their curves, drawn by the plot
    std::array<std::array<qint16, 2>, 4> InputAddFlags{};
    QString ResetCaption;

    AllChannelsPlot* AllChannelsView = nullptr;
    QFrame* FrameChannelPanel = nullptr;
    std::array<QLabel*, 2> RowCaptions{};
    std::array<FlatPushButton*, 8> BtnCh{};
    std::array<QFrame*, 4> FrameOutputRow{};
    std::array<FlatPushButton*, 4> BtnAddFirstInput{};
    std::array<FlatPushButton*, 4> BtnAddSecondInput{};
    FlatPushButton* BtnReset = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override;  // Form_Resize

private:
    void ShowChannelButton(int i);
    void ShowInputAddOff(int k);
    void ShowInputAddButtons(int k);
    void ComputeViewCurves(qint16 device);
    void UpdateChannelCurve(qint16 device, qint16 c);  // bands, crossover, total
    void RefreshView(qint16 device);
    void RefreshCurrentView();
    void InputAddClick(int k, int j);
    QString ChannelCaption(int i) const;
    QString AddCaption(int k, int j) const;

    PlotCurves::CurveStore& m_store;
    const LanguageTexts& m_texts;
    const DeviceSlots::SlotState& m_slots;

    float m_prevIn = 0, m_prevOut = 0;
};
