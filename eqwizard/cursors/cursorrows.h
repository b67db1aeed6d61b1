// eqwizard/cursors/cursorrows.h — what the plot cursors read of the design page: its grid row
// tables, the EQ band values and the correction range boxes. The design page owns and writes
// them; a plot only reads them through a pointer it is given.
#pragma once
#include <QString>
#include <array>
#include <iterator>

#include "eqwizard/widgets/designrowtables.h"
#include "eqwizard/widgets/gridrow.h"

struct DesignPageRows {
    eqwizard::GridRows TargetSegRows, TargetPeqRows, PostEqRows, SmoothMagnRows, SmoothPhaseRows;
    eqwizard::GridRows MagnCorrRows, PhaseCorrRows, MagnCorrAutoRows, PhaseCorrAutoRows;
    eqwizard::EqBands TargetPeqBands{}, PostEqBands{};
    bool MagnCorrAuto = false, PhaseCorrAuto = false;  // automatic-points flags
    std::array<QString, 4> TextFreqMinMax;  // magnitude low, high, phase low, high (Hz)
    const eqwizard::GridRows& MagnCorrActive() const { return MagnCorrAuto ? MagnCorrAutoRows : MagnCorrRows; }
    const eqwizard::GridRows& PhaseCorrActive() const { return PhaseCorrAuto ? PhaseCorrAutoRows : PhaseCorrRows; }
};

// Row i of a table, or null when the table has no such row.
inline const eqwizard::GridRow* RowAt(const eqwizard::GridRows& t, int i) {
    return i >= 0 && i < std::ssize(t.Rows) ? &t.Rows[std::size_t(i)] : nullptr;
}
