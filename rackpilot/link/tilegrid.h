// rackpilot/link/tilegrid.h — module TileGrid: the 6 x 6 grid of tile cells in the main
// window, in twips of its client area. Cell k lies in column k / 6 and row k % 6.
#pragma once
#include <QtGlobal>
#include <array>

namespace DeviceSlots {
class TileSet;
}

namespace TileGrid {

inline constexpr qint32 kOriginTop = 100;  // top left corner of cell 0
inline constexpr qint32 kOriginLeft = 100;
inline constexpr qint32 kCellWidth = 3500;  // steps between columns and rows
inline constexpr qint32 kCellHeight = 1600;
inline constexpr qint32 kCellCount = 36;
inline constexpr int kRows = 6;
inline constexpr int kColumns = 6;

struct Cell {
    float Top = 0;
    float Left = 0;
};
// The top left corner of each cell.
inline constexpr std::array<Cell, kCellCount> kCells = [] {
    std::array<Cell, kCellCount> cells{};
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            cells[c * kRows + r] = {float(kOriginTop + kCellHeight * r),
                                    float(kOriginLeft + kCellWidth * c)};
    return cells;
}();

inline constexpr qint16 kFallbackCell = 20;  // where a tile with an unusable cell goes
inline constexpr int kTileTopOffset = 60;    // tile position inside its cell
inline constexpr int kTileLeftOffset = 100;

// The first cell no other listed slot 1..32 uses; cell 0 when all are taken.
void AssignFreeCell(qint16 slot);
// Moves a listed slot's tile of tiles to its cell (creating the tile when there is none); a cell
// outside 0..35 becomes kFallbackCell first.
void PlaceTile(DeviceSlots::TileSet& tiles, qint16 slot);
// The cell whose area holds a tile dropped at top, left; every point gives a cell 0..35.
qint16 CellAtPoint(double top, double left);

}  // namespace TileGrid
