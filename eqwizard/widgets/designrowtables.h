// eqwizard/widgets/designrowtables.h — module DesignRowTables: the design page's row tables and the
// rules that change them from the grids' ADD and REMOVE buttons. Each rule changes the table
// first, then brings the given grid in step; the table is the master, the grid a view of it.
#pragma once
#include <array>

#include "eqwizard/widgets/gridrow.h"

namespace eqwizard {

class GridTab;

// One preset target-EQ or post-EQ band, parallel to row i of its table.
struct EqBand {
    bool InUse = false;
    double Freq = 0;
    double Gain = 0;
    double Q = 0;
};
using EqBands = std::array<EqBand, 10>;

namespace DesignRowTables {

// Sizes a table to 0..maxRow with every row empty and LastRow, CurrentRow -1.
void InitRows(GridRows& rows, qint16 maxRow);

// RowSelected false for every row; nothing else, the grid included.
void ClearRowSelection(GridRows& rows);

// The add rule of the target-segment, EQ and smoothing grids: row LastRow + 1 becomes an empty
// row in use, not enabled; every selection flag is cleared; the grid shows the new row.
// A full table (LastRow = MaxRow) is left alone: no row is written past the end.
void AddRow(GridRows& rows, GridTab& grid);

enum class RemoveKind { Plain, Smoothing, Correction };

// The remove rule: rows below k move up, the last row is emptied, a smoothing or correction
// table that ends empty gets its default row 0, the grid is rebuilt row by row, LastRow is the
// last row in use (unchanged when none is), CurrentRow -1. bands: the EQ variants' band
// objects, moved up with their rows (nullptr for the others). offText: the OFF caption of the
// smoothing default row. An index outside 0..MaxRow changes nothing (false).
bool RemoveRow(GridRows& rows, qint16 k, GridTab& grid, RemoveKind kind, EqBands* bands,
               const QString& offText);

}  // namespace DesignRowTables
}  // namespace eqwizard
