// What the channel plot draws in the running program: a measured response imported through EXT
// IR and added to the plotted total, an output's high-pass as sent to the amplifier, and the
// drawn curve against the textbook filter of a typed band at 48 kHz.
#include "rackpilot/dspmath/plotcurves.h"

#include <QApplication>
#include <QSplitter>
#include <QToolButton>
#include <cmath>
#include <complex>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/udpdiscovery.h"
#include "rackpilot/app/tests/plotprogramfixture.h"
#include "rackpilot/dspmath/crossoverquestion.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/importresponsedialog.h"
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
using ProgramTesting::Hex;

TEST_F(PlotProgramTest, AnImportedResponseAttachesToTheChannelAndExtIrAddsItToThePlot) {
    OpenOnInputA();
    ChannelPlotWindow* plot = Plot();
    // The plot at its full design height (340 px), dragged up on the splitter where the screen
    // gives it less, so that the roll-off has room to show.
    QWidget* handle = W().PlotSplit->handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    const int more = UiLayout::Px(5100) - W().FrameParPlot->height();
    if (more > 0) {
        ASSERT_TRUE(UserDriver::Drag(handle, grip, grip - QPoint(0, more)));
    }
    ASSERT_EQ(UserDriver::ShownText(plot->LabelExtIr[0]), Texts().OffOnNames[0]);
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
        auto* dialog = qobject_cast<ImportResponseDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(UserDriver::Click(dialog->ImageBtn));  // open the file
        EXPECT_EQ(dialog->windowTitle(), "External IR: woofer.txt");
        // The smoothing popup below its label recomputes the preview from the file's rows.
        const auto halfOctave = dialog->Import.Smoothed.MagnitudeDb;
        UserDriver::WhenPopup([](QWidget*) { EXPECT_TRUE(UserDriver::ChooseMenuItem("OFF")); });
        ASSERT_TRUE(UserDriver::Click(dialog->LabelSmoothing));
        EXPECT_EQ(UserDriver::ShownText(dialog->LabelSmoothingFix), "OFF");
        EXPECT_NE(dialog->Import.Smoothed.MagnitudeDb, halfOctave);
        // The confirm button blinks in once the preview is there.
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->LabelCursor->isVisible(); }, 3000));
        ASSERT_TRUE(UserDriver::Click(dialog->LabelCursor));
    }));
    const ChannelIrRecord& record = DeviceTables::ChannelIrRecords[kSlot];
    EXPECT_EQ(record.Loaded[0], 1);
    EXPECT_EQ(record.Names[0], "woofer.txt");
    EXPECT_EQ(record.Shown[0], 0);  // attached, not yet added to the plotted total
    EXPECT_EQ(UserDriver::ShownText(plot->LabelExtIr[0]), Texts().OffOnNames[0]);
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
    EXPECT_EQ(UserDriver::ShownText(plot->LabelExtIr[0]), Texts().OffOnNames[1]);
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
    // The phase view draws the imported response's own phase, folded into degrees, first.
    UserDriver::WhenPopup(
        [this](QWidget*) { EXPECT_TRUE(UserDriver::ChooseMenuItem(Texts().PlotKindNames[1])); });
    ASSERT_TRUE(UserDriver::Click(plot->Plot()->LabelPlotType));
    ASSERT_EQ(plot->Engine().PlotType, 1);
    const PlotCurves::CurvePair& ir = Main().Curves.Ir(kSlot, 0);
    const PlotCurves::Curve degrees = PlotCurves::WrappedDegrees(ir.Phase);
    ASSERT_EQ(plot->Plot()->Pic->Traces().size(), 2u);  // the imported response, the total
    EXPECT_EQ(plot->Plot()->Pic->Traces()[0].Points,
              plot->Engine().TracePolyline({ir.Magnitude.cdata(), ir.Magnitude.size()},
                                           {degrees.cdata(), degrees.size()}));
    UserDriver::WhenPopup(
        [this](QWidget*) { EXPECT_TRUE(UserDriver::ChooseMenuItem(Texts().PlotKindNames[0])); });
    ASSERT_TRUE(UserDriver::Click(plot->Plot()->LabelPlotType));
    ASSERT_EQ(plot->Engine().PlotType, 0);
    ASSERT_TRUE(UserDriver::Click(plot->LabelExtIr[0]));
    EXPECT_EQ(record.Shown[0], 0);
    EXPECT_EQ(total(), processingOnly);
}

// Output 1's plot against the crossover sent: an LR 24 dB/oct high-pass at 1 kHz draws -6 dB at
// 1 kHz and a flat top as an IIR filter (its frame on the wire), and the same again in the MIR
// mode, where the crossover comes as a FIR.
TEST_F(PlotProgramTest, TheOutputPlotDrawsTheHighPassSentInTheIirAndTheMirMode) {
    SeedDevice();
    ListSimulator();
    DeviceSlots::ResetDeviceCurves(Main().Curves.DeviceHooks, kSlot);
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
    const auto chooseSlope = [&](ChoiceBox* combo, int code) {
        ASSERT_TRUE(UserDriver::Click(combo));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(Texts().SlopeNames[code]));
    };
    // IIR + FIR with the FIR switched off: the high-pass alone.
    ASSERT_TRUE(UserDriver::Click(W().BtnFirByp));
    sim.ClearLog();
    chooseSlope(W().ComboXpLp[0], 7);
    ASSERT_TRUE(UserDriver::Type(W().TextHpLp[0], "1000"));
    const auto hpLp = FramesOf(DeviceLink::CmdHpLpFilter);
    ASSERT_FALSE(hpLp.empty());
    EXPECT_EQ(ProgramTesting::Hex(hpLp.back()), "F0 46 01 0C 00 00 03 E8 07 00 00 00 F7");
    expectCrossover();

    // MIR: the question about the high-pass in use answered Yes, then the same slope.
    UserDriver::WhenModal([](QWidget* modal) {
        auto* warning = qobject_cast<AskAgainDialog*>(modal);
        if (warning) {
            EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[0]));
        }
        if (modal->isVisible()) modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(W().ComboXoverMode));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(Texts().XoverModeNames[2]));
    ASSERT_EQ(DeviceTables::ProgramImages[kSlot][PF::kXoverMode], 2);
    chooseSlope(W().ComboXpLp[4], 7);
    ASSERT_EQ(DeviceTables::ProgramImages[kSlot][PF::kFirHighPassSlope], 7);
    expectCrossover();
}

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
    const PeqEditorBase::Row& band0 = W().InpPeq->RowControls(0);
    ASSERT_TRUE(UserDriver::Type(W().InpPeq->RowControls(2).TextPeqGain, "0"));
    const auto bell = [](double f, double q, double g) {
        const double k = std::tan(M_PI * f / 48000), v = std::pow(10, std::abs(g) / 20);
        const double qe = q * FilterMath::BellPoly(1, std::abs(g));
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
        ASSERT_TRUE(UserDriver::Type(band0.TextPeqFreq, c.freq));
        if (c.gain) {
            ASSERT_TRUE(UserDriver::Type(band0.TextPeqGain, c.gain));
        }
        if (c.q) {
            ASSERT_TRUE(UserDriver::Type(band0.TextPeqQ, c.q));
        }
        const auto& image = DeviceTables::ProgramImages[kSlot];
        ASSERT_EQ(image[PF::kInPeqType], c.type);
        const auto& mag = Main().Curves.Channel(kSlot, 0).Magnitude;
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
            if (expect > -29) {
                EXPECT_NEAR(best.y(), plot->Engine().ValueToY(expect), 3.0);
            }
        }
    }
}

}  // namespace
