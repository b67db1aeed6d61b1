// eqwizard/plotengine/zoomhistory.cpp — undo/redo history of one axis range.
#include "eqwizard/plotengine/zoomhistory.h"

void ZoomHistory::Reset(const ZoomEntry& e) {
    m_entries.assign(1, e);
    m_top = m_pos = 0;
}

void ZoomHistory::Push(const ZoomEntry& e) {
    if (m_entries.empty()) {  // never reset: the current range is the only entry
        Reset(e);
        return;
    }
    // The largest qint16: one more would overflow m_top. Dropping entry 0 moves the others down by
    // one, so m_pos follows to keep naming the same entry.
    if (m_top == 32767) {
        m_entries.erase(m_entries.begin());
        --m_top;
        if (m_pos > 0) --m_pos;
    }
    ++m_top;
    m_entries.resize(std::size_t(m_top) + 1);
    m_entries[std::size_t(m_top)] = e;
    ++m_pos;
}

std::optional<ZoomEntry> ZoomHistory::Undo() {
    if (m_pos <= 0 || m_entries.empty()) return std::nullopt;
    --m_pos;
    return m_entries[std::size_t(m_pos)];
}

std::optional<ZoomEntry> ZoomHistory::Redo() {
    // Also covers a history that was never reset, where both counters are 0.
    if (m_pos >= m_top) return std::nullopt;
    ++m_pos;
    return m_entries[std::size_t(m_pos)];
}
