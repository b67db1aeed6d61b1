// eqwizard/cursors/cursorrows.h — what the plot cursors read of the design page: the grid row
// tables (texts and flags), the PEQ band values and the correction range boxes. The design page
// owns and writes them; a plot only reads them through a pointer it is given.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

struct CursorRow {
    QString col1, col2, col3;  // numbers in the locale's format
    qint16 used = 0;           // -1: the row exists
    qint16 hasValues = 0;      // -1: the row holds values
    qint16 selected = 0;       // -1: the row has the grid's focus
};

struct CursorRowTable {
    std::vector<CursorRow> rows;
    qint16 lastUsed = -1;     // index of the last used row, -1 none
    qint16 SelectedRow = -1;  // the grid's selected row, -1 none
    const CursorRow* Row(int i) const {
        return i >= 0 && i < int(rows.size()) ? &rows[std::size_t(i)] : nullptr;
    }
};

struct PeqBandValues {
    double Freq = 1000;  // Hz
    double Gain = 0;     // dB
};

struct DesignPageRows {
    CursorRowTable TargetSegRows, TargetPeqRows, PostEqRows, SmoothMagnRows, SmoothPhaseRows;
    CursorRowTable MagnCorrRows, PhaseCorrRows, MagnCorrAutoRows, PhaseCorrAutoRows;
    std::array<PeqBandValues, 10> TargetPeqBands{}, PostEqBands{};
    bool MagnCorrAuto = false, PhaseCorrAuto = false;  // automatic-points flags
    std::array<QString, 4> TextFreqMinMax;  // magnitude low, high, phase low, high (Hz)
    const CursorRowTable& MagnCorrActive() const { return MagnCorrAuto ? MagnCorrAutoRows : MagnCorrRows; }
    const CursorRowTable& PhaseCorrActive() const { return PhaseCorrAuto ? PhaseCorrAutoRows : PhaseCorrRows; }
};
