// eqwizard/cursors/dragtimer.cpp — the event-loop drag timer.
#include "eqwizard/cursors/dragtimer.h"

QtDragTimer::QtDragTimer() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (Tick) Tick();
    });
}

// Starting a running QTimer restarts it, so only the latest Arm's interval counts.
void QtDragTimer::Arm(int ms) { m_timer.start(ms); }
