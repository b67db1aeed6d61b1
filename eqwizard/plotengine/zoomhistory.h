// eqwizard/plotengine/zoomhistory.h — undo/redo history of one adjustable axis range.
#pragma once
#include <QtGlobal>
#include <optional>
#include <vector>

struct ZoomEntry {
    float XMin = 0, XMax = 0, YMin = 0, YMax = 0;  // ranges rounded to single precision
};

class ZoomHistory {
public:
    // One entry holding e; Top = Pos = 0.
    void Reset(const ZoomEntry& e);
    // Appends e after the newest entry and moves Pos by one. At 32767 entries the oldest is
    // dropped so the counters never overflow.
    void Push(const ZoomEntry& e);
    // The entry to apply, or nullopt at the oldest / newest end (nothing changes then).
    std::optional<ZoomEntry> Undo();
    std::optional<ZoomEntry> Redo();
    bool Empty() const { return m_entries.empty(); }
    qint16 Top() const { return m_top; }
    qint16 Pos() const { return m_pos; }
    const std::vector<ZoomEntry>& Entries() const { return m_entries; }

private:
    std::vector<ZoomEntry> m_entries;
    qint16 m_top = 0, m_pos = 0;
};
