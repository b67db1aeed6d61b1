/*
 * Counts off a repeating interval, on a QTimer in normal use and by adding up the time given to
 * Advance in manual mode; both ways end in the Tick signal.
 */
#include "common/widgets/repeattimer.h"

RepeatTimer::RepeatTimer(QObject* parent) : QObject(parent) {
    connect(&m_timer, &QTimer::timeout, this, &RepeatTimer::Tick);
}

void RepeatTimer::Start(int intervalMs) {
    m_active = true;
    m_interval = intervalMs;
    m_elapsed = 0;
    if (!m_manual) m_timer.start(intervalMs);
}

void RepeatTimer::Stop() {
    m_active = false;
    m_elapsed = 0;
    m_timer.stop();
}

void RepeatTimer::SetManual(bool manual) {
    m_manual = manual;
    if (manual)
        m_timer.stop();
    else if (m_active)
        m_timer.start(m_interval);
}

void RepeatTimer::Advance(int ms) {
    if (!m_manual) return;
    int left = ms;
    // State is read afresh each round because a Tick handler may call Start or Stop. An interval
    // of 0 uses up no time and would loop forever, so it gives no ticks here.
    while (m_active && m_interval > 0 && left >= m_interval - m_elapsed) {
        left -= m_interval - m_elapsed;
        m_elapsed = 0;
        emit Tick();
    }
    if (m_active) m_elapsed += left;
}
