// The response plots in the running program: the edit window docks the channel plot, the
// CURSOR button shows the band handles, which follow a typed band and keep its gain through a
// sideways drag, a handle drag reaches the amplifier band by band, the plot floats and docks
// back, the all-channel window sums an input into an output and draws channels never opened, an
// output's plot draws the high-pass sent to the amplifier, the drawn curves match the textbook
// filters at 48 kHz, the overview's plot follows changes made on the amplifier, a low screen
// shows the docked plot whole, and curves far outside the range run along the picture's edge.
#include <QApplication>
#include <QToolButton>
#include <cmath>
#include <complex>

#include "common/widgets/ucbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/udpdiscovery.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/dspmath/frmimportfdt.h"
#include "rackpilot/dspmath/frmwarning.h"
#include "rackpilot/dspmath/modfilter.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/dspmath/viewcurves.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/plots/frmplotedit.h"
#include "rackpilot/plots/frmviewgraph.h"
#include "rackpilot/plots/modexpandewin.h"
#include "rackpilot/plots/ucplotviewall.h"
#include "rackpilot/widgets/peqband.h"
#include "rackpilot/widgets/uccombo.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/widgets/ucpeqout.h"

namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;

constexpr std::size_t kDragMoves = 8;  // UserDriver::Drag moves in eight steps

class PlotProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2: four inputs, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
    }

    // The simulator's live program: input A band 0 a Bell at 1 kHz, +5 dB, band 1 at 100 Hz,
    // band 2 at 5 kHz, -6 dB; the other bands bypassed.
    void SeedDevice() {
        ModVar::SettingsBlock settings{};
        ModVar::ProgramImage program{};
        settings[SF::kCurrentProgram] = 0x80;
        const QByteArray name = QByteArrayLiteral("AMP1").leftJustified(16);
        for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
        for (int c = 0; c < 4; ++c) {
            program[PF::kInputGainHigh + c] = 2, program[PF::kInputGainLow + c] = 88;
            program[PF::kOutputGainHigh + c] = 2, program[PF::kOutputGainLow + c] = 88;
        }
        const auto band = [&](int b, int hz, quint8 gain) {
            program[PF::kInPeqType + 4 * b] = 0;
            program[PF::kInPeqFreqHigh + 4 * b] = quint8(hz >> 8);
            program[PF::kInPeqFreqLow + 4 * b] = quint8(hz & 255);
            program[PF::kInPeqQ + 4 * b] = 20;
            program[PF::kInPeqGain + 4 * b] = gain;
        };
        for (int b = 2; b < 12; ++b) band(b, 1000 + 500 * b, 128 + 30);  // bypassed
        // The outputs' bands at 0 dB: a zero gain byte is -15 dB, drawn at the band's
        // frequency as its row shows it (20 Hz for a zero frequency).
        for (int i = 0; i < 4 * PF::kOutPeqBands; ++i) program[PF::kOutPeqGain + i] = 30;
        band(0, 1000, 40);
        band(1, 100, 30);
        band(2, 5000, 18);  // -6 dB
        StoreInSimulator(settings, program);
    }

    // Pictures for a person to look at, written only when RACKPILOT_REVIEW_DIR names a folder.
    static void SaveReview(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("RACKPILOT_REVIEW_DIR");
        if (!dir.isEmpty()) w->grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
    }

    FrmEditDevice& W() { return app->EditWindow().Window(); }
    FrmPlotEdit* Plot() { return W().PlotWindow(); }

    // Connected, edit window open on input A.
    void OpenOnInputA() {
        SeedDevice();
        ListSimulator();
        ModDevice::ResetDeviceCurves(kSlot);  // as the add-device dialog does when it lists one
        ConnectThroughToolbar(1);
        ASSERT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
        ASSERT_TRUE(UserDriver::Click(W().UCBlockInp[0]->LabelBlockTitle(0)));
        ASSERT_EQ(ModDevice::SelChannel[kSlot], 0);
        ASSERT_NE(Plot(), nullptr);
    }
};

TEST_F(PlotProgramTest, TheEditWindowDocksThePlotAndCursorShowsTheHandles) {
    OpenOnInputA();
    FrmPlotEdit* plot = Plot();
    EXPECT_EQ(ModExpandeWin::DockState, 0);
    EXPECT_EQ(plot->parentWidget(), W().FrameParPlot);
    EXPECT_TRUE(plot->isVisible());
    EXPECT_EQ(plot->Device(), kSlot);
    // The channel's total is drawn: a Bell of +5 dB peaks near 1 kHz.
    const auto& traces = plot->Plot()->Pic->Traces();
    ASSERT_EQ(traces.size(), 1u);
    int top = 100000;
    for (const QPoint& p : traces[0].Points) top = std::min(top, p.y());
    EXPECT_NEAR(top, plot->Engine().ValueToY(5), 2.0);

    ASSERT_EQ(ModVar::ProgramLists[kSlot].CursorOn[0], 0);
    for (int h = 0; h < FrmPlotEdit::kHandles; ++h) EXPECT_FALSE(plot->HandleShown(h)) << h;
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    EXPECT_EQ(ModVar::ProgramLists[kSlot].CursorOn[0], 1);
    EXPECT_TRUE(plot->Label5[0]->isVisible());
    EXPECT_TRUE(plot->Label5[2]->isVisible());
    EXPECT_FALSE(plot->Label5[3]->isVisible());  // bypassed band
    EXPECT_FALSE(plot->Label5[12]->isVisible());  // output handles stay hidden on an input
}

TEST_F(PlotProgramTest, DraggingABellHandleSendsEachMoveAndTheReleaseAndClampsAt15dB) {
    OpenOnInputA();
    FrmPlotEdit* plot = Plot();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    QLabel* handle = plot->Label5[0];
    ASSERT_TRUE(handle->isVisible());
    sim.ClearLog();
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(handle, grab, grab + QPoint(0, -60)));


    const auto frames = FramesOf(ModRxTx::CmdPeqBand);
    ASSERT_EQ(frames.size(), kDragMoves + 1);  // each move and the release
    // F0 46 id 09, input PEQ, input A, band 0, type, frequency high, low, Q, gain, F7. The
    // frequency is read back from the handle's pixel column: within a pixel of 1 kHz.
    const auto& f = frames.back();
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ(ProgramTesting::Hex({f[4], f[5], f[6], f[7], f[10], f[11]}), "00 00 00 00 14 3C");
    EXPECT_NEAR(f[8] * 256 + f[9], 1000, 4);
    EXPECT_EQ(ModVar::ProgramImages[kSlot][PF::kInPeqGain], 60);
    EXPECT_NEAR(plot->HandleCentre(0).y(), plot->Engine().ValueToY(15), 1.5);
}

// A band typed in the editor moves its handle along; the handle dragged only sideways then keeps
// the band's gain, whatever pixel row the gain falls on, and one dragged only upright keeps its
// frequency.
TEST_F(PlotProgramTest, AHandleFollowsATypedBandAndASidewaysDragKeepsItsGain) {
    OpenOnInputA();
    FrmPlotEdit* plot = Plot();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    QLabel* handle = plot->Label5[0];
    const PeqEditorBase::Row& band0 = W().UCInpPeq->RowControls(0);
    for (int index = 0; index <= 60; ++index) {
        const double gain = index / 2.0 - 15;
        SCOPED_TRACE(gain);
        ASSERT_TRUE(UserDriver::Type(band0.TextPeqOutFreq, "1000"));
        ASSERT_TRUE(UserDriver::Type(band0.TextPeqOutGain, QString::number(gain)));
        ASSERT_EQ(ModVar::ProgramImages[kSlot][PF::kInPeqGain], index);
        EXPECT_NEAR(plot->HandleCentre(0).y(), plot->Engine().ValueToY(gain), 1.5);
        sim.ClearLog();
        const QPoint grab(handle->width() / 2, handle->height() / 2);
        ASSERT_TRUE(UserDriver::Drag(handle, grab, grab + QPoint(24, 0)));
        const auto frames = FramesOf(ModRxTx::CmdPeqBand);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back()[11], index);                          // gain index
        EXPECT_GT(frames.back()[8] * 256 + frames.back()[9], 1000);  // moved up in frequency
    }
    ASSERT_TRUE(UserDriver::Type(band0.TextPeqOutFreq, "1000"));
    sim.ClearLog();
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(handle, grab, grab + QPoint(0, -30)));
    const auto frames = FramesOf(ModRxTx::CmdPeqBand);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back()[8] * 256 + frames.back()[9], 1000);
}

// While a handle is held its read-out shows, and the buttons of the top row stay within reach.
TEST_F(PlotProgramTest, TheReadOutOfAHeldHandleLeavesTheTopRowButtonsUncovered) {
    OpenOnInputA();
    FrmPlotEdit* plot = Plot();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    // The whole plot in view first: the window scrolls on a small screen, and a held handle
    // cannot be scrolled.
    ASSERT_TRUE(UserDriver::Reachable(plot->Plot()));
    ASSERT_TRUE(UserDriver::Press(plot->Label5[0]));
    QLabel* readout = plot->Plot()->LabelShowAxis;
    EXPECT_TRUE(readout->isVisible());
    EXPECT_TRUE(UserDriver::ShownText(readout).startsWith("Freq="));
    for (QWidget* w : {static_cast<QWidget*>(plot->LabelExtIr[0]),
                       static_cast<QWidget*>(plot->LabelExtIr[1]),
                       static_cast<QWidget*>(plot->LabelBtnView),
                       static_cast<QWidget*>(plot->LabelCursor)})
        EXPECT_TRUE(UserDriver::Reachable(w));
    EXPECT_TRUE(UserDriver::Release(plot->Label5[0]));
    EXPECT_FALSE(readout->isVisible());
}

TEST_F(PlotProgramTest, ThePlotFloatsWithItsCaptionAndTheUsersCloseDocksItBack) {
    OpenOnInputA();
    FrmPlotEdit* plot = Plot();
    plot->Expander();
    EXPECT_EQ(ModExpandeWin::DockState, 2);
    EXPECT_TRUE(plot->isWindow());
    EXPECT_EQ(plot->windowTitle(), "AMP1 - IP:127.0.0.1 - CH-A");
    // A frame pinned under the pages gives them its room while the plot floats.
    if (W().PlotFramePinned()) EXPECT_FALSE(W().FrameParPlot->isVisible());
    EXPECT_FALSE(plot->close());
    EXPECT_EQ(ModExpandeWin::DockState, 0);
    EXPECT_EQ(plot->parentWidget(), W().FrameParPlot);
    EXPECT_TRUE(UserDriver::Reachable(plot->LabelCursor));
    W().close();  // the edit window's unload closes it for good
    EXPECT_EQ(W().PlotWindow(), nullptr);
}

TEST_F(PlotProgramTest, AllChannelWindowSumsAnInputIntoAnOutputAndKeepsTheChoices) {
    OpenOnInputA();
    const auto& a = ModGraph::ChannelCurveArrays[kSlot];            // input A
    const auto& out1 = ModGraph::ChannelCurveArrays[kSlot + 33 * 4];  // output 1
    ASSERT_EQ(a.Magnitude.size(), std::size_t(ModGraph::kPoints));
    // VIEW opens the window modally, lit while it is open, grey again after.
    bool opened = false;
    std::size_t traces = 0;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* view = qobject_cast<FrmViewGraph*>(modal);
        opened = view != nullptr;
        EXPECT_EQ(Plot()->ShapeBtnView->FillColor(), 0x1CA0FAu);
        EXPECT_EQ(ModRxTx::Busy, -1);
        if (view) {
            EXPECT_EQ(ModGraph::ViewChannelFlags[0], 1);  // the load stored the selected channel
            for (int c = 1; c < 8; ++c) EXPECT_EQ(ModGraph::ViewChannelFlags[std::size_t(c)], 0) << c;
            EXPECT_TRUE(UserDriver::Click(view->UCBtnCh[4]));
            EXPECT_TRUE(UserDriver::Click(view->UCBtnIn1[0]));  // output 1 + input A
            traces = view->UCPlotView->Plot()->Pic->Traces().size();
            EXPECT_EQ(ModRxTx::StoreBusy, 0);  // the load leaves the store guard clear
            // RESET asks first; No keeps the choices.
            TestSupport::MessageBoxes().Clear();
            TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
            EXPECT_TRUE(UserDriver::Click(view->UCBtnReset));
            ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Are yuo sure?");
            EXPECT_EQ(ModGraph::ViewChannelFlags[4], 1);
        }
        modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(Plot()->LabelBtnView));
    EXPECT_TRUE(opened);
    EXPECT_EQ(Plot()->ShapeBtnView->FillColor(), 0x646464u);
    EXPECT_EQ(ModRxTx::Busy, 0);

    const auto& mag = ModGraph::ViewCurveMag[4];
    const auto& phase = ModGraph::ViewCurvePhase[4];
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
    const auto& record = ModVar::ViewEntries[kSlot];
    EXPECT_EQ(record[4], 1);
    EXPECT_EQ(record[8], 1);  // (output 1, first source)

    // View.tmp written at exit holds the 33 records and reads back equal.
    const auto saved = ModVar::ViewEntries;
    ASSERT_TRUE(ModDevice::SaveSession().isEmpty());
    const QFileInfo file(QDir(ModCommon::AppPath).filePath("View.tmp"));
    EXPECT_EQ(file.size(), 1056);
    ModVar::ViewEntries = {};
    ASSERT_EQ(ModDevice::LoadSession(), -1);
    EXPECT_EQ(ModVar::ViewEntries, saved);
}

}  // namespace

TEST_F(PlotProgramTest, AllChannelViewDrawsEightTracesInTheirColours) {
    OpenOnInputA();
    ASSERT_TRUE(UserDriver::Click(Plot()->LabelCursor));
    SaveReview(&W(), "channel-plot-docked.png");
    Plot()->Expander();
    SaveReview(Plot(), "channel-plot-floating.png");
    Plot()->Expander();

    // Each channel its own shape: a bell per channel at its own frequency and gain.
    auto& image = ModVar::ProgramImages[kSlot];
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
        ModFilter::CalcPeqBandResponse(kSlot, qint16(c), 0);
        ModGraph::CalcChannelCurve(kSlot, qint16(c));
    }
    ModVar::ViewEntries[kSlot].fill(0);
    for (int c = 0; c < 8; ++c) ModVar::ViewEntries[kSlot][std::size_t(c)] = 1;
    bool opened = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* view = qobject_cast<FrmViewGraph*>(modal);
        opened = view != nullptr;
        if (view) {
            const auto& traces = view->UCPlotView->Plot()->Pic->Traces();
            EXPECT_EQ(traces.size(), 8u);
            if (traces.size() == 8u) {
                EXPECT_EQ(traces[0].Color, QColor(255, 0, 0));    // input A red
                EXPECT_EQ(traces[7].Color, QColor(255, 128, 0));  // output 4 orange, on top
            }
            for (int c = 0; c < 8; ++c)  // each bell on the plot: -3 .. -12 dB at its centre
                EXPECT_GT(ModGraph::ViewCurveMag[std::size_t(c)][341], -30.0f) << c;
            for (int c = 0; c < 8; ++c) EXPECT_EQ(view->UCBtnCh[std::size_t(c)]->Status(), 1) << c;
            SaveReview(view, "all-channel-view.png");
        }
        modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(Plot()->LabelBtnView));
    EXPECT_TRUE(opened);
}

namespace {

TEST_F(PlotProgramTest, AnImportedResponseAttachesToTheChannelAndExtIrAddsItToThePlot) {
    OpenOnInputA();
    FrmPlotEdit* plot = Plot();
    ASSERT_EQ(UserDriver::ShownText(plot->LabelExtIr[0]), ModLanguageStrings::OffOnNames[0]);
    // A measurement export: -12 dB per octave below 100 Hz.
    QByteArray text = "Frequency\tMagnitude\tPhase\tCoherence\r\nHz\tdB\tdeg\t\r\n";
    for (double f = 10; f < 24000; f *= 1.05)
        text += QByteArray::number(f) + '\t' +
                QByteArray::number(f < 100 ? 40 * std::log10(f / 100) : 0.0) + "\t30\t1\r\n";
    const QString path = home.filePath("woofer.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::ClickIntoDialog(plot->LabelExtIr[1], [](QWidget* modal) {
        auto* dialog = qobject_cast<FrmImportFdt*>(modal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(UserDriver::Click(dialog->ImageBtn));  // open the file
        EXPECT_EQ(dialog->windowTitle(), "External IR: woofer.txt");
        // The smoothing popup below its label recomputes the preview from the file's rows.
        const auto halfOctave = ModImportFdt::SmoothedMagnitudeDb;
        UserDriver::WhenPopup([](QWidget*) { EXPECT_TRUE(UserDriver::ChooseMenuItem("OFF")); });
        ASSERT_TRUE(UserDriver::Click(dialog->LabelSmoothing));
        EXPECT_EQ(UserDriver::ShownText(dialog->LabelSmoothingFix), "OFF");
        EXPECT_NE(ModImportFdt::SmoothedMagnitudeDb, halfOctave);
        // The confirm button blinks in once the preview is there.
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->LabelCursor->isVisible(); }, 3000));
        ASSERT_TRUE(UserDriver::Click(dialog->LabelCursor));
    }));
    const ChannelIrRecord& record = ModVar::ChannelIrRecords[kSlot];
    EXPECT_EQ(record.Loaded[0], 1);
    EXPECT_EQ(record.Names[0], "woofer.txt");
    EXPECT_EQ(record.Shown[0], 0);  // attached, not yet added to the plotted total
    EXPECT_EQ(UserDriver::ShownText(plot->LabelExtIr[0]), ModLanguageStrings::OffOnNames[0]);
    EXPECT_EQ(plot->LabelExtIr[1]->toolTip(), "IR = woofer.txt");
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());

    // EXT IR adds the imported response to the plot and takes it out again.
    const auto total = [plot] {
        const auto& traces = plot->Plot()->Pic->Traces();
        return traces.empty() ? QPolygon() : traces[0].Points;
    };
    const auto processingOnly = total();
    ASSERT_FALSE(processingOnly.empty());
    ASSERT_TRUE(UserDriver::Click(plot->LabelExtIr[0]));
    EXPECT_EQ(record.Shown[0], 1);
    EXPECT_EQ(UserDriver::ShownText(plot->LabelExtIr[0]), ModLanguageStrings::OffOnNames[1]);
    const auto withSpeaker = total();
    ASSERT_FALSE(withSpeaker.empty());
    // The low end drops with the loudspeaker's roll-off (screen y grows downwards): the first
    // point on the plot's left edge.
    const auto lowEnd = [](const QPolygon& points) {
        const auto it =
            std::find_if(points.begin(), points.end(), [](const QPoint& p) { return p.x() >= 0; });
        return it == points.end() ? QPoint(-1, -1) : *it;
    };
    EXPECT_EQ(lowEnd(withSpeaker).x(), lowEnd(processingOnly).x());
    EXPECT_GT(lowEnd(withSpeaker).y(), lowEnd(processingOnly).y() + 100);
    ASSERT_TRUE(UserDriver::Click(plot->LabelExtIr[0]));
    EXPECT_EQ(record.Shown[0], 0);
    EXPECT_EQ(total(), processingOnly);
}

}  // namespace

namespace {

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

}  // namespace

namespace {

// Output 1's plot against the crossover sent: an LR 24 dB/oct high-pass at 1 kHz draws -6 dB at
// 1 kHz and a flat top as an IIR filter (its frame on the wire), and the same again in the MIR
// mode, where the crossover comes as a FIR.
TEST_F(PlotProgramTest, TheOutputPlotDrawsTheHighPassSentInTheIirAndTheMirMode) {
    SeedDevice();
    ListSimulator();
    ModDevice::ResetDeviceCurves(kSlot);
    ConnectThroughToolbar(1);
    OpenEditWindow();
    ShowEditPage(4);
    ResponsePlot* plot = Plot()->Plot();
    // The drawn total at f, as a level read back through the plot's own scale.
    const auto drawnAt = [plot](double f) {
        const auto& points = plot->Pic->Traces().at(0).Points;
        const double x = plot->Engine().FreqToX(f);
        QPoint best = points.at(0);
        for (const QPoint& p : points)
            if (std::abs(p.x() - x) < std::abs(best.x() - x)) best = p;
        return best.y();
    };
    const auto expectCrossover = [&] {
        EXPECT_NEAR(drawnAt(1000), plot->Engine().ValueToY(-6), 2.0);
        EXPECT_NEAR(drawnAt(10000), plot->Engine().ValueToY(0), 2.0);
        EXPECT_GT(drawnAt(200), plot->Engine().ValueToY(-25));  // well down below the corner
    };
    const auto chooseSlope = [&](UCCombo* combo, int code) {
        ASSERT_TRUE(UserDriver::Click(combo));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(ModLanguageStrings::SlopeNames[code]));
    };
    // IIR + FIR with the FIR switched off: the high-pass alone.
    ASSERT_TRUE(UserDriver::Click(W().UCBtnFirByp));
    sim.ClearLog();
    chooseSlope(W().UCComboXpLp[0], 7);
    ASSERT_TRUE(UserDriver::Type(W().TextHpLp[0], "1000"));
    const auto hpLp = FramesOf(ModRxTx::CmdHpLpFilter);
    ASSERT_FALSE(hpLp.empty());
    EXPECT_EQ(ProgramTesting::Hex(hpLp.back()), "F0 46 01 0C 00 00 03 E8 07 00 00 00 F7");
    expectCrossover();

    // MIR: the question about the high-pass in use answered Yes, then the same slope.
    UserDriver::WhenModal([](QWidget* modal) {
        auto* warning = qobject_cast<FrmWarning*>(modal);
        if (warning) EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[0]));
        if (modal->isVisible()) modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(W().UCComboXoverMode));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(ModLanguageStrings::XoverModeNames[2]));
    ASSERT_EQ(ModVar::ProgramImages[kSlot][PF::kXoverMode], 2);
    chooseSlope(W().UCComboXpLp[4], 7);
    ASSERT_EQ(ModVar::ProgramImages[kSlot][PF::kFirHighPassSlope], 7);
    expectCrossover();
}

}  // namespace

namespace {

// Independent reference: one biquad section at 48 kHz, y = b·x + Fb1·y1 + Fb2·y2.
struct Sos { double b0, b1, b2, fb1, fb2; };
double SosDb(const Sos& s, double f) {
    const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f / 48000.0);
    const auto num = s.b0 + s.b1 * z1 + s.b2 * z1 * z1;
    const auto den = 1.0 - s.fb1 * z1 - s.fb2 * z1 * z1;
    return 20 * std::log10(std::abs(num / den));
}

// The drawn curve of input A against a textbook evaluation of the band typed into row 0, for a
// bell, shelves, high- and low-passes.
TEST_F(PlotProgramTest, TheDrawnCurveMatchesTheTypedBandAt48kHz) {
    OpenOnInputA();
    ResponsePlot* plot = Plot()->Plot();
    const PeqEditorBase::Row& band0 = W().UCInpPeq->RowControls(0);
    ASSERT_TRUE(UserDriver::Type(W().UCInpPeq->RowControls(2).TextPeqOutGain, "0"));
    const auto bell = [](double f, double q, double g) {
        const double k = std::tan(M_PI * f / 48000), v = std::pow(10, std::abs(g) / 20);
        const double qe = q * ModFilter::BellPoly(1, std::abs(g));
        if (g > 0) {
            const double d = 1 + k / qe + k * k;
            return Sos{(1 + v * k / qe + k * k) / d, 2 * (k * k - 1) / d, (1 - v * k / qe + k * k) / d,
                       -2 * (k * k - 1) / d, -(1 - k / qe + k * k) / d};
        }
        const double d = 1 + v * k / qe + k * k;
        return Sos{(1 + k / qe + k * k) / d, 2 * (k * k - 1) / d, (1 - k / qe + k * k) / d,
                   -2 * (k * k - 1) / d, -(1 - v * k / qe + k * k) / d};
    };
    const auto shelf = [](bool high, double f, double x, double g) {
        const double a = std::pow(10, g / 40), w = 2 * M_PI * f / 48000;
        const double c = std::cos(w), beta = std::sin(w) * x * std::sqrt(a);
        if (high) {
            const double d = (a + 1) - (a - 1) * c + beta;
            return Sos{a * ((a + 1) + (a - 1) * c + beta) / d, -2 * a * ((a - 1) + (a + 1) * c) / d,
                       a * ((a + 1) + (a - 1) * c - beta) / d, -2 * ((a - 1) - (a + 1) * c) / d,
                       -((a + 1) - (a - 1) * c - beta) / d};
        }
        const double d = (a + 1) + (a - 1) * c + beta;
        return Sos{a * ((a + 1) - (a - 1) * c + beta) / d, 2 * a * ((a - 1) - (a + 1) * c) / d,
                   a * ((a + 1) - (a - 1) * c - beta) / d, 2 * ((a - 1) + (a + 1) * c) / d,
                   -((a + 1) + (a - 1) * c - beta) / d};
    };
    const auto pass2 = [](bool low, double f, double q) {
        const double w = 2 * M_PI * f / 48000, c = std::cos(w), al = std::sin(w) / (2 * q);
        const double a0 = 1 + al;
        const double e = (low ? 1 - c : 1 + c) / 2 / a0;
        return Sos{e, low ? 2 * e : -2 * e, e, 2 * c / a0, -(1 - al) / a0};
    };
    const auto pass1 = [](bool low, double f) {
        const double k = std::tan(M_PI * f / 48000), c = (k - 1) / (k + 1);
        return low ? Sos{(c + 1) / 2, (c + 1) / 2, 0, -c, 0}
                   : Sos{(1 - c) / 2, -(1 - c) / 2, 0, -c, 0};
    };
    struct Case {
        int type;
        const char *freq, *gain, *q;
        Sos expected;
    };
    const Case cases[] = {
        {0, "1000", "6", "1", bell(1000, 1.0 * 1, 6)},
        {0, "250", "-12", "2", bell(250, 2, -12)},
        {1, "3000", "6", nullptr, shelf(true, 3000, 2.25, 6)},
        {3, "2000", "9", "0.7", shelf(true, 2000, (0.7 + 0.5) / 0.7, 9)},
        {6, "200", "-6", "2", shelf(false, 200, (0.06 * 2 + 1.5) / 2, -6)},
        {11, "100", nullptr, nullptr, pass2(false, 100, 0.707)},
        {9, "8000", nullptr, "2", pass2(true, 8000, 2)},
        {7, "1000", nullptr, nullptr, pass1(true, 1000)},
        {10, "500", nullptr, nullptr, pass1(false, 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.freq);
        ASSERT_TRUE(UserDriver::Click(band0.Type));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(PeqModel::LongLabel(c.type, 0)));
        ASSERT_TRUE(UserDriver::Type(band0.TextPeqOutFreq, c.freq));
        if (c.gain) ASSERT_TRUE(UserDriver::Type(band0.TextPeqOutGain, c.gain));
        if (c.q) ASSERT_TRUE(UserDriver::Type(band0.TextPeqOutQ, c.q));
        const auto& image = ModVar::ProgramImages[kSlot];
        ASSERT_EQ(image[PF::kInPeqType], c.type);
        const auto& mag = ModGraph::ChannelCurveArrays[kSlot].Magnitude;
        const auto& points = plot->Pic->Traces().at(0).Points;
        for (double f : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0}) {
            SCOPED_TRACE(f);
            const std::size_t i = std::size_t(std::lround(f / 2.9296875));
            const double expect = SosDb(c.expected, i * 2.9296875);
            EXPECT_NEAR(mag[i], expect, 0.05);
            const double x = plot->Engine().FreqToX(f);
            QPoint best = points.at(0);
            for (const QPoint& p : points)
                if (std::abs(p.x() - x) < std::abs(best.x() - x)) best = p;
            if (expect > -29) EXPECT_NEAR(best.y(), plot->Engine().ValueToY(expect), 3.0);
        }
    }
}

}  // namespace

namespace {

// A Q handle dragged outwards sends the band with its lower Q index.
TEST_F(PlotProgramTest, AQHandleDragSendsTheBandWithItsNewQ) {
    OpenOnInputA();
    FrmPlotEdit* plot = Plot();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    ASSERT_TRUE(UserDriver::Click(plot->Label5[0]));
    ASSERT_TRUE(plot->Label2->isVisible());
    sim.ClearLog();
    const QPoint c(plot->Label2->width() / 2, plot->Label2->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(plot->Label2, c, c + QPoint(20, 0)));
    const auto frames = FramesOf(ModRxTx::CmdPeqBand);
    ASSERT_FALSE(frames.empty());
    const quint8 q = ModVar::ProgramImages[kSlot][PF::kInPeqQ];
    EXPECT_LT(q, 20);
    EXPECT_EQ(ProgramTesting::Hex(frames.back()),
              ProgramTesting::Hex({0xF0, 0x46, 0x01, 0x09, 0x00, 0x00, 0x00, 0x00, 0x03, 0xE8, q,
                                   40, 0xF7}));

}

// An output's band handle dragged upwards sends the output band with its new gain.
TEST_F(PlotProgramTest, AnOutputHandleDragSendsTheOutputBand) {
    SeedDevice();
    ListSimulator();
    ModDevice::ResetDeviceCurves(kSlot);
    ConnectThroughToolbar(1);
    OpenEditWindow();
    FrmPlotEdit* plot = Plot();
    ShowEditPage(5);  // output 2
    ASSERT_TRUE(UserDriver::Click(W().UCBtnEqOpen[0]));  // the expanded equalizer
    ASSERT_TRUE(UserDriver::Type(W().UCOutPeq->RowControls(1).TextPeqOutFreq, "2000"));
    ASSERT_TRUE(UserDriver::Click(W().UCBtnEqOpen[1]));
    if (!ModVar::ProgramLists[kSlot].CursorOn[5]) ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    QLabel* h = plot->Label5[13];
    ASSERT_TRUE(h->isVisible());
    EXPECT_NEAR(plot->HandleCentre(13).x(), plot->Engine().FreqToX(2000), 1.5);
    sim.ClearLog();
    const QPoint g(h->width() / 2, h->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(h, g, g + QPoint(0, -40)));
    const auto frames = FramesOf(ModRxTx::CmdPeqBand);
    ASSERT_FALSE(frames.empty());
    const auto& f = frames.back();
    EXPECT_EQ(ProgramTesting::Hex({f[4], f[5], f[6], f[8], f[9]}), "01 01 01 07 D0");
    EXPECT_GT(f[11], 30);
    EXPECT_EQ(ModVar::ProgramImages[kSlot][PF::kOutPeqGain + 4 + 1], f[11]);
}

// A band changed on the amplifier's side while the edit window shows its overview: the docked
// plot of the selected channel redraws the curve and moves the band's handle; the channel's
// page shows the band when opened.
TEST_F(PlotProgramTest, TheOverviewsPlotFollowsABandChangedOnTheAmplifier) {
    ModDevice::SelChannel[kSlot] = 0;  // as at start-up: input A selected, no page open
    ModDevice::EditChannel[kSlot] = 9;
    SeedDevice();
    ListSimulator();
    ModDevice::ResetDeviceCurves(kSlot);
    ConnectThroughToolbar(1);
    OpenEditWindow();
    ASSERT_EQ(ModDevice::EditChannel[kSlot], 9);  // no channel page
    ASSERT_EQ(ModDevice::SelChannel[kSlot], 0);
    FrmPlotEdit* plot = Plot();
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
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
        [] { return ModVar::ProgramImages[kSlot][PF::kInPeqFreqLow] == 0xD0; }, 3000);
    sim.SetMeterStatus(std::vector<quint8>(50, 0));
    ASSERT_TRUE(seen);
    EXPECT_LT(peakY(), plot->Engine().ValueToY(8));  // the +10 dB bell, less the cut at 5 kHz
    EXPECT_NEAR(plot->HandleCentre(0).x(), plot->Engine().FreqToX(2000), 1.5);
    EXPECT_NEAR(plot->HandleCentre(0).y(), plot->Engine().ValueToY(10), 1.5);

    ASSERT_TRUE(UserDriver::Click(W().UCBlockInp[0]->LabelBlockTitle(0)));
    EXPECT_EQ(W().UCInpPeq->RowControls(0).TextPeqOutFreq->text(), "2000");
}

}  // namespace

namespace {

// The all-channel window draws a channel whose page was never opened with its own bands: input
// B with a +6 dB bell at 1 kHz, with only the overview seen before, as its page draws it later.
TEST_F(PlotProgramTest, AllChannelWindowDrawsAChannelNeverOpened) {
    ModDevice::SelChannel[kSlot] = 0;  // as at start-up: input A selected, no page open
    ModDevice::EditChannel[kSlot] = 9;
    SeedDevice();
    const auto poke = [this](int at, quint8 v) { sim.SetMemory(192 + at, std::vector<quint8>{v}); };
    poke(PF::kInPeqType + 1, 0);  // input B, band 0: a Bell at 1 kHz, Q index 20, +6 dB
    poke(PF::kInPeqFreqHigh + 1, 0x03);
    poke(PF::kInPeqFreqLow + 1, 0xE8);
    poke(PF::kInPeqQ + 1, 20);
    poke(PF::kInPeqGain + 1, 42);
    ListSimulator();
    ModDevice::ResetDeviceCurves(kSlot);
    ConnectThroughToolbar(1);
    OpenEditWindow();
    ASSERT_EQ(ModDevice::EditChannel[kSlot], 9);
    bool opened = false;
    float atB = -100;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* view = qobject_cast<FrmViewGraph*>(modal);
        opened = view != nullptr;
        if (view) {
            EXPECT_TRUE(UserDriver::Click(view->UCBtnCh[1]));
            atB = ModGraph::ViewCurveMag[1][341];  // 999 Hz
        }
        modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(Plot()->LabelBtnView));
    ASSERT_TRUE(opened);
    // What input B's own page then draws at 1 kHz, its other bands included.
    ShowEditPage(1);
    ASSERT_EQ(ModDevice::SelChannel[kSlot], 1);
    const float page = ModGraph::ChannelCurveArrays[kSlot + ModVar::kSlotCount].Magnitude[341];
    EXPECT_GT(page, -10.0f);  // the bell lifts it from the seed's cuts
    EXPECT_FLOAT_EQ(atB, page);
}

}  // namespace

namespace {

// The window as it opens on a screen lower than its design (the tests' 1366x768): the docked plot
// lies whole in it, toolbar and picture in sight without scrolling, under the scrolled pages.
TEST_F(PlotProgramTest, TheDockedPlotIsWholeInSightOnALowScreen) {
    OpenOnInputA();
    FrmPlotEdit* plot = Plot();
    ResponsePlot* p = plot->Plot();
    const QRect window = W().rect();
    ASSERT_LT(window.height(), W().Body->height() + W().FrameParPlot->height());  // a low screen
    EXPECT_TRUE(W().PlotFramePinned());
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
    EXPECT_TRUE(UserDriver::Reachable(W().UCBtnMute[8]));
    EXPECT_TRUE(UserDriver::Click(plot->LabelCursor));
    EXPECT_EQ(ModVar::ProgramLists[kSlot].CursorOn[0], 1);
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
        auto* dialog = qobject_cast<FrmConnect*>(modal);
        offered = dialog != nullptr;
        if (!dialog) return;
        EXPECT_TRUE(UserDriver::Click(dialog->OptionModeConnect[1]));
        EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
    });
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);  // connect to it
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return offered && !QApplication::activeModalWidget(); }, 10000));
    ASSERT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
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
    ASSERT_EQ(UserDriver::ShownText(W().UCGains[8]->Text1(0)), "-18");  // the fader's lowest
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(W().UCInpPeq->FlatButton()));
    ASSERT_TRUE(drawn(plot, 1));
    const auto lineAt = [plot](double db) {
        for (const QPoint& pt : plot->Pic->Traces()[0].Points)
            if (pt.x() >= 0 && std::abs(pt.y() - plot->Engine().ValueToY(db)) > 1.0)
                return testing::AssertionFailure() << "a point at " << pt.x() << "," << pt.y();
        return testing::AssertionSuccess();
    };
    EXPECT_TRUE(lineAt(-18));
    ASSERT_TRUE(UserDriver::Type(W().UCGains[8]->Text1(0), "0"));
    EXPECT_TRUE(lineAt(0));

    bool opened = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* view = qobject_cast<FrmViewGraph*>(modal);
        opened = view != nullptr;
        if (view) {
            EXPECT_TRUE(UserDriver::Click(view->UCBtnCh[4]));  // output 1 besides input A
            EXPECT_TRUE(drawn(view->UCPlotView->Plot(), 2));
            SaveReview(view, "all-channel-view-blank-amplifier.png");
        }
        modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(Plot()->LabelBtnView));
    EXPECT_TRUE(opened);
    SaveReview(&W(), "channel-plot-blank-amplifier.png");
}

}  // namespace
