// Gain, makeup and hard-limiter editors: shown values, drags, keys, typed entries and events.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>

#include "common/widgets/flatpushbutton.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/hardlimiterpanel.h"
#include "rackpilot/dynamics/makeupfader.h"
#include "rackpilot/dynamics/tests/dynamicstestutil.h"

using namespace DynamicsTest;

namespace {
// The last argument of Initialize allows the group gain label; the group gain test also builds a
// fader with false to see it stay hidden.
struct GainFixture : testing::Test {
    GainFixture() { g.Initialize(0, 0, true); }
    GainFader g;
};
}  // namespace

// Slider values run from 1 at the top to n at the bottom, with the steps spread evenly between the
// two ends. For value 121 of 301 that is 400 + 120 / 300 * 1810 = 1124. The way back must return
// the same value even where the position is no exact binary number, such as 728.33, because a
// slightly low result would fall into the step above.
TEST(FaderMapping, ThumbTopAndSliderValueAreInverse) {
    struct Case { int value, n; double top; };
    const Case kCases[] = {{1, 301, 400}, {301, 301, 2210}, {121, 301, 1124},
                           {15, 29, 1385}, {2, 7, 728.3333}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        // The 301-step gain column ends higher than the other columns, so the bottom has to match
        // the number of steps.
        const double bottom = c.n == 301 ? 2210 : 2370;
        EXPECT_NEAR(Dynamics::ThumbTopForValue(c.value, c.n, 400, bottom), c.top, 1e-3);
        EXPECT_EQ(Dynamics::SliderValueForTop(Dynamics::ThumbTopForValue(c.value, c.n, 400, bottom),
                                              c.n, 400, bottom),
                  c.value);
    }
    // The snap of a 7-step column: 728 still lies in the first step, 729 in the second.
    EXPECT_EQ(Dynamics::SliderValueForTop(728, 7, 400, 2370), 1);
    // The step changes where its own position is reached, at 728.33, and not halfway between two
    // positions, which would be 564.
    EXPECT_EQ(Dynamics::SliderValueForTop(729, 7, 400, 2370), 2);
    EXPECT_EQ(Dynamics::SliderValueForTop(99999, 7, 400, 2370), 7);
    EXPECT_EQ(Dynamics::SliderValueForTop(-99999, 7, 400, 2370), 1);
}

// Upload takes a 16-bit code, high byte first, that is the index plus 420. 2 * 256 + 88 = 600
// gives index 180, which is 0 dB, and each index is 0.1 dB. Codes below 420 or above 720 are
// pinned to -18 and 12 dB: 0 shows -18 and 768 shows 12.
TEST_F(GainFixture, UploadShowsTheCodeAndPinsStrangeCodesWithoutEvents) {
    QSignalSpy spy(&g, &GainFader::UpdateGain);
    struct Case { quint8 h, l; const char* text; double top; int index; };
    const Case kCases[] = {{2, 88, "0", 1124, 180},   {1, 164, "-18", 2210, 0},
                           {2, 208, "12", 400, 300},  {2, 90, "0.2", 1124 - 2 * 1810 / 300.0, 182},
                           {0, 0, "-18", 2210, 0},    {3, 0, "12", 400, 300}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        g.Upload(c.h, c.l);
        EXPECT_EQ(g.ValueBox(0)->text(), c.text);
        EXPECT_NEAR(g.ThumbTop(0), c.top, 0.01);
        EXPECT_EQ(g.LevelIndex(), c.index);
        // The hidden slider counts from the top, so it runs against the index: index 300 is slider
        // value 1 and index 0 is 301.
        EXPECT_EQ(g.Fader(0)->value(), 301 - c.index);
    }
    EXPECT_EQ(spy.count(), 0);
}

// Events carry the bare index in two bytes, without the 420 that Upload expects. The top is 1 *
// 256 + 44 = 300. Feeding an event straight back into Upload would therefore give another level.
TEST_F(GainFixture, DragsReportEachNewStepAndDoubleClickResetsToZero) {
    g.Upload(2, 88);
    QSignalSpy spy(&g, &GainFader::UpdateGain);
    Drag(g, 0, {-99999});
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{1, 44}));
    EXPECT_DOUBLE_EQ(g.ThumbTop(0), 400);

    spy.clear();
    // One step is 1810 / 300, about 6 units, so 2 units do not reach the next one.
    Drag(g, 0, {2});  // well inside one step: nothing
    EXPECT_EQ(spy.count(), 0);
    // Growing offsets move the thumb down, so the indexes must fall from event to event. The last
    // event must agree with the level the fader has stored.
    Drag(g, 0, {60, 120, 180});  // three new steps, three events, each with its index
    ASSERT_EQ(spy.count(), 3);
    auto index = [&](int i) { return spy[i][0].toInt() * 256 + spy[i][1].toInt(); };
    EXPECT_GT(index(0), index(1));
    EXPECT_GT(index(1), index(2));
    EXPECT_EQ(index(2), g.LevelIndex());
    spy.clear();
    Drag(g, 0, {0, 0});  // a move of zero height keeps the step
    EXPECT_EQ(spy.count(), 0);
    Drag(g, 0, {99999});
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{0, 0}));
    EXPECT_DOUBLE_EQ(g.ThumbTop(0), 2210);

    spy.clear();
    // Double-click goes to index 180, 0 dB, and not to an end of the scale. It reports once, like
    // any other change.
    DoubleClick(g, 0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{0, 180}));
    EXPECT_EQ(g.ValueBox(0)->text(), "0");
}

// Down takes the slider from 121 to 122, which is index 179. Page Up then moves five steps back to
// 117, index 184 or 0.4 dB. Each key sends one event.
TEST_F(GainFixture, KeyboardStepsMoveTheHiddenSliderDownwardsForLowerValues) {
    g.Upload(2, 88);
    QSignalSpy spy(&g, &GainFader::UpdateGain);
    QTest::keyClick(g.Fader(0), Qt::Key_Down);
    EXPECT_EQ(g.LevelIndex(), 179);
    QTest::keyClick(g.Fader(0), Qt::Key_PageUp);
    EXPECT_EQ(g.LevelIndex(), 184);
    EXPECT_EQ(g.ValueBox(0)->text(), "0.4");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{0, 184}));
}

// The index is ten times the distance from -18 dB: -3.47 is nearest to -3.5, and (-3.5 + 18) * 10
// = 145. Ties such as 0.25 and 3.05 go to the lower step, 0.2 and 3. Entries beyond -18 or 12 take
// the end without a warning.
TEST_F(GainFixture, TypedValuesAreClampedAndTakeTheNearestStepTiesBelow) {
    g.Upload(2, 88);
    struct Case { const char* typed; int index; const char* shown; };
    const Case kCases[] = {{"20", 300, "12"},    {"-30", 0, "-18"},  {"0.25", 182, "0.2"},
                           {"0.05", 180, "0"},   {"3.05", 210, "3"}, {"-3.47", 145, "-3.5"},
                           {"0", 180, "0"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        // A new spy for each case lets the count of one stand for this entry alone.
        QSignalSpy spy(&g, &GainFader::UpdateGain);
        TypeEnter(g.ValueBox(0), c.typed);
        ASSERT_EQ(spy.count(), 1);  // also when the step does not change
        EXPECT_EQ(LastArgs(spy), (std::vector<int>{c.index >> 8, c.index & 0xFF}));
        EXPECT_EQ(g.ValueBox(0)->text(), c.shown);
    }
    EXPECT_TRUE(Boxes().empty());
}

// Keys that cannot continue a number are dropped without a message: from "-1a-2..5x" the letters,
// the second minus and the second point vanish, leaving -12.5. With the comma chosen, a typed
// point becomes a comma, and a second one is dropped.
TEST_F(GainFixture, KeyFilterSwallowsLettersSecondMinusAndSecondSeparator) {
    QLineEdit* box = g.ValueBox(0);
    box->clear();
    QTest::keyClicks(box, "-1a-2..5x");
    EXPECT_EQ(box->text(), "-12.5");
    box->clear();
    QTest::keyClicks(box, "3-");  // "-" only at the start
    EXPECT_EQ(box->text(), "3");

    GainFader comma;
    comma.Initialize(1, 0, true);
    comma.ValueBox(0)->clear();
    QTest::keyClicks(comma.ValueBox(0), "1.5.");
    EXPECT_EQ(comma.ValueBox(0)->text(), "1,5");
}

// These texts pass the key filter or come from an emptied box, yet hold no number, so the check
// has to happen at Enter. 2 * 256 + 98 = 610 is index 190, and the box must go back to its 1 dB.
// Neither the stored level nor the listener may notice the attempt.
TEST_F(GainFixture, NoNumberShowsWrongValueAndRestoresTheBox) {
    g.Upload(2, 98);
    QSignalSpy spy(&g, &GainFader::UpdateGain);
    for (const char* typed : {"", "-", "."}) {
        SCOPED_TRACE(typed);
        TestSupport::MessageBoxes().Clear();
        TypeEnter(g.ValueBox(0), typed);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, "Wrong Value.");
        EXPECT_EQ(Boxes()[0].Title, "GAIN");
        EXPECT_EQ(Boxes()[0].Icon, Platform::MsgIcon::Exclamation);
        EXPECT_EQ(Boxes()[0].Buttons, Platform::MsgButtons::Ok);
        EXPECT_EQ(g.ValueBox(0)->text(), "1");
    }
    EXPECT_EQ(spy.count(), 0);
    // The message text and its title follow the language set last, not the one given at
    // Initialize.
    g.ChangeLanguage(1);
    TestSupport::MessageBoxes().Clear();
    TypeEnter(g.ValueBox(0), "");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, "错误的值.");
    EXPECT_EQ(Boxes()[0].Title, "增益");
}

// The group gain byte is centred on 120 in steps of 0.1 dB: 125 is +0.5 and 100 is -2. Positive
// values get a plus sign. At 120 the label is hidden, though its text is still set to 0.
TEST_F(GainFixture, GroupGainTextFollowsTheByteAndTheLock) {
    struct Case { quint8 value; const char* text; bool shown; };
    const Case kCases[] = {{125, "+0.5", true}, {120, "0", false}, {100, "-2", true},
                           {240, "+12", true},  {119, "-0.1", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        g.SetStringGroupGain(c.value);
        EXPECT_EQ(g.GroupGainLabel()->text(), c.text);
        EXPECT_EQ(!g.GroupGainLabel()->isHidden(), c.shown);
    }
    // The group gain must not be zero here: with 120 the label would be hidden anyway, and the
    // check of the lock would prove nothing.
    g.SetStringGroupGain(125);
    g.Locked(false, false);  // hides fader, captions, lock picture and group gain
    EXPECT_TRUE(g.GroupGainLabel()->isHidden());
    EXPECT_TRUE(g.FrameFader(0)->isHidden());
    EXPECT_TRUE(g.ImageLocked()->isHidden());
    // The first argument shows or hides the controls and the second enables them. A locked fader
    // that stays visible is thus disabled, shows the lock picture and gets its group gain back.
    g.Locked(true, false);
    EXPECT_FALSE(g.GroupGainLabel()->isHidden());
    EXPECT_FALSE(g.FrameFader(0)->isHidden());
    EXPECT_FALSE(g.ImageLocked()->isHidden());
    EXPECT_FALSE(g.isEnabled());

    // The byte that shows +0.5 above must leave the label hidden when the fader was initialized
    // without group gain.
    GainFader output;
    output.Initialize(0, 0, false);
    output.SetStringGroupGain(125);
    EXPECT_TRUE(output.GroupGainLabel()->isHidden());
}

// The second line edit is there to take the focus away again. Both children belong to host, which
// deletes them when it goes out of scope. Focus works only in an active window, hence the wait
// before the first press.
TEST(GainFaderFocus, ThumbIsHighlightedExactlyWhileTheSliderHasFocus) {
    QWidget host;
    auto* g = new GainFader(&host);
    auto* other = new QLineEdit(&host);
    other->move(0, 400);
    g->Initialize(0, 0, true);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // The highlight is already checked between press and release, so it has to come with the press
    // and may not wait for the focus event.
    SendMouse(g->ThumbSl(0), QEvent::MouseButtonPress, 2);
    EXPECT_EQ(g->ThumbPictureOf(0), Dynamics::kThumbHighlighted);
    SendMouse(g->ThumbSl(0), QEvent::MouseButtonRelease, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->Fader(0)->hasFocus(); }));
    EXPECT_EQ(g->ThumbPictureOf(0), Dynamics::kThumbHighlighted);  // mouse-up keeps it
    // Focus changes may arrive through the event loop, so the picture is polled and not read at
    // once.
    other->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->ThumbPictureOf(0) == Dynamics::kThumbNormal; }));
}

// Here the two bytes are the plain index in steps of 0.01 dB, for Upload and events alike: 1 * 256
// + 244 = 500 is 5 dB, and 4 * 256 + 176 = 1200 is the top, 12 dB. Higher codes are pinned to
// 1200. The thumb for 5 dB is at 400 + 700 / 1200 * 1970 = 1549.17.
TEST(MakeupFaderTest, UploadTypedEntryAndDrag) {
    MakeupFader m;
    m.Initialize(0, 0);
    QSignalSpy spy(&m, &MakeupFader::UpdateMakeUp);
    struct Up { quint8 h, l; const char* text; double top; };
    const Up kUploads[] = {{4, 176, "12", 400}, {0, 0, "0", 2370}, {1, 244, "5", 1549.1667},
                           {255, 255, "12", 400}};
    for (const Up& c : kUploads) {
        SCOPED_TRACE(c.text);
        m.Upload(c.h, c.l);
        EXPECT_EQ(m.ValueBox(0)->text(), c.text);
        EXPECT_NEAR(m.ThumbTop(0), c.top, 0.01);
    }
    EXPECT_EQ(spy.count(), 0);

    struct Typed { const char* typed; int h, l; const char* shown; };
    // 3.456 is rounded to 346 steps, 1 * 256 + 90, and the box shows 3.46. 0.005 is a tie and goes
    // down to 0.
    const Typed kTyped[] = {{"3.456", 1, 90, "3.46"}, {"0.005", 0, 0, "0"},
                            {"-1", 0, 0, "0"},        {"12.5", 4, 176, "12"}};
    for (const Typed& c : kTyped) {
        SCOPED_TRACE(c.typed);
        TypeEnter(m.ValueBox(0), c.typed);
        EXPECT_EQ(LastArgs(spy), (std::vector<int>{c.h, c.l}));
        EXPECT_EQ(m.ValueBox(0)->text(), c.shown);
    }
    m.Upload(0, 0);
    Drag(m, 0, {-99999});
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{4, 176}));

    TestSupport::MessageBoxes().Clear();
    TypeEnter(m.ValueBox(0), "");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Title, "MAKEUP");
}

// The level index runs from 0 to 22 in half-decibel steps from 32: index 11 is 32 + 5.5 = 37.5.
// The attack codes run backwards, 0 for 10 ms and 2 for 0 ms; the unknown code 9 shows 0 ms.
TEST(HardLimiterPanelTest, UploadShowsLevelAndAttackAndPinsStrangeBytes) {
    HardLimiterPanel h;
    h.Initialize(0, 0);
    QSignalSpy spy(&h, &HardLimiterPanel::UpdateHardLimiter);
    struct Case { quint8 thr, atk; const char* text; double top; const char* attack; };
    const Case kCases[] = {{0, 2, "32", 2370, "ATK:0ms"},  {22, 0, "43", 400, "ATK:10ms"},
                           {11, 1, "37.5", 1385, "ATK:5ms"}, {40, 9, "43", 400, "ATK:0ms"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        h.Upload(c.thr, c.atk);
        EXPECT_EQ(h.ValueBox(0)->text(), c.text);
        EXPECT_NEAR(h.ThumbTop(0), c.top, 0.01);
        EXPECT_EQ(h.AttackBox()->Caption(), c.attack);
    }
    EXPECT_EQ(spy.count(), 0);
}

// 37.75 is midway between 37.5 and 38 and keeps index 11; 32.25 likewise stays at 0. The second
// value in each event is the uploaded attack code, which typing a level must not touch.
TEST(HardLimiterPanelTest, TypedLevelsTieToTheLowerStep) {
    HardLimiterPanel h;
    h.Initialize(0, 0);
    h.Upload(0, 1);
    QSignalSpy spy(&h, &HardLimiterPanel::UpdateHardLimiter);
    struct Case { const char* typed; int index; };
    const Case kCases[] = {{"37.7", 11}, {"37.75", 11}, {"32.25", 0}, {"31", 0}, {"50", 22}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        TypeEnter(h.ValueBox(0), c.typed);
        EXPECT_EQ(LastArgs(spy), (std::vector<int>{c.index, 1}));
    }
}

// Menu entries are in rising order of time while the codes fall, so entry i stands for code 2 - i.
// Code 0 therefore checks entry 2, 10 ms.
TEST(HardLimiterPanelTest, AttackMenuListsChoicesWithTheCheckMarkAndReportsOnlyChanges) {
    HardLimiterPanel h;
    h.Initialize(0, 0);
    h.Upload(4, 0);
    QSignalSpy spy(&h, &HardLimiterPanel::UpdateHardLimiter);
    QTest::mouseClick(h.AttackBox(), Qt::LeftButton);
    // The menu must open without blocking: the click has to return so that the test can look at
    // the entries while the menu is up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.HLimMenu()->isVisible(); }));
    const char* kTexts[] = {"ATK:0ms", "ATK:5ms", "ATK:10ms"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h.HLimMenuItem(i)->text(), kTexts[i]);
        EXPECT_EQ(h.HLimMenuItem(i)->isChecked(), i == 2);
    }
    // Triggering a lone checkable action would clear its mark, so the mark of the present choice
    // has to be kept on, and no event may go out.
    h.HLimMenuItem(2)->trigger();  // the checked choice again
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(h.HLimMenuItem(2)->isChecked());
    h.HLimMenuItem(1)->trigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(LastArgs(spy), (std::vector<int>{4, 1}));
    EXPECT_EQ(h.AttackBox()->Caption(), "ATK:5ms");
    h.HLimMenu()->close();

    // The caption is built from the chosen attack time and the new language, so the 5 ms picked
    // from the menu must survive the change.
    h.ChangeLanguage(1);
    EXPECT_EQ(h.AttackBox()->Caption(), "启控:5ms");
    EXPECT_EQ(h.TitleLabel()->text(), "硬限幅器");
}

// The second call brings the same lamp and must not paint again, which keeps a steady stream of
// meter readings cheap.
TEST(HardLimiterPanelTest, LedIsReplacedOnlyWhenItChanges) {
    HardLimiterPanel h;
    h.Initialize(0, 0);
    h.VuMeter(4);
    h.VuMeter(4);
    EXPECT_EQ(h.LedPicture(), 4);
    EXPECT_EQ(h.LedPaints(), 1);
    h.VuMeter(0);
    EXPECT_EQ(h.LedPicture(), 0);
}
