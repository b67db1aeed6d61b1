// Docking state and window style of the channel response window.
#include "rackpilot/plots/plotdocking.h"

#include <QWidget>

namespace PlotDocking {
qint16 DockState = 0;
qint16 PlotUnloading = 0;
ServiceHooks Services;

void ApplyWindowStyle(QWidget* w) {
    if (!w) return;
    const bool wasVisible = w->isVisible();
    Qt::WindowFlags flags;
    if (DockState != 0)
        flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint;
    else
        flags = Qt::Widget;
    if (w->windowFlags() != flags) {
        w->setWindowFlags(flags);
        if (wasVisible) w->show();
    }
}

void DockWindow(QWidget* w, QWidget* frame) {
    if (!w || !frame) return;
    DockState = 0;
    w->setParent(frame);
    ApplyWindowStyle(w);
    w->resize(frame->size());
    w->move(0, 0);
    w->show();
}
}  // namespace PlotDocking
