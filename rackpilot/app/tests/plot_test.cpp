// The channel plot in the running program: the edit window docks it, the CURSOR button shows
// the band handles, which follow a typed band and keep its gain through a sideways drag, handle
// and Q drags reach the amplifier band by band, a held handle's read-out leaves the top-row
// buttons uncovered, the plot floats and docks back, the level zoom buttons and the reset, the
// overview's plot follows changes made on the amplifier, and a low screen shows it whole.
#include <QApplication>
#include <QScrollArea>
#include <QToolButton>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/udpdiscovery.h"
#include "rackpilot/app/tests/plotprogramfixture.h"
#include "rackpilot/dspmath/crossoverquestion.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/importresponsedialog.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/dspmath/viewcurves.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/plots/allchannelsplot.h"
#include "rackpilot/plots/allchannelsplotdialog.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/plots/plotdocking.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"
#include "rackpilot/widgets/peqband.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using ProgramTesting::Hex;

TEST_F(PlotProgramTest, TheEditWindowDocksThePlotAndCursorShowsTheHandles) {
    OpenOnInputA();
    ChannelPlotWindow* plot = Plot();
    EXPECT_EQ(W().Dock().State().DockState, 0);
    EXPECT_EQ(plot->parentWidget(), W().FrameParPlot);
    EXPECT_TRUE(plot->isVisible());
    EXPECT_EQ(plot->Device(), kSlot);
    // The channel's total is drawn: a Bell of +5 dB peaks near 1 kHz.
    const auto& traces = plot->Plot()->Pic->Traces();
    ASSERT_EQ(traces.size(), 1u);
    int top = 100000;
    for (const QPoint& p : traces[0].Points) top = std::min(top, p.y());
    EXPECT_NEAR(top, plot->Engine().ValueToY(5), 2.0);

    ASSERT_EQ(DeviceTables::ProgramLists[kSlot].CursorOn[0], 0);
    for (int h = 0; h < ChannelPlotWindow::kHandles; ++h) EXPECT_FALSE(plot->HandleShown(h)) << h;
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].CursorOn[0], 1);
    EXPECT_TRUE(plot->BandHandle[0]->isVisible());
    EXPECT_TRUE(plot->BandHandle[2]->isVisible());
    EXPECT_FALSE(plot->BandHandle[3]->isVisible());   // bypassed band
    EXPECT_FALSE(plot->BandHandle[12]->isVisible());  // output handles stay hidden on an input
}

TEST_F(PlotProgramTest, DraggingABellHandleSendsEachMoveAndTheReleaseAndClampsAt15dB) {
    OpenOnInputA();
    ChannelPlotWindow* plot = Plot();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    QLabel* handle = plot->BandHandle[0];
    ASSERT_TRUE(handle->isVisible());
    sim.ClearLog();
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(handle, grab, grab + QPoint(0, -60)));

    const auto frames = FramesOf(DeviceLink::CmdPeqBand);
    ASSERT_EQ(frames.size(), kDragMoves + 1);  // each move and the release
    // F0 46 id 09, input PEQ, input A, band 0, type, frequency high, low, Q, gain, F7. The
    // frequency is read back from the handle's pixel column: within a pixel of 1 kHz.
    const auto& f = frames.back();
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ(ProgramTesting::Hex({f[4], f[5], f[6], f[7], f[10], f[11]}), "00 00 00 00 14 3C");
    EXPECT_NEAR(f[8] * 256 + f[9], 1000, 4);
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kInPeqGain], 60);
    EXPECT_NEAR(plot->HandleCentre(0).y(), plot->Engine().ValueToY(15), 1.5);
}

// A band typed in the editor moves its handle along; the handle dragged only sideways then keeps
// the band's gain, whatever pixel row the gain falls on, and one dragged only upright keeps its
// frequency.
TEST_F(PlotProgramTest, AHandleFollowsATypedBandAndASidewaysDragKeepsItsGain) {
    OpenOnInputA();
    ChannelPlotWindow* plot = Plot();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    QLabel* handle = plot->BandHandle[0];
    const PeqEditorBase::Row& band0 = W().InpPeq->RowControls(0);
    for (int index = 0; index <= 60; ++index) {
        const double gain = index / 2.0 - 15;
        SCOPED_TRACE(gain);
        ASSERT_TRUE(UserDriver::Type(band0.TextPeqFreq, "1000"));
        ASSERT_TRUE(UserDriver::Type(band0.TextPeqGain, QString::number(gain)));
        ASSERT_EQ(DeviceTables::ProgramImages[kSlot][PF::kInPeqGain], index);
        EXPECT_NEAR(plot->HandleCentre(0).y(), plot->Engine().ValueToY(gain), 1.5);
        sim.ClearLog();
        const QPoint grab(handle->width() / 2, handle->height() / 2);
        ASSERT_TRUE(UserDriver::Drag(handle, grab, grab + QPoint(24, 0)));
        const auto frames = FramesOf(DeviceLink::CmdPeqBand);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back()[11], index);                          // gain index
        EXPECT_GT(frames.back()[8] * 256 + frames.back()[9], 1000);  // moved up in frequency
    }
    ASSERT_TRUE(UserDriver::Type(band0.TextPeqFreq, "1000"));
    sim.ClearLog();
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(handle, grab, grab + QPoint(0, -30)));
    const auto frames = FramesOf(DeviceLink::CmdPeqBand);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back()[8] * 256 + frames.back()[9], 1000);
}

// While a handle is held its read-out shows, and the buttons of the top row stay within reach.
TEST_F(PlotProgramTest, TheReadOutOfAHeldHandleLeavesTheTopRowButtonsUncovered) {
    OpenOnInputA();
    ChannelPlotWindow* plot = Plot();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    // The whole plot in view first: the window scrolls on a small screen, and a held handle
    // cannot be scrolled.
    ASSERT_TRUE(UserDriver::Reachable(plot->Plot()));
    ASSERT_TRUE(UserDriver::Press(plot->BandHandle[0]));
    QLabel* readout = plot->Plot()->LabelShowAxis;
    EXPECT_TRUE(readout->isVisible());
    EXPECT_TRUE(UserDriver::ShownText(readout).startsWith("Freq="));
    for (QWidget* w : {static_cast<QWidget*>(plot->LabelExtIr[0]),
                       static_cast<QWidget*>(plot->LabelExtIr[1]),
                       static_cast<QWidget*>(plot->LabelBtnView),
                       static_cast<QWidget*>(plot->LabelCursor)})
        EXPECT_TRUE(UserDriver::Reachable(w));
    EXPECT_TRUE(UserDriver::Release(plot->BandHandle[0]));
    EXPECT_FALSE(readout->isVisible());
}

TEST_F(PlotProgramTest, ThePlotFloatsWithItsCaptionAndTheUsersCloseDocksItBack) {
    OpenOnInputA();
    ChannelPlotWindow* plot = Plot();
    plot->Expander();
    EXPECT_EQ(W().Dock().State().DockState, 2);
    EXPECT_TRUE(plot->isWindow());
    EXPECT_EQ(plot->windowTitle(), "AMP1 - IP:127.0.0.1 - CH-A");
    // The plot frame under the pages gives them its room while the plot floats.
    EXPECT_FALSE(W().FrameParPlot->isVisible());
    EXPECT_FALSE(plot->close());
    EXPECT_EQ(W().Dock().State().DockState, 0);
    EXPECT_EQ(plot->parentWidget(), W().FrameParPlot);
    EXPECT_TRUE(UserDriver::Reachable(plot->LabelCursor));
    W().close();  // the edit window's unload closes it for good
    EXPECT_EQ(W().PlotWindow(), nullptr);
}

TEST_F(PlotProgramTest, TheZoomButtonsScaleTheLevelAxisAndTheResetButtonRestoresIt) {
    OpenOnInputA();
    ResponsePlot* plot = Plot()->Plot();
    const auto dbSpan = [plot] {
        return plot->Engine().ValueToY(0) - plot->Engine().ValueToY(10);  // pixels for 10 dB
    };
    const auto peakY = [plot] {  // the drawn total's highest point (the +5 dB bell)
        int top = 1 << 20;
        for (const QPoint& p : plot->Pic->Traces().at(0).Points) top = std::min(top, p.y());
        return top;
    };
    const double original = dbSpan();
    const int originalPeak = peakY();
    ASSERT_GT(original, 0);
    ASSERT_TRUE(UserDriver::Click(plot->ImageZoomX[1]));  // +
    EXPECT_GT(dbSpan(), original);
    EXPECT_LT(peakY(), originalPeak);  // the bell stands taller
    ASSERT_TRUE(UserDriver::Click(plot->ImageToOriginal));
    EXPECT_DOUBLE_EQ(dbSpan(), original);
    EXPECT_EQ(peakY(), originalPeak);
    ASSERT_TRUE(UserDriver::Click(plot->ImageZoomX[0]));  // -
    EXPECT_LT(dbSpan(), original);
}

// A Q handle dragged outwards sends the band with its lower Q index.
TEST_F(PlotProgramTest, AQHandleDragSendsTheBandWithItsNewQ) {
    OpenOnInputA();
    ChannelPlotWindow* plot = Plot();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    ASSERT_TRUE(UserDriver::Click(plot->BandHandle[0]));
    ASSERT_TRUE(plot->QHandleRight->isVisible());
    sim.ClearLog();
    const QPoint c(plot->QHandleRight->width() / 2, plot->QHandleRight->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(plot->QHandleRight, c, c + QPoint(20, 0)));
    const auto frames = FramesOf(DeviceLink::CmdPeqBand);
    ASSERT_FALSE(frames.empty());
    const quint8 q = DeviceTables::ProgramImages[kSlot][PF::kInPeqQ];
    EXPECT_LT(q, 20);
    EXPECT_EQ(ProgramTesting::Hex(frames.back()),
              ProgramTesting::Hex({0xF0, 0x46, 0x01, 0x09, 0x00, 0x00, 0x00, 0x00, 0x03, 0xE8, q,
                                   40, 0xF7}));

}

// An output's band handle dragged upwards sends the output band with its new gain.
TEST_F(PlotProgramTest, AnOutputHandleDragSendsTheOutputBand) {
    SeedDevice();
    ListSimulator();
    DeviceSlots::ResetDeviceCurves(Main().Curves.DeviceHooks, kSlot);
    ConnectThroughToolbar(1);
    OpenEditWindow();
    ChannelPlotWindow* plot = Plot();
    ShowEditPage(5);  // output 2
    ASSERT_TRUE(UserDriver::Click(W().BtnEqOpen[0]));  // the expanded equalizer
    ASSERT_TRUE(UserDriver::Type(W().OutPeq->RowControls(1).TextPeqFreq, "2000"));
    ASSERT_TRUE(UserDriver::Click(W().BtnEqOpen[1]));
    if (!DeviceTables::ProgramLists[kSlot].CursorOn[5]) {
        ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    }
    QLabel* h = plot->BandHandle[13];
    ASSERT_TRUE(h->isVisible());
    EXPECT_NEAR(plot->HandleCentre(13).x(), plot->Engine().FreqToX(2000), 1.5);
    sim.ClearLog();
    const QPoint g(h->width() / 2, h->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(h, g, g + QPoint(0, -40)));
    const auto frames = FramesOf(DeviceLink::CmdPeqBand);
    ASSERT_FALSE(frames.empty());
    const auto& f = frames.back();
    EXPECT_EQ(ProgramTesting::Hex({f[4], f[5], f[6], f[8], f[9]}), "01 01 01 07 D0");
    EXPECT_GT(f[11], 30);
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kOutPeqGain + 4 + 1], f[11]);
}

// A band changed on the amplifier's side while the edit window shows its overview: the plot of
// the selected channel (hidden there) redraws the curve; the channel's page shows the band and
// the plot its moved handle when opened.
TEST_F(PlotProgramTest, TheOverviewsPlotFollowsABandChangedOnTheAmplifier) {
    Main().Slots().SelChannel[kSlot] = 0;  // as at start-up: input A selected, no page open
    Main().Slots().EditChannel[kSlot] = 9;
    SeedDevice();
    ListSimulator();
    DeviceSlots::ResetDeviceCurves(Main().Curves.DeviceHooks, kSlot);
    ConnectThroughToolbar(1);
    OpenEditWindow();
    ASSERT_EQ(Main().Slots().EditChannel[kSlot], 9);  // no channel page
    ASSERT_EQ(Main().Slots().SelChannel[kSlot], 0);
    ChannelPlotWindow* plot = Plot();
    EXPECT_FALSE(W().FrameParPlot->isVisible());  // the overview has no channel to plot
    const auto peakY = [plot] {
        int top = 1 << 20;
        for (const QPoint& p : plot->Plot()->Pic->Traces().at(0).Points) top = std::min(top, p.y());
        return top;
    };
    ASSERT_NEAR(peakY(), plot->Engine().ValueToY(5), 2.0);  // the +5 dB bell at 1 kHz

    sim.SetMemory(192 + PF::kInPeqFreqHigh, std::vector<quint8>{0x07});
    sim.SetMemory(192 + PF::kInPeqFreqLow, std::vector<quint8>{0xD0});  // 2000 Hz
    sim.SetMemory(192 + PF::kInPeqGain, std::vector<quint8>{50});      // +10 dB
    std::vector<quint8> status(50, 0);
    status[48] = 0x06;  // settings and program changed
    sim.SetMeterStatus(status);
    const bool seen = QTest::qWaitFor(
        [] { return DeviceTables::ProgramImages[kSlot][PF::kInPeqFreqLow] == 0xD0; }, 3000);
    sim.SetMeterStatus(std::vector<quint8>(50, 0));
    ASSERT_TRUE(seen);
    EXPECT_LT(peakY(), plot->Engine().ValueToY(8));  // the +10 dB bell, less the cut at 5 kHz

    ASSERT_TRUE(UserDriver::Click(W().BlockInp[0]->LabelBlockTitle(0)));
    ASSERT_TRUE(W().FrameParPlot->isVisible());
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    EXPECT_LT(peakY(), plot->Engine().ValueToY(8));
    EXPECT_NEAR(plot->HandleCentre(0).x(), plot->Engine().FreqToX(2000), 1.5);
    EXPECT_NEAR(plot->HandleCentre(0).y(), plot->Engine().ValueToY(10), 1.5);
    EXPECT_EQ(W().InpPeq->RowControls(0).TextPeqFreq->text(), "2000");
}

// The window as it opens on a screen lower than its design (the tests' 1366x768): the docked plot
// lies whole in it, toolbar and picture in sight without scrolling, under the scrolled pages.
TEST_F(PlotProgramTest, TheDockedPlotIsWholeInSightOnALowScreen) {
    OpenOnInputA();
    ChannelPlotWindow* plot = Plot();
    ResponsePlot* p = plot->Plot();
    const QRect window = W().rect();
    ASSERT_LT(W().PageArea->viewport()->height(), W().Body->height());  // a low screen
    std::vector<QWidget*> parts(p->ImageZoomX.begin(), p->ImageZoomX.end());
    parts.insert(parts.end(), p->ImageShiftY.begin(), p->ImageShiftY.end());
    parts.insert(parts.end(),
                 {p->ImageToOriginal, p->FramePlotType, plot->LabelCursor, plot->LabelExtIr[0],
                  plot->LabelExtIr[1], plot->LabelBtnView, p->Pic});
    for (QWidget* part : parts) {
        SCOPED_TRACE(UserDriver::Describe(part).toStdString());
        EXPECT_TRUE(part->isVisible());
        EXPECT_TRUE(window.contains(QRect(part->mapTo(&W(), QPoint(0, 0)), part->size())));
    }
    // The pages scroll above it: their lowest controls are still at hand.
    EXPECT_TRUE(UserDriver::Reachable(W().BtnMute[8]));
    EXPECT_TRUE(UserDriver::Click(plot->LabelCursor));
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].CursorOn[0], 1);
}

}  // namespace
