// eqwizard/widgets/wheelforwarder.h — WheelForwarder: routes the mouse wheel of the wizard's
// window to the wizard's MouseWheel handler. An event filter on the window sees each wheel event
// first and passes it on unchanged, so the window's own handling still follows.
#pragma once
#include <QObject>
#include <QPointer>
#include <QWindow>

class QWidget;

namespace eqwizard {

// What the hooked form offers: the wheel notch in the system's terms (key state as MK_ flags,
// rotation in 1/120 notches, positive away from the user, pointer in screen pixels).
class WheelTarget {
public:
    virtual ~WheelTarget() = default;
    virtual void MouseWheel(qint32& MouseKeys, qint32& Rotation, qint32& Xpos, qint32& Ypos) = 0;
};

class WheelForwarder : public QObject {
    Q_OBJECT
public:
    // Routes the wheel events of form's window to target (not owned); one hook at a time.
    void HookWheel(QWidget* form, WheelTarget* target);
    // Takes the hook away; harmless when none is in place.
    void UnhookWheel();
    bool Hooked() const { return m_target != nullptr && m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_window;  // the hooked window
    QPointer<QWidget> m_form;
    WheelTarget* m_target = nullptr;  // released by the unhook
};

}  // namespace eqwizard
