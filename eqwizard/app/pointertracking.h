// eqwizard/app/pointertracking.h — module PointerTracking: the pointer position and the rectangles
// the wizard's pointer tracking tests it against, in screen twips (edges count as inside).
#pragma once
#include <QtGlobal>

class QWidget;

namespace eqwizard::PointerTracking {

struct IntRect {
    qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;
};
struct FloatRect {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
};

extern qint32 PointerX, PointerY;
extern IntRect PanelRect;   // the current page's panel area: the viewport and its scroll bar
extern FloatRect PlotRect;  // the plot under test

// The panel area of a page from its viewport, and a plot's rectangle, from where they are on
// the screen now.
void SetPanelRect(const QWidget* viewport);
void SetPlotRect(const QWidget* plot);
bool InPanel(qint32 x, qint32 y);
bool InPlot(qint32 x, qint32 y);
// The grid's wheel rectangle: inside its frame, below its title row and (unless fullHeight)
// above its button row.
bool HitGrid(const QWidget* grid, qint32 x, qint32 y, bool fullHeight);

}  // namespace eqwizard::PointerTracking
