// The channel response window on its own: layout, docking, the close rule, handle placement
// and the band and Q drags with their clamps, each hand-over recorded.
#include "rackpilot/plots/channelplotwindow.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QTest>

#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/plots/plotdocking.h"

namespace {
namespace PF = DeviceTables::ProgramField;
constexpr qint16 kDevice = 3;

struct HandOver {
    qint16 Band, Value, Gain;
};

class ChannelPlotWindowTest : public testing::Test {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    void SetUp() override {
        curves.Reset();
        curves.SizeDeviceCurves(kDevice, true);
        DeviceTables::ProgramImages[kDevice] = {};
        DeviceTables::ProgramLists[kDevice] = {};
        DeviceTables::DeviceTable[kDevice].Name = "AMP1";
        DeviceTables::DeviceTable[kDevice].LinkCaption = "IP:10.0.0.5";
        slotState.SelChannel[kDevice] = 1;
        frame.resize(1000, 330);
        frame.show();
        auto& s = services;
        s.FrameParPlot = [this]() -> QWidget* { return &frame; };
        s.MainWindow = [this]() -> QWidget* { return &mainWindow; };
        s.ReceivePEQFromPlot = [this](qint16 b, qint16 f, qint16 g, qint16) {
            bands.push_back({b, f, g});
        };
        s.ReceivePEQFromPlotQ = [this](qint16 b, qint16 q, qint16) { qs.push_back({b, q, 0}); };
        s.PlotClickView = [] {};
        s.HandlesLocked = [this] { return handlesLocked; };
        plot = new ChannelPlotWindow(state, choices, folders, curves, services, nullptr, dialogs,
                                     texts, slotState);
        plot->TimerCursor->SetManual(true);
        plot->PlotInitialize(kDevice);
        PlotDocking::DockWindow(plot, &frame, state);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    void TearDown() override {
        state.PlotUnloading = -1;
        delete plot.data();
    }
    // Input band b of input 1: type, frequency, Q index, gain index.
    void SetInputBand(int b, quint8 type, int hz, quint8 q, quint8 gain) {
        auto& img = DeviceTables::ProgramImages[kDevice];
        const int e = 4 * b + 1;
        img[PF::kInPeqType + e] = type;
        img[PF::kInPeqFreqHigh + e] = quint8(hz >> 8);
        img[PF::kInPeqFreqLow + e] = quint8(hz & 255);
        img[PF::kInPeqQ + e] = q;
        img[PF::kInPeqGain + e] = gain;
    }
    void HandlesOn() {
        DeviceTables::ProgramLists[kDevice].CursorOn[1] = 1;
        plot->SetAllPosCursor(kDevice, 1);
    }
    void Drag(QWidget* w, QPoint by, int steps) {
        const QPoint start(w->width() / 2, w->height() / 2);
        QTest::mousePress(w, Qt::LeftButton, {}, start);
        for (int i = 1; i <= steps; ++i) {
            // The handle follows the pointer, so each move is the step relative to where it is.
            QTest::mouseMove(w, start + QPoint(by.x() / steps, by.y() / steps));
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, start);
    }
    QWidget frame;
    QWidget mainWindow;
    PlotDocking::ChannelPlotState state;  // the edit window's plot dock holds it in the program
    DialogChoices choices;                // the edit window holds them in the program
    PlotDocking::ServiceHooks services;   // the composition root fills them in the program
    MainWindowState::DialogHooks dialogs;  // the main window's in the program
    InstallPaths::Folders folders;        // the program's; the IR import is not opened here
    LanguageTexts texts =
        BuildLanguageTexts(InstalledLanguageTable());  // the main window's in the program
    DeviceSlots::SlotState slotState;            // the main window holds it in the program
    QPointer<ChannelPlotWindow> plot;
    std::vector<HandOver> bands, qs;
    bool handlesLocked = false;  // what the edit window's locks answer
};

TEST_F(ChannelPlotWindowTest, LayoutKeepsTheMinimumAndThePictureShape) {
    const int left = plot->Plot()->Pic->x(), top = plot->Plot()->Pic->y();
    struct Case {
        int w, h, dibW, dibH;
    };
    const Case cases[] = {{700, 150, 4 * ((950 - 2 * left) / 4) - 1, 2 * ((200 - 2 * top) / 2)},
                          {1201, 401, 4 * ((1201 - 2 * left) / 4) - 1, 2 * ((401 - 2 * top) / 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        plot->resize(c.w, c.h);
        EXPECT_EQ(plot->Engine().DibWidth, c.dibW);
        EXPECT_EQ(plot->Engine().DibHeight, c.dibH);
        EXPECT_EQ(plot->Plot()->Pic->width(), c.dibW);
        EXPECT_EQ((c.dibW + 1) % 4, 0);
        EXPECT_EQ(c.dibH % 2, 0);
    }
    const QPoint typeAt = plot->Plot()->FramePlotType->pos();
    plot->resize(700, 300);  // at 950 or less the top row stays where it was
    EXPECT_EQ(plot->Plot()->FramePlotType->pos(), typeAt);
}

TEST_F(ChannelPlotWindowTest, ExpanderFloatsWithTheCaptionAndACloseDocksBack) {
    plot->Expander();
    EXPECT_EQ(state.DockState, 2);
    EXPECT_EQ(plot->windowTitle(), "AMP1 - IP:10.0.0.5 - CH-B");
    EXPECT_TRUE(plot->isWindow());
    EXPECT_EQ(plot->parentWidget(), &mainWindow);
    EXPECT_FALSE(plot->ImageExpander->isVisible());
    plot->Expander();
    EXPECT_EQ(state.DockState, 0);
    EXPECT_EQ(plot->parentWidget(), &frame);
    EXPECT_FALSE(plot->isWindow());
    EXPECT_EQ(plot->pos(), QPoint(0, 0));
    EXPECT_EQ(plot->size(), frame.size());

    // Floating, the window is never smaller than the plot it lays out: nothing is cut off.
    plot->Expander();
    plot->resize(600, 120);
    EXPECT_GE(plot->width(), ChannelPlotWindow::kMinWidth);
    EXPECT_GE(plot->height(), ChannelPlotWindow::kMinHeight);
    EXPECT_TRUE(plot->rect().contains(plot->Plot()->geometry()));
    EXPECT_FALSE(plot->close());  // the user's close docks it back and keeps it
    ASSERT_TRUE(plot);
    EXPECT_EQ(state.DockState, 0);
    EXPECT_EQ(plot->parentWidget(), &frame);
    EXPECT_TRUE(plot->isVisible());
}

TEST_F(ChannelPlotWindowTest, HandlesFollowTheBandsTheBypassesAndTheCursorFlag) {
    SetInputBand(0, 0, 1000, 20, 40);        // Bell +5 dB
    SetInputBand(1, 0, 100, 20, 30);         // 0 dB
    SetInputBand(2, 0, 5000, 20, 128 + 30);  // band bypassed
    HandlesOn();
    EXPECT_TRUE(plot->HandleShown(0));
    EXPECT_TRUE(plot->HandleShown(1));
    EXPECT_FALSE(plot->HandleShown(2));
    EXPECT_FALSE(plot->HandleShown(12));
    const PlotEngine& e = plot->Engine();
    EXPECT_NEAR(plot->HandleCentre(0).x(), e.FreqToX(1000), 1.5);
    EXPECT_NEAR(plot->HandleCentre(0).y(), e.ValueToY(5), 1.5);
    EXPECT_EQ(plot->BandHandle[0]->text(), "1");

    DeviceTables::ProgramImages[kDevice][PF::kInputPeqBypass] = 0x02;  // input 1 PEQ bypassed
    plot->SetAllPosCursor(kDevice, 1);
    for (int h = 0; h < ChannelPlotWindow::kHandles; ++h) EXPECT_FALSE(plot->HandleShown(h)) << h;
    DeviceTables::ProgramImages[kDevice][PF::kInputPeqBypass] = 0;
    DeviceTables::ProgramLists[kDevice].CursorOn[1] = 0;
    plot->SetAllPosCursor(kDevice, 1);
    for (int h = 0; h < ChannelPlotWindow::kHandles; ++h)
        EXPECT_FALSE(plot->BandHandle[std::size_t(h)]->isVisible()) << h;
}

TEST_F(ChannelPlotWindowTest, BellDragClampsAtPlus15AndHandsOverEachMoveAndTheRelease) {
    SetInputBand(0, 0, 1000, 20, 40);
    HandlesOn();
    QLabel* h = plot->BandHandle[0];
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(bands.empty());  // a press without a move hands nothing over

    Drag(h, QPoint(0, -300), 3);
    ASSERT_EQ(bands.size(), 4u);  // three moves and the release
    EXPECT_EQ(bands.back().Band, 0);
    EXPECT_EQ(bands.back().Gain, 60);
    EXPECT_EQ(bands.back().Value, 1000);
    EXPECT_NEAR(plot->HandleCentre(0).y(), plot->Engine().ValueToY(15), 1.5);

    bands.clear();
    Drag(h, QPoint(-2000, 600), 2);  // left of 20 Hz and below -15 dB
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands.back().Gain, 0);
    EXPECT_EQ(bands.back().Value, 20);
}

TEST_F(ChannelPlotWindowTest, FixedSlopeMovesSidewaysOnlyAndQHandlesReachTheirLimits) {
    SetInputBand(0, 10, 1000, 20, 30);  // HP-1: no gain, no Q
    SetInputBand(1, 13, 500, 20, 40);   // band pass
    HandlesOn();
    const int y0 = plot->HandleCentre(0).y();
    Drag(plot->BandHandle[0], QPoint(40, -80), 2);
    EXPECT_EQ(plot->HandleCentre(0).y(), y0);
    EXPECT_FALSE(plot->QHandleRight->isVisible());
    EXPECT_FALSE(plot->Plot()->LabelShowAxis->isVisible());

    QTest::mousePress(plot->BandHandle[1], Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(plot->Plot()->LabelShowAxis->text().contains("; Q=24"));  // q + 4
    QTest::mouseRelease(plot->BandHandle[1], Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(plot->QHandleRight->isVisible());
    qs.clear();
    Drag(plot->QHandleRight, QPoint(400, 0), 2);  // outward: line 110, Q index 0
    ASSERT_FALSE(qs.empty());
    EXPECT_EQ(qs.back().Value, 0);
    EXPECT_EQ(plot->QLineLeft->width(), plot->QLineRight->width());  // the other side follows
    qs.clear();
    Drag(plot->QHandleLeft, QPoint(400, 0), 2);  // the left handle inward: line 10, Q index 100
    EXPECT_EQ(qs.back().Value, 100);
}

TEST_F(ChannelPlotWindowTest, LocksIgnoreHandlesAndTheTimerShrinksThem) {
    SetInputBand(0, 0, 1000, 20, 40);
    SetInputBand(3, 0, 2000, 20, 40);
    HandlesOn();
    handlesLocked = true;  // the output's EQ lock
    Drag(plot->BandHandle[0], QPoint(0, -50), 2);
    EXPECT_TRUE(bands.empty());
    EXPECT_FALSE(plot->HandleEnlarged(0));
    handlesLocked = false;

    QTest::mouseMove(plot->BandHandle[0], QPoint(3, 3));  // hover enlarges
    EXPECT_TRUE(plot->HandleEnlarged(0));
    EXPECT_EQ(plot->BandHandle[0]->width(), 16);
    QTest::mouseMove(plot->BandHandle[3], QPoint(3, 3));
    EXPECT_FALSE(plot->HandleEnlarged(0));
    EXPECT_TRUE(plot->HandleEnlarged(3));
    plot->TimerCursor->Advance(5000);
    EXPECT_FALSE(plot->HandleEnlarged(3));
    EXPECT_EQ(plot->BandHandle[3]->width(), 8);
}

TEST_F(ChannelPlotWindowTest, CursorButtonTogglesTheStoredFlagAndItsLook) {
    SetInputBand(0, 0, 1000, 20, 40);
    plot->SetLabelCursor(0);
    QTest::mouseClick(plot->LabelCursor, Qt::LeftButton);
    EXPECT_EQ(DeviceTables::ProgramLists[kDevice].CursorOn[1], 1);
    EXPECT_EQ(plot->ShapeCursor->FillColor(), 0x1CA0FAu);
    EXPECT_TRUE(plot->HandleShown(0));
    QTest::mouseClick(plot->LabelCursor, Qt::LeftButton);
    EXPECT_EQ(DeviceTables::ProgramLists[kDevice].CursorOn[1], 0);
    EXPECT_EQ(plot->ShapeCursor->FillColor(), 0x646464u);
    EXPECT_FALSE(plot->HandleShown(0));
}

TEST_F(ChannelPlotWindowTest, ExternalIrButtonsShowTheStateAndToggleIt) {
    plot->PrintExtIR(kDevice, 0);
    EXPECT_EQ(plot->LabelExtIr[1]->toolTip(), "IR = Flat");
    EXPECT_EQ(plot->ShapeExtIR->FillColor(), 0x646464u);
    QTest::mouseClick(plot->LabelExtIr[0], Qt::LeftButton);
    EXPECT_EQ(DeviceTables::ChannelIrRecords[kDevice].Shown[1], 1);
    EXPECT_EQ(plot->ShapeExtIR->FillColor(), 0x1CA0FAu);
    QTest::mouseClick(plot->LabelExtIr[0], Qt::LeftButton);
    EXPECT_EQ(DeviceTables::ChannelIrRecords[kDevice].Shown[1], 0);
}

// The phase view draws the window's own channel's imported response folded into one turn, even
// when another channel's imported response was summed after it.
TEST_F(ChannelPlotWindowTest, PhaseViewDrawsItsOwnChannelsImportedResponseWrapped) {
    auto& records = DeviceTables::ChannelIrRecords[kDevice];
    records.Shown[1] = records.Shown[2] = 1;
    curves.Services.IrShownFlag = [](qint16, qint16) { return qint16(1); };
    for (const auto& [channel, radians] : {std::pair{1, 4.0f}, std::pair{2, 1.0f}}) {
        PlotCurves::CurvePair& ir = curves.Ir(kDevice, channel);
        ir.Magnitude.assign(8193, -3.0f);
        ir.Phase.assign(8193, radians);
        PlotCurves::CalcChannelCurve(curves, kDevice, qint16(channel));
    }
    plot->Engine().PlotType = 1;
    plot->Plot()->Redraw();
    const PlotCurves::Curve magnitude(8193, -3.0f);
    const PlotCurves::Curve degrees(8193, float((4.0 - 2 * 3.14159265358979) * 57.2957795130823));
    const auto& traces = plot->Plot()->Pic->Traces();
    ASSERT_EQ(traces.size(), 2u);  // the imported response, then the channel total
    EXPECT_EQ(traces[0].Points, plot->Engine().TracePolyline({magnitude.cdata(), magnitude.size()},
                                                             {degrees.cdata(), degrees.size()}));
    records.Shown[1] = records.Shown[2] = 0;
    curves.Services = {};
}

}  // namespace
