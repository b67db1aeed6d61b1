// GridTabFile on its own: heights and the scroll bar by row count, scrolling and refills, the
// order of its events for a click, and the clicks it ignores.
#include "eqwizard/listen/gridtabfile.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"

namespace {

using eqwizard::GridTabFile;
using UiLayout::Height;
using UiLayout::Left;
using UiLayout::Top;
using UiLayout::Width;

// Empties the grid first, since rows must be added from 0 upwards, and ends with the re-layout
// that neither RemoveAllRow nor AddAllRowUsed does. The rows are enabled, unchecked and
// unselected.
void Fill(GridTabFile& g, int rows) {
    g.RemoveAllRow();
    for (int i = 0; i < rows; ++i)
        g.AddAllRowUsed(qint16(i), QStringLiteral("F%1").arg(i), false, true, false);
    g.FinishAdd();
}

TEST(GridTabFileTest, SizeAndScrollBarFollowTheRowCount) {
    GridTabFile g;
    g.InitGrid(0, true);
    g.AddAllRowUsed(0, QString(), false, false, false);
    g.FinishAdd();
    EXPECT_EQ(Height(g.FrameBase()), 330);  // one empty row shown
    g.RemoveAllRow();
    g.FinishAdd();
    // The one row left by RemoveAllRow is unused and takes no row height; the base shrinks to 1
    // twip and the control to 60 more than that.
    EXPECT_EQ(Height(g.FrameBase()), 1);
    EXPECT_EQ(Height(&g), 61);

    struct Case {
        int rows;
        double baseHeight, labelWidth, frameWidth;
        bool scrollBar;
        qint32 upper;
    };
    // A row is 330 twips high and five are visible, so the base stops growing at 5 * 330 = 1650.
    // From six rows on the label gives up 255 twips to the scroll bar and the upper limit is rows
    // - 5, so 12 rows give 7. The 100 in the rows without a bar is not compared.
    const Case kCases[] = {{1, 330, 2865, 3225, false, 100},
                           {5, 1650, 2865, 3225, false, 100},
                           {6, 1650, 2610, 2985, true, 1},
                           {12, 1650, 2610, 2985, true, 7}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rows);
        Fill(g, c.rows);
        EXPECT_EQ(Height(g.FrameBase()), c.baseHeight);
        // The movable frame keeps the full height of all rows; the base shows a part of it.
        EXPECT_EQ(Height(g.MovableFrame()), c.rows * 330);
        EXPECT_EQ(Width(g.LabelFile(0)), c.labelWidth);
        EXPECT_EQ(Width(g.FrameBase()), c.frameWidth);
        EXPECT_EQ(Top(g.FrameRow(qint16(c.rows - 1))), (c.rows - 1) * 330);
        EXPECT_EQ(!g.ScrollBar()->isHidden(), c.scrollBar);
        // Without need of it the bar is hidden and also moved far to the right, to 12730.
        EXPECT_EQ(Left(g.ScrollBar()), c.scrollBar ? 3030 : 12730);
        if (c.scrollBar) {
            EXPECT_EQ(g.ScrollBar()->ScrollMax(), c.upper);
        }
    }

    // Twelve rows scrolled to the end show rows 7..11; a refill with eight lowers the value.
    g.ChangeVScroll(-1);
    // The step up at the top had no effect.
    EXPECT_EQ(g.ScrollBar()->ScrollValue(), 0);
    // Two steps more than the limit of 7, to show that the surplus is ignored.
    for (int i = 0; i < 9; ++i) g.ChangeVScroll(1);
    EXPECT_EQ(g.ScrollBar()->ScrollValue(), 7);
    // Seven rows of 330 twips have moved above the visible part.
    EXPECT_EQ(Top(g.MovableFrame()), -2310);
    Fill(g, 8);
    EXPECT_EQ(g.ScrollBar()->ScrollMax(), 3);
    // The old value 7 exceeds the new limit 8 - 5 = 3 and is lowered to it, and the frame follows
    // to -3 * 330 = -990.
    EXPECT_EQ(g.ScrollBar()->ScrollValue(), 3);
    EXPECT_EQ(Top(g.MovableFrame()), -990);
}

TEST(GridTabFileTest, ClickEventsInOrderAndTheClicksItIgnores) {
    GridTabFile g;
    g.InitGrid(0, true);
    Fill(g, 4);
    g.resize(400, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // One list for all three signals, so that the order between different events can be compared
    // too.
    std::vector<std::string> events;
    QObject::connect(&g, &GridTabFile::SendCheckFile, [&](qint16 i, bool v) {
        events.push_back("3:" + std::to_string(i) + (v ? "T" : "F"));
    });
    QObject::connect(&g, &GridTabFile::SendItemSelect,
                     [&](qint16 i) { events.push_back("2:" + std::to_string(i)); });
    QObject::connect(&g, &GridTabFile::SendStoreFile,
                     [&](qint16 i) { events.push_back("4:" + std::to_string(i)); });

    QTest::mouseClick(g.LabelFile(2), Qt::LeftButton);
    // Every row is unchecked first, the clicked one included, then row 2 is checked, and only then
    // is the selection reported.
    EXPECT_EQ(events, (std::vector<std::string>{"3:0F", "3:1F", "3:2F", "3:3F", "3:2T", "2:2"}));
    EXPECT_TRUE(g.Row(2).RowSelected);
    EXPECT_EQ(g.RowBorder(2), QColor(0xFA, 0xA0, 0x1C));
    EXPECT_EQ(g.RowBorder(1), QColor(0x82, 0x81, 0x84));

    events.clear();
    QTest::mouseClick(g.ImgCheckBox(2), Qt::LeftButton);  // a checked box stays checked
    EXPECT_TRUE(events.empty());
    QTest::mouseDClick(g.LabelFile(1), Qt::LeftButton);
    // QTest's double click also sends the presses of a single click, so the test looks for event 4
    // among the others instead of comparing the whole list.
    EXPECT_NE(std::find(events.begin(), events.end(), "4:1"), events.end());

    // A row added as selected is shown in grey; a display-only grid raises nothing.
    g.AddAllRowUsed(1, QStringLiteral("F1"), false, true, true);
    EXPECT_EQ(g.RowBorder(1), QColor(0x82, 0x81, 0x84));
    // The lambdas stay connected; the refill keeps the display-only state, and clearing the list
    // after it leaves only what the click itself raises.
    g.InitGrid(3, false);
    Fill(g, 4);
    events.clear();
    QTest::mouseClick(g.LabelFile(0), Qt::LeftButton);
    EXPECT_TRUE(events.empty());
}

}  // namespace
