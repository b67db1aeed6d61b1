// Typed-entry controls (framed field, up-down text control), the slider, the
// rotated tab and the page-tab button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/fieldkeyfilter.h"
#include "eqwizard/widgets/framedtext.h"
#include "eqwizard/widgets/pagetabbutton.h"
#include "eqwizard/widgets/rotatedtab.h"
#include "eqwizard/widgets/stepnumberfield.h"
#include "eqwizard/widgets/verticalfader.h"
#include "kittestutil.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/twips.h"

namespace {
// Delivers a move straight to the widget with the left button held, so p may lie far outside it,
// as in a long drag.
void Move(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

TEST(FieldKeysTest, RefusedKeysBringTheStoredTextBack) {
    // Flag 1 selects the decimal comma, which is why the typed point comes out as a comma below.
    eqwizard::KitEnv env = KitTest::Env(1);
    eqwizard::FramedText f(&env);
    f.Initialize(8, "10", true, 255, 900);
    QSignalSpy keys(&f, &eqwizard::ShapeTextBase::KeyPress);
    // setText changes only the visible text; the stored one is still 10, and that is what the
    // refused key brings back.
    f.ValueBox()->setText("105");
    QTest::keyClick(f.ValueBox(), Qt::Key_X);
    EXPECT_EQ(f.ValueBox()->text(), "10");
    f.Text("5");
    f.ValueBox()->setCursorPosition(1);
    QTest::keyClick(f.ValueBox(), Qt::Key_X);  // a one-character text is typed at the caret
    EXPECT_EQ(f.ValueBox()->text(), "55");
    // The leading space is left out of the value sent on Return: 12,5.
    f.ValueBox()->setText(" 12");
    f.ValueBox()->end(false);
    QTest::keyClicks(f.ValueBox(), ".5");  // the point becomes the comma of the flag
    QTest::keyClick(f.ValueBox(), Qt::Key_Return);
    // Two refused keys and the Return raise one event each; the accepted keys raise none.
    ASSERT_EQ(keys.count(), 3);
    EXPECT_EQ(keys.at(0).at(0).toString(), "x");
    EXPECT_EQ(keys.at(2).at(0).toString(), "12,5");

    eqwizard::FramedText whole(&env);
    whole.Initialize(8, "7", false, 255, 900);
    QSignalSpy wholeKeys(&whole, &eqwizard::ShapeTextBase::KeyPress);
    whole.ValueBox()->end(false);
    QTest::keyClick(whole.ValueBox(), Qt::Key_Period);  // no decimals: refused
    EXPECT_EQ(wholeKeys.count(), 1);
    // The stored 7 is a single character and so is typed at the caret after the visible 7 instead
    // of replacing the text: 77.
    EXPECT_EQ(whole.ValueBox()->text(), "77");
}

TEST(UpDownTextTest, HoldStepsEvery200MsUpToTheLimit) {
    eqwizard::KitEnv env = KitTest::Env();
    eqwizard::StepNumberField c(&env);
    c.Initialize(8, 12.5, true, UiLayout::Twips(40), UiLayout::Twips(80), 0, 8, 5, true);
    c.StepTimer().SetManual(true);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    EXPECT_EQ(c.Field()->text(), "12.5");
    QSignalSpy steps(&c, &eqwizard::StepNumberField::UpDownClick);
    const QPoint up = c.ButtonRect(1).center();
    QTest::mousePress(&c, Qt::LeftButton, {}, up);
    EXPECT_TRUE(c.Pressed(1));
    // The press gives 6 and the ticks at 200 and 400 ms give 7 and 8; the remaining three ticks do
    // nothing, so there are 3 events in all.
    c.StepTimer().Advance(1000);
    ASSERT_EQ(steps.count(), 3);
    EXPECT_EQ(steps.at(2).at(1).toInt(), 8);
    KitTest::Grab(c, "ucupdowntext_up_held");
    QTest::mouseRelease(&c, Qt::LeftButton, {}, up);
    QTest::mousePress(&c, Qt::LeftButton, {}, up);  // at the limit: nothing
    QTest::mouseRelease(&c, Qt::LeftButton, {}, up);
    EXPECT_EQ(steps.count(), 3);

    QSignalSpy keys(&c, &eqwizard::StepNumberField::KeyPress);
    c.Field()->end(false);
    QTest::keyClick(c.Field(), Qt::Key_X);
    // A refused key is reported by itself, while the field goes back to valText, which the steps
    // did not change.
    EXPECT_EQ(keys.at(0).at(0).toString(), "x");
    EXPECT_EQ(c.Field()->text(), "12.5");

    c.Enabled(false);
    EXPECT_EQ(c.Field()->text(), "--");
    // The value is 8 and could step down, so only the disabled state keeps this press silent.
    QTest::mousePress(&c, Qt::LeftButton, {}, c.ButtonRect(0).center());
    EXPECT_EQ(steps.count(), 3);
    EXPECT_EQ(c.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(c.SetValues(3, "abc"));
    KitTest::Grab(c, "ucupdowntext_disabled");

    struct Case {
        qint16 font;
        int height;
    };
    // 6 is raised to 8 and gets that size's height of 13; 10 gives (10 - 8) * 2 + 12 = 16.
    for (const Case k : {Case{6, 13}, Case{10, 16}}) {
        eqwizard::StepNumberField f(&env);
        f.Initialize(k.font, 1, false, UiLayout::Twips(40), UiLayout::Twips(80), 0, 1, 0, true);
        EXPECT_EQ(f.FieldHeight(), k.height) << k.font;
    }
}

TEST(SliderTest, ValuesMapToTheTrackEndsAndDragsClamp) {
    eqwizard::KitEnv env = KitTest::Env();
    eqwizard::VerticalFader s(&env);
    s.Initialize(100, 0, 50, true, 2925, 690, 8, "50", false, true, 0);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    // The inner slider runs one above the fader's own values: 0 to 100 becomes 1 to 101.
    EXPECT_EQ(s.Slider()->minimum(), 1);
    EXPECT_EQ(s.Slider()->maximum(), 101);
    s.Value(100, "100");
    // The largest value sits at the top, so values run opposite to the pixel position.
    EXPECT_EQ(s.ThumbTop(), s.TopMin());
    s.Value(0, "0");
    EXPECT_EQ(s.ThumbTop(), s.TopMax());
    EXPECT_EQ(s.valueText, "0");

    QSignalSpy changed(&s, &eqwizard::VerticalFader::SliderValueChanged);
    QTest::mousePress(s.Thumb(), Qt::LeftButton, {}, QPoint(5, 5));
    // Both drags go far past the track, so the thumb stops at an end and the value at 100 or 0.
    Move(s.Thumb(), QPoint(5, -2000));
    EXPECT_EQ(s.ThumbTop(), s.TopMin());
    EXPECT_EQ(s.SlVal, 100);
    Move(s.Thumb(), QPoint(5, 4000));
    EXPECT_EQ(s.ThumbTop(), s.TopMax());
    EXPECT_EQ(s.SlVal, 0);
    QTest::mouseRelease(s.Thumb(), Qt::LeftButton, {}, QPoint(5, 5));
    // One event for each of the two moves; the release adds none.
    EXPECT_EQ(changed.count(), 2);
    QTest::mouseDClick(s.Thumb(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(changed.last().at(0).toInt(), 0);
    KitTest::Grab(s, "ucslider");
}

TEST(VerticalTabTest, SelectionLookClickAndResize) {
    eqwizard::RotatedTab tab;
    tab.resize(13, 97);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    tab.InitPic("SMOOTHING", false);
    EXPECT_EQ(tab.CaptionColor(), QColor(160, 160, 160));
    const QImage unselected = tab.Picture();
    tab.SelectPic(true);
    EXPECT_EQ(tab.CaptionColor(), QColor(0, 0, 0));
    const QImage once = tab.Picture();
    tab.SelectPic(true);
    EXPECT_EQ(tab.Picture(), once);  // the caption is not printed over itself
    EXPECT_NE(once, unselected);
    KitTest::Grab(tab, "ucverticalpic_selected");

    QSignalSpy clicked(&tab, &eqwizard::RotatedTab::SelectedPic);
    QTest::mouseClick(&tab, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    // The tab is selected, so the click asks for the opposite, false; the host has to call
    // SelectPic to carry it out.
    EXPECT_FALSE(clicked.at(0).at(0).toBool());
    EXPECT_EQ(tab.Picture(), once);  // unchanged until the host answers

    tab.resize(13, 120);  // the background fills the new size, the caption waits
    // Events are handled while waiting, so the check also holds when the picture is rebuilt only
    // after resize has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.Picture().height() == 120; }));
    tab.SelectPic(false);
    EXPECT_EQ(tab.Picture().height(), 120);
    // The argument is twips per pixel: a denser screen has fewer, so 12 needs 17 pixels where 15
    // needs 13.
    EXPECT_EQ(eqwizard::RotatedTab::FontPixelHeight(15), 13);
    EXPECT_EQ(eqwizard::RotatedTab::FontPixelHeight(12), 17);
}

// A caption's glyphs lie inside the tab's border, whatever its script: a Chinese caption, taller
// than a Latin one at the same size, is drawn smaller; a Latin one keeps its size.
TEST(VerticalTabTest, CaptionsStayInsideTheBorder) {
    eqwizard::RotatedTab tab;
    tab.resize(13, 97);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    for (const QString& caption :
         {QStringLiteral("MEASURE"), QStringLiteral("IR WINDOW"), QStringLiteral("音频接口"),
          QStringLiteral("导入 / 导出 IR"), QStringLiteral("后置 EQ")}) {
        SCOPED_TRACE(caption.toStdString());
        tab.InitPic(caption, true);
        const auto texts = tab.Texts();
        ASSERT_EQ(texts.size(), 1u);
        // The caption is measured before its rotation, so the tab's height of 97 is the length
        // here, and one border pixel goes from each side.
        const QRect inside(1, 1, 97 - 2, 13 - 2);  // along, across
        EXPECT_TRUE(inside.contains(Platform::InkRect(texts[0])))
            << Platform::InkRect(texts[0]).height() << " px across";
        if (caption == "MEASURE") {
            EXPECT_EQ(texts[0].Font.pixelSize(),
                      eqwizard::RotatedTab::FontPixelHeight(Platform::PxToTwips(1)));
        }
        // The border's pixels keep the background's colour.
        const QImage pic = tab.Picture();
        // Columns 0 and 12 are the outer ones of the 13 pixel width; row 50 serves as the
        // reference for both.
        for (int y = 0; y < pic.height(); ++y) {
            EXPECT_EQ(pic.pixelColor(0, y), pic.pixelColor(0, 50)) << y;
            EXPECT_EQ(pic.pixelColor(12, y), pic.pixelColor(12, 50)) << y;
        }
    }
}

TEST(PageButtonTest, StatusColoursAndDisabledClicks) {
    eqwizard::PageTabButton b;
    b.Initialize("MEASURE", 8, "tip", 1, 0x141414, 0x00FF00, true, 945, 2130);
    // Status 1 shows amber although green was passed in.
    EXPECT_EQ(b.OutlineColor(), QColor(250, 160, 28));
    EXPECT_EQ(b.CaptionColor(), QColor(250, 160, 28));
    const double left = b.CaptionPos().x();
    b.cCaption("MEASUREMENT");
    // A longer caption starts at the same x, so the text grows to the right only.
    EXPECT_EQ(b.CaptionPos().x(), left);
    b.eStatus(0, "MEASURE");
    EXPECT_EQ(b.OutlineColor(), QColor(128, 128, 128));
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    KitTest::Grab(b, "ucbuttonpage_normal");
    QSignalSpy clicks(&b, &eqwizard::PageTabButton::Click);
    b.eEnabled(false);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);
}

TEST(FieldKeysTest, SelectAllThenTheKeysReplaceTheText) {
    eqwizard::KitEnv env = KitTest::Env(0);
    eqwizard::FramedText f(&env);
    f.Initialize(8, "10", true, 255, 900);
    QSignalSpy keys(&f, &eqwizard::ShapeTextBase::KeyPress);
    // Without the selection, a 7 typed at this caret would give 170; the expected 7 shows that
    // Ctrl+A reached the field.
    f.ValueBox()->setCursorPosition(1);
    QTest::keyClick(f.ValueBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.ValueBox(), "7");
    EXPECT_EQ(f.ValueBox()->text(), "7");
    EXPECT_EQ(keys.count(), 0);  // nothing refused
}
