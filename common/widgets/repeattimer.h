// common/widgets/repeattimer.h — the auto-repeat timer of the step buttons. It runs on a
// QTimer; in manual mode (tests) no real timer runs and Advance delivers the ticks that fall due.
#pragma once
#include <QObject>
#include <QTimer>

class RepeatTimer : public QObject {
    Q_OBJECT
public:
    explicit RepeatTimer(QObject* parent = nullptr);
    // Starts or restarts: the next tick falls intervalMs from now.
    void Start(int intervalMs);
    void Stop();
    bool IsActive() const { return m_active; }
    int Interval() const { return m_interval; }
    // Manual mode: ticks come only from Advance.
    void SetManual(bool manual);
    // Manual mode: lets ms of time pass and emits each tick due in it, in order; a tick handler
    // may stop or restart the timer.
    void Advance(int ms);
signals:
    void Tick();

private:
    QTimer m_timer;
    bool m_manual = false;
    bool m_active = false;
    int m_interval = 0;
    int m_elapsed = 0;  // manual mode: time since the last tick or start
};
