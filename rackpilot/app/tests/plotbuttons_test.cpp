// The response plots' own buttons as a user works them: the plot-type popup of the channel plot
// and of the all-channel plot, and the external-IR switch of the channel plot.
#include <QLabel>

#include "programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/plots/allchannelsplot.h"
#include "rackpilot/plots/allchannelsplotdialog.h"
#include "rackpilot/plots/channelplotwindow.h"

namespace {

// Works the plot buttons by simulated clicks in the running program, connected to the simulator. A
// test calls OpenOnInputA first, since Plot() gives the channel plot of the open edit window, then
// clicks and compares the plot's state with the text shown on its labels.
class PlotButtonsTest : public ProgramTest {
protected:
    DeviceEditWindow& W() { return app->EditWindow().Window(); }
    ChannelPlotWindow* Plot() { return W().PlotWindow(); }

    // Connects before opening the window, then clicks the title of the first input block, which
    // brings up that channel's page with its plot.
    void OpenOnInputA() {
        ListSimulator();
        ConnectThroughToolbar(1);
        // -1 is the connected state.
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
        ASSERT_TRUE(UserDriver::Click(W().BlockInp[0]->LabelBlockTitle(0)));
        ASSERT_NE(Plot(), nullptr);
    }

    // Opens the plot-type popup of plot and picks the kind with index kind (0 magnitude, 1 phase).
    void ChooseKind(ResponsePlot* plot, int kind) {
        ASSERT_TRUE(UserDriver::Click(plot->LabelPlotType));
        // The menu entry is found by its text, so it is taken from the program's own language
        // table instead of being spelled out here.
        ASSERT_TRUE(UserDriver::ChooseMenuItem(Texts().PlotKindNames[std::size_t(kind)]));
    }
};

TEST_F(PlotButtonsTest, TheChannelPlotSwitchesToPhaseAndBackThroughItsPopup) {
    OpenOnInputA();
    ResponsePlot* plot = Plot()->Plot();
    ASSERT_EQ(plot->Engine().PlotType, 0);
    ChooseKind(plot, 1);
    EXPECT_EQ(plot->Engine().PlotType, 1);
    EXPECT_EQ(UserDriver::ShownText(plot->LabelPlotTypeFix), Texts().PlotKindNames[1]);
    ChooseKind(plot, 0);
    EXPECT_EQ(plot->Engine().PlotType, 0);
    EXPECT_EQ(UserDriver::ShownText(plot->LabelPlotTypeFix), Texts().PlotKindNames[0]);
}

TEST_F(PlotButtonsTest, TheExternalIrSwitchTurnsTheChannelsIrOnAndOff) {
    OpenOnInputA();
    ChannelPlotWindow* plot = Plot();
    // Held by reference, so each later check reads the record as the last click left it.
    auto& shown = DeviceTables::ChannelIrRecords[kSlot].Shown[0];
    ASSERT_EQ(shown, 0);
    EXPECT_EQ(UserDriver::ShownText(plot->LabelExtIr[0]), Texts().OffOnNames[0]);
    ASSERT_TRUE(UserDriver::Click(plot->LabelExtIr[0]));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(UserDriver::ShownText(plot->LabelExtIr[0]), Texts().OffOnNames[1]);
    // The fill follows the flag: 0x1CA0FA while Shown is 1, 0x646464 once it is back at 0.
    EXPECT_EQ(plot->ShapeExtIR->FillColor(), 0x1CA0FAu);
    EXPECT_EQ(plot->LabelExtIr[1]->toolTip(), QStringLiteral("IR = Flat"));
    ASSERT_TRUE(UserDriver::Click(plot->LabelExtIr[0]));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(UserDriver::ShownText(plot->LabelExtIr[0]), Texts().OffOnNames[0]);
    EXPECT_EQ(plot->ShapeExtIR->FillColor(), 0x646464u);
}

TEST_F(PlotButtonsTest, TheAllChannelPlotSwitchesToPhaseThroughItsPopup) {
    OpenOnInputA();
    bool opened = false;
    // Set up before the click that opens the dialog, because the handler has to work the dialog
    // while it is modal. opened stays false if no modal appears or it is of another type, which
    // the last check catches.
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* view = qobject_cast<AllChannelsPlotDialog*>(modal);
        opened = view != nullptr;
        if (view) {
            ResponsePlot* plot = view->AllChannelsView->Plot();
            EXPECT_EQ(plot->Engine().PlotType, 0);
            ChooseKind(plot, 1);
            EXPECT_EQ(plot->Engine().PlotType, 1);
            EXPECT_EQ(UserDriver::ShownText(plot->LabelPlotTypeFix), Texts().PlotKindNames[1]);
            // The channel plot under the window keeps its own kind.
            EXPECT_EQ(Plot()->Plot()->Engine().PlotType, 0);
        }
        // Outside the type check, so a modal of any type is closed.
        modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(Plot()->LabelBtnView));
    EXPECT_TRUE(opened);
}

}  // namespace
