// The group gain fader: typed entry, double-click, drag and the silent Upload.
#include "rackpilot/groups/groupgainfader.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "common/widgets/uilayout.h"
#include "platform/testsupport/testdialogs.h"

namespace {

// Drives one GroupGainFader through its value box, its thumb and Upload, and counts what comes out
// of GainChanged. The expected values fix the scale: a code is ten times the level plus 120, so 0
// is -12 dB, 120 is 0 dB and 240 is 12 dB. The fixture shows the fader and waits for its window
// before a test sends keys or mouse events.
class FaderTest : public testing::Test {
protected:
    void SetUp() override {
        fader.Initialize(0, 0);
        fader.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fader));
    }
    // The box is emptied first, because keyClicks adds to the text already there; Return then
    // commits the entry.
    void Type(const QString& text) {
        fader.ValueBox()->clear();
        QTest::keyClicks(fader.ValueBox(), text);
        QTest::keyClick(fader.ValueBox(), Qt::Key_Return);
    }
    GroupGainFader fader;
};

TEST_F(FaderTest, TypedValuesGoToTheNearestCodeAndAreLimited) {
    struct Case {
        const char* typed;
        int code;
    };
    // 0.04 dB is 120.4 and goes down to 120, 0.06 is 120.6 and goes up to 121, and the tie 0.05
    // goes up as well. 15 would be code 270 and -20 code -80, so they end at 240 and 0.
    const Case kCases[] = {{"0.04", 120}, {"0.06", 121}, {"15", 240}, {"-20", 0},
                           {"-12", 0},    {"0.05", 121}, {"3.3", 153}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        // No case expects code 60, so each entry is a real change of value.
        fader.Upload(60);
        QSignalSpy spy(&fader, &GroupGainFader::GainChanged);
        Type(QString::fromLatin1(c.typed));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy[0][0].value<quint8>(), c.code);
        EXPECT_EQ(fader.ValueBox()->text(), GroupGainFader::LevelText(qint16(c.code)));
    }
}

TEST_F(FaderTest, ATextThatIsNoNumberIsRefusedAndTheValueShownAgain) {
    fader.Upload(150);
    QSignalSpy spy(&fader, &GroupGainFader::GainChanged);
    // A lone minus sign has no digits to read, so code 150 must stay and show as 3 again (150 / 10
    // - 12).
    fader.ValueBox()->setText(QStringLiteral("-"));
    QTest::keyClick(fader.ValueBox(), Qt::Key_Return);
    EXPECT_EQ(spy.count(), 0);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, QStringLiteral("Wrong Value."));
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, QStringLiteral("GAIN"));
    EXPECT_EQ(fader.ValueBox()->text(), QStringLiteral("3"));
}

TEST_F(FaderTest, UploadShowsWithoutAnEventAndDoubleClickGivesOneEventAt0dB) {
    QSignalSpy spy(&fader, &GroupGainFader::GainChanged);
    fader.Upload(120);
    EXPECT_EQ(fader.ValueBox()->text(), QStringLiteral("0"));
    EXPECT_NEAR(fader.ThumbTop(), 1305, 1);
    fader.Upload(240);
    EXPECT_EQ(fader.ValueBox()->text(), QStringLiteral("12"));
    // The top falls from 1305 to 400 over 120 codes, about 7.5 units a code, so the tolerance of 1
    // is less than one code.
    EXPECT_NEAR(fader.ThumbTop(), 400, 1);
    fader.Upload(0);
    EXPECT_EQ(fader.ValueBox()->text(), QStringLiteral("-12"));
    EXPECT_EQ(spy.count(), 0);
    // The double click also sends plain presses and releases to the thumb; these must not add
    // events of their own.
    QTest::mouseDClick(fader.ThumbSl(), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<quint8>(), 120);
}

TEST_F(FaderTest, DragFromBottomToTopReportsEachCodeOnceEndingAt240) {
    fader.Upload(0);
    QSignalSpy spy(&fader, &GroupGainFader::GainChanged);
    QWidget* thumb = fader.ThumbSl();
    const QPoint grab(thumb->width() / 2, thumb->height() / 2);
    QTest::mousePress(thumb, Qt::LeftButton, {}, grab);
    // The position is local to the thumb, which moves along, so the same point 8 px above the grab
    // asks for another 8 px each time.
    for (int k = 0; k < 400; ++k) {  // 8 px up per move, past the top
        QMouseEvent move(QEvent::MouseMove, QPointF(grab.x(), grab.y() - 8),
                         thumb->mapToGlobal(QPointF(grab.x(), grab.y() - 8)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(thumb, &move);
    }
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, grab);
    ASSERT_GT(spy.count(), 0);
    EXPECT_EQ(spy.last()[0].value<quint8>(), 240);
    // -1 lies below the lowest code, so a first report of 0 would pass too.
    int last = -1;
    for (const auto& args : spy) {
        const int code = args[0].value<quint8>();
        EXPECT_GT(code, last);  // strictly rising: each code once
        last = code;
    }
    EXPECT_NEAR(fader.ThumbTop(), 400, 1);
}

}  // namespace
