/*
 * Checks the tile grid against fake views: the corners in the cell table, the search for a free
 * cell, the placing of a tile and the lookup of the cell under a point. The tests list slots in
 * the shared device table and then read back the cell kept there and the position the fake tile
 * was moved to.
 */
#include "rackpilot/link/tilegrid.h"

#include <gtest/gtest.h>

#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/linktestutil.h"

namespace {

class GridTest : public SlotTableTest {
protected:
    void SetUp() override {
        SlotTableTest::SetUp();
        DeviceSlots::Views = &views;
    }
    // Lists the slot first, since PlaceTile ignores one that is not listed. The returned reference
    // holds until the tile set destroys that tile.
    FakeTile& ListAndPlace(qint16 slot) {
        DeviceTables::DeviceTable[slot].Listed = -1;
        TileGrid::AssignFreeCell(slot);
        TileGrid::PlaceTile(views.Tiles(), slot);
        return static_cast<FakeTile&>(*views.Tiles().Find(slot));
    }
    FakeViews views;
};

TEST_F(GridTest, CellsRunDownEachColumn) {
    EXPECT_EQ(TileGrid::kCells[0].Top, 100);
    EXPECT_EQ(TileGrid::kCells[7].Top, 1700);
    EXPECT_EQ(TileGrid::kCells[7].Left, 3600);
    EXPECT_EQ(TileGrid::kCells[35].Left, 17600);
}

TEST_F(GridTest, DevicesTakeTheFirstFreeCellAndSitInside) {
    for (qint16 s = 1; s <= 6; ++s) ListAndPlace(s);
    const FakeTile& seventh = ListAndPlace(7);
    EXPECT_EQ(DeviceTables::DeviceTable[7].TileCell, 6);
    // Cell 6 is column 1, row 0: top 100 + 60, left 3600 + 100.
    EXPECT_EQ(seventh.Top, 160);
    EXPECT_EQ(seventh.Left, 3700);
    EXPECT_EQ(static_cast<FakeTile&>(*views.Tiles().Find(1)).Left, 200);

    DeviceSlots::RemoveDevice(3);  // frees cell 2
    ListAndPlace(9);
    EXPECT_EQ(DeviceTables::DeviceTable[9].TileCell, 2);
}

TEST_F(GridTest, UnusableCellFallsBackToCell20) {
    FakeTile& tile = ListAndPlace(4);
    DeviceTables::DeviceTable[4].TileCell = 255;
    TileGrid::PlaceTile(views.Tiles(), 4);
    EXPECT_EQ(DeviceTables::DeviceTable[4].TileCell, 20);
    EXPECT_EQ(tile.Top, TileGrid::kCells[20].Top + 60);
    EXPECT_EQ(tile.Left, TileGrid::kCells[20].Left + 100);
}

TEST_F(GridTest, CellAtPointCoversEveryPoint) {
    struct Case {
        double top, left;
        qint16 cell;
    };
    // The point 3300, 17599 lies in row 2 and one twip short of column 5, so 4 * 6 + 2 = 26.
    const Case kCases[] = {{50, 50, 0},      {1700, 3600, 7}, {20000, 20000, 35}, {1699, 3599, 0},
                           {-500, 7100, 12}, {8100, 50, 5},   {3300, 17599, 26},  {100, 17600, 30}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.top << "," << c.left);
        EXPECT_EQ(TileGrid::CellAtPoint(c.top, c.left), c.cell);
    }
}

}  // namespace
