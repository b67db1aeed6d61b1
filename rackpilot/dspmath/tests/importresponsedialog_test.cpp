#include "rackpilot/dspmath/importresponsedialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/testsupport/localescope.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/twips.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/dspmath/previewpicture.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/dialogchoices.h"
#include "rackpilot/link/tests/installedlanguage.h"

namespace {

using namespace ResponseFileImport;

// A RiTA text of n samples at a time step in ms, the impulse at sample 3.
QByteArray RitaText(int n, double stepMs, const char* eol = "\r\n") {
    QByteArray t = QByteArray("FREQUENCY,VALUES") + eol;
    for (int k = 0; k < n; ++k)
        t += QByteArray::number(k * stepMs, 'g', 10) + ',' + (k == 3 ? "0.8" : "0") + eol;
    return t;
}

// Every line end, decimal notation, separator setting and process locale gives the same rows.
TEST(ImportReaders, SmaartRowsReadInEitherDecimalNotationLineEndAndLocale) {
    const QByteArray kTexts[] = {
        "Freq\tMag\tPhase\tCoh\r\nHz\tdB\tdeg\t\r\n20\t-3.5\t45\t0.9\r\n"
        "1E3\t-0.25\t-90\t1\r\n",
        "h1\r\nh2\r\n20\t-3,5\t45\t0,9\r\n1E3\t-0,25\t-90\t1"};
    for (const char* locale : TestSupport::kTableLocales) {
        TestSupport::ProcessLocaleScope scope(locale);
        ASSERT_TRUE(scope.Active()) << locale << " missing: run scripts/install-deps.sh";
        for (const char* end : {"\r\n", "\n", "\r"}) {
            for (const QByteArray& text : kTexts) {
                for (bool comma : {false, true}) {
                    SCOPED_TRACE(std::string(locale) + " " + QByteArray(end).toHex().constData() +
                                 " " + text.toStdString() + (comma ? " comma" : " point"));
                    const auto cols = ReadSmaartText(QByteArray(text).replace("\r\n", end), comma);
                    ASSERT_TRUE(cols);
                    EXPECT_EQ(cols->Frequency, (std::vector<double>{20, 1000}));
                    EXPECT_EQ(cols->Magnitude, (std::vector<double>{-3.5, -0.25}));
                    EXPECT_EQ(cols->Phase, (std::vector<double>{45, -90}));
                    EXPECT_EQ(cols->Fourth, (std::vector<double>{0.9, 1}));
                }
            }
        }
    }
    // A later non-numeric field repeats the row before; characters after a fourth TAB are ignored.
    const auto cols = ReadSmaartText("a\r\nb\r\n20\t-3\t10\t1\tjunk\r\n40\tx\t20\r\n", false);
    ASSERT_TRUE(cols);
    EXPECT_EQ(cols->Magnitude, (std::vector<double>{-3.0, -3.0}));
    EXPECT_EQ(cols->Phase, (std::vector<double>{10.0, 20.0}));
    EXPECT_EQ(cols->Fourth, (std::vector<double>{1.0, 1.0}));
    // Refused: a non-numeric first row, fewer than three lines.
    for (const QByteArray& bad :
         {QByteArray("a\r\nb\r\nHz\t1\t2\t3\r\n"), QByteArray("a\r\nb\r\n")}) {
        EXPECT_FALSE(ReadSmaartText(bad, false));
    }
}

// Each read takes its own file's rate: the 44 kHz file leaves the reads after it at 48 kHz.
TEST(ImportReaders, RitaRateFftSizeAndEachReadAtItsOwnRate) {
    const struct {
        int n;
        double stepMs;
        const char* eol;
        double rate;
        std::size_t bins;  // FFT size / 2 + 1
    } kCases[] = {{1000, 0.0208333, "\r\n", 48000, 513},
                  {1000, 0.0208333, "\n", 48000, 513},
                  {1024, 0.0227, "\r", 44053, 513},
                  {1000, 0.0208333, "\r", 48000, 513},
                  {1025, 0.0208333, "\n", 48000, 1025}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.n);
        const auto cols = ReadRitaText(RitaText(c.n, c.stepMs, c.eol), false);
        ASSERT_TRUE(cols);
        EXPECT_EQ(cols->Frequency.size(), c.bins);
        EXPECT_NEAR(cols->Frequency[1], c.rate / double(2 * (c.bins - 1)), 1e-9);
        EXPECT_NEAR(cols->Magnitude[10], 20 * std::log10(0.8), 1e-9);
        for (double p : cols->Phase) ASSERT_NEAR(p, 0.0, 1e-6);  // the peak's delay is removed
    }
    // Refused: no sane rate, one sample, a line without a comma.
    const QByteArray kBad[] = {RitaText(100, 0.0),
                               RitaText(100, -0.02),
                               RitaText(100, 1e-9),
                               RitaText(100, 5.0),
                               RitaText(1, 0.02),
                               "FREQUENCY,VALUES\r\n0,1\r\n0.02 0\r\n",
                               "FREQUENCY,VALUES\r\n0,1\r\nx,0\r\n"};
    for (const QByteArray& bad : kBad) {
        EXPECT_FALSE(ReadRitaText(bad, false));
    }
}

// The dialog on slot 2, channel 5, with a temporary program folder and the plot grid built.
class ImportDialogTest : public testing::Test {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    static constexpr qint16 kSlot = 2, kChannel = 5;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        curves.Reset();
        curves.SizeDeviceCurves(kSlot, true);
        DeviceTables::ChannelIrRecords[kSlot] = {};
        DeviceTables::ChannelIrRecords[kSlot].Shown[kChannel] = 1;
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().Clear();
    }
    void TearDown() override {
        DeviceTables::ChannelIrRecords[kSlot] = {};
        curves.Reset();
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A SMAART export of a 2nd-order-like roll-off: -12 dB per octave below 100 Hz.
    static QByteArray SmaartRollOff() {
        QByteArray t = "Frequency\tMagnitude\tPhase\tCoherence\r\nHz\tdB\tdeg\t\r\n";
        for (double f = 10; f < 24000; f *= 1.05) {
            const double db = f < 100 ? 40 * std::log10(f / 100) : 0.0;
            t += QByteArray::number(f) + '\t' + QByteArray::number(db) + "\t30\t1\r\n";
        }
        return t;
    }
    QTemporaryDir dir;
    DialogChoices choices;  // the edit window holds them in the program
    const LanguageTable::Table table = InstalledLanguageTable();  // the edit window's language
};

TEST_F(ImportDialogTest, WrongNameOrContentIsRefusedWithTheMessage) {
    const struct {
        QString name;
        QByteArray bytes;
    } kCases[] = {{"x.csv", SmaartRollOff()},
                  {"short.TXT", "a"},
                  {"bad.txt", "a\r\nb\r\nHz\tdB\r\n"},
                  {"badrita.Txt", RitaText(10, 0.0)}};
    ImportResponseDialog w(curves, choices, dir.path(), kSlot, kChannel, table);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name.toStdString());
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().QueueAnswer(Write(c.name, c.bytes));
        w.ImageBtn_Click();
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file format");
        EXPECT_FALSE(w.Import.Ready);
        EXPECT_FALSE(w.FrameSmoothing->isVisibleTo(&w));
    }
    // Cancel and an empty file: nothing at all.
    TestSupport::MessageBoxes().Clear();
    w.ImageBtn_Click();
    TestSupport::FileDialogs().QueueAnswer(Write("empty.txt", ""));
    w.ImageBtn_Click();
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_EQ(TestSupport::FileDialogs().Asked()[0].Path, dir.path() + "/IR");
}

// A text that reads but has no row the grid can use, or whose values no curve can hold, must
// not pass the earlier import's arrays off under its own name, nor reach the channel.
TEST_F(ImportDialogTest, ImportThatCannotBeSmoothedLeavesThePreviousOneUntouched) {
    const QByteArray header = "Frequency\tMagnitude\tPhase\tCoherence\r\nHz\tdB\tdeg\t\r\n";
    QByteArray negative = header;
    for (int i = 1; i < 20; ++i) negative += "-" + QByteArray::number(i) + "\t-6\t0\t1\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
    } kCases[] = {
        {"negative.txt", negative},
        {"phase.txt", header + "20\t0\t1e300\t1\r\n20000\t0\t-1e300\t1\r\n"},
        {"loud.txt", header + "20\t5000\t0\t1\r\n20000\t5000\t0\t1\r\n"},
    };
    ImportResponseDialog w(curves, choices, dir.path(), kSlot, kChannel, table);
    TestSupport::FileDialogs().QueueAnswer(Write("woofer.txt", SmaartRollOff()));
    w.ImageBtn_Click();
    ASSERT_TRUE(w.Import.Ready);
    const auto smoothed = w.Import.Smoothed.MagnitudeDb;
    const auto phase = w.Import.Smoothed.Phase;
    const auto columns = w.Import.Columns->Frequency;

    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().QueueAnswer(Write(c.name, c.bytes));
        w.ImageBtn_Click();
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file format");
        EXPECT_EQ(w.Import.Title, "woofer.txt");
        EXPECT_EQ(w.Import.Smoothed.MagnitudeDb, smoothed);
        EXPECT_EQ(w.Import.Smoothed.Phase, phase);
        EXPECT_EQ(w.Import.Columns->Frequency, columns);
    }
    w.SmoothingMenuItemSelected(0);  // the earlier file smooths anew
    EXPECT_NE(w.Import.Smoothed.MagnitudeDb, smoothed);
    w.LabelCursor_Click();
    const auto& ir = curves.Ir(kSlot, kChannel);
    EXPECT_TRUE(
        std::all_of(ir.Phase.begin(), ir.Phase.end(), [](float v) { return std::isfinite(v); }));
}

// A text larger than either export can be is refused from its size before it is read; one with
// more rows than a response holds stops at the row past the limit, one with a line longer than
// an export holds at that line. Each with the message, the earlier import untouched.
TEST_F(ImportDialogTest, TextsBeyondTheSizeOrRowLimitAreRefused) {
    ImportResponseDialog w(curves, choices, dir.path(), kSlot, kChannel, table);
    TestSupport::FileDialogs().QueueAnswer(Write("woofer.txt", SmaartRollOff()));
    w.ImageBtn_Click();
    ASSERT_TRUE(w.Import.Ready);
    const auto smoothed = w.Import.Smoothed.MagnitudeDb;
    const auto columns = w.Import.Columns->Frequency;

    const QString large = Write("large.txt", SmaartRollOff());
    QFile f(large);
    ASSERT_TRUE(f.resize(kMaxImportTextBytes + 1));  // sparse: costs no disk
    TestSupport::FileDialogs().QueueAnswer(large);
    w.ImageBtn_Click();
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file format");
    EXPECT_EQ(w.Import.Title, "woofer.txt");
    EXPECT_EQ(w.Import.Smoothed.MagnitudeDb, smoothed);
    EXPECT_EQ(w.Import.Columns->Frequency, columns);

    QByteArray rows = "a\nb\n20\t0\t0\t1\n";
    rows += QByteArray(kMaxImportRows, '\n');  // empty rows repeat the one before
    EXPECT_FALSE(ReadSmaartText(rows, false));
    EXPECT_EQ(w.Import.Columns->Frequency, columns);

    // A line longer than any export holds ends the read there: a cell of a million digits (a
    // number all the same), a RiTA sample as long.
    const QByteArray kLong[] = {
        "a\nb\n20\t0\t0\t1\n40\t" + QByteArray(1 << 20, '0') + "\t0\t1\n1000\t0\t0\t1\n",
        RitaText(64, 0.0208333) + "2," + QByteArray(1 << 20, '0') + "\r\n"};
    for (const QByteArray& text : kLong) {
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().QueueAnswer(Write("long.txt", text));
        w.ImageBtn_Click();
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file format");
        EXPECT_EQ(w.Import.Title, "woofer.txt");
        EXPECT_EQ(w.Import.Columns->Frequency, columns);
    }
}

TEST_F(ImportDialogTest, ImportSmoothAndConfirmAttachToTheOpeningChannel) {
    ImportResponseDialog w(curves, choices, dir.path(), kSlot, kChannel, table);
    w.SmoothingMenuItemSelected(4);  // before any file: only the caption changes
    EXPECT_EQ(w.LabelSmoothingFix->text(), "1/6");
    EXPECT_EQ(choices.IrSmoothingIndex, 4);

    TestSupport::FileDialogs().QueueAnswer(Write("woofer.txt", SmaartRollOff()));
    w.ImageBtn_Click();
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_TRUE(w.Import.Ready);
    EXPECT_TRUE(w.FrameSmoothing->isVisibleTo(&w));
    EXPECT_EQ(w.windowTitle(), "External IR: woofer.txt");
    EXPECT_EQ(choices.IrFilterIndex, 1);
    EXPECT_NEAR(w.Import.Smoothed.MagnitudeDb[34], 0.0, 0.3);    // 100 Hz
    EXPECT_NEAR(w.Import.Smoothed.MagnitudeDb[17], -12.0, 1.5);  // 50 Hz
    EXPECT_NEAR(w.Import.Smoothed.PhaseDeg[1000], 30.0, 1e-6);

    // The current smoothing choice recomputes nothing; another one does.
    const auto smoothed = w.Import.Smoothed.MagnitudeDb;
    w.Import.Smoothed.MagnitudeDb[17] = 99.0;
    w.SmoothingMenuItemSelected(4);
    EXPECT_EQ(w.Import.Smoothed.MagnitudeDb[17], 99.0);
    w.SmoothingMenuItemSelected(0);
    EXPECT_EQ(w.LabelSmoothingFix->text(), "OFF");
    EXPECT_NE(w.Import.Smoothed.MagnitudeDb[17], 99.0);
    w.SmoothingMenuItemSelected(4);
    EXPECT_EQ(w.Import.Smoothed.MagnitudeDb, smoothed);

    // The blinking confirm button appears with the first tick.
    EXPECT_FALSE(w.LabelCursor->isVisibleTo(&w));
    w.BlinkTimer_Tick();
    EXPECT_TRUE(w.LabelCursor->isVisibleTo(&w));
    EXPECT_EQ(w.BlinkTimer->interval(), 500);

    w.LabelCursor_Click();
    const auto& record = DeviceTables::ChannelIrRecords[kSlot];
    EXPECT_EQ(record.Loaded[kChannel], 1);
    EXPECT_EQ(record.Names[kChannel], "woofer.txt");
    EXPECT_EQ(record.Shown[kChannel], 1);
    EXPECT_EQ(record.Loaded[1], 0);
    const auto& ir = curves.Ir(kSlot, kChannel);
    EXPECT_FLOAT_EQ(ir.Magnitude[17], float(w.Import.Smoothed.MagnitudeDb[17]));
    EXPECT_NEAR(ir.Phase[1000], 30.0 / kRadToDeg, 1e-6);
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // The next dialog shows the attached name in its caption.
    ImportResponseDialog again(curves, choices, dir.path(), kSlot, kChannel, table);
    EXPECT_TRUE(again.windowTitle().endsWith(": woofer.txt"));
    EXPECT_EQ(again.Import.Title, "woofer.txt");
}

TEST_F(ImportDialogTest, RitaFileThroughTheDialog) {
    ImportResponseDialog w(curves, choices, dir.path(), kSlot, kChannel, table);
    TestSupport::FileDialogs().QueueAnswer(Write("ir.TXT", RitaText(1000, 0.0208333)));
    w.ImageBtn_Click();
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_EQ(choices.IrFilterIndex, 2);
    EXPECT_TRUE(w.Import.Ready);
    EXPECT_NEAR(w.Import.Smoothed.MagnitudeDb[500], 20 * std::log10(0.8), 0.01);
    // The next open dialog offers RiTA first.
    TestSupport::FileDialogs().Clear();
    w.ImageBtn_Click();
    ASSERT_EQ(TestSupport::FileDialogs().Asked().size(), 1u);
    EXPECT_TRUE(TestSupport::FileDialogs().Asked()[0].Filter.startsWith("RiTA"));
}

TEST_F(ImportDialogTest, PreviewScaleGridAndLabels) {
    ImportResponseDialog w(curves, choices, dir.path(), kSlot, kChannel, table);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    PreviewPicture* mag = w.PreviewPictures[0];
    const double W = mag->ScaleWidth(), H = mag->ScaleHeight();
    ClearPreviewPlot(w.Preview, 0);
    const double scaleMag = w.Preview.ScaleMagnitude;
    EXPECT_DOUBLE_EQ(w.Preview.ZeroY, H / 2);
    EXPECT_NEAR(PreviewY(w.Preview, 0, 40), 0.0, 1e-9);
    EXPECT_NEAR(PreviewY(w.Preview, 0, 0), H / 3, 1e-9);
    EXPECT_NEAR(PreviewY(w.Preview, 2, -80), H, 1e-9);
    EXPECT_NEAR(PreviewX(w.Preview, 10), 0.0, 1e-9);
    EXPECT_NEAR(PreviewX(w.Preview, 1000) / W, 2 / std::log10(2000.0), 1e-6);
    EXPECT_EQ(PreviewX(w.Preview, 0), -1.0);
    ClearPreviewPlot(w.Preview, 1);
    EXPECT_NEAR(PreviewY(w.Preview, 1, 180), 0.0, 1e-9);
    EXPECT_NEAR(PreviewY(w.Preview, 3, -180), H, 1e-9);
    EXPECT_EQ(w.Preview.ScaleMagnitude, scaleMag);  // the phase grid keeps it

    // The grid is drawn in its colour: a vertical line at 100 Hz.
    const QImage& canvas = mag->Canvas();
    const int x100 = Platform::TwipsToPx(std::log10(10.0) * w.Preview.ScaleX);
    EXPECT_EQ(canvas.pixelColor(x100, canvas.height() / 2 + 3), QColor(80, 80, 80));
    // Labels: "1kHz" centred below its line; the level labels either side of the picture.
    const auto* view = &w.Preview;
    QLabel* khz = view->LblFreqGraph[5];
    EXPECT_EQ(khz->text(), "1kHz");
    EXPECT_NEAR(khz->x() + khz->width() / 2.0,
                mag->x() + Platform::TwipsToPx(PreviewX(w.Preview, 1000)), 2.0);
    EXPECT_FALSE(view->LblFreqGraph[9]->isVisible());
    QLabel* left0 = view->LblAmpGraph[2];
    QLabel* right0 = view->LblAmpGraph[12];
    EXPECT_EQ(left0->text(), "0");
    EXPECT_LE(left0->x() + left0->width(), mag->x());
    EXPECT_GE(right0->x(), mag->x() + mag->width());
    EXPECT_NEAR(left0->y() + left0->height() / 2.0, mag->y() + mag->height() / 3.0, 2.0);
    EXPECT_EQ(view->LblAmpGraph[20]->text(), "+180");

    // Curves for a person to look at.
    TestSupport::FileDialogs().QueueAnswer(Write("woofer.txt", SmaartRollOff()));
    w.ImageBtn_Click();
    w.grab().save(QDir::current().filePath("frmimportfdt_preview.png"));
    const int x = Platform::TwipsToPx(PreviewX(w.Preview, 1500)),
              y = Platform::TwipsToPx(PreviewY(w.Preview, 0, 0));
    bool red = false;
    for (int dy = -1; dy <= 1; ++dy)
        red |= mag->Canvas().pixelColor(x, y + dy) == QColor(255, 0, 0);
    EXPECT_TRUE(red);
}

}  // namespace
