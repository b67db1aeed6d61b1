// eqwizard/cursors/dragtimer.h — the one-shot drag timer of a plot: every mouse move re-arms it
// and its tick runs one drag step with the newest pointer state. QtDragTimer runs on the event
// loop; ManualDragTimer is stepped by a test's clock.
#pragma once
#include <QTimer>
#include <functional>

class DragTimer {
public:
    virtual ~DragTimer() = default;
    // (Re)starts the countdown; a pending tick is replaced, so at most one tick per expiry.
    virtual void Arm(int ms) = 0;
    virtual bool Armed() const = 0;
    std::function<void()> Tick;  // set by the owner; called once per expiry
};

class QtDragTimer : public DragTimer {
public:
    QtDragTimer();
    void Arm(int ms) override;
    bool Armed() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// Time moves only by Advance.
class ManualDragTimer : public DragTimer {
public:
    void Arm(int ms) override {
        m_armed = true;
        m_due = m_now + ms;
    }
    bool Armed() const override { return m_armed; }
    void Advance(int ms) {
        m_now += ms;
        if (m_armed && m_now >= m_due) {
            m_armed = false;
            if (Tick) Tick();
        }
    }
    qint64 Now() const { return m_now; }

private:
    qint64 m_now = 0, m_due = 0;
    bool m_armed = false;
};
