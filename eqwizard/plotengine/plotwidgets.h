// eqwizard/plotengine/plotwidgets.h — small child-widget helpers shared by the plot controls.
#pragma once
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <cmath>

namespace PlotCore {

// Shows or hides w only when that changes something (no needless relayout); null is ignored.
template <typename W>
void SetVisible(W* w, bool v) {
    if (w && w->isHidden() == v) w->setVisible(v);
}

// The dark grey background every plot control fills itself with.
inline void SetPlotBackground(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    w->setPalette(pal);
}

// A transparent label at g with its text in colour.
inline QLabel* MakeLabel(QWidget* parent, const QRect& g, Qt::Alignment align, const QColor& colour) {
    auto* l = new QLabel(parent);
    l->setGeometry(g);
    l->setAlignment(align);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

// Moves w so its top-left corner lands on p rounded to pixels, only when that changes it.
inline void MoveTo(QWidget* w, QPointF p) {
    const QPoint at(int(std::lround(p.x())), int(std::lround(p.y())));
    if (w->pos() != at) w->move(at);
}

}  // namespace PlotCore
