// GridTab and the row rules: layout and scrolling in twips, typed entry and validation under
// either decimal separator, selection, menus, buttons, and the add and remove rules.
#include "eqwizard/widgets/gridtab.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/designrowtables.h"
#include "eqwizard/widgets/sharedmenus.h"
#include "kittestutil.h"
#include "platform/testsupport/testdialogs.h"

using eqwizard::GridRows;
using eqwizard::GridTab;
namespace TabGrid = eqwizard::DesignRowTables;

namespace {
enum class Inst { TargetSeg, EQTarget, SmoothMagn, AEQPhase, IIRAeq };

// The tool's instances with their set-up arguments.
void Init(GridTab& g, Inst which) {
    switch (which) {
        // The first number is the highest row index, so 39 means forty slots. The larger numbers
        // further on are each column's maximum and minimum: here 24000 to 0, 24000 to 0 and 100 to
        // -100. The last argument says whether the user may edit.
        case Inst::TargetSeg:
            g.InitGrid(39, "START", "STOP", "dB/Oct", 0, 0, 0, 2, 24000, 0, 24000, 0, 100, -100,
                       255, "", "", "", true);
            break;
        case Inst::EQTarget:
            g.InitGrid(9, "FREQ", "GAIN", "Q", 0, 0, 0, 2, 20000, 20, 15, -15, 50, 0.1, 0, "", "",
                       "", true);
            break;
        case Inst::SmoothMagn:
            g.InitGrid(30, "START", "STOP", "OCT", 0, 0, 1, 2, 24000, 0, 24000, 0, 7, 0, 0, "", "",
                       "", true);
            break;
        case Inst::AEQPhase:
            g.InitGrid(9, "FREQ", "BW", "AEQ%", 0, 1, 0, 3, 20000, 20, 3, 0, 100, 0, 1, "", "", "",
                       true);
            break;
        case Inst::IIRAeq:
            g.InitGrid(49, "FREQ", "GAIN", "Q", 0, 0, 0, 0, 20000, 20, 15, -15, 120, 0.4, 0, "", "",
                       "", false);
            break;
    }
}

// Holds one grid together with the environment and the menus it is given. The grid is declared
// last, so it is destroyed first and does not outlive them.
class GridTest : public testing::Test {
protected:
    void Make(Inst which, qint32 decimalComma = 0) {
        env = KitTest::Env(decimalComma);
        grid = std::make_unique<GridTab>(&env);
        grid->SetMenus(&bwMenu, &smoothMenu);
        Init(*grid, which);
        grid->show();
        grid->activateWindow();
        // Focus events reach a widget only in the active window, and committing a cell on leaving
        // it depends on them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    }
    // Types text into a cell as the user does: click, select all, type.
    void Type(int row, int col, const QString& text) {
        QLineEdit* c = grid->Cell(row, col);
        c->setFocus(Qt::MouseFocusReason);
        // Selecting all first makes the keys replace the cell's text; an empty text types nothing
        // and leaves the old one selected.
        c->selectAll();
        QTest::keyClicks(c, text);
    }
    void Enter(int row, int col) { QTest::keyClick(grid->Cell(row, col), Qt::Key_Return); }
    void Leave(int row, int col) { grid->Cell(row, col)->clearFocus(); }
    int Boxes() const { return int(TestSupport::MessageBoxes().Shown().size()); }
    QPoint CellCentre(int row, int col) const { return grid->Cell(row, col)->rect().center(); }

    eqwizard::KitEnv env;
    QMenu bwMenu;
    QMenu smoothMenu;
    std::unique_ptr<GridTab> grid;
};
}  // namespace

TEST_F(GridTest, RowsInUseAreShownInIndexOrderWithGapsClosed) {
    Make(Inst::EQTarget);
    grid->AddAllRowUsed(3, "100", "1", "1", true, true, false);
    grid->AddAllRowUsed(7, "200", "2", "2", true, true, false);
    grid->refreshGrid();
    EXPECT_EQ(grid->RowRect(0).top(), 0);
    // Row 0 is in use from the start and each row takes 330 twips. Row 3 is the second one shown
    // and starts at 330, row 7 the third at 660, and the frame is 3 * 330 = 990 high.
    EXPECT_EQ(grid->RowRect(3).top(), 330);
    EXPECT_EQ(grid->RowRect(7).top(), 660);
    EXPECT_TRUE(grid->RowShown(7));
    EXPECT_FALSE(grid->RowShown(1));
    EXPECT_EQ(grid->FrameBaseRect().height(), 990);
    EXPECT_EQ(grid->FrameBaseRect().top(), 300);
}

TEST_F(GridTest, SixthRowSwitchesToScrollingAndTheLastSlotStopsAdd) {
    Make(Inst::EQTarget);
    EXPECT_EQ(grid->ControlHeight(), 1185);
    for (qint16 i = 1; i <= 4; ++i) grid->AddRow(i, "100", "0", "1", true, true, false);
    // With five rows the scroll bar is parked at 12730, far to the right of the 3225 wide frame.
    EXPECT_EQ(grid->ScrollBarRect().left(), 12730);
    EXPECT_EQ(grid->FrameBaseRect().height(), 1650);
    EXPECT_EQ(grid->FrameBaseRect().width(), 3225);
    EXPECT_EQ(grid->CellRect(0, 3).width(), 1035);
    // Four more rows add 4 * 330 = 1320 to the 1185 of a single row; the sixth row leaves this
    // height unchanged.
    EXPECT_EQ(grid->ControlHeight(), 2505);

    QSignalSpy autosize(grid.get(), &GridTab::AutoSizeGrid);
    // The sixth row brings the bar in at 3030. The third column shrinks for it from 1035 to 840
    // and the frame from 3225 to 2985, and AutoSizeGrid is raised once.
    grid->AddRow(5, "100", "0", "1", true, false, false);
    EXPECT_EQ(autosize.count(), 1);
    EXPECT_EQ(grid->ScrollBarRect(), QRectF(3030, 300, 165, 1650));
    EXPECT_EQ(grid->CellRect(0, 3).width(), 840);
    EXPECT_EQ(grid->ShapeRect(0, 3).width(), 880);
    EXPECT_EQ(grid->FrameBaseRect().width(), 2985);
    // Six rows less five visible give a range of 1; at value 1 the row frame is moved up by one
    // row, to -330.
    EXPECT_EQ(grid->ScrollBar()->ScrollMax(), 1);
    EXPECT_EQ(grid->ScrollBar()->ScrollValue(), 1);  // the new row is the last one shown
    EXPECT_EQ(grid->MovableFrameRect().top(), -330);
    EXPECT_EQ(grid->ControlHeight(), 2505);

    // Rows 6, 7 and 8 each scroll one further, up to 4. Row 9 takes the last slot, so the value
    // stays there and AddEnabled turns false.
    for (qint16 i = 6; i <= 9; ++i) grid->AddRow(i, "100", "0", "1", true, false, false);
    EXPECT_EQ(grid->ScrollBar()->ScrollValue(), 4);  // filling the last slot does not scroll
    EXPECT_FALSE(grid->AddEnabled());
    EXPECT_TRUE(grid->RemoveEnabled());
}

TEST_F(GridTest, ChangeVScrollMovesOneRowWithinTheRange) {
    Make(Inst::EQTarget);
    for (qint16 i = 1; i <= 7; ++i) grid->AddAllRowUsed(i, "1", "1", "1", true, true, false);
    grid->refreshGrid();
    ASSERT_EQ(grid->ScrollBar()->ScrollMax(), 3);
    struct Case {
        qint16 incDecr;
        qint32 value;
    };
    // Only the sign counts: -3 at the top stays at 0, 5 moves a single row, and a step past 3 is
    // held there. The cases build on each other, so their order matters.
    const Case kCases[] = {{0, 0}, {-3, 0}, {5, 1}, {1, 2}, {1, 3}, {1, 3}, {-1, 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.incDecr);
        grid->ChangeVScroll(c.incDecr);
        EXPECT_EQ(grid->ScrollBar()->ScrollValue(), c.value);
        EXPECT_EQ(grid->MovableFrameRect().top(), -330.0 * c.value);
    }
    // The scroll bar's own arrow moves the rows too.
    QSignalSpy changed(grid->ScrollBar(), &PaintedScrollBar::ValueChanged);
    // The value stands at 2 here; one press on the upper arrow brings it to 1, which is -330,
    // already before the release.
    const QRectF up = grid->ScrollBar()->ArrowArea(1);
    QTest::mousePress(grid->ScrollBar(), Qt::LeftButton, {},
                      QPoint(UiLayout::Px(up.center().x()), UiLayout::Px(up.center().y())));
    EXPECT_EQ(grid->MovableFrameRect().top(), -330.0);
    QTest::mouseRelease(grid->ScrollBar(), Qt::LeftButton, {},
                        QPoint(UiLayout::Px(up.center().x()), UiLayout::Px(up.center().y())));
}

TEST_F(GridTest, EachKindStartsAndEndsWithItsDefaultFirstRow) {
    struct Case {
        Inst inst;
        QString shown[3];
        QString stored[3];
        bool enabled;
    };
    // A smoothing grid first shows 20 to 20000 but stores 0 to 24000; for the other two, shown and
    // stored texts agree. The plain grid starts with an empty row that is not yet enabled.
    const Case kCases[] = {
        {Inst::SmoothMagn, {"20", "20000", "OFF"}, {"0", "24000", "OFF"}, true},
        {Inst::AEQPhase, {"1000", "1/3", "100"}, {"1000", "1/3", "100"}, true},
        {Inst::EQTarget, {"", "", ""}, {"", "", ""}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.inst));
        Make(c.inst);
        for (int col = 1; col <= 3; ++col) EXPECT_EQ(grid->CellText(0, col), c.shown[col - 1]);
        EXPECT_EQ(grid->Row(0).Col1, c.stored[0]);
        EXPECT_EQ(grid->Row(0).Col2, c.stored[1]);
        // Row flags hold -1 for true and 0 for false.
        EXPECT_EQ(grid->Row(0).RowEnabled, c.enabled ? -1 : 0);
        EXPECT_EQ(grid->RemoveEnabled(), c.enabled);

        grid->AddRow(1, "100", "200", "1/3", true, true, false);
        // With true as the first argument the table falls back to one row in slot 0, and the row
        // just added is gone too.
        grid->RemoveRow(true, 0);
        EXPECT_EQ(grid->RowsInUse(), 1);
        EXPECT_TRUE(grid->RowShown(0));
        EXPECT_FALSE(grid->RemoveEnabled());
        EXPECT_TRUE(grid->AddEnabled());
        if (c.inst == Inst::SmoothMagn) {
            EXPECT_EQ(grid->CellText(0, 1), "0");  // stored and shown alike now
            EXPECT_EQ(grid->CellText(0, 2), "24000");
        }
    }
}

TEST_F(GridTest, RowWritersRefuseAnIndexOutsideTheSlots) {
    Make(Inst::EQTarget);
    // The highest index was set to 9, so 10 and -1 are both outside. A refused call returns false
    // and leaves the row count at 1.
    EXPECT_FALSE(grid->AddRow(10, "1", "1", "1", true, true, false));
    EXPECT_FALSE(grid->RefreshRow(-1, "1", "1", "1"));
    EXPECT_FALSE(grid->RemoveRowNotUsed(10));
    EXPECT_FALSE(grid->setRemoveFocus(10));
    EXPECT_FALSE(grid->SettaFocus(-1));
    EXPECT_EQ(grid->RowsInUse(), 1);
}

// Done under "C" and under a decimal-comma locale: only the tool's flag decides the separator.
TEST_F(GridTest, TypedValuesAreHeldToTheColumnRangeUnderEitherLocale) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma);
        std::unique_ptr<KitTest::CommaLocale> locale;
        if (comma) {
            locale = std::make_unique<KitTest::CommaLocale>();
            ASSERT_TRUE(locale->Active()) << "the test locale de_DE.UTF-8 was not built";
        }
        Make(Inst::EQTarget, comma ? 1 : 0);
        grid->AddRow(0, "1000", "0", "1", true, true, false);
        QSignalSpy curve(grid.get(), &GridTab::CurveChanged);

        // A value moved to its limit says so, naming the value in force.
        const auto limited = [&](const QString& shown) {
            ASSERT_EQ(Boxes(), 1);
            EXPECT_EQ(TestSupport::MessageBoxes().Shown().back().Text,
                      "Out of range; set to the nearest limit: " + shown);
            TestSupport::MessageBoxes().Clear();
        };
        Type(0, 1, "30000");
        // 30000 goes down to the column's maximum 20000; 5 and 0 below go up to the minimums 20
        // and 0.1.
        Enter(0, 1);
        EXPECT_EQ(grid->CellText(0, 1), "20000");
        limited("20000");
        ASSERT_EQ(curve.count(), 1);
        // The signal carries the row and then its three texts, so argument 3 is the third column.
        EXPECT_EQ(curve.at(0).at(0).toInt(), 0);
        EXPECT_EQ(curve.at(0).at(1).toString(), "20000");
        EXPECT_EQ(curve.at(0).at(2).toString(), "0");

        Type(0, 1, "5");
        Enter(0, 1);
        EXPECT_EQ(grid->CellText(0, 1), "20");
        limited("20");
        Type(0, 3, "0");
        Enter(0, 3);
        EXPECT_EQ(grid->CellText(0, 3), comma ? "0,1" : "0.1");
        limited(comma ? "0,1" : "0.1");
        Type(0, 2, "-2.5");  // the typed point becomes the flag's separator
        Enter(0, 2);
        EXPECT_EQ(grid->Row(0).Col2, comma ? "-2,5" : "-2.5");
        EXPECT_EQ(curve.count(), 4);
        EXPECT_EQ(Boxes(), 0);

        // The key is refused while typing, before any commit, so the count stays at 4 and the cell
        // takes back 20.
        Type(0, 1, "-");  // refused in column 1: message, stored text back
        EXPECT_EQ(Boxes(), 1);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown().back().Text, "Wrong value");
        EXPECT_EQ(TestSupport::MessageBoxes().Shown().back().Title, "");
        EXPECT_EQ(grid->CellText(0, 1), "20");
        EXPECT_EQ(curve.count(), 4);
        TestSupport::MessageBoxes().Clear();
    }
}

TEST_F(GridTest, KeyFilterByColumnAndGrid) {
    struct Case {
        Inst inst;
        int col;
        QString key;
        bool refused;
    };
    // The minus is accepted in the columns whose range goes below zero (-15 and -100) and refused
    // where the minimum is 0.1 or 0.
    const Case kCases[] = {
        {Inst::EQTarget, 1, "a", true},   {Inst::EQTarget, 2, "-", false},
        {Inst::EQTarget, 3, "-", true},   {Inst::TargetSeg, 3, "-", false},
        {Inst::TargetSeg, 1, "-", true},  {Inst::EQTarget, 2, "7", false},
        {Inst::EQTarget, 2, "+", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key.toStdString() + " col " + std::to_string(c.col));
        Make(c.inst);
        grid->AddRow(0, "100", "2", "3", true, true, false);
        TestSupport::MessageBoxes().Clear();
        Type(0, c.col, "1");
        QTest::keyClicks(grid->Cell(0, c.col), c.key);
        EXPECT_EQ(Boxes(), c.refused ? 1 : 0);
        const QString stored = QStringList{"100", "2", "3"}[c.col - 1];
        // An accepted key does not have to leave a valid number: 1- stays in the cell, since
        // values are judged on a commit.
        EXPECT_EQ(grid->CellText(0, c.col), c.refused ? stored : "1" + c.key);
    }
}

TEST_F(GridTest, SelectAllAndARefusedKeyStartTheEntryOver) {
    Make(Inst::EQTarget);
    grid->AddRow(0, "100", "2", "3", true, true, false);
    QSignalSpy curve(grid.get(), &GridTab::CurveChanged);
    QLineEdit* c = grid->Cell(0, 2);
    c->setFocus(Qt::MouseFocusReason);
    c->setCursorPosition(1);
    QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Boxes(), 0);
    EXPECT_EQ(c->selectedText(), "2");
    // The 1 is accepted and replaces the 2; the a then throws the entry away. As the stored text
    // comes back selected, the next keys replace it, giving -4 and not 2-4.
    QTest::keyClicks(c, "1a");  // refused: message, the stored text back and selected
    EXPECT_EQ(Boxes(), 1);
    EXPECT_EQ(c->text(), "2");
    EXPECT_EQ(c->selectedText(), "2");
    QTest::keyClicks(c, "-4");
    Enter(0, 2);
    EXPECT_EQ(grid->Row(0).Col2, "-4");
    EXPECT_EQ(curve.count(), 1);
}

TEST_F(GridTest, UnchangedOrEmptiedCellsCommitNothing) {
    Make(Inst::EQTarget);
    grid->AddRow(0, "1000", "0", "1", true, true, false);
    QSignalSpy curve(grid.get(), &GridTab::CurveChanged);
    grid->Cell(0, 1)->setFocus();
    Enter(0, 1);  // unchanged
    Type(0, 2, "");
    QTest::keyClick(grid->Cell(0, 2), Qt::Key_Backspace);
    Leave(0, 2);  // emptied: stored text back, no message
    EXPECT_EQ(grid->CellText(0, 2), "0");
    Type(0, 3, "4");
    Leave(0, 3);  // a changed cell commits on leaving
    EXPECT_EQ(Boxes(), 0);
    // Only the last edit, from 1 to 4, changed a stored value, so visits to three cells give one
    // event.
    ASSERT_EQ(curve.count(), 1);
    EXPECT_EQ(curve.at(0).at(3).toString(), "4");
}

TEST_F(GridTest, StartAboveStopIsLoweredToTheStop) {
    for (const Inst inst : {Inst::SmoothMagn, Inst::TargetSeg}) {
        SCOPED_TRACE(int(inst));
        Make(inst);
        grid->AddRow(0, "100", "1000", inst == Inst::SmoothMagn ? "1/3" : "3", true, true, false);
        QSignalSpy curve(grid.get(), &GridTab::CurveChanged);
        Type(0, 1, "5000");
        // 5000 lies within the column's range but above the stop, so it becomes 1000 and the event
        // shows start and stop alike.
        Enter(0, 1);
        ASSERT_EQ(curve.count(), 1);
        EXPECT_EQ(curve.at(0).at(1).toString(), "1000");
        EXPECT_EQ(curve.at(0).at(2).toString(), "1000");
        EXPECT_EQ(grid->CellText(0, 1), "1000");
        Type(0, 2, "500");  // whichever cell was edited, the start comes down to the stop
        Enter(0, 2);
        ASSERT_EQ(curve.count(), 2);
        EXPECT_EQ(curve.at(1).at(1).toString(), "500");
    }
}

TEST_F(GridTest, SmoothingRowWithoutAStopIsIncomplete) {
    Make(Inst::SmoothMagn);
    grid->AddRow(1, "", "", "OFF", true, false, false);
    // Leaving the default row's first cell (focused at activation) commits it: its shown band
    // differs from the stored one. Only row 1 is watched here.
    grid->Cell(1, 1)->setFocus();
    QSignalSpy curve(grid.get(), &GridTab::CurveChanged);
    Type(1, 1, "300");
    // Leaving is lenient: the half-filled row keeps its typed 300 without a message or an event.
    // Return on the same cell reports it and restores the stored empty text.
    Leave(1, 1);  // guarded: needs all three cells
    EXPECT_EQ(grid->CellText(1, 1), "300");
    EXPECT_EQ(Boxes(), 0);
    grid->Cell(1, 1)->setFocus();
    Enter(1, 1);  // the stop is no number: wrong value, stored text back
    EXPECT_EQ(Boxes(), 1);
    EXPECT_EQ(grid->CellText(1, 1), "");

    // A menu choice on such a row neither commits nor complains.
    Type(1, 1, "300");
    QTest::mousePress(grid->Cell(1, 3), Qt::LeftButton, {}, CellCentre(1, 3));
    EXPECT_TRUE(smoothMenu.isVisible());
    smoothMenu.hide();
    // Entry 3 is 1/3. The text goes into the cell, but the row still has no stop, so the box count
    // stays at 1 and RowEnabled at 0.
    grid->SmothingOctMenuItemSelected(3);
    EXPECT_EQ(grid->CellText(1, 3), "1/3");
    EXPECT_EQ(Boxes(), 1);
    EXPECT_EQ(curve.count(), 0);
    EXPECT_EQ(grid->Row(1).RowEnabled, 0);
}

TEST_F(GridTest, BandwidthMenuCommitsOnlyAChangedChoice) {
    Make(Inst::AEQPhase);
    QSignalSpy curve(grid.get(), &GridTab::CurveChanged);
    QSignalSpy select(grid.get(), &GridTab::SendItemSelect);
    QTest::mousePress(grid->Cell(0, 2), Qt::LeftButton, {}, CellCentre(0, 2));
    EXPECT_TRUE(bwMenu.isVisible());
    bwMenu.hide();
    EXPECT_EQ(eqwizard::SharedMenus::Owner(&bwMenu), 1);  // the phase grid
    EXPECT_EQ(grid->MenuRow(), 0);
    EXPECT_EQ(select.count(), 1);
    // Choosing what is already stored is no change and raises nothing; entry 3 turns 1/3 into 1/6
    // and commits at once.
    grid->BWCorrMenuItemSelected(2);  // "1/3", as stored
    EXPECT_EQ(curve.count(), 0);
    grid->BWCorrMenuItemSelected(3);
    ASSERT_EQ(curve.count(), 1);
    EXPECT_EQ(curve.at(0).at(2).toString(), "1/6");
}

TEST_F(GridTest, SelectionFollowsClicksAndTheHost) {
    Make(Inst::EQTarget);
    grid->AddRow(1, "100", "1", "1", true, true, false);
    QSignalSpy select(grid.get(), &GridTab::SendItemSelect);
    QTest::mouseClick(grid->Cell(1, 1), Qt::LeftButton, {}, CellCentre(1, 1));
    // Column 1 sends the selection on the press and again on the release, column 3 just once,
    // hence 2 and then 3.
    EXPECT_EQ(select.count(), 2);  // down and up in column 1
    QTest::mouseClick(grid->Cell(1, 3), Qt::LeftButton, {}, CellCentre(1, 3));
    EXPECT_EQ(select.count(), 3);
    EXPECT_EQ(select.at(2).at(0).toInt(), 1);
    EXPECT_EQ(grid->CellBorder(1, 2), QColor(250, 160, 28));
    EXPECT_EQ(grid->Row(1).RowSelected, -1);

    grid->setRemoveFocus(1);
    EXPECT_EQ(grid->CellBorder(1, 2), QColor(130, 129, 132));
    // Together with the setRemoveFocus before it, this raises one event, the fourth. The argument
    // -1 clears the highlight silently and returns true; 10 is refused, so the count ends at 4.
    grid->setSelection(0);
    EXPECT_EQ(select.count(), 4);
    EXPECT_TRUE(grid->setSelection(-1));
    EXPECT_EQ(grid->CellBorder(0, 1), QColor(130, 129, 132));
    EXPECT_FALSE(grid->setSelection(10));
    EXPECT_EQ(select.count(), 4);
}

TEST_F(GridTest, ButtonsRaiseRequestsOnlyWhileEnabled) {
    Make(Inst::EQTarget);
    QSignalSpy add(grid.get(), &GridTab::SendAddRow);
    QSignalSpy remove(grid.get(), &GridTab::SendRemoveRow);
    // Button 0 adds and button 1 removes. The only row is still empty, so the click on button 1
    // raises nothing.
    QTest::mouseClick(grid->ButtonWidget(1), Qt::LeftButton);  // one uncommitted row: disabled
    QTest::mouseClick(grid->ButtonWidget(0), Qt::LeftButton);
    EXPECT_EQ(add.count(), 1);
    EXPECT_EQ(remove.count(), 0);
    grid->BtnAutoCorr(true);
    EXPECT_TRUE(grid->AutoActive());
    EXPECT_TRUE(grid->ButtonWidget(2)->isHidden());
}

TEST_F(GridTest, ReadOnlyGridIgnoresTheUser) {
    Make(Inst::IIRAeq);
    grid->AddRow(0, "100", "1", "1", true, true, false);
    QSignalSpy curve(grid.get(), &GridTab::CurveChanged);
    QSignalSpy select(grid.get(), &GridTab::SendItemSelect);
    QSignalSpy add(grid.get(), &GridTab::SendAddRow);
    QTest::mouseClick(grid->Cell(0, 1), Qt::LeftButton, {}, CellCentre(0, 1));
    QTest::keyClicks(grid->Cell(0, 1), "5a");
    QTest::keyClick(grid->Cell(0, 1), Qt::Key_Return);
    QTest::mouseClick(grid->ButtonWidget(0), Qt::LeftButton);
    grid->setSelection(0);
    // Counts cannot be negative, so a sum of 0 proves that the clicks, the keys, Return and
    // setSelection each raised nothing.
    EXPECT_EQ(curve.count() + select.count() + add.count() + Boxes(), 0);
    EXPECT_EQ(grid->CellText(0, 1), "100");
    // No button strip: the control ends below its rows, above where the strip would sit.
    EXPECT_FALSE(grid->ButtonWidget(0)->isVisible());
    EXPECT_GT(grid->ControlHeight(), grid->FrameBaseRect().bottom());
    EXPECT_LT(grid->ControlHeight(), grid->FrameBtnRect().top());
}

// The row rules against the grid they keep in step.
class TabGridRulesTest : public GridTest {
protected:
    // Fills the host's rows and the grid with the same values, so that the row rules start from
    // matching tables. Row i holds 100 * (i + 1), so row 2 is 300, and LastRow is an index, not a
    // count.
    void Fill(GridRows& rows, int count) {
        for (int i = 0; i < count; ++i) {
            rows.Rows[i] = {QString::number(100 * (i + 1)), QString::number(i), "1", -1, -1, 0};
            grid->AddRow(qint16(i), rows.Rows[i].Col1, rows.Rows[i].Col2, "1", true, true, false);
        }
        rows.LastRow = qint16(count - 1);
    }
};

TEST_F(TabGridRulesTest, RemovingRowTwoOfFiveMovesTheLaterRowsUp) {
    Make(Inst::TargetSeg);
    GridRows rows;
    TabGrid::InitRows(rows, 39);
    Fill(rows, 5);
    rows.CurrentRow = 2;
    // Row 2 holds 300, so the remaining order is 100, 200, 400, 500. Slot 4 is vacated in both
    // tables, LastRow goes from 4 to 3, and CurrentRow becomes -1, which stands for no row.
    ASSERT_TRUE(TabGrid::RemoveRow(rows, 2, *grid, TabGrid::RemoveKind::Plain, nullptr, "OFF"));
    const QString want[4] = {"100", "200", "400", "500"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows.Rows[i].Col1, want[i]);
        EXPECT_EQ(grid->CellText(i, 1), want[i]);
        EXPECT_TRUE(grid->RowShown(i));
    }
    EXPECT_EQ(rows.Rows[4].RowAdded, 0);
    EXPECT_FALSE(grid->RowShown(4));
    EXPECT_EQ(grid->Row(4).Col1, "");
    EXPECT_EQ(rows.LastRow, 3);
    EXPECT_EQ(rows.CurrentRow, -1);
}

TEST_F(TabGridRulesTest, RemovingTheOnlyRowLeavesTheKindsDefault) {
    struct Case {
        Inst inst;
        TabGrid::RemoveKind kind;
        QString col1;
        qint16 added, selected, lastRow;
    };
    // Smoothing and correction put a default back into row 0. A plain table ends with no row in
    // use, and LastRow then keeps the removed index 2.
    const Case kCases[] = {
        {Inst::SmoothMagn, TabGrid::RemoveKind::Smoothing, "20", -1, -1, 0},
        {Inst::AEQPhase, TabGrid::RemoveKind::Correction, "1000", -1, 0, 0},
        {Inst::EQTarget, TabGrid::RemoveKind::Plain, "", 0, 0, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.inst));
        Make(c.inst);
        GridRows rows;
        TabGrid::InitRows(rows, grid->ItemMax());
        rows.Rows[2] = {"300", "1", "1", -1, -1, 0};
        rows.LastRow = 2;
        grid->RemoveRow(true, 0);
        grid->AddRow(2, "300", "1", "1", true, true, false);
        TabGrid::RemoveRow(rows, 2, *grid, c.kind, nullptr, "OFF");
        EXPECT_EQ(rows.Rows[0].Col1, c.col1);
        EXPECT_EQ(rows.Rows[0].RowAdded, c.added);
        EXPECT_EQ(rows.Rows[0].RowSelected, c.selected);
        EXPECT_EQ(rows.LastRow, c.lastRow);
        EXPECT_EQ(grid->RowsInUse(), c.added ? 1 : 0);
        EXPECT_FALSE(grid->RowShown(2));
    }
}

TEST_F(TabGridRulesTest, EqBandsMoveWithTheirRows) {
    Make(Inst::EQTarget);
    GridRows rows;
    TabGrid::InitRows(rows, 9);
    Fill(rows, 3);
    eqwizard::EqBands bands{};
    // Band i gets gain i and frequency 100 * (i + 1), which makes each move traceable. InUse
    // starts false so that the last check proves RemoveRow sets it.
    for (int i = 0; i < 10; ++i) bands[i] = {false, 100.0 * (i + 1), double(i), 1.0 + i};
    TabGrid::RemoveRow(rows, 1, *grid, TabGrid::RemoveKind::Plain, &bands, "OFF");
    // Removing row 1 shifts all later bands, not just those of the three filled rows: band 1 takes
    // 300 from band 2, and band 8 takes gain 9 from band 9.
    EXPECT_EQ(bands[1].Freq, 300);
    EXPECT_EQ(bands[8].Gain, 9);
    EXPECT_EQ(bands[9].Gain, 0);
    EXPECT_EQ(bands[9].Freq, 1000);  // only the gain of the vacated band is cleared
    for (const auto& b : bands) EXPECT_TRUE(b.InUse);
}

TEST_F(TabGridRulesTest, AddGoesAfterTheLastRowAndNeverPastTheEnd) {
    Make(Inst::TargetSeg);
    GridRows rows;
    TabGrid::InitRows(rows, 39);
    Fill(rows, 3);
    rows.Rows[1].RowSelected = -1;
    rows.CurrentRow = 1;
    // The new row goes to slot 3 although row 1 is current. It is in use but not enabled, and the
    // old selection flag is cleared while CurrentRow stays 1.
    TabGrid::AddRow(rows, *grid);
    EXPECT_EQ(rows.LastRow, 3);
    EXPECT_EQ(rows.Rows[3].RowAdded, -1);
    EXPECT_EQ(rows.Rows[3].RowEnabled, 0);
    EXPECT_EQ(rows.Rows[1].RowSelected, 0);
    EXPECT_EQ(rows.CurrentRow, 1);
    EXPECT_TRUE(grid->RowShown(3));
    EXPECT_EQ(grid->CellText(3, 1), "");

    // Row 0 out of use and the last row in use: the table is full although a slot is free.
    Make(Inst::EQTarget);
    TabGrid::InitRows(rows, 9);
    // Two calls are needed to empty the grid: the first puts row 0 back to its default, the second
    // takes that row out of use.
    grid->RemoveRow(true, 0);
    grid->RemoveRowNotUsed(0);
    rows.LastRow = 0;  // the design page's start for an empty table
    // LastRow starts at 0, so nine calls fill slots 1 to 9 and slot 0 stays free. A tenth call
    // changes nothing, as rows are only added after the last one.
    for (int i = 0; i < 9; ++i) TabGrid::AddRow(rows, *grid);
    EXPECT_EQ(rows.LastRow, 9);
    EXPECT_EQ(grid->RowsInUse(), 9);
    EXPECT_FALSE(grid->AddEnabled());
    TabGrid::AddRow(rows, *grid);
    EXPECT_EQ(rows.LastRow, 9);
    EXPECT_EQ(rows.Rows.size(), 10u);
}

TEST_F(GridTest, GrabsForReview) {
    Make(Inst::EQTarget);
    grid->AddRow(0, "1000", "-3", "1.4", true, true, false);
    grid->AddRow(1, "4000", "2", "0.7", true, true, false);
    grid->setSelection(1);
    KitTest::Grab(*grid, "gridtab_eq_selected");
    // Rows 2 to 6 bring the total to seven, two more than fit, so the picture includes the scroll
    // bar.
    for (qint16 i = 2; i <= 6; ++i) grid->AddRow(i, "100", "0", "1", true, true, false);
    KitTest::Grab(*grid, "gridtab_eq_scrolling");
    Make(Inst::SmoothMagn);
    KitTest::Grab(*grid, "gridtab_smoothing_default");
}
