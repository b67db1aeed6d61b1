// Peak limiter and RMS compressor editors and their threshold display: model scales, the
// output unit and load, typed thresholds, the gain-reduction meter, switches and events.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "common/device/programimage.h"
#include "common/widgets/flatpushbutton.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/dynamics/tests/dynamicstestutil.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/levelunits.h"

using namespace DynamicsTest;

namespace {
constexpr qint16 kSlot = 3;

// Device slot kSlot with output loads set through the image, and the unit the panels show
// output levels in; restores the image.
struct OutputFixture : testing::Test {
    // The copy in the initializer list is made before the body changes the image, so the
    // destructor puts back the original state. The images are shared by the whole program, and
    // without this one test would leak its loads into the next.
    OutputFixture() : saved(DeviceTables::ProgramImages[kSlot]) { SetLoad(0, 0); }
    ~OutputFixture() override { DeviceTables::ProgramImages[kSlot] = saved; }
    // Two outputs share a byte: the even one has the low four bits, the odd one the high four. The
    // mask keeps the neighbour's half, so loads can be set in any order.
    static void SetLoad(int output, int code) {
        quint8& b = DeviceTables::ProgramImages[kSlot][DeviceTables::ProgramField::kOutputModes +
                                                       output / 2];
        b = output % 2 == 0 ? quint8((b & 0xF0) | code) : quint8((b & 0x0F) | (code << 4));
    }
    DeviceTables::ProgramImage saved;
    // The panels keep following this member after construction, so a test can change the unit
    // while a panel is alive.
    qint16 unit = 5;  // dBu
};
}  // namespace

// Codes 3 and 4 make the first byte 0x43, codes 1 and 2 make the second 0x21. Output 4 lies in the
// third byte and must not pick up anything from them.
TEST_F(OutputFixture, OutputModeNibbles) {
    SetLoad(0, 3);
    SetLoad(1, 4);
    SetLoad(2, 1);
    SetLoad(3, 2);
    EXPECT_EQ(BlockCommands::GetOutputMode(kSlot, 0), 3);
    EXPECT_EQ(BlockCommands::GetOutputMode(kSlot, 1), 4);
    EXPECT_EQ(BlockCommands::GetOutputMode(kSlot, 2), 1);
    EXPECT_EQ(BlockCommands::GetOutputMode(kSlot, 3), 2);
    EXPECT_EQ(BlockCommands::GetOutputMode(kSlot, 4), 0);
}

// The same top level, 37 dBu, is 54.84 V, which gives 376 W into 8 ohm and twice as much each time
// the load is halved: 752, then 1504. Load code 4 counts as 2 ohm on model 0 but as 8 ohm on model
// 1. Model 6 shows Vrms in both units tried here.
TEST_F(OutputFixture, UnitCaptionAndTextByModelLoadAndUnit) {
    struct Case { qint16 model, load, unit; const char* caption; const char* text; };
    // Threshold at the top index of each model.
    const Case kCases[] = {
        {0, 0, 5, "[dBu]", "37"},   {0, 1, 3, "[W@8]", "376"}, {6, 1, 3, "[Vrms]", "109.42"},
        {1, 4, 3, "[W@8]", "150"},   {0, 4, 3, "[W@2]", "1504"},  {0, 3, 3, "[W@4]", "752"},
        {0, 2, 5, "[dBu]", "37"},   {6, 1, 5, "[Vrms]", "109.42"}, {3, 0, 2, "[Vrms]", "86.91"},
        {8, 1, 5, "[dBu]", "40"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.load << " " << c.unit);
        // The load is set for output 1 but the panels are given channel 5: output channels start
        // at 4, so channel 5 reads the second nibble.
        SetLoad(1, c.load);
        unit = c.unit;
        RmsCompressorPanel cmp(unit);
        cmp.Initialize(0, 0, c.model);
        // Threshold byte 255 is beyond the scale of each model, so the box shows the model's own
        // top level.
        cmp.Upload(kSlot, 5, 255, 30, 0, 10, 10, 0, 0);
        cmp.refreshCmpUnit(kSlot, 5);
        EXPECT_EQ(cmp.LabelCmpParFix(0)->text(), c.caption);
        EXPECT_EQ(cmp.ValueBox(0)->text(), c.text);
        PeakLimiterPanel lim(unit);
        lim.Initialize(0, 0, c.model);
        lim.Upload(kSlot, 5, 255, 0, 0);
        lim.refreshLimiterUnit(kSlot, 5);
        EXPECT_EQ(lim.LabelCmpParFix(0)->text(), c.caption);
        EXPECT_EQ(lim.ValueBox(0)->text(), c.text);
    }
}

// The scales have five steps per dB but differ in ends: model 0 has 155 steps from 6 to 37 dBu. A
// new panel must have its column sized for the model, one position more than the top index, and
// stand at the top before anything is uploaded.
TEST(ThresholdScale, EveryModelHasItsScaleAndTypedValuesFindTheirStep) {
    const qint16 dbu = 5;
    for (qint16 model = 0; model <= 8; ++model) {
        SCOPED_TRACE(model);
        const auto s = Dynamics::ScaleForModel(model);
        ASSERT_TRUE(s.has_value());
        EXPECT_DOUBLE_EQ(s->Top, s->Bottom + s->TopIndex / 5.0);
        PeakLimiterPanel lim(dbu);
        lim.Initialize(0, 0, model);
        EXPECT_EQ(lim.ColumnN(0), s->TopIndex + 1);
        EXPECT_EQ(lim.ThresholdIndex(), s->TopIndex);
    }
    // A model number without a scale gives an empty optional, so callers have to test the result
    // before using it.
    EXPECT_FALSE(Dynamics::ScaleForModel(9).has_value());

    // With steps of 0.2 dB, 6.3 dBu is midway between 6.2 and 6.4 and takes the lower, index 1. In
    // Vrms, 53.59 V is 36.8 dBu, one step below the top, so it gives 154. Entries outside the
    // scale take its ends.
    const Dynamics::ThresholdScale m0 = *Dynamics::ScaleForModel(0);
    struct Case { double x; int unit; int index; };
    const Case kCases[] = {{50, 5, 155}, {6.3, 5, 1}, {0, 5, 0}, {6.1, 5, 0},
                           {100, 2, 155}, {53.59, 2, 154}, {1.55, 2, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Dynamics::TypedThresholdIndex(c.x, m0, c.unit), c.index);
    }
    // Watts into 2 ohm: just below the top value gives a step at the top of the scale; a
    // figure several steps share gives the lowest of them.
    const double top = LevelUnits::DbuToWatt2Ohm(37);
    // The unit code here already names the load, 6 for watts into 2 ohm and 4 for 8 ohm, whereas
    // the panels get one code for watts and look up the load themselves.
    const qint16 near = Dynamics::TypedThresholdIndex(top - 0.5, m0, 6);
    EXPECT_GE(near, 150);
    // Watts into 8 ohm on model 1 round low steps alike: a shared figure gives the lowest step.
    const Dynamics::ThresholdScale m1 = *Dynamics::ScaleForModel(1);
    auto w8 = [&](int i) { return LevelUnits::DbuToWatt8Ohm(Dynamics::ThresholdLevel(m1, i)); };
    // This looks for the first step that shows the same watts as the next one but not as the one
    // before. It starts at 1 because it reads the step before, and the bound keeps shared + 1
    // within the scale.
    int shared = 1;
    while (shared < m1.TopIndex && !(w8(shared) == w8(shared + 1) && w8(shared - 1) != w8(shared)))
        ++shared;
    // If no two steps shared a figure, the search would end at the top index and the check below
    // would say nothing about ties, so the test stops here.
    ASSERT_LT(shared, m1.TopIndex);
    EXPECT_EQ(Dynamics::TypedThresholdIndex(w8(shared), m1, 4), shared);
}

// The bar is 1930 high at 45 dB of reduction, so -22.5 gives half, 965, and -0.5 gives 21.
// Anything below -45 is pinned, in the bar and in the readout. At zero or above the bar is hidden,
// though the readout still shows the number. Lamp numbers beyond 4 show lamp 4.
TEST(GainReductionMeterTest, BarReadoutAndLamp) {
    QWidget host;
    Dynamics::GainReductionMeter meter(&host);
    struct Case { double db; qint16 led; bool bar; double height; const char* text; int lamp; };
    const Case kCases[] = {{-60, 4, true, 1930, "-45", 4}, {-22.5, 0, true, 965, "-22.5", 0},
                           {0, 0, false, 965, "0", 0},     {3.5, 1, false, 965, "3.5", 1},
                           {-0.5, 9, true, 21, "-0.5", 4}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        meter.VuMeter(c.db, c.led);
        EXPECT_EQ(meter.BarVisible(), c.bar);
        // A hidden bar has no height worth comparing; the figures in those rows are placeholders.
        if (c.bar) {
            EXPECT_DOUBLE_EQ(meter.BarHeight(), c.height);
        }
        EXPECT_EQ(meter.Readout(), c.text);
        EXPECT_EQ(meter.Lamp(), c.lamp);
    }
}

// The uploaded threshold byte is the index plus 15: 170 gives 155, the top of model 0. Events
// carry the index without the 15, so a typed 50 reports 155. As in the gate, 128 in the second
// byte is the OFF flag, so 133 is OFF with index 5.
TEST_F(OutputFixture, PeakLimiterUploadTypedEntriesAndDoubleClick) {
    PeakLimiterPanel lim(unit);
    lim.Initialize(0, 0, 0);
    QSignalSpy spy(&lim, &PeakLimiterPanel::UpdatePeakLimiter);
    lim.Upload(kSlot, 4, 170, 133, 19);
    EXPECT_EQ(lim.ValueBox(0)->text(), "37");
    EXPECT_EQ(lim.ValueBox(1)->text(), "600");
    EXPECT_EQ(lim.ValueBox(2)->text(), "100");
    EXPECT_EQ(lim.OnOffButton()->Caption(), "OFF");
    lim.Upload(kSlot, 4, 200, 5, 0);
    EXPECT_EQ(lim.ThresholdIndex(), 155);
    lim.Upload(kSlot, 4, 3, 99, 99);  // below 15 and beyond the tables: the ends
    EXPECT_EQ(lim.ValueBox(0)->text(), "6");
    EXPECT_EQ(lim.ValueBox(1)->text(), "6000");
    EXPECT_EQ(lim.ValueBox(2)->text(), "1000");
    EXPECT_EQ(spy.count(), 0);

    lim.Upload(kSlot, 4, 100, 7, 3);
    struct Case { int column; const char* typed; std::vector<int> event; const char* shown; };
    const Case kCases[] = {{0, "50", {155, 7, 3}, "37"},  {0, "6.3", {1, 7, 3}, "6.2"},
                           {0, "0", {0, 7, 3}, "6"},      {1, "1100", {0, 9, 3}, "1000"},
                           {1, "9000", {0, 22, 3}, "6000"}, {2, "11", {0, 22, 9}, "10"},
                           {2, "0", {0, 22, 0}, "1"}};
    // The panel is not reset between cases: each event contains what the earlier entries left,
    // such as the 22 from 9000 that stays while the third column is edited.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        TypeEnter(lim.ValueBox(c.column), c.typed);
        EXPECT_EQ(LastArgs(spy), c.event);
        EXPECT_EQ(lim.ValueBox(c.column)->text(), c.shown);
    }
    // The live panel must take up the new unit for reading and for showing. 100 is now volts and
    // beyond the scale, so the top step is taken and shown as 54.84 V.
    unit = 2;
    TypeEnter(lim.ValueBox(0), "100");
    EXPECT_EQ(LastArgs(spy)[0], 155);
    EXPECT_EQ(lim.ValueBox(0)->text(), "54.84");

    // Byte 15 is index 0, and the click adds the flag to the second value: 7 + 128 = 135.
    lim.Upload(kSlot, 4, 15, 7, 0);
    spy.clear();
    QTest::mouseClick(lim.OnOffButton(), Qt::LeftButton);
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{0, 135, 0}));
    DoubleClick(lim, 1);  // only the threshold thumb resets
    EXPECT_EQ(spy.count(), 1);

    // The unit goes back to dBu after construction and before Upload, so the box shows 5, the
    // bottom of model 2 in dBu. A double-click must use this model's top index, 150 for 35 dBu,
    // and not the 155 of model 0.
    PeakLimiterPanel model2(unit);
    model2.Initialize(0, 0, 2);
    unit = 5;
    model2.Upload(kSlot, 4, 15, 0, 0);
    EXPECT_EQ(model2.ValueBox(0)->text(), "5");
    QSignalSpy spy2(&model2, &PeakLimiterPanel::UpdatePeakLimiter);
    DoubleClick(model2, 0);
    ASSERT_EQ(spy2.count(), 1);
    EXPECT_EQ(LastArgs(spy2), (std::vector<int>{150, 0, 0}));
    EXPECT_EQ(model2.ValueBox(0)->text(), "35");
}

// Locking with the controls visible disables the panel and shows the lock picture; with them
// hidden, the picture goes too. The meter still takes readings while hidden, so it is up to date
// when shown again.
TEST_F(OutputFixture, PeakLimiterLockAndMeter) {
    PeakLimiterPanel lim(unit);
    lim.Initialize(0, 0, 0);
    lim.Locked(true, false);
    EXPECT_FALSE(lim.ImageLocked()->isHidden());
    EXPECT_FALSE(lim.FrameFader(0)->isHidden());
    EXPECT_FALSE(lim.isEnabled());
    lim.Locked(false, false);
    EXPECT_TRUE(lim.ImageLocked()->isHidden());
    EXPECT_TRUE(lim.FrameFader(2)->isHidden());
    EXPECT_TRUE(lim.Meter()->isHidden());
    lim.VuMeter(-60, 4);
    EXPECT_DOUBLE_EQ(lim.Meter()->BarHeight(), 1930);
}

// The last byte holds the auto bits. 3 sets bits 0 and 1: the knee column is dimmed and disabled,
// while toggle 2 is visible but off because its bit is clear. 138 in the fourth value is the OFF
// flag plus index 10.
TEST_F(OutputFixture, CompressorUploadShowsAllColumnsAndAutoState) {
    RmsCompressorPanel cmp(unit);
    cmp.Initialize(0, 0, 0);
    QSignalSpy spy(&cmp, &RmsCompressorPanel::UpdateRmsCompressor);
    cmp.Upload(kSlot, 4, 170, 2, 0, 138, 10, 30, 3);
    const char* kTexts[] = {"37", "4:1", "0", "700", "8", "3"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(cmp.ValueBox(k)->text(), kTexts[k]);
    EXPECT_EQ(cmp.OnOffButton()->Caption(), "OFF");
    EXPECT_FALSE(cmp.Fader(RmsCompressorPanel::kKnee)->isEnabled());
    EXPECT_FALSE(cmp.FrameFader(RmsCompressorPanel::kKnee)->isEnabled());
    EXPECT_EQ(cmp.ThumbPictureOf(RmsCompressorPanel::kKnee), Dynamics::kThumbDimmed);
    EXPECT_EQ(cmp.ValueBox(RmsCompressorPanel::kKnee)->palette().color(QPalette::Text),
              QColor(128, 128, 128));
    EXPECT_FALSE(cmp.AutoToggle(2)->isHidden());
    EXPECT_EQ(cmp.AutoToggle(2)->Status(), 0);
    EXPECT_EQ(cmp.LabelCmpPar(RmsCompressorPanel::kMakeup)->text(), "Makeup");

    cmp.Upload(kSlot, 4, 255, 99, 200, 255, 99, 255, 0);  // beyond every table: the ends
    const char* kEnds[] = {"37", "32:1", "100", "15000", "10000", "12"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(cmp.ValueBox(k)->text(), kEnds[k]);
    EXPECT_EQ(spy.count(), 0);

    // The pin must use the scale of the panel's own model: 200 - 15 = 185 ends at 150 here, not at
    // 155.
    RmsCompressorPanel model2(unit);
    model2.Initialize(0, 0, 2);
    model2.Upload(kSlot, 4, 200, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(model2.ThresholdIndex(), 150);
}

// Bit 0 is the main switch for the auto functions. With 4 only bit 2 is set, so the two lower
// toggles stay hidden and the caption remains Makeup. Clicking toggle 0 makes it 5: the toggles
// appear, and the stored bit 2 now takes effect as Max Makeup.
TEST_F(OutputFixture, CompressorTogglesSwitchAndDoubleClicks) {
    RmsCompressorPanel cmp(unit);
    cmp.Initialize(0, 0, 0);
    cmp.Upload(kSlot, 4, 100, 2, 40, 131, 10, 30, 4);
    EXPECT_TRUE(cmp.AutoToggle(1)->isHidden());
    EXPECT_TRUE(cmp.AutoToggle(2)->isHidden());
    EXPECT_EQ(cmp.LabelCmpPar(RmsCompressorPanel::kMakeup)->text(), "Makeup");
    EXPECT_TRUE(cmp.Fader(RmsCompressorPanel::kKnee)->isEnabled());
    QSignalSpy spy(&cmp, &RmsCompressorPanel::UpdateRmsCompressor);
    QTest::mouseClick(cmp.AutoToggle(0), Qt::LeftButton);
    EXPECT_FALSE(cmp.AutoToggle(1)->isHidden());
    EXPECT_FALSE(cmp.AutoToggle(2)->isHidden());
    EXPECT_EQ(cmp.LabelCmpPar(RmsCompressorPanel::kMakeup)->text(), "Max Makeup");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(LastArgs(spy)[6], 5);
    EXPECT_EQ(LastArgs(spy)[3], 131);

    // 131 is the OFF flag plus index 3, so the clicks go to 3 and back. The flag travels in the
    // fourth value, and the index beside it must survive.
    QTest::mouseClick(cmp.OnOffButton(), Qt::LeftButton);
    EXPECT_EQ(LastArgs(spy)[3], 3);
    QTest::mouseClick(cmp.OnOffButton(), Qt::LeftButton);
    EXPECT_EQ(LastArgs(spy)[3], 131);

    // Each column has its own reset: the threshold goes to the top of the scale, the makeup to 0,
    // and the ratio ignores double-clicks.
    DoubleClick(cmp, RmsCompressorPanel::kThreshold);
    EXPECT_EQ(LastArgs(spy)[0], 155);
    DoubleClick(cmp, RmsCompressorPanel::kMakeup);
    EXPECT_EQ(LastArgs(spy)[5], 0);
    const int before = spy.count();
    DoubleClick(cmp, RmsCompressorPanel::kRatio);
    EXPECT_EQ(spy.count(), before);
}

TEST_F(OutputFixture, CompressorTypedEntries) {
    RmsCompressorPanel cmp(unit);
    cmp.Initialize(0, 0, 0);
    cmp.Upload(kSlot, 4, 100, 2, 40, 3, 10, 30, 0);
    QSignalSpy spy(&cmp, &RmsCompressorPanel::UpdateRmsCompressor);
    struct Case { int column; const char* typed; int index; const char* shown; };
    const Case kCases[] = {
        {1, "5", 3, "5:1"},      {1, "40", 30, "32:1"},  {1, "1", 0, "2:1"},
        {2, "150", 100, "100"},  {2, "-5", 0, "0"},      {2, "50.5", 50, "50"},
        {2, "51.5", 52, "52"},   {3, "125", 0, "100"},   {3, "130", 1, "150"},
        {3, "99999", 29, "15000"}, {4, "0.2", 1, "0.3"},   {5, "12.5", 120, "12"},
        {5, "0.05", 0, "0"},     {5, "0.06", 1, "0.1"},  {5, "-1", 0, "0"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        TypeEnter(cmp.ValueBox(c.column), c.typed);
        ASSERT_GE(spy.count(), 1);
        EXPECT_EQ(LastArgs(spy)[c.column], c.index);
        EXPECT_EQ(cmp.ValueBox(c.column)->text(), c.shown);
    }
    // Ratio box: no decimal separator; an edited "4:1" -> "8:1" reads 8.
    QLineEdit* ratio = cmp.ValueBox(RmsCompressorPanel::kRatio);
    ratio->clear();
    QTest::keyClicks(ratio, "4.5");
    EXPECT_EQ(ratio->text(), "45");
    // The cursor is put behind the 4, so Backspace removes just that digit and the ":1" stays in
    // the text that is read at Enter.
    ratio->setText("4:1");
    ratio->setCursorPosition(1);
    QTest::keyClick(ratio, Qt::Key_Backspace);
    QTest::keyClicks(ratio, "8");
    QTest::keyClick(ratio, Qt::Key_Return);
    EXPECT_EQ(LastArgs(spy)[RmsCompressorPanel::kRatio], 6);
    EXPECT_EQ(ratio->text(), "8:1");
    // The first number is not simply taken: reading the 1 would give index 0, as the typed 1 did
    // above, but 1:3 gives index 1.
    ratio->setText("1:3");
    QTest::keyClick(ratio, Qt::Key_Return);
    EXPECT_EQ(LastArgs(spy)[RmsCompressorPanel::kRatio], 1);

    // The restored knee of 52 comes from the 51.5 typed in the cases above, so changing those
    // changes what is expected here.
    const int events = spy.count();
    for (const char* typed : {"", "-", " "}) {
        SCOPED_TRACE(typed);
        TestSupport::MessageBoxes().Clear();
        TypeEnter(cmp.ValueBox(RmsCompressorPanel::kKnee), typed);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Title, "RMS COMPRESSOR");
        EXPECT_EQ(cmp.ValueBox(RmsCompressorPanel::kKnee)->text(), "52");
    }
    EXPECT_EQ(spy.count(), events);
}

// Bit 0 is set, so toggle 1 is visible while the panel is locked but shown. Hiding the controls
// must override the auto bits and take away the three toggles.
TEST_F(OutputFixture, CompressorLockHidesTogglesAndMeter) {
    RmsCompressorPanel cmp(unit);
    cmp.Initialize(0, 0, 0);
    cmp.Upload(kSlot, 4, 100, 2, 40, 3, 10, 30, 1);
    cmp.Locked(true, false);
    EXPECT_FALSE(cmp.ImageLocked()->isHidden());
    EXPECT_FALSE(cmp.AutoToggle(1)->isHidden());
    EXPECT_FALSE(cmp.isEnabled());
    cmp.Locked(false, false);
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(cmp.AutoToggle(j)->isHidden());
    EXPECT_TRUE(cmp.Meter()->isHidden());
    EXPECT_TRUE(cmp.ImageLocked()->isHidden());
    EXPECT_TRUE(cmp.TitleLabel()->isHidden());
    // Captions are still translated while their labels are hidden, so they are right when the
    // panel is shown again.
    cmp.ChangeLanguage(1);
    EXPECT_EQ(cmp.TitleLabel()->text(), "RMS压缩器");
    EXPECT_EQ(cmp.LabelCmpPar(RmsCompressorPanel::kMakeup)->text(), "补偿");
}
