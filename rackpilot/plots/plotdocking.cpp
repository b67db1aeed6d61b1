// Docking state and window style of the channel response window.
#include "rackpilot/plots/plotdocking.h"

#include <QWidget>

namespace PlotDocking {

// Switches a plot window between child and floating tool window and seats it in a host frame;
// docking sets the parent before the style.
void ApplyWindowStyle(QWidget* w, qint16 dockState) {
    if (!w) return;
    const bool wasVisible = w->isVisible();
    Qt::WindowFlags flags;
    if (dockState != 0)
        flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint;
    else
        flags = Qt::Widget;
    if (w->windowFlags() != flags) {
        // setWindowFlags hides the widget, so one that was visible has to be shown again.
        w->setWindowFlags(flags);
        if (wasVisible) w->show();
    }
}

void DockWindow(QWidget* w, QWidget* frame, ChannelPlotState& state) {
    if (!w || !frame) return;
    state.DockState = 0;
    w->setParent(frame);
    ApplyWindowStyle(w, state.DockState);
    w->resize(frame->size());
    w->move(0, 0);
    w->show();
}
}  // namespace PlotDocking
