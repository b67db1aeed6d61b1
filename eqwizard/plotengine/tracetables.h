// eqwizard/plotengine/tracetables.h — per-kind trace tables of a plot (names, colours, shown
// flags, draw positions), their defaults, and the 16-bit position / visibility file format.
#pragma once
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "eqwizard/plotengine/plotshared.h"

struct TraceColorEntry {
    quint32 Color = 0;   // &HBBGGRR
    qint16 ColorSet = 0;  // -1 once AddCurve gave the colour (the trace has data)
};

struct KindTraces {
    qint16 TraceCount = -1;  // highest trace index
    std::vector<TraceColorEntry> Colors;
    std::vector<TraceRecord> Table;
    std::vector<qint16> Positions;  // 0 = front
};

using TraceCounts = std::array<qint16, 5>;
using KindValues = std::array<std::vector<qint16>, 5>;

// The design plot's counts: 5 time, 10 magnitude, 7 for each phase-like kind.
inline constexpr TraceCounts kDesignTraceCounts = {4, 9, 6, 6, 6};

class TraceTables {
public:
    // Resizes every kind to 0..counts[k], keeping names, colours and ColorSet; clears positions.
    void Resize(const TraceCounts& counts);
    // Names and colours from the design catalogue of views, positions from the list given (or
    // the defaults), shown flags: every time trace, every other trace but trace 2.
    void FillEntries(const PlotViewState& views, const std::optional<KindValues>& positions);
    // Default shown flags (time 0..2; magnitude 3, 9; phase-like 3, 6).
    void ApplyDefaultVisibility();
    // Takes colours from the design catalogue of views (time 0..4, magnitude 0..9, phase-like
    // 0..6).
    void RefreshColors(const PlotViewState& views);

    KindTraces& Kind(qint16 k) { return m_kinds[std::size_t(k)]; }
    const KindTraces& Kind(qint16 k) const { return m_kinds[std::size_t(k)]; }
    TraceCounts Counts() const;
    // Lowest trace with this position on kind k; 0 when none.
    qint16 TraceOrderIndex(qint16 k, qint16 position) const;
    qint16 FrontTrace(qint16 k) const;  // the last trace at position 0

    KindValues PositionValues() const;
    KindValues ShownValues() const;
    // Shown flags normalised to -1 / 0.
    void SetShownValues(const KindValues& shown);

private:
    std::array<KindTraces, 5> m_kinds;
};

// Default positions of trace i per kind (kinds 2..4 share the third list).
const std::vector<qint16>& DefaultPositions(qint16 kind);

// Position and visibility files: 16-bit little-endian values, kind after kind, trace 0 first.
// Their values come first and anything after them is ignored: a reader takes at most five kinds
// of 32768 values.
inline constexpr qint64 kMaxTraceFileBytes = 5 * 2 * 32768;
std::vector<quint8> EncodeTraceValues(const KindValues& values);
// The file is taken only when it holds at least one value per trace (the first bytes read);
// positions must be a permutation of 0..count per kind (designSpare: the design default's trace
// 2 at 9 on the phase-like kinds allowed).
std::optional<KindValues> DecodeTracePositions(std::span<const quint8> bytes,
                                               const TraceCounts& counts, bool designSpare = true);
// Shown flags normalised: non-zero -> -1.
std::optional<KindValues> DecodeTraceShown(std::span<const quint8> bytes, const TraceCounts& counts);
