// common/widgets/clickbutton.h — ClickButton: the base of the self-painted buttons. It reports a
// left-button press released inside its click area, while the button takes clicks; the look is
// the subclass's.
#pragma once
#include <QRect>
#include <QWidget>

#include "common/widgets/uilayout.h"
#include "platform/paintedtext.h"

class ClickButton : public QWidget, public Platform::PaintedTexts {
    Q_OBJECT
public:
    explicit ClickButton(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void Click();  // event 1

protected:
    virtual bool TakesClick() const = 0;
    virtual QRect ClickArea() const { return rect(); }  // px
    void mousePressEvent(QMouseEvent* e) override { m_click.Press(e); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (m_click.Release(e, ClickArea()) && TakesClick()) emit Click();
    }

private:
    UiLayout::LeftClick m_click;
};
