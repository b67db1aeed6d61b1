/*
 * Gives listed devices a cell in the tile grid, moves their tiles there and finds the cell for a
 * dropped tile. The cell number is kept in the device table, so AssignFreeCell has to run before
 * PlaceTile for a new device; otherwise its unset cell ends up as the fallback.
 */
#include "rackpilot/link/tilegrid.h"

#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/tileset.h"

namespace TileGrid {

void AssignFreeCell(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    DeviceTables::DeviceTable[slot].TileCell = 0;
    for (qint16 cell = 0; cell < kCellCount; ++cell) {
        bool taken = false;
        // The slot itself is skipped, so a listed slot can get its own cell again, and cells of
        // unlisted slots count as free.
        for (int other = 1; other < DeviceTables::kSlotCount && !taken; ++other)
            taken = other != slot && DeviceTables::DeviceTable[other].Listed != 0 &&
                    DeviceTables::DeviceTable[other].TileCell == cell;
        if (!taken) {
            DeviceTables::DeviceTable[slot].TileCell = cell;
            return;
        }
    }
}

void PlaceTile(DeviceSlots::TileSet& tiles, qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot) || DeviceTables::DeviceTable[slot].Listed == 0) return;
    DeviceEntry& e = DeviceTables::DeviceTable[slot];
    if (e.TileCell < 0 || e.TileCell >= kCellCount) e.TileCell = kFallbackCell;
    DeviceSlots::DeviceTile* tile = tiles.Get(slot);
    if (!tile) return;
    const Cell& cell = kCells[e.TileCell];
    tile->MoveTile(cell.Top + kTileTopOffset, cell.Left + kTileLeftOffset);
}

qint16 CellAtPoint(double top, double left) {
    // The last row stands unless a row above it matches, so points below the grid land in row 5.
    int row = kRows - 1;
    if (top < kCells[0].Top) {
        row = 0;
    } else {
        for (int i = 1; i < kRows; ++i)
            if (kCells[i - 1].Top <= top && top < kCells[i].Top) {
                row = i - 1;
                break;
            }
    }
    if (left < kCells[0].Left) return qint16(row);
    int column = kColumns - 1;
    for (int i = 1; i < kColumns; ++i)
        if (kCells[kRows * (i - 1)].Left <= left && left < kCells[kRows * i].Left) {
            column = i - 1;
            break;
        }
    return qint16(column * kRows + row);
}

}  // namespace TileGrid
