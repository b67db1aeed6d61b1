// rackpilot/link/tilegrid.h — module TileGrid: the 6 x 6 grid of tile cells in the main
// window, in twips of its client area. Cell k lies in column k / 6 and row k % 6.
#pragma once
#include <QtGlobal>
#include <array>

namespace TileGrid {

extern qint32 OriginTop, OriginLeft;  // 100, 100
extern qint32 CellWidth, CellHeight;  // 3500, 1600: steps between columns and rows
extern qint32 CellCount;              // 36
struct Cell {
    float Top = 0;
    float Left = 0;
};
extern std::array<Cell, 36> Cells;

inline constexpr qint16 kFallbackCell = 20;  // where a tile with an unusable cell goes
inline constexpr int kTileTopOffset = 60;    // tile position inside its cell
inline constexpr int kTileLeftOffset = 100;

void InitGrid();
// The first cell no other listed slot 1..32 uses; cell 0 when all are taken.
void AssignFreeCell(qint16 slot);
// Moves a listed slot's tile to its cell (creating the tile when there is none); a cell outside
// 0..35 becomes kFallbackCell first. Needs DeviceSlots::Views; without it nothing moves.
void PlaceTile(qint16 slot);
// The cell whose area holds a tile dropped at top, left; every point gives a cell 0..35.
qint16 CellAtPoint(double top, double left);

}  // namespace TileGrid
