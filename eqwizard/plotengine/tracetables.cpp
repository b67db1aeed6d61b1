// eqwizard/plotengine/tracetables.cpp — trace tables, defaults and the trace state file format.
#include "eqwizard/plotengine/tracetables.h"

#include "platform/bytes.h"

#include <algorithm>

namespace {

// Keeps names, colours, shown flags and draw positions for five kinds of trace, and converts
// positions and flags to and from a flat run of 16-bit values. Resize comes first, because it sets
// the counts and vector lengths that filling and decoding rely on. FillEntries then takes decoded
// positions or the defaults below, where entry i is the depth of trace i. Decoding accepts or
// rejects all five kinds together, so a bad file cannot replace just some of them.
const std::vector<qint16> kTimePositions = {3, 2, 0, 4, 1};
const std::vector<qint16> kMagnPositions = {4, 3, 9, 1, 6, 5, 2, 7, 8, 0};
// Trace 2 has depth 9, outside 0..6, so a search through the depths of these seven traces does not
// find it.
const std::vector<qint16> kPhasePositions = {4, 3, 9, 1, 5, 2, 0};

// The result refers into views, which must outlive its use.
const std::vector<quint32>& CatalogueColors(const PlotViewState& views, qint16 k) {
    return k == 0 ? views.DesignColorsTime
                  : (k == 1 ? views.DesignColorsMagn : views.DesignColorsPhase);
}

// Ticks off each value once, so {1, 0, 1} fails at its third entry. An empty list passes.
bool ValidPositions(const std::vector<qint16>& p, qint16 kind, bool designSpare) {
    const int n = int(p.size());
    std::vector<bool> seen(std::size_t(n), false);
    for (int i = 0; i < n; ++i) {
        const qint16 v = p[std::size_t(i)];
        // With ten or more entries 9 is an ordinary depth, so it then goes through the duplicate
        // check like the rest.
        if (designSpare && kind >= 2 && i == 2 && v == 9 && n <= 9) continue;  // the default's spare slot
        if (v < 0 || v >= n || seen[std::size_t(v)]) return false;
        seen[std::size_t(v)] = true;
    }
    return true;
}

std::optional<KindValues> ReadValues(std::span<const quint8> bytes, const TraceCounts& counts) {
    std::size_t needed = 0;
    // Counts are highest indices, so the design counts {4, 9, 6, 6, 6} need 36 values, or 72
    // bytes.
    for (qint16 c : counts) needed += std::size_t(c + 1) * 2;
    if (bytes.size() < needed) return std::nullopt;
    Platform::ByteReader r(bytes.first(needed));
    KindValues out;
    for (std::size_t k = 0; k < 5; ++k) {
        out[k].resize(std::size_t(counts[k] + 1));
        for (qint16& v : out[k]) {
            quint16 u = 0;
            if (!r.U16LE(u)) return std::nullopt;
            // Restores the sign: 0xFFFF becomes -1, the stored form of a shown flag.
            v = qint16(u);
        }
    }
    return out;
}
}  // namespace

const std::vector<qint16>& DefaultPositions(qint16 kind) {
    return kind == 0 ? kTimePositions : (kind == 1 ? kMagnPositions : kPhasePositions);
}

void TraceTables::Resize(const TraceCounts& counts) {
    for (std::size_t k = 0; k < 5; ++k) {
        KindTraces& t = m_kinds[k];
        t.TraceCount = counts[k];
        const std::size_t n = std::size_t(std::max<int>(0, counts[k] + 1));
        t.Colors.resize(n);
        t.Table.resize(n);
        // Every trace is at depth 0 until FillEntries runs.
        t.Positions.assign(n, 0);
    }
}

void TraceTables::FillEntries(const PlotViewState& views,
                              const std::optional<KindValues>& positions) {
    for (qint16 k = 0; k < 5; ++k) {
        KindTraces& t = m_kinds[std::size_t(k)];
        const auto& names = PlotShared::DesignTraceNames()[std::size_t(k)];
        const auto& colors = CatalogueColors(views, k);
        const auto& pos = positions ? (*positions)[std::size_t(k)] : DefaultPositions(k);
        for (qint16 i = 0; i <= t.TraceCount; ++i) {
            const auto u = std::size_t(i);
            const bool shown = k == 0 || i != 2;
            const quint32 c = u < colors.size() ? colors[u] : 0;
            // Writes only the table. The drawing colour and its ColorSet mark in Colors stay as
            // they were.
            t.Table[u] = {i, qint16(shown ? -1 : 0), u < std::size_t(names.size()) ? names[int(i)] : QString(),
                          QString::number(c)};
            // A trace beyond the end of the list gets its own index as depth, so an added
            // magnitude trace 10 goes to 10.
            t.Positions[u] = u < pos.size() ? pos[u] : i;
        }
    }
}

void TraceTables::ApplyDefaultVisibility() {
    for (qint16 k = 0; k < 5; ++k) {
        KindTraces& t = m_kinds[std::size_t(k)];
        for (qint16 i = 0; i <= t.TraceCount; ++i) {
            bool on = false;
            if (k == 0) on = i <= 2;
            else if (k == 1) on = i == 3 || i == 9;
            else on = i == 3 || i == 6;
            t.Table[std::size_t(i)].Shown = on ? -1 : 0;
        }
    }
}

void TraceTables::RefreshColors(const PlotViewState& views) {
    for (qint16 k = 0; k < 5; ++k) {
        KindTraces& t = m_kinds[std::size_t(k)];
        const auto& colors = CatalogueColors(views, k);
        for (std::size_t i = 0; i < t.Table.size() && i < colors.size(); ++i) {
            // ColorSet is left alone, so a new colour does not make a trace without data count as
            // drawable.
            t.Colors[i].Color = colors[i];
            t.Table[i].ColorText = QString::number(colors[i]);
        }
    }
}

TraceCounts TraceTables::Counts() const {
    TraceCounts c{};
    for (std::size_t k = 0; k < 5; ++k) c[k] = m_kinds[k].TraceCount;
    return c;
}

qint16 TraceTables::TraceOrderIndex(qint16 k, qint16 position) const {
    if (k < 0 || k > 4) return 0;
    const auto& p = m_kinds[std::size_t(k)].Positions;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] == position) return qint16(i);
    // The same answer as a real match on trace 0; callers cannot tell them apart.
    return 0;
}

// Differs from TraceOrderIndex(k, 0), which takes the first match: when five traces all have depth
// 0, this gives 4 and that gives 0.
qint16 TraceTables::FrontTrace(qint16 k) const {
    qint16 front = 0;
    const auto& p = m_kinds[std::size_t(k)].Positions;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] == 0) front = qint16(i);
    return front;
}

KindValues TraceTables::PositionValues() const {
    KindValues v;
    for (std::size_t k = 0; k < 5; ++k) v[k] = m_kinds[k].Positions;
    return v;
}

KindValues TraceTables::ShownValues() const {
    KindValues v;
    for (std::size_t k = 0; k < 5; ++k)
        for (const TraceRecord& r : m_kinds[k].Table) v[k].push_back(r.Shown);
    return v;
}

void TraceTables::SetShownValues(const KindValues& shown) {
    // Surplus values are ignored, and rows without a value keep their flag.
    for (std::size_t k = 0; k < 5; ++k)
        for (std::size_t i = 0; i < m_kinds[k].Table.size() && i < shown[k].size(); ++i)
            m_kinds[k].Table[i].Shown = shown[k][i] ? -1 : 0;
}

// No counts are written, so the reader must be given the same ones.
std::vector<quint8> EncodeTraceValues(const KindValues& values) {
    Platform::ByteWriter w;
    for (const auto& kind : values)
        for (qint16 v : kind) w.I16LE(v);
    return w.Take();
}

std::optional<KindValues> DecodeTracePositions(std::span<const quint8> bytes,
                                               const TraceCounts& counts, bool designSpare) {
    auto v = ReadValues(bytes, counts);
    if (!v) return std::nullopt;
    // One bad kind discards the whole list.
    for (qint16 k = 0; k < 5; ++k)
        if (!ValidPositions((*v)[std::size_t(k)], k, designSpare)) return std::nullopt;
    return v;
}

std::optional<KindValues> DecodeTraceShown(std::span<const quint8> bytes, const TraceCounts& counts) {
    auto v = ReadValues(bytes, counts);
    if (!v) return std::nullopt;
    for (auto& kind : *v)
        for (qint16& s : kind) s = s ? -1 : 0;
    return v;
}
