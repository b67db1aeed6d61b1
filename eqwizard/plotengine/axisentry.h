// eqwizard/plotengine/axisentry.h — the two typed axis limits of a plot: the texts shown for
// a range, and the check of a confirmed box (order, bounds, rounding) before it is stored.
#pragma once
#include "eqwizard/plotengine/plotaxes.h"

#include <QString>
#include <array>
#include <optional>

namespace PlotCore {

// Box texts of the kind's adjustable limits minus the pan offset (ms for time); phase shows
// "-180" / "180"; nullopt for a kind above 4.
std::optional<std::array<QString, 2>> AxisLimitTexts(qint16 kind, const RangeRecord& r,
                                                     double shift, QChar dec);

struct AxisEntryResult {
    std::array<QString, 2> Boxes;  // both boxes as they stand after the corrections
    double Stored = 0;             // the new limit in the record's unit (seconds for time)
};

// Enter in box index (0 lower, 1 upper) of kinds 0, 1, 3, 4. other is the record's other
// limit in the record's unit: a value that would not leave the least gap to it is moved to it
// minus (or plus) the gap. nullopt: a box holds no number (the wrong-value path).
std::optional<AxisEntryResult> ConfirmAxisEntry(qint16 kind, int index,
                                                const std::array<QString, 2>& boxes, double other,
                                                QChar dec);

}  // namespace PlotCore
