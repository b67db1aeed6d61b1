// eqwizard/plotengine/plotgridview.h — shows a grid pass: its lines painted into the plot's
// picture buffer and its tick labels placed beside the picture (every plot family).
#pragma once
#include "eqwizard/plotengine/plotgrid.h"

#include <QImage>
#include <QLabel>
#include <QPoint>
#include <span>

namespace PlotCore {

// Clears image to black at size and paints the pass's lines, 1 px in the grid colour.
void PaintGridLines(QImage& image, QSize size, const GridPass& g);

// Writes caption, place and visibility of each label only when they change. LabelX sit 3 px
// below the picture, centred on their column (halfX); LabelY at the left edge, centred on their
// row (halfY).
void ApplyGridLabels(const GridPass& g, std::span<QLabel* const> labelX,
                     std::span<QLabel* const> labelY, QPoint picTopLeft, int picHeight, int halfX,
                     int halfY);

}  // namespace PlotCore
