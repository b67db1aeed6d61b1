// eqwizard/plotengine/plotgridview.cpp — grid lines and tick labels of a grid pass.
#include "eqwizard/plotengine/plotgridview.h"

#include <QPainter>
#include <cmath>

namespace PlotCore {

namespace {
// Puts a finished grid pass on screen in two independent steps: lines go into an image buffer,
// labels onto existing widgets. Both take positions relative to the picture, and the label step
// adds the picture's corner.
const QColor kGridColour{0x40, 0x40, 0x40};

void ShowLabel(QLabel* l, const GridLabel& gl, QPoint at) {
    // An unplaced label keeps its earlier text and position; only its visibility follows the pass.
    if (gl.Placed) {
        if (l->text() != gl.Text) l->setText(gl.Text);
        if (l->pos() != at) l->move(at);
    }
    // Equality here means a mismatch, since one flag says hidden and the other visible. isHidden
    // reads the label's own state, which a hidden parent does not alter.
    if (l->isHidden() == gl.Visible) l->setVisible(gl.Visible);
}
}  // namespace

void PaintGridLines(QImage& image, QSize size, const GridPass& g) {
    if (image.size() != size) image = QImage(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setPen(QPen(kGridColour, 1));
    const int w = size.width(), h = size.height();
    for (double y : g.HLines) p.drawLine(QLineF(w, y, 0, y));
    for (double x : g.VLines) p.drawLine(QLineF(x, h - 1, x, 0));
}

void ApplyGridLabels(const GridPass& g, std::span<QLabel* const> labelX,
                     std::span<QLabel* const> labelY, QPoint picTopLeft, int picHeight, int halfX,
                     int halfY) {
    for (std::size_t i = 0; i < labelX.size() && i < g.X.size(); ++i) {
        const GridLabel& gl = g.X[i];
        ShowLabel(labelX[i], gl,
                  QPoint(int(std::lround(picTopLeft.x() + gl.Pos - halfX)), picTopLeft.y() + picHeight + 3));
    }
    for (std::size_t k = 0; k < labelY.size() && k < g.Y.size(); ++k) {
        const GridLabel& gl = g.Y[k];
        ShowLabel(labelY[k], gl, QPoint(0, int(std::lround(picTopLeft.y() + gl.Pos - halfY))));
    }
}

}  // namespace PlotCore
