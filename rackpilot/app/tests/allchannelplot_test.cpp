// The all-channel window in the running program: an input summed into an output with the
// choices kept, eight traces in their colours, a channel never opened drawn with its own bands,
// and every shown channel of an amplifier found by its announcement drawn, curves far outside
// the range running along the picture's edge.
#include <QApplication>
#include <QToolButton>
#include <cmath>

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

TEST_F(PlotProgramTest, AllChannelWindowSumsAnInputIntoAnOutputAndKeepsTheChoices) {
    OpenOnInputA();
    const auto& a = Main().Curves.Channel(kSlot, 0);     // input A
    const auto& out1 = Main().Curves.Channel(kSlot, 4);  // output 1
    ASSERT_EQ(a.Magnitude.size(), std::size_t(PlotCurves::kPoints));
    // VIEW opens the window modally, lit while it is open, grey again after.
    bool opened = false;
    std::size_t traces = 0;
    std::vector<float> mag, phase;  // output 1's view curves as the window left them
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* view = qobject_cast<AllChannelsPlotDialog*>(modal);
        opened = view != nullptr;
        EXPECT_EQ(Plot()->ShapeBtnView->FillColor(), 0x1CA0FAu);
        EXPECT_EQ(DeviceLink::Busy, -1);
        if (view) {
            EXPECT_EQ(view->Curves.ChannelFlags[0], 1);  // the load stored the selected channel
            for (int c = 1; c < 8; ++c)
                EXPECT_EQ(view->Curves.ChannelFlags[std::size_t(c)], 0) << c;
            EXPECT_TRUE(UserDriver::Click(view->BtnCh[4]));
            EXPECT_TRUE(UserDriver::Click(view->BtnAddFirstInput[0]));  // output 1 + input A
            traces = view->AllChannelsView->Plot()->Pic->Traces().size();
            // RESET asks first; No keeps the choices.
            TestSupport::MessageBoxes().Clear();
            TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
            EXPECT_TRUE(UserDriver::Click(view->BtnReset));
            ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Are yuo sure?");
            EXPECT_EQ(view->Curves.ChannelFlags[4], 1);
            mag = view->Curves.Mag[4];
            phase = view->Curves.Phase[4];
        }
        modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(Plot()->LabelBtnView));
    EXPECT_TRUE(opened);
    EXPECT_EQ(Plot()->ShapeBtnView->FillColor(), 0x646464u);
    EXPECT_EQ(DeviceLink::Busy, 0);

    ASSERT_EQ(mag.size(), std::size_t(PlotCurves::kPoints));
    ASSERT_EQ(phase.size(), std::size_t(PlotCurves::kPoints));
    const std::size_t k1k = 341;  // 999 Hz
    EXPECT_FLOAT_EQ(mag[k1k], out1.Magnitude[k1k] + a.Magnitude[k1k]);
    float prevIn = phase[0], prevOut = phase[0];
    EXPECT_FLOAT_EQ(phase[0], out1.Phase[0] + a.Phase[0]);
    for (std::size_t p = 1; p < 2000; ++p) {  // the sum re-wrapped point by point
        const float x = out1.Phase[p] + a.Phase[p];
        float v = x - prevIn + prevOut;
        if (v > 180) v -= 360; else if (v < -180) v += 360;
        ASSERT_FLOAT_EQ(phase[p], v) << p;
        prevIn = x, prevOut = v;
    }
    EXPECT_EQ(traces, 2u);
    const auto& record = DeviceTables::ViewEntries[kSlot];
    EXPECT_EQ(record[4], 1);
    EXPECT_EQ(record[8], 1);  // (output 1, first source)

    // View.tmp written at exit holds the 33 records and reads back equal.
    const auto saved = DeviceTables::ViewEntries;
    ASSERT_TRUE(DeviceSlots::SaveSession(Folders().AppPath, Main().Groups,
                                         Main().Curves.DeviceHooks, Main().LastPath(),
                                         Main().Language.Table().Language)
                    .isEmpty());
    const QFileInfo file(QDir(Folders().AppPath).filePath("View.tmp"));
    EXPECT_EQ(file.size(), 1056);
    DeviceTables::ViewEntries = {};
    QString lastPath;
    ASSERT_EQ(
        DeviceSlots::LoadSession(Folders().AppPath, app->MainWindow().Groups,
                                 Main().Curves.DeviceHooks, lastPath, Main().Language.Table()),
        -1);
    EXPECT_EQ(DeviceTables::ViewEntries, saved);
}

TEST_F(PlotProgramTest, AllChannelViewDrawsEightTracesInTheirColours) {
    OpenOnInputA();
    ASSERT_TRUE(UserDriver::Click(Plot()->LabelCursor));
    SaveReview(&W(), "channel-plot-docked.png");
    Plot()->Expander();
    SaveReview(Plot(), "channel-plot-floating.png");
    Plot()->Expander();

    // Each channel its own shape: a bell per channel at its own frequency and gain.
    auto& image = DeviceTables::ProgramImages[kSlot];
    image[PF::kFirBypass] = 0x0F;  // the simulator's FIR taps are all zero
    for (int c = 0; c < 8; ++c) {
        const int hz = 60 * (c + 1) * (c + 1);
        const bool input = c < 4;
        const int e = input ? c : c - 4;
        image[(input ? PF::kInPeqType : PF::kOutPeqType) + e] = 0;
        image[(input ? PF::kInPeqFreqHigh : PF::kOutPeqFreqHigh) + e] = quint8(hz >> 8);
        image[(input ? PF::kInPeqFreqLow : PF::kOutPeqFreqLow) + e] = quint8(hz & 255);
        image[(input ? PF::kInPeqQ : PF::kOutPeqQ) + e] = 10;
        image[(input ? PF::kInPeqGain : PF::kOutPeqGain) + e] = quint8(6 + 6 * c);
        FilterMath::CalcPeqBandResponse(Main().Curves, kSlot, qint16(c), 0);
        PlotCurves::CalcChannelCurve(Main().Curves, kSlot, qint16(c));
    }
    DeviceTables::ViewEntries[kSlot].fill(0);
    for (int c = 0; c < 8; ++c) DeviceTables::ViewEntries[kSlot][std::size_t(c)] = 1;
    bool opened = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* view = qobject_cast<AllChannelsPlotDialog*>(modal);
        opened = view != nullptr;
        if (view) {
            const auto& traces = view->AllChannelsView->Plot()->Pic->Traces();
            EXPECT_EQ(traces.size(), 8u);
            if (traces.size() == 8u) {
                EXPECT_EQ(traces[0].Color, QColor(255, 0, 0));    // input A red
                EXPECT_EQ(traces[7].Color, QColor(255, 128, 0));  // output 4 orange, on top
            }
            for (int c = 0; c < 8; ++c)  // each bell on the plot: -3 .. -12 dB at its centre
                EXPECT_GT(view->Curves.Mag[std::size_t(c)][341], -30.0f) << c;
            for (int c = 0; c < 8; ++c) EXPECT_EQ(view->BtnCh[std::size_t(c)]->Status(), 1) << c;
            SaveReview(view, "all-channel-view.png");
        }
        modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(Plot()->LabelBtnView));
    EXPECT_TRUE(opened);
}

// The all-channel window draws a channel whose page was never opened with its own bands: input
// B with a +6 dB bell at 1 kHz, with only the overview seen before, as its page draws it later.
TEST_F(PlotProgramTest, AllChannelWindowDrawsAChannelNeverOpened) {
    Main().Slots().SelChannel[kSlot] = 0;  // as at start-up: input A selected, no page open
    Main().Slots().EditChannel[kSlot] = 9;
    SeedDevice();
    const auto poke = [this](int at, quint8 v) { sim.SetMemory(192 + at, std::vector<quint8>{v}); };
    poke(PF::kInPeqType + 1, 0);  // input B, band 0: a Bell at 1 kHz, Q index 20, +6 dB
    poke(PF::kInPeqFreqHigh + 1, 0x03);
    poke(PF::kInPeqFreqLow + 1, 0xE8);
    poke(PF::kInPeqQ + 1, 20);
    poke(PF::kInPeqGain + 1, 42);
    ListSimulator();
    DeviceSlots::ResetDeviceCurves(Main().Curves.DeviceHooks, kSlot);
    ConnectThroughToolbar(1);
    OpenEditWindow();
    ASSERT_EQ(Main().Slots().EditChannel[kSlot], 9);
    ShowEditPage(0);  // input A's page shows the plot and its VIEW button; B stays unopened
    bool opened = false;
    float atB = -100;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* view = qobject_cast<AllChannelsPlotDialog*>(modal);
        opened = view != nullptr;
        if (view) {
            EXPECT_TRUE(UserDriver::Click(view->BtnCh[1]));
            atB = view->Curves.Mag[1][341];  // 999 Hz
        }
        modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(Plot()->LabelBtnView));
    ASSERT_TRUE(opened);
    // What input B's own page then draws at 1 kHz, its other bands included.
    ShowEditPage(1);
    ASSERT_EQ(Main().Slots().SelChannel[kSlot], 1);
    const float page = Main().Curves.Channel(kSlot, 1).Magnitude[341];
    EXPECT_GT(page, -10.0f);  // the bell lifts it from the seed's cuts
    EXPECT_FLOAT_EQ(atB, page);
}

// The simulator as the demo starts it, every byte of its memory 0: gain words below the fader's
// range, bands of -15 dB, FIR taps of 0. Found by its announcement and connected, every shown
// channel is still drawn on the docked plot and in the all-channel window, a curve far below the
// range along the picture's foot; with a flat EQ input A is the line of the gain its fader shows.
TEST_F(PlotProgramTest, EveryShownChannelOfAnAmplifierFoundByItsAnnouncementIsDrawn) {
    Platform::UdpDiscovery* udp = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            udp = Main().findChild<Platform::UdpDiscovery*>(QStringLiteral("UDP"));
            return udp && udp->IsListening();
        },
        5000));
    bool offered = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ConnectDialog*>(modal);
        offered = dialog != nullptr;
        if (!dialog) return;
        EXPECT_TRUE(UserDriver::Click(dialog->OptionModeConnect[1]));
        EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
    });
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);  // connect to it
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return offered && !QApplication::activeModalWidget(); }, 10000));
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    OpenEditWindow();
    ResponsePlot* plot = Plot()->Plot();
    const auto drawn = [](ResponsePlot* p, std::size_t traces) {
        const auto& t = p->Pic->Traces();
        if (t.size() != traces) return testing::AssertionFailure() << t.size() << " traces";
        const QRect pic = p->Pic->rect();
        for (const auto& trace : t) {
            int shown = 0;  // points over the picture's columns, each on one of its rows
            for (const QPoint& pt : trace.Points) {
                if (pt.x() < pic.left() || pt.x() > pic.right()) continue;
                if (pt.y() < pic.top() || pt.y() > pic.bottom())
                    return testing::AssertionFailure() << "a point at " << pt.x() << "," << pt.y();
                ++shown;
            }
            if (shown < pic.width() / 2) return testing::AssertionFailure() << shown << " points";
        }
        return testing::AssertionSuccess();
    };
    for (qint16 page : {0, 4}) {  // input A, output 1
        SCOPED_TRACE(page);
        ShowEditPage(page);
        EXPECT_TRUE(drawn(plot, 1));
    }

    ShowEditPage(0);
    ASSERT_EQ(UserDriver::ShownText(W().GainFaders[8]->ValueBox(0)), "-18");  // the fader's lowest
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(W().InpPeq->FlatButton()));
    ASSERT_TRUE(drawn(plot, 1));
    const auto lineAt = [plot](double db) {
        for (const QPoint& pt : plot->Pic->Traces()[0].Points)
            if (pt.x() >= 0 && std::abs(pt.y() - plot->Engine().ValueToY(db)) > 1.0)
                return testing::AssertionFailure() << "a point at " << pt.x() << "," << pt.y();
        return testing::AssertionSuccess();
    };
    EXPECT_TRUE(lineAt(-18));
    ASSERT_TRUE(UserDriver::Type(W().GainFaders[8]->ValueBox(0), "0"));
    EXPECT_TRUE(lineAt(0));

    bool opened = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* view = qobject_cast<AllChannelsPlotDialog*>(modal);
        opened = view != nullptr;
        if (view) {
            EXPECT_TRUE(UserDriver::Click(view->BtnCh[4]));  // output 1 besides input A
            EXPECT_TRUE(drawn(view->AllChannelsView->Plot(), 2));
            SaveReview(view, "all-channel-view-blank-amplifier.png");
        }
        modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(Plot()->LabelBtnView));
    EXPECT_TRUE(opened);
    SaveReview(&W(), "channel-plot-blank-amplifier.png");
}

}  // namespace
