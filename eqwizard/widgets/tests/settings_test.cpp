// The colour file and PlotSettingsDialog: picking with a scripted picker, the blinking Apply,
// Apply and Cancel with their confirmations, the resets, and the bytes on disk.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

#include "eqwizard/widgets/colorpicker.h"
#include "eqwizard/widgets/plotsettingsdialog.h"
#include "kittestutil.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"

using eqwizard::kDefaultTraceColors;
using eqwizard::PlotSettingsDialog;
using eqwizard::TraceColorSet;
using Platform::MsgResult;

namespace {
// Answers each pick from a queue filled by the test; a nullopt entry stands for a cancelled pick,
// and an empty queue gives the same result, so an unplanned click cannot wait for input.
class ScriptedPicker : public eqwizard::ColorPicker {
public:
    std::optional<quint32> PickColor(QWidget*) override {
        ++asked;
        if (answers.empty()) return std::nullopt;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::optional<quint32>> answers;
    int asked = 0;
};

std::vector<quint8> Bytes(const QString& path) {
    return Platform::ReadWholeFile(path).value_or(std::vector<quint8>{});
}

class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        env = KitTest::Env();
        // Must come before Open, because the dialog receives a pointer to colors and starts from
        // what it holds.
        colors = kDefaultTraceColors;
        Open();
    }
    // Opens the dialog on the colours in use.
    void Open() {
        eqwizard::AeqSettingsHost host;
        host.TraceColors = &colors;
        host.ColorFile = dir.filePath("TraceColor.tmp");
        host.Picker = &picker;
        host.ApplyTraceColors = [this] { ++applied; };
        host.ResetTraces = [this] { ++traceResets; };
        dlg = std::make_unique<PlotSettingsDialog>(&env, host);
        // Ticks come from Advance in the tests and not from the clock, so the blink states can be
        // checked exactly.
        dlg->TimerBlink().SetManual(true);
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    QString File() const { return dir.filePath("TraceColor.tmp"); }

    QTemporaryDir dir;
    eqwizard::KitEnv env;
    TraceColorSet colors{};
    ScriptedPicker picker;
    int applied = 0;
    int traceResets = 0;
    // Declared last so that it is destroyed first: the dialog was given pointers to env, colors
    // and picker and callbacks that write to the counters, and these must outlive it.
    std::unique_ptr<PlotSettingsDialog> dlg;
};
}  // namespace

TEST(TraceColorFileTest, OnlyAWholeTaggedFileReplacesTheColours) {
    QTemporaryDir dir;
    const QString path = dir.filePath("TraceColor.tmp");
    TraceColorSet blue = kDefaultTraceColors;
    // Colours are &HBBGGRR, so 0xFF0000 is pure blue; the default at this index is 0x0000FF, red.
    blue[3] = 0xFF0000;
    const std::vector<quint8> good = eqwizard::EncodeTraceColors(blue);
    ASSERT_EQ(good.size(), 46u);
    EXPECT_EQ(good[0], 13);
    // Colour 3 starts at byte 2 + 3 * 4 = 14, and little-endian order puts its blue byte third, at
    // index 16.
    EXPECT_EQ(std::vector<quint8>(good.begin() + 14, good.begin() + 18),
              (std::vector<quint8>{0x00, 0x00, 0xFF, 0x00}));
    std::vector<quint8> otherTag = good;
    otherTag[0] = 12;
    struct Case {
        const char* name;
        std::optional<std::vector<quint8>> file;
        bool loads;
    };
    // The 45-byte case lacks one byte of the last colour, and the 2-byte case holds the tag alone,
    // so a valid tag must not be enough.
    const Case kCases[] = {
        {"missing", std::nullopt, false},
        {"other tag", otherTag, false},
        {"45 bytes", std::vector<quint8>(good.begin(), good.end() - 1), false},
        {"2 bytes", std::vector<quint8>(good.begin(), good.begin() + 2), false},
        {"whole", good, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (c.file) {
            ASSERT_TRUE(Platform::SaveWholeFile(path, *c.file));
        }
        // Starting from the defaults, a refused load shows as unchanged colours and a successful
        // one as index 3 turning blue.
        TraceColorSet colors = kDefaultTraceColors;
        EXPECT_EQ(eqwizard::LoadTraceColors(path, colors), c.loads);
        EXPECT_EQ(colors, c.loads ? blue : kDefaultTraceColors);
    }
    // Each prefix from 0 to 45 bytes must be refused, wherever the cut falls: in the tag, between
    // colours or inside one.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(eqwizard::DecodeTraceColors(std::span(good).first(n))) << n;
}

TEST_F(SettingsTest, ApplyWithYesStoresThePickedColourAndCancelRestores) {
    picker.answers = {0xFF0000};  // blue for "AEQ"
    Click(dlg->ColorBox(3));
    EXPECT_EQ(dlg->BoxColor(3), QColor(0, 0, 255));
    Click(dlg->ButtonApply());  // nothing pending before the next tick
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());

    dlg->TimerBlink().Advance(1000);
    EXPECT_TRUE(dlg->PageChanged());
    EXPECT_EQ(dlg->ButtonApply()->Status(), 1);
    dlg->TimerBlink().Advance(1000);
    EXPECT_EQ(dlg->ButtonApply()->Status(), 0);  // blinking once a second

    // Queued before the click, since the confirmation is answered while the click is being
    // handled.
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::Yes);
    Click(dlg->ButtonApply());
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Are you sure?");
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "Trace colours");
    EXPECT_EQ(colors[3], 0xFF0000u);
    EXPECT_EQ(applied, 1);
    const auto bytes = Bytes(File());
    ASSERT_EQ(bytes.size(), 46u);
    EXPECT_EQ(std::vector<quint8>(bytes.begin() + 14, bytes.begin() + 18),
              (std::vector<quint8>{0x00, 0x00, 0xFF, 0x00}));
    // After the apply the working colours equal those in use, so the next tick ends the pending
    // state and the button stays in look 0.
    dlg->TimerBlink().Advance(1000);
    EXPECT_FALSE(dlg->PageChanged());
    EXPECT_EQ(dlg->ButtonApply()->Status(), 0);

    // Green is picked but never applied, so a confirmed Cancel has to go back to the blue applied
    // above and not to the red default.
    picker.answers = {0x00FF00};
    Click(dlg->TraceLabel(3));  // the trace name works like its box
    dlg->TimerBlink().Advance(1000);
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::Yes);
    Click(dlg->ButtonCancel());
    EXPECT_EQ(dlg->WorkColors()[3], 0xFF0000u);
    EXPECT_EQ(dlg->BoxColor(3), QColor(0, 0, 255));
    EXPECT_EQ(Bytes(File())[16], 0xFF);  // the file keeps the applied colour
}

TEST_F(SettingsTest, NoAnswersAndCancelledPicksChangeNothing) {
    picker.answers = {std::nullopt};
    Click(dlg->ColorBox(0));
    EXPECT_EQ(dlg->WorkColors(), kDefaultTraceColors);
    picker.answers = {0x123456};
    Click(dlg->ColorBox(5));
    dlg->TimerBlink().Advance(1000);
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::No);
    Click(dlg->ButtonApply());
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::No);
    Click(dlg->ButtonCancel());
    EXPECT_EQ(colors, kDefaultTraceColors);
    // The second No refuses the Cancel, so the picked colour stays in the working set while colors
    // keeps the defaults.
    EXPECT_EQ(dlg->WorkColors()[5], 0x123456u);
    EXPECT_FALSE(QFile::exists(File()));
    EXPECT_EQ(applied, 0);
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::No);
    Click(dlg->ButtonResetTraces());
    EXPECT_EQ(traceResets, 0);
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::Yes);
    Click(dlg->ButtonResetTraces());
    EXPECT_EQ(traceResets, 1);
}

TEST_F(SettingsTest, ResetColoursRestoresTheDefaultsIncludingTheHiddenRow) {
    colors[6] = 0x111111;  // "IR-S", the row outside the visible area
    colors[0] = 0x222222;
    // Destroys the first dialog before Open builds the next one; Open's assignment alone would
    // have both alive for a moment.
    dlg = nullptr;
    Open();
    Click(dlg->ButtonResetColor());
    EXPECT_EQ(dlg->WorkColors(), kDefaultTraceColors);
    // Default 6 is 0x00FFFF: red 0xFF, green 0xFF and blue 0, hence yellow.
    EXPECT_EQ(dlg->BoxColor(6), QColor(255, 255, 0));
    dlg->TimerBlink().Advance(1000);
    EXPECT_TRUE(dlg->PageChanged());  // pending: differs from the colours in use
    KitTest::Grab(*dlg, "frmaeqsettings");
}

TEST_F(SettingsTest, DefaultsEverywhereLeaveNothingPending) {
    Click(dlg->ButtonResetColor());
    dlg->TimerBlink().Advance(3000);
    EXPECT_FALSE(dlg->PageChanged());
    EXPECT_EQ(dlg->ButtonApply()->Status(), 0);
    Click(dlg->ButtonApply());
    // Covers both clicks: neither the colour reset nor an Apply with nothing pending asks for
    // confirmation.
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    QSignalSpy closed(dlg.get(), &QDialog::rejected);
    Click(dlg->ButtonExit());
    EXPECT_EQ(closed.count(), 1);
}
