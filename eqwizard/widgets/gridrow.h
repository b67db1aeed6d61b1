// eqwizard/widgets/gridrow.h — GridRow and GridRows: one row of a three-column parameter table
// (three cell texts, three 16-bit flags, -1 true and 0 false) and a table of such rows.
#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

namespace eqwizard {

struct GridRow {
    QString Col1;
    QString Col2;
    QString Col3;
    qint16 RowAdded = 0;     // the row is in use
    qint16 RowEnabled = 0;   // the row holds accepted values
    qint16 RowSelected = 0;  // the row is the selected one
};

struct GridRows {
    std::vector<GridRow> Rows;  // indices 0..MaxRow
    qint16 LastRow = -1;        // last row in use; -1 when the table is empty
    qint16 CurrentRow = -1;     // selected row; -1 for none
    qint16 MaxRow = -1;         // highest index of Rows
};

inline qint16 Flag(bool b) { return b ? qint16(-1) : qint16(0); }

}  // namespace eqwizard
