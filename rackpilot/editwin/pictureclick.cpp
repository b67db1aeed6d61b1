// Left clicks, presses and releases of labels.
#include "rackpilot/editwin/pictureclick.h"

#include <QMouseEvent>
#include <QWidget>

// Turns left-button events on a widget into callbacks through an event filter. Each filter object
// is a child of its widget, so the factories can create it without keeping a pointer and it is
// destroyed with the widget. A press on an enabled widget sets m_pressed, and only then does a
// release count.
PictureClick::PictureClick(QWidget* widget, std::function<void()> press,
                           std::function<void()> release, bool releaseIsClick)
    : QObject(widget),
      m_press(std::move(press)),
      m_release(std::move(release)),
      m_releaseIsClick(releaseIsClick) {
    widget->installEventFilter(this);
}

void PictureClick::OnClick(QWidget* widget, std::function<void()> click) {
    new PictureClick(widget, nullptr, std::move(click), true);
}

void PictureClick::OnPressRelease(QWidget* widget, std::function<void()> press,
                                  std::function<void()> release) {
    new PictureClick(widget, std::move(press), std::move(release), false);
}

bool PictureClick::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (event->type() != QEvent::MouseButtonPress &&
               event->type() != QEvent::MouseButtonRelease))
        return QObject::eventFilter(watched, event);
    const auto* e = dynamic_cast<QMouseEvent*>(event);
    if (e->button() != Qt::LeftButton) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        // A filter sees the events of a disabled label too: a locked picture takes no press.
        if (!w->isEnabled()) return false;
        m_pressed = true;
        if (m_press) m_press();
        return true;
    }
    // A release without an accepted press, for example one that began while the widget was
    // disabled, is swallowed without a callback.
    if (!m_pressed) return true;
    m_pressed = false;
    // A click needs the release inside the widget. In press-and-release mode the position is
    // ignored, so dragging off still ends the press.
    if (m_release && (!m_releaseIsClick || w->rect().contains(e->position().toPoint())))
        m_release();
    return true;
}
