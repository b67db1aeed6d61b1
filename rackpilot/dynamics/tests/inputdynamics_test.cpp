// Gate and loudness-filter editors: shown bytes, switches, typed entries and events.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "common/widgets/flatpushbutton.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/tests/dynamicstestutil.h"

using namespace DynamicsTest;

namespace {
// The first argument of Initialize picks the decimal separator (0 point, 1 comma), the second the
// language (0 English, 1 Chinese). The tests here depend on the point and on English captions.
struct GateFixture : testing::Test {
    GateFixture() { gate.Initialize(0, 0); }
    NoiseGatePanel gate;
};
// Both boosts start at index 100 (10 dB) with the block on and the speed at FAST. The test of
// refused entries relies on this 100 to see that nothing was stored.
struct DlfFixture : testing::Test {
    DlfFixture() {
        dlf.Initialize(0, 0);
        dlf.Upload(100, 100, 0);
    }
    LoudnessFilterPanel dlf;
};
}  // namespace

// FindNearestStep gets the number of steps and a function from index to value, so it works on
// uneven tables. 12.5 lies midway between 10 (index 9) and 15 (index 10) and stays at 9, while
// 12.6 moves on to 10. Values outside the table, such as 0.3 and 5000, take the first and last
// index.
TEST(NearestStep, TieKeepsTheLowerStepAndEndsCatchTheRest) {
    const std::vector<double> steps = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20};
    auto v = [&](int i) { return steps[i]; };
    struct Case { double x; int index; };
    const Case kCases[] = {{12.5, 9}, {12.6, 10}, {0.3, 0}, {5000, 11}, {15, 10}, {1, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Dynamics::FindNearestStep(c.x, int(steps.size()), v), c.index);
    }
}

// The second byte holds two things: 128 is the OFF flag and the low seven bits are the table
// index. 133 is therefore OFF with index 5, which shows 6.
TEST_F(GateFixture, UploadShowsTheBytesWithoutEvents) {
    QSignalSpy spy(&gate, &NoiseGatePanel::UpdateGate);
    gate.Upload(3, 133, 10, 0);
    EXPECT_EQ(gate.ValueBox(0)->text(), "-65");
    EXPECT_EQ(gate.ValueBox(1)->text(), "6");
    EXPECT_EQ(gate.ValueBox(2)->text(), "15");
    EXPECT_EQ(gate.OnOffButton()->Caption(), "OFF");
    EXPECT_EQ(gate.OnOffButton()->Status(), 0);  // grey
    // Index 5 of 0 to 28 sits 23 steps below the top, because high values are at the top: 400 + 23
    // / 28 * 1970 is about 2018.
    EXPECT_DOUBLE_EQ(gate.ThumbTop(1), 400 + 23 / 28.0 * 1970);

    gate.Upload(3, 133, 10, 1);  // amplifier gain: 5 dB higher, same index
    EXPECT_EQ(gate.ValueBox(0)->text(), "-60");
    EXPECT_EQ(gate.ThresholdIndex(), 3);

    // 255 still carries the OFF flag; the remaining 127 is pinned to the last index, 28.
    gate.Upload(200, 255, 99, 0);  // beyond the tables: the ends
    EXPECT_EQ(gate.ValueBox(0)->text(), "-50");
    EXPECT_EQ(gate.ValueBox(1)->text(), "1000");
    EXPECT_EQ(gate.ValueBox(2)->text(), "1000");
    EXPECT_DOUBLE_EQ(gate.ThumbTop(2), 400);
    EXPECT_EQ(spy.count(), 0);
}

// The same typed number can mean another step once the amplifier gain shifts the scale by 5 dB.
// -47 is above the top of the unshifted scale (-50) and takes its end, index 6; on the shifted
// scale it lies nearest to -45, also index 6. -72.5 is midway between -75 and -70 and keeps the
// lower step, index 1.
TEST_F(GateFixture, TypedValuesFindTheNearestStepOfTheScaleInForce) {
    struct Case { quint8 ampGain; int column; const char* typed; std::vector<int> event; };
    const Case kCases[] = {
        {1, 0, "-47", {6, 5, 10}},   {0, 0, "-47", {6, 5, 10}},  {0, 0, "-72.5", {1, 5, 10}},
        {0, 0, "-100", {0, 5, 10}},  {1, 0, "-85", {0, 5, 10}},  {0, 1, "17.5", {3, 10, 10}},
        {0, 1, "17.6", {3, 11, 10}}, {0, 1, "0", {3, 0, 10}},    {0, 2, "5000", {3, 5, 28}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from the same bytes, so the two columns that were not typed in must
        // come back unchanged in the event.
        gate.Upload(3, 5, 10, c.ampGain);
        QSignalSpy spy(&gate, &NoiseGatePanel::UpdateGate);
        TypeEnter(gate.ValueBox(c.column), c.typed);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(LastArgs(spy), c.event);
    }
    // After Enter the box shows the step that was taken, on the shifted scale, and not the number
    // typed.
    gate.Upload(3, 5, 10, 1);
    TypeEnter(gate.ValueBox(0), "-47");
    EXPECT_EQ(gate.ValueBox(0)->text(), "-45");
}

// A click flips the 128 flag and keeps the index: 12 becomes 140 and then 12 again. OFF goes with
// the flag set, and the button lights up when it is clear.
TEST_F(GateFixture, SwitchClicksToggleTheFlagInTheReleaseByte) {
    gate.Upload(3, 12, 10, 0);
    QSignalSpy spy(&gate, &NoiseGatePanel::UpdateGate);
    QTest::mouseClick(gate.OnOffButton(), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{3, 140, 10}));
    EXPECT_EQ(gate.OnOffButton()->Caption(), "OFF");
    QTest::mouseClick(gate.OnOffButton(), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{3, 12, 10}));
    EXPECT_EQ(gate.OnOffButton()->Caption(), "ON");
    EXPECT_EQ(gate.OnOffButton()->Status(), 1);
}

// The steps build on each other: an event carries the whole state, so the 0 from the first drag
// and the 28 from the second reappear later. A drag far past either end stops there and reports
// once. Page Down moves five steps, from 10 to 5.
TEST_F(GateFixture, DragsKeysAndWrongValuesActOnTheirOwnColumn) {
    gate.Upload(3, 5, 10, 0);
    QSignalSpy spy(&gate, &NoiseGatePanel::UpdateGate);
    Drag(gate, 0, {99999});
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{0, 5, 10}));
    EXPECT_DOUBLE_EQ(gate.ThumbTop(0), 2370);
    Drag(gate, 1, {-99999});
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{0, 28, 10}));
    QTest::keyClick(gate.Fader(2), Qt::Key_PageDown);
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{0, 28, 5}));
    EXPECT_EQ(spy.count(), 3);

    // The recorded boxes are cleared first so that the count below belongs to this entry. A lone
    // minus is no number: the box returns to its stored value, the other columns stay, and no
    // event goes out.
    TestSupport::MessageBoxes().Clear();
    TypeEnter(gate.ValueBox(1), "-");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, "Wrong Value.");
    EXPECT_EQ(Boxes()[0].Title, "GATE");
    EXPECT_EQ(gate.ValueBox(1)->text(), "1000");
    EXPECT_EQ(gate.ValueBox(0)->text(), "-85");
    EXPECT_EQ(spy.count(), 3);
}

// The uploaded byte has the OFF flag set, so the switch caption must be translated for its present
// state.
TEST_F(GateFixture, ChineseCaptions) {
    gate.Upload(3, 133, 10, 0);
    gate.ChangeLanguage(1);
    EXPECT_EQ(gate.TitleLabel()->text(), "噪声门");
    EXPECT_EQ(gate.LabelCmpPar(0)->text(), "阈值");
    EXPECT_EQ(gate.OnOffButton()->Caption(), "关闭");
    EXPECT_EQ(gate.ValueBox(0)->text(), "-65");  // the value stays
}

// 228 is 128 + 100: the OFF flag plus a boost of 100 tenths, 10 dB. Speed buttons and speed codes
// are numbered differently: code 2 lights button 1, and code 0 belongs to FAST, button 2.
TEST_F(DlfFixture, UploadShowsBoostsSpeedAndSwitch) {
    QSignalSpy spy(&dlf, &LoudnessFilterPanel::UpdateDLF);
    dlf.Upload(228, 35, 2);
    EXPECT_EQ(dlf.OnOffButton()->Caption(), "OFF");
    EXPECT_EQ(dlf.OnOffButton()->Status(), 0);
    EXPECT_EQ(dlf.ValueBox(0)->text(), "10");
    EXPECT_DOUBLE_EQ(dlf.ThumbTop(0), 400);
    EXPECT_EQ(dlf.ValueBox(1)->text(), "3.5");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dlf.SpeedOption(i)->Status(), i == 1 ? 1 : 0);

    dlf.Upload(5, 0, 7);  // an unknown speed code lights FAST
    EXPECT_EQ(dlf.OnOffButton()->Caption(), "ON");
    EXPECT_EQ(dlf.OnOffButton()->Status(), 1);
    EXPECT_EQ(dlf.ValueBox(0)->text(), "0.5");
    EXPECT_EQ(dlf.ValueBox(1)->text(), "0");
    EXPECT_DOUBLE_EQ(dlf.ThumbTop(1), 2370);
    EXPECT_EQ(dlf.SpeedOption(2)->Status(), 1);

    // Only the first byte has a flag to strip: 255 leaves 127, pinned to 100. The second byte is
    // pinned as it stands; without its top bit, 200 would read 72 and show 7.2.
    dlf.Upload(255, 200, 0);  // boosts beyond 100 show 10 dB
    EXPECT_EQ(dlf.ValueBox(0)->text(), "10");
    EXPECT_EQ(dlf.ValueBox(1)->text(), "10");
    EXPECT_EQ(spy.count(), 0);
}

// Button 1 sends speed code 2, not its own number. The switch then adds 128 to the first boost, 25
// + 128 = 153, and the new speed stays in the event.
TEST_F(DlfFixture, SpeedAndSwitchClicks) {
    dlf.Upload(25, 50, 0);
    QSignalSpy spy(&dlf, &LoudnessFilterPanel::UpdateDLF);
    QTest::mouseClick(dlf.SpeedOption(2), Qt::LeftButton);  // FAST again: nothing
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(dlf.SpeedOption(1), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{25, 50, 2}));
    QTest::mouseClick(dlf.OnOffButton(), Qt::LeftButton);
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{153, 50, 2}));
    EXPECT_EQ(dlf.OnOffButton()->Caption(), "OFF");
}

// Steps are 0.1 dB, so 0.05 is a tie and goes to 0 while 0.06 goes to 0.1. Numbers outside 0 to 10
// take the nearer end.
TEST_F(DlfFixture, TypedBoostsAreClampedAndTieBelow) {
    struct Case { const char* typed; int index; const char* shown; };
    const Case kCases[] = {{"12", 100, "10"}, {"-3", 0, "0"}, {"0.05", 0, "0"},
                           {"0.06", 1, "0.1"}, {" 2.5 ", 25, "2.5"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        QSignalSpy spy(&dlf, &LoudnessFilterPanel::UpdateDLF);
        // setText puts the text in without key events, so the blanks around 2.5 reach the parser
        // at Enter and do not depend on how the box handles keys.
        dlf.ValueBox(0)->setText(c.typed);
        QTest::keyClick(dlf.ValueBox(0), Qt::Key_Return);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(LastArgs(spy)[0], c.index);
        EXPECT_EQ(dlf.ValueBox(0)->text(), c.shown);
    }
}

// Either separator key enters the one the panel was initialized with. Unlike the gate, this panel
// leaves a wrong text in the box: the letter brings a warning when typed, Enter brings a second
// one, and the stored boost stays at 100 without an event.
TEST_F(DlfFixture, OwnKeysSeparatorsAndWarnings) {
    QLineEdit* box = dlf.ValueBox(1);
    box->clear();
    QTest::keyClicks(box, "1,5");
    EXPECT_EQ(box->text(), "1.5");
    LoudnessFilterPanel comma;
    comma.Initialize(1, 0);
    comma.ValueBox(0)->clear();
    QTest::keyClicks(comma.ValueBox(0), "1.5");
    EXPECT_EQ(comma.ValueBox(0)->text(), "1,5");

    QSignalSpy spy(&dlf, &LoudnessFilterPanel::UpdateDLF);
    TestSupport::MessageBoxes().Clear();
    box->clear();
    QTest::keyClicks(box, "2x");  // warned, and the letter stays
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, "Wrong Value.");
    EXPECT_EQ(Boxes()[0].Title, "DYNAMIC LOUDNESS FILTER");
    EXPECT_EQ(box->text(), "2x");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(box->text(), "2x");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(dlf.HighIndex(), 100);
}
