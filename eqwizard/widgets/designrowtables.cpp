/*
 * Applies row changes to the table and then repeats them on the grid, so the grid never decides
 * what a row holds. InitRows has to run first, because the other functions index rows up to
 * MaxRow. LastRow is where AddRow appends, and RemoveRow sets it again after closing the gap.
 */
#include "eqwizard/widgets/designrowtables.h"

#include "eqwizard/widgets/gridtab.h"

namespace eqwizard::DesignRowTables {

void InitRows(GridRows& rows, qint16 maxRow) {
    // MaxRow is an index, so 9 gives ten rows. A negative maxRow still leaves one row, which keeps
    // Rows[0] valid, while AddRow refuses to fill it.
    rows.Rows.assign(std::size_t(std::max<qint16>(maxRow, 0)) + 1, GridRow{});
    rows.MaxRow = maxRow;
    rows.LastRow = -1;
    rows.CurrentRow = -1;
}

void ClearRowSelection(GridRows& rows) {
    for (GridRow& r : rows.Rows) r.RowSelected = 0;
}

void AddRow(GridRows& rows, GridTab& grid) {
    // Tested before the increment, so LastRow cannot pass MaxRow.
    if (rows.LastRow >= rows.MaxRow) return;
    const qint16 n = ++rows.LastRow;
    GridRow& row = rows.Rows[n];
    // Flags are stored as -1 for true and 0 for false.
    row.RowAdded = -1;
    row.RowEnabled = 0;
    ClearRowSelection(rows);
    row.Col1.clear();
    row.Col2.clear();
    row.Col3.clear();
    grid.AddRow(n, QString(), QString(), QString(), true, false, false);
}

bool RemoveRow(GridRows& rows, qint16 k, GridTab& grid, RemoveKind kind, EqBands* bands,
               const QString& offText) {
    const qint16 maxRow = rows.MaxRow;
    if (k < 0 || k > maxRow) return false;
    // Copies upward in ascending order, so each row is read before it is overwritten. Removing row
    // 1 of rows 0 to 3 moves 2 to 1 and 3 to 2, and LastRow ends as 2.
    for (int i = k; i < maxRow; ++i) {
        rows.Rows[i] = rows.Rows[i + 1];
        if (bands && i + 1 < int(bands->size())) {
            (*bands)[i].Gain = (*bands)[i + 1].Gain;
            (*bands)[i].Freq = (*bands)[i + 1].Freq;
            (*bands)[i].Q = (*bands)[i + 1].Q;
        }
    }
    rows.Rows[maxRow] = GridRow{};
    if (bands && maxRow < int(bands->size())) (*bands)[maxRow].Gain = 0;

    // Looked for after the shift, so the default row appears only when the removed row was the
    // last one in use.
    bool any = false;
    for (const GridRow& r : rows.Rows) any = any || r.RowAdded;
    if (!any && kind == RemoveKind::Smoothing)
        rows.Rows[0] = GridRow{QStringLiteral("20"), QStringLiteral("20000"), offText, -1, -1, -1};
    if (!any && kind == RemoveKind::Correction)
        rows.Rows[0] = GridRow{
            QStringLiteral("1000"), QStringLiteral("1/3"), QStringLiteral("100"), -1, -1, 0};

    for (int i = maxRow; i >= 0; --i) {
        const GridRow& r = rows.Rows[i];
        if (r.RowAdded)
            grid.AddRow(qint16(i), r.Col1, r.Col2, r.Col3, true, r.RowEnabled != 0,
                        r.RowSelected != 0);
        else
            grid.RemoveRowNotUsed(qint16(i));
        if (bands && i < int(bands->size())) (*bands)[i].InUse = true;
    }
    // The rebuild lays the grid out at each row in use; when row 0 is not in use the last call
    // did not, so the grid is laid out once more to show what the table holds.
    if (!rows.Rows[0].RowAdded) grid.refreshGrid();
    for (int i = maxRow; i >= 0; --i)
        if (rows.Rows[i].RowAdded) {
            rows.LastRow = qint16(i);
            break;
        }
    rows.CurrentRow = -1;
    return true;
}

}  // namespace eqwizard::DesignRowTables
