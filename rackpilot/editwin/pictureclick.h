// rackpilot/editwin/pictureclick.h — left clicks, presses and releases of the edit window's
// picture labels and text labels, which have no click event of their own.
#pragma once
#include <QObject>
#include <functional>

class QWidget;

class PictureClick : public QObject {
public:
    // click runs when the left button is released over the widget it was pressed on.
    static void OnClick(QWidget* widget, std::function<void()> click);
    // press on a left press, release on its release (wherever the pointer is then).
    static void OnPressRelease(QWidget* widget, std::function<void()> press,
                               std::function<void()> release);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PictureClick(QWidget* widget, std::function<void()> press, std::function<void()> release,
                 bool releaseIsClick);
    std::function<void()> m_press;
    std::function<void()> m_release;
    bool m_releaseIsClick;
    bool m_pressed = false;
};
