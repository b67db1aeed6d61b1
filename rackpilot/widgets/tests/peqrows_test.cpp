// Band rows of the PEQ editors: thumb drag, slider keys, typed entries, Q steps, type menu,
// band bypass and the controls each filter type shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QWheelEvent>

#include "common/widgets/uilayout.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"
#include "rackpilot/widgets/peqrowparts.h"
#include "rackpilot/widgets/tests/peqtestutil.h"

using namespace PeqTest;

namespace {
class InputRowTest : public testing::Test {
protected:
    void SetUp() override {
        peq.Initialize(0, 0, 0);
        peq.Upload(0, DefaultBands(12));
        // With the repeat timer in manual mode a test moves time on with Advance, so the Q steps
        // do not depend on the real clock.
        peq.TimerUpDown().SetManual(true);
        peq.show();
        // Focus and visibility checks need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&peq));
    }
    const PeqEditorBase::Row& Row(int b) const { return peq.RowControls(b); }
    // Moves the pointer to y pixels in the thumb's own coordinates.
    void MoveThumb(int b, int y) {
        QWidget* thumb = Row(b).ImgEQGain;
        QMouseEvent move(QEvent::MouseMove, QPointF(5, y), thumb->mapToGlobal(QPointF(5, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(thumb, &move);
    }
    // Members are built in this order: the locale is set before the editor makes its first texts,
    // and the spy comes last because it connects to the editor.
    LocaleScope english;  // shown numbers use the regional separator
    LanguageTable::Table table;  // the window's, for the file icons' tool tips
    InputPeqEditor peq{table};
    QSignalSpy bands{&peq, &PeqEditorBase::PEQValueChanged};
};
}  // namespace

TEST(PeqRowDragMapping, ThumbTopsGiveTheListedSliderValues) {
    struct Case {
        double top;
        int value;  // gain index = 61 − value
    };
    // The 60 steps share 1255 units, about 20.9 each, and the part of a step is dropped. Top 1272
    // is (1272 - 645) * 60 / 1255 = 29.98 steps down, so 29 whole steps and value 30; 1273 gives
    // 30.02 and value 31. Tops outside the track take the nearest end.
    const Case kCases[] = {{1272, 30}, {1273, 31}, {600, 1}, {645, 1}, {1900, 61}, {2000, 61}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(PeqEditorBase::SliderValueForTop(c.top, 645, 1900), c.value);
    }
    EXPECT_DOUBLE_EQ(PeqEditorBase::TopForSliderValue(30, 645, 1900), 645 + 29 * 1255 / 60.0);
    EXPECT_DOUBLE_EQ(PeqEditorBase::TopForSliderValue(61, 630, 1475), 1475);
}

TEST_F(InputRowTest, ThumbDragStepsTheGainAndRaisesOncePerStep) {
    QWidget* thumb = Row(0).ImgEQGain;
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_EQ(peq.ThumbPictureOf(0), PeqRow::kThumbHighlighted);
    // At 0 dB the thumb top is 645 + 30 * 1255 / 60 = 1272.5, the upper edge of its step. A small
    // move down therefore stays in the step, while a pixel up already enters the next one.
    MoveThumb(0, 9);  // one pixel down stays inside the 0 dB step
    EXPECT_EQ(bands.count(), 0);
    MoveThumb(0, 7);  // one pixel up: +0.5 dB
    ASSERT_EQ(bands.count(), 1);
    EXPECT_EQ(LastBand(bands).Gain, 31);
    EXPECT_DOUBLE_EQ(peq.ThumbTop(0), 645 + 29 * 1255 / 60.0);
    EXPECT_EQ(Row(0).TextPeqGain->text(), "0.5");
    // Far past the end the gain stops at the last step, and the whole jump raises one signal, not
    // one per step crossed.
    MoveThumb(0, -500);
    EXPECT_EQ(LastBand(bands).Gain, 60);
    EXPECT_DOUBLE_EQ(peq.ThumbTop(0), 645);
    MoveThumb(0, 500);
    EXPECT_EQ(LastBand(bands).Gain, 0);
    EXPECT_DOUBLE_EQ(peq.ThumbTop(0), 1900);
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(5, 8));
    // The event still reports the left button as held, so it is the release that must have ended
    // the drag.
    MoveThumb(0, -500);  // no drag without a press
    EXPECT_EQ(bands.count(), 3);
    EXPECT_EQ(Row(0).GainSlider->value(), 61);
}

TEST_F(InputRowTest, SliderKeysAndDoubleClick) {
    QSlider* slider = Row(2).GainSlider;
    slider->setFocus();
    // Focus may arrive later than the setFocus call, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peq.IsThumbFocused(2); }));
    EXPECT_EQ(peq.ThumbPictureOf(2), PeqRow::kThumbHighlighted);
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(LastBand(bands).Gain, 31);
    // Page Down takes five steps, 2.5 dB: 31 becomes 26. The slider runs from 1 at the top to 61
    // at the bottom, so its value rises as the gain falls.
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(LastBand(bands).Gain, 26);
    // A double click on the thumb returns the band to 0 dB, index 30.
    QTest::mouseDClick(Row(2).ImgEQGain, Qt::LeftButton);
    EXPECT_EQ(LastBand(bands).Gain, 30);
    EXPECT_EQ(bands.count(), 3);
    Row(2).TextPeqFreq->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peq.IsThumbFocused(2); }));
    EXPECT_EQ(peq.ThumbPictureOf(2), PeqRow::kThumbNormal);
}

// The gain slider lies under the whole band frame and carries the thumb: the pointer reaches
// the gain only through the thumb, a click or wheel beside it changes nothing.
TEST_F(InputRowTest, TheGainColumnLeavesThePointerToTheThumb) {
    QSlider* column = Row(3).GainSlider;
    EXPECT_EQ(column->parentWidget(), Row(3).Frame);
    EXPECT_EQ(Row(3).ImgEQGain->parentWidget(), column);
    EXPECT_EQ(column->geometry(), Row(3).Frame->rect());
    const QPoint beside(2, UiLayout::Px(800));  // left of the track, above the 0 dB thumb
    // These two checks make sure that the point misses the thumb and hits the slider itself;
    // otherwise the click and wheel below would prove nothing.
    ASSERT_FALSE(Row(3).ImgEQGain->geometry().contains(beside));
    ASSERT_EQ(Row(3).Frame->childAt(beside), column);
    QTest::mouseClick(column, Qt::LeftButton, {}, beside);
    QWheelEvent wheel(beside, column->mapToGlobal(beside), {}, {0, 120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(column, &wheel);
    EXPECT_EQ(bands.count(), 0);
    // Slider value 31 is gain index 61 - 31 = 30, still 0 dB.
    EXPECT_EQ(column->value(), 31);
    EXPECT_FALSE(peq.IsThumbFocused(3));
    QTest::mousePress(Row(3).ImgEQGain, Qt::LeftButton, {}, QPoint(5, 8));
    QTest::mouseRelease(Row(3).ImgEQGain, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(QTest::qWaitFor([&] { return peq.IsThumbFocused(3); }));
}

TEST_F(InputRowTest, TypedEntriesOnEnter) {
    peq.UploadSingleFilter(1, kPeqNotch, 3, 232, 0, 30);
    struct Case {
        int band;
        QLineEdit* PeqEditorBase::Row::*entry;
        const char* typed;
        const char* shown;
        PeqBand band5;
    };
    // The rows run in order on the same bands, so earlier edits show up later: gain 28 from "-1-"
    // stays in the frequency and bandwidth rows. Keys that do not fit are dropped while typing:
    // "-1-" is read as -1, and "1.5" as a frequency becomes 15, which is raised to 20. Bandwidth 1
    // becomes Q 1.4, index 22, and that step reads back as 1.01.
    const Case kCases[] = {
        {0, &PeqEditorBase::Row::TextPeqGain, "20", "15", {0, 1, 223, 21, 60}},
        {0, &PeqEditorBase::Row::TextPeqGain, "0.3", "0.5", {0, 1, 223, 21, 31}},
        {0, &PeqEditorBase::Row::TextPeqGain, "3,3", "3.5", {0, 1, 223, 21, 37}},
        {0, &PeqEditorBase::Row::TextPeqGain, "-1-", "-1", {0, 1, 223, 21, 28}},
        {0, &PeqEditorBase::Row::TextPeqFreq, "25000", "20000", {0, 78, 32, 21, 28}},
        {0, &PeqEditorBase::Row::TextPeqFreq, "1.5", "20", {0, 0, 20, 21, 28}},  // "." dropped
        {0, &PeqEditorBase::Row::TextPeqBw, "1", "1.01", {0, 0, 20, 22, 28}},
        {1, &PeqEditorBase::Row::TextPeqQ, "10.4", "10", {kPeqNotch, 3, 232, 6, 30}},
        {1, &PeqEditorBase::Row::TextPeqQ, "1x0", "10", {kPeqNotch, 3, 232, 6, 30}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        // The pointer to member picks which entry of the row this case types into.
        QLineEdit* entry = Row(c.band).*c.entry;
        entry->setFocus();
        entry->selectAll();
        QTest::keyClick(entry, Qt::Key_Backspace);
        QTest::keyClicks(entry, QString::fromLatin1(c.typed));
        // Counted after the typing, so the check below measures Enter alone.
        const int before = bands.count();
        QTest::keyClick(entry, Qt::Key_Return);
        ASSERT_EQ(bands.count(), before + 1);  // also when nothing changed
        EXPECT_EQ(LastBand(bands), c.band5);
        EXPECT_EQ(bands.last().at(0).toInt(), c.band);
        EXPECT_EQ(entry->text(), QString::fromLatin1(c.shown));
    }
}

TEST(DecimalCommaRowTest, TypedSeparatorBecomesACommaAndStillReads) {
    LocaleScope english;
    const LanguageTable::Table table;
    InputPeqEditor peq{table};
    peq.Initialize(1, 0, 0);  // non-zero decimal code: typed "." or "," is stored as ","
    peq.Upload(0, DefaultBands(12));
    peq.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&peq));
    QSignalSpy bands(&peq, &PeqEditorBase::PEQValueChanged);
    QLineEdit* gain = peq.RowControls(0).TextPeqGain;
    gain->setFocus();
    gain->selectAll();
    QTest::keyClick(gain, Qt::Key_Backspace);
    QTest::keyClicks(gain, "2.5");
    // The separator comes from the decimal code, not from the locale, which is English here. The
    // comma still reads as 2.5 dB, index 30 + 5 = 35.
    EXPECT_EQ(gain->text(), "2,5");
    QTest::keyClick(gain, Qt::Key_Return);
    ASSERT_EQ(bands.count(), 1);
    EXPECT_EQ(LastBand(bands).Gain, 35);
}

TEST_F(InputRowTest, NonNumericTextGetsTheMessageAndTheStoredValueBack) {
    QLineEdit* gain = Row(4).TextPeqGain;
    gain->setText("abc");  // pasted: the key filter never saw it
    QTest::keyClick(gain, Qt::Key_Return);
    EXPECT_EQ(bands.count(), 0);
    // The entry goes back to the stored 0 dB, and the refused text raises no signal.
    EXPECT_EQ(gain->text(), "0");
    auto& boxes = TestSupport::MessageBoxes().Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Wrong Value.");
    EXPECT_EQ(boxes[0].Title, "EQUALIZER");
    EXPECT_EQ(boxes[0].Icon, Platform::MsgIcon::Exclamation);
    Row(4).TextPeqFreq->setText("1000");  // no Enter: nothing applied
    Row(4).TextPeqQ->setFocus();
    EXPECT_EQ(bands.count(), 0);
    // 223 is the low byte of the old 479 Hz; 1000 Hz would have put 232 here.
    EXPECT_EQ(peq.Band(4).FreqLow, 223);
}

TEST_F(InputRowTest, QStepHeldOn98StopsAt100) {
    peq.UploadSingleFilter(0, 0, 3, 232, 98, 30);
    QWidget* step = Row(0).QStep;
    // The right half of the step control counts up; the left half, pressed in the next test,
    // counts down.
    const QPoint up(step->width() * 3 / 4, step->height() / 2);
    QTest::mousePress(step, Qt::LeftButton, {}, up);
    EXPECT_EQ(peq.StepPictureOf(0), PeqRow::kStepUpPressed);
    peq.TimerUpDown().Advance(150);
    peq.TimerUpDown().Advance(600);
    ASSERT_EQ(bands.count(), 2);
    // The signal carries band, type, frequency high, frequency low, Q index and gain, so argument
    // 4 is the Q index.
    EXPECT_EQ(bands.at(0).at(4).toInt(), 99);
    EXPECT_EQ(bands.at(1).at(4).toInt(), 100);
    QTest::mouseRelease(step, Qt::LeftButton, {}, up);
    EXPECT_EQ(peq.StepPictureOf(0), PeqRow::kStepRest);
    EXPECT_FALSE(peq.TimerUpDown().IsActive());
    QTest::mouseClick(step, Qt::LeftButton, {}, up);  // at the limit: nothing starts
    EXPECT_EQ(bands.count(), 2);
    EXPECT_FALSE(peq.TimerUpDown().IsActive());
}

TEST_F(InputRowTest, QRepeatStopsWhenTheBandIsTakenOverMidPress) {
    QWidget* step = Row(0).QStep;
    QTest::mousePress(step, Qt::LeftButton, {}, QPoint(2, step->height() / 2));
    peq.TimerUpDown().Advance(150);
    // The button is still down when the band is grouped. The long advance that follows would bring
    // many more steps if the repeat went on; instead the index stays two below its start of 21.
    peq.PEQGrouped(0, true);
    peq.TimerUpDown().Advance(1500);
    EXPECT_EQ(bands.count(), 2);
    EXPECT_EQ(peq.Band(0).QIndex, 19);
}

TEST_F(InputRowTest, BandBypassToggles) {
    peq.UploadSingleFilter(5, 0, 3, 232, 21, 40);
    Click(Row(5).Bypass);
    // Bypassing adds 128 to the gain byte, 40 + 128 = 168, so the gain index is still there when
    // the band is switched back on. The button shows whether the band is active: "OFF" and status
    // 0 mean bypassed.
    EXPECT_EQ(LastBand(bands).Gain, 168);
    EXPECT_EQ(Row(5).Bypass->Caption(), "OFF");
    EXPECT_EQ(Row(5).Bypass->Status(), 0);
    Click(Row(5).Bypass);
    EXPECT_EQ(LastBand(bands).Gain, 40);
    EXPECT_EQ(Row(5).Bypass->Caption(), "ON");
    EXPECT_EQ(Row(5).Bypass->Status(), 1);
}

TEST_F(InputRowTest, TypeMenuChangesTypeAndResetsGain) {
    peq.UploadSingleFilter(0, 0, 3, 232, 22, 40);
    // The menu opens without blocking, so the test can look at its items and trigger them. The
    // editor has one menu for its rows and remembers which band opened it.
    Click(Row(0).Type);
    EXPECT_EQ(peq.LastMenuBand(), 0);
    EXPECT_TRUE(peq.PEQMenuItem(0)->isChecked());
    EXPECT_FALSE(peq.PEQMenuItem(13)->isVisible());
    peq.PEQMenuItem(0)->trigger();  // the type it already has: nothing
    EXPECT_EQ(bands.count(), 0);
    EXPECT_EQ(peq.Band(0).Gain, 40);
    peq.PEQMenuItem(kPeqHiShelvingVariQ)->trigger();
    peq.PEQMenu()->close();
    ASSERT_EQ(bands.count(), 1);
    // Type 3 keeps the frequency and Q index, while the gain goes from 40 back to 30.
    EXPECT_EQ(LastBand(bands), (PeqBand{3, 3, 232, 22, 30}));
    // The index is the same but the class is not: 22 reads 1.4 for a Bell and 1.2 here, where the
    // steps are 0.05 apart.
    EXPECT_EQ(Row(0).TextPeqQ->text(), "1.2");
    EXPECT_EQ(Row(0).Type->Caption(), "HSVQ");
}

TEST_F(InputRowTest, ControlsShownPerType) {
    struct Case {
        int type;
        bool gain, q;
    };
    // A control that the type lacks is replaced by a label in the same row; without gain the
    // slider and thumb stay visible but are disabled, and the thumb is greyed.
    const Case kCases[] = {{0, true, true},   {1, true, false},   {3, true, true},
                           {7, false, false}, {9, false, true},   {13, true, true},
                           {14, false, true}, {15, false, false}, {16, false, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        peq.UploadSingleFilter(6, qint16(c.type), 3, 232, 21, 30);
        const auto& r = Row(6);
        EXPECT_EQ(r.TextPeqGain->isVisible(), c.gain);
        EXPECT_EQ(r.LabelPeqGain->isVisible(), !c.gain);
        EXPECT_EQ(r.ImgEQGain->isEnabled(), c.gain);
        EXPECT_EQ(r.GainSlider->isEnabled(), c.gain);
        EXPECT_EQ(peq.ThumbPictureOf(6), c.gain ? PeqRow::kThumbNormal : PeqRow::kThumbGreyed);
        EXPECT_EQ(r.TextPeqQ->isVisible(), c.q);
        EXPECT_EQ(r.QStep->isVisible(), c.q);
        EXPECT_EQ(r.LabelPeqQ->isVisible(), !c.q);
        EXPECT_EQ(r.LabelPeqBW->isVisible(), !c.q);
    }
    // Opening the menu for type 16 marks its item. The next band has a type that the menu does not
    // offer, so the old mark must be gone and no visible item may be marked.
    Click(Row(6).Type);  // type 16 is on show; now a band-pass band arrives
    peq.PEQMenu()->close();
    peq.UploadSingleFilter(6, kPeqBandPass, 3, 232, 21, 30);
    Click(Row(6).Type);
    peq.PEQMenu()->close();
    EXPECT_EQ(Row(6).Type->Caption(), "BP");
    for (int k = 0; k < PeqModel::kTypeCount; ++k)
        EXPECT_EQ(peq.PEQMenuItem(k)->isChecked() && peq.PEQMenuItem(k)->isVisible(), false);
    // Uploaded bands are shown without raising the signal, which is kept for the user's own edits.
    EXPECT_EQ(bands.count(), 0);
}

TEST(OutputRowTest, TargetBandsOfferFiveTypes) {
    const LanguageTable::Table table;
    OutputPeqEditor peq{table};
    peq.Initialize(0, 0);
    peq.Upload(1, 0, 0, DefaultBands(22));
    peq.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&peq));
    auto offered = [&](int band) {
        // Which items are visible is settled when the menu opens, so they are read while it is
        // open, and it is closed before the next row is clicked.
        Click(peq.RowControls(band).Type);
        QStringList items;
        for (int k = 0; k < PeqModel::kTypeCount; ++k)
            if (peq.PEQMenuItem(k)->isVisible()) items << peq.PEQMenuItem(k)->text();
        peq.PEQMenu()->close();
        return items;
    };
    EXPECT_EQ(offered(16), (QStringList{"Bell", "Hi-Shelving VariQ", "Lo-Shelving VariQ",
                                        "Low Pass VariQ", "High Pass VariQ"}));
    const QStringList band3 = offered(3);
    EXPECT_EQ(band3.size(), 16);
    EXPECT_FALSE(band3.contains("Band Pass Filter"));
    // With 0 as the first argument in place of 1, band 16 gets the same long list as band 3.
    peq.Upload(0, 0, 0, DefaultBands(22));
    EXPECT_EQ(offered(16).size(), 16);
}
