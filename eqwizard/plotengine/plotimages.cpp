// eqwizard/plotengine/plotimages.cpp — picture bank and clickable toolbar images.
#include "eqwizard/plotengine/plotimages.h"

#include "eqwizard/cursors/markerhandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Draws toolbar pictures from vector shapes and shows them in a clickable label. BankPicture picks
// a canvas size, derives the look from the index, and draws a frame with a symbol through the
// helpers, which share a 22 by 22 coordinate space. PlotImage remembers the picture and index it
// shows, redraws only on a change, and turns Qt mouse events into signals with VB button and shift
// codes.
const QColor kNormal{150, 170, 190};   // light blue-grey border
const QColor kActive{250, 160, 28};    // orange border
const QColor kDisabled{90, 90, 90};    // grey border
const QColor kFace{32, 32, 32};
const QColor kSymbol{210, 210, 210};
const QColor kSymbolOff{110, 110, 110};

void Frame(QPainter& p, const QRectF& r, const QColor& border) {
    // The half-pixel inset centres the 1 px border on pixel middles, which keeps straight edges
    // sharp and inside the canvas.
    p.setPen(QPen(border, 1));
    p.setBrush(kFace);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

// The sign selects the mark in the lens: 0 leaves it empty, negative draws a bar, positive adds
// the upright stroke to make a plus.
void Magnifier(QPainter& p, const QColor& c, int sign) {
    p.setPen(QPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(9.5, 9.5), 4.5, 4.5);
    p.drawLine(QPointF(13, 13), QPointF(17.5, 17.5));
    if (sign != 0) p.drawLine(QPointF(7.5, 9.5), QPointF(11.5, 9.5));
    if (sign > 0) p.drawLine(QPointF(9.5, 7.5), QPointF(9.5, 11.5));
}

void DoubleArrow(QPainter& p, const QColor& c, bool vertical) {
    p.save();
    // The arrow is defined horizontally. Turning it about (11, 11), the middle of the 22 px
    // canvas, gives the vertical one without a second set of points.
    if (vertical) {
        p.translate(11, 11);
        p.rotate(90);
        p.translate(-11, -11);
    }
    p.setPen(QPen(c, 1.6));
    p.drawLine(QPointF(5, 11), QPointF(17, 11));
    p.drawPolyline(QPolygonF{{8, 8}, {5, 11}, {8, 14}});
    p.drawPolyline(QPolygonF{{14, 8}, {17, 11}, {14, 14}});
    p.restore();
}

void TurnArrow(QPainter& p, const QColor& c, bool left) {
    p.save();
    // Mirrors the left arrow by mapping x to 22 - x, so the tip at 7 moves to 15.
    if (!left) {
        p.translate(22, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(7, 9);
    path.cubicTo(10, 4, 17, 6, 16, 12);
    path.cubicTo(15.5, 15, 12, 16, 10, 16);
    p.drawPath(path);
    p.drawPolyline(QPolygonF{{6, 5}, {7, 9}, {11, 9}});
    p.restore();
}

// Draws one arrow four times, a quarter turn apart, around the centre. The heads point away from
// the centre in both variants: towards the edges when outwards is false, towards the corners when
// it is true.
void FourArrows(QPainter& p, const QColor& c, bool outwards) {
    p.setPen(QPen(c, 1.4));
    const QPointF m(11, 11);
    for (int q = 0; q < 4; ++q) {
        p.save();
        p.translate(m);
        p.rotate(90 * q + (outwards ? 45 : 0));
        p.drawLine(QPointF(0, 2), QPointF(0, 7));
        p.drawPolyline(QPolygonF{{-2.5, 4.5}, {0, 7.5}, {2.5, 4.5}});
        p.restore();
    }
}

QColor BorderOf(int look) { return look == 1 ? kActive : (look == 2 ? kDisabled : kNormal); }
}  // namespace

QPixmap BankPicture(PlotPic pic, int index) {
    const bool wide = pic == PlotPic::Text;
    const bool box = pic == PlotPic::PlotTypeBox;
    const QSize size = box ? QSize(174, 22) : (wide ? QSize(51, 22) : QSize(22, 22));
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    int look = index;
    // The Shift index mixes direction and look, so the look is separated here: 0 and 2 are normal,
    // 1 and 3 active, 4 disabled. For the other framed tools the index is the look itself.
    if (pic == PlotPic::Shift) look = index == 4 ? 2 : (index % 2);
    const QColor sym = look == 2 ? kSymbolOff : kSymbol;
    switch (pic) {
    case PlotPic::PlotTypeBox:
        p.setPen(QPen(QColor(0x6A, 0x8D, 0xA9), 1));
        p.setBrush(QColor(0x40, 0x40, 0x40));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.setBrush(QColor(0x6A, 0x8D, 0xA9));
        p.drawPolygon(QPolygonF{{156, 8}, {166, 8}, {161, 14}});
        break;
    case PlotPic::Text:
        // For Text, an index from 3 up means a greyed frame with a caption; lower ones leave the
        // frame empty.
        Frame(p, r, index >= 3 ? kDisabled : kNormal);
        if (index >= 3) {
            p.setPen(kSymbolOff);
            p.drawText(r, Qt::AlignCenter, index == 3 ? "-180" : "180");
        }
        break;
    case PlotPic::Log:
    case PlotPic::Lin:
        Frame(p, r, index == 1 ? kActive : kNormal);
        p.setPen(index == 1 ? kActive : kSymbol);
        p.setFont(QFont("Arial", 6, QFont::Bold));
        p.drawText(r, Qt::AlignCenter, pic == PlotPic::Log ? "LOG" : "LIN");
        break;
    case PlotPic::Check: {
        const QRectF c(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
        p.setPen(kSymbol);
        p.setBrush(Qt::black);
        p.drawRect(QRectF(5.5, 5.5, 11, 11));
        if (index == 1) {
            p.setPen(QPen(QColor(250, 160, 28), 2));
            p.drawPolyline(QPolygonF{{7.5, 11}, {10, 14}, {15, 7.5}});
        }
        Q_UNUSED(c);
        break;
    }
    case PlotPic::Edit:
        p.setPen(kSymbol);
        p.setBrush(Qt::NoBrush);
        if (index == 0) p.drawPolyline(QPolygonF{{6, 13}, {11, 8}, {16, 13}});
        else p.drawPolyline(QPolygonF{{6, 9}, {11, 14}, {16, 9}});
        break;
    default:
        // The remaining tools share this framed path, where the border shows the look and the
        // inner switch adds only the symbol.
        Frame(p, r, BorderOf(look));
        switch (pic) {
        case PlotPic::ToOriginal: FourArrows(p, sym, false); break;
        case PlotPic::Zoom: Magnifier(p, sym, 0); break;
        case PlotPic::ZoomMeno: Magnifier(p, sym, -1); break;
        case PlotPic::ZoomPiu: Magnifier(p, sym, 1); break;
        case PlotPic::Adapt: FourArrows(p, sym, true); break;
        case PlotPic::Undo: TurnArrow(p, sym, true); break;
        case PlotPic::Redo: TurnArrow(p, sym, false); break;
        case PlotPic::Shift: DoubleArrow(p, sym, index == 0 || index == 1 || index == 4); break;
        default: break;
        }
    }
    return pm;
}

PlotImage::PlotImage(QWidget* parent) : QLabel(parent) { setCursor(HandPointer()); }

void PlotImage::ShowPicture(PlotPic pic, int index) {
    // m_index starts at -1, so a first call with a bank index draws even for Zoom, the initial
    // m_pic.
    if (m_pic == pic && m_index == index) return;
    m_pic = pic;
    m_index = index;
    setPixmap(BankPicture(pic, index));
}

void PlotImage::mousePressEvent(QMouseEvent* e) {
    // Joins the buttons already held with the one just pressed, so a second press reports both.
    emit MouseDown(VbButton(e->buttons() | e->button()), VbShift(e->modifiers()),
                   float(e->position().x()), float(e->position().y()));
}

void PlotImage::mouseReleaseEvent(QMouseEvent* e) {
    // Reports only the button being released; Qt has already removed it from buttons() at this
    // point.
    emit MouseUp(VbButton(e->button()), VbShift(e->modifiers()), float(e->position().x()),
                 float(e->position().y()));
    // Click follows MouseUp, and only for a release inside the widget, so dragging off the picture
    // cancels it. It is not limited to one button.
    if (rect().contains(e->position().toPoint())) emit Click();
}
