#include "eqwizard/widgets/wheelforwarder.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace eqwizard {
namespace {
// Key and button state as the system reports it with a wheel notch.
qint32 MouseKeyFlags(const QWheelEvent* e) {
    qint32 k = 0;
    if (e->buttons() & Qt::LeftButton) k |= 0x01;
    if (e->buttons() & Qt::RightButton) k |= 0x02;
    if (e->modifiers() & Qt::ShiftModifier) k |= 0x04;
    if (e->modifiers() & Qt::ControlModifier) k |= 0x08;
    if (e->buttons() & Qt::MiddleButton) k |= 0x10;
    if (e->buttons() & Qt::XButton1) k |= 0x20;
    if (e->buttons() & Qt::XButton2) k |= 0x40;
    return k;
}
}  // namespace

void WheelForwarder::HookWheel(QWidget* form, WheelTarget* target) {
    UnhookWheel();  // never two hooks
    if (!form) return;
    QWidget* top = form->window();
    if (!top->windowHandle()) top->winId();  // makes the window
    m_window = top->windowHandle();
    m_form = form;
    m_target = target;
    if (m_window) m_window->installEventFilter(this);
}

void WheelForwarder::UnhookWheel() {
    if (m_window) m_window->removeEventFilter(this);
    m_target = nullptr;
    m_form = nullptr;
}

bool WheelForwarder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || watched != m_window || !m_target || !m_form)
        return QObject::eventFilter(watched, event);
    // While another window of the tool is modal the wizard takes no wheel.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_form->window()) return QObject::eventFilter(watched, event);
    const auto* e = dynamic_cast<QWheelEvent*>(event);
    // A sideways swipe or a tilted wheel is no vertical notch: it scrolls nothing up or down.
    if (!e || e->angleDelta().y() == 0) return QObject::eventFilter(watched, event);
    qint32 keys = MouseKeyFlags(e);
    qint32 rotation = qint16(e->angleDelta().y());  // the high word, signed
    const QPoint global = e->globalPosition().toPoint();
    qint32 x = qint16(global.x());
    qint32 y = qint16(global.y());
    m_target->MouseWheel(keys, rotation, x, y);
    return QObject::eventFilter(watched, event);  // the window handles the wheel as well
}

}  // namespace eqwizard
