// eqwizard/plotengine/axisentry.cpp — typed axis limits.
#include "eqwizard/plotengine/axisentry.h"

#include "eqwizard/plotengine/plotnumber.h"
#include "platform/vbnum.h"

namespace PlotCore {

namespace {
// Turns a range record into the two limit texts of a plot, and a typed limit back into a record
// value. Both directions work in the typed unit, which differs from the record's only for time (ms
// against seconds). RowOf supplies the bounds, least gap, decimals and unit factor that
// ConfirmAxisEntry applies; phase has no row, so its fixed limits cannot be entered.
struct EntryRow {
    // Time and magnitude bounds leave room for the gap: a lower limit of at most 499 still fits 1
    // below the upper bound of 500.
    double lowMin, lowMax, upMin, upMax, gap;
    int typedDecimals;
    double toRecord;  // typed unit -> record unit
};

std::optional<EntryRow> RowOf(qint16 kind) {
    switch (kind) {
    case kTime: return EntryRow{-2000, 1998, -1998, 2000, 2, 2, 0.001};
    case kMagn: return EntryRow{-500, 499, -499, 500, 1, 2, 1};
    case kUnwrap: return EntryRow{-10000, 10000, -10000, 10000, 30, 2, 1};
    case kGroupDly: return EntryRow{-5000, 5000, -5000, 5000, 12, 1, 1};
    default: return std::nullopt;
    }
}
}  // namespace

std::optional<std::array<QString, 2>> AxisLimitTexts(qint16 kind, const RangeRecord& r,
                                                     double shift, QChar dec) {
    using Platform::RoundHalfEven;
    switch (kind) {
    case kTime:
        return std::array<QString, 2>{NumText(RoundHalfEven(r.XMin * 1000, 2) - shift, 2, dec),
                                      NumText(RoundHalfEven(r.XMax * 1000, 2) - shift, 2, dec)};
    case kMagn:
        return std::array<QString, 2>{NumText(RoundHalfEven(r.YMin, 2) - shift, 2, dec),
                                      NumText(RoundHalfEven(r.YMax, 2) - shift, 2, dec)};
    case kPhase: return std::array<QString, 2>{"-180", "180"};
    case kUnwrap:
    case kGroupDly:
        return std::array<QString, 2>{NumText(RoundHalfEven(r.YMin, 1) - shift, 1, dec),
                                      NumText(RoundHalfEven(r.YMax, 1) - shift, 1, dec)};
    default: return std::nullopt;
    }
}

std::optional<AxisEntryResult> ConfirmAxisEntry(qint16 kind, int index,
                                                const std::array<QString, 2>& boxes, double other,
                                                QChar dec) {
    const auto row = RowOf(kind);
    if (!row || index < 0 || index > 1) return std::nullopt;
    // Starts as a copy of both boxes, so the box not being confirmed comes back unchanged.
    AxisEntryResult res{boxes, 0};
    auto own = ParseNum(boxes[std::size_t(index)], dec);
    const auto oth = ParseNum(boxes[std::size_t(1 - index)], dec);
    if (!own || !oth) return std::nullopt;
    // Rounded first, so the order check sees the value that will be stored.
    double v = Platform::RoundHalfEven(*own, row->typedDecimals);
    // Order is checked against the other box's text: magnitude 5 typed above a lower 10 becomes
    // 11.
    if (index == 1 && *oth >= v) v = *oth + row->gap;
    if (index == 0 && !(*oth > v)) v = *oth - row->gap;
    const double lo = index == 0 ? row->lowMin : row->upMin;
    const double hi = index == 0 ? row->lowMax : row->upMax;
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    // Rounded again, since the other box plus or minus the gap can carry more decimals than the
    // kind allows.
    v = Platform::RoundHalfEven(v, row->typedDecimals);
    // The record's other limit is the one kept: never store a reversed or too narrow range.
    const double otherTyped = other / row->toRecord;
    // Half a gap is tolerated before the value is moved: with a magnitude record of 9.8 below, 10
    // is only 0.2 away and becomes 10.8.
    if (index == 1 && v - otherTyped < row->gap * 0.5) v = otherTyped + row->gap;
    if (index == 0 && otherTyped - v < row->gap * 0.5) v = otherTyped - row->gap;
    res.Boxes[std::size_t(index)] = NumText(v, dec);
    res.Stored = v * row->toRecord;
    return res;
}

}  // namespace PlotCore
