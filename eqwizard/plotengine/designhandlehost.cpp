// eqwizard/plotengine/designhandlehost.cpp — placing a drag line held inside its picture.
#include "eqwizard/plotengine/designhandlehost.h"

#include <cmath>

#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/plotwidgets.h"

int PlaceLineHeld(VerticalDragLine* l, int picWidth, double left, double lineX, int top) {
    // A line on the axis near one of its ends would leave part of its grab arrow outside the
    // picture: the control is held inside. A line off the axis stays where it is, out of sight.
    const int at = int(std::lround(left));
    const int room = picWidth - l->width();
    const bool onAxis = lineX >= -0.5 && lineX <= picWidth + 0.5;
    const int shown = onAxis && room >= 0 ? qBound(0, at, room) : at;
    PlotCore::MoveTo(l, QPointF(shown, top));
    l->SetLineX(int(std::lround(lineX)) - shown);
    return at - shown;
}
