// Labels, shapes, lines and frames of the edit window's design, placed in twips.
#include "rackpilot/editwin/designparts.h"

#include <QPainter>

#include "common/widgets/uilayout.h"
#include "platform/color.h"

namespace EditDesign {
namespace {
// The colors are kept on the widget as dynamic properties under these names, so ShapeFill and
// SetShapeColors can read them back without parsing the style sheet.
const char* kFill = "rp_fill";
const char* kBorder = "rp_border";

void ApplyShapeStyle(QWidget* w) {
    const QColor fill = w->property(kFill).value<QColor>();
    const QColor border = w->property(kBorder).value<QColor>();
    // name() gives the color without its alpha, so shapes are opaque. The rule has no selector, so
    // in Qt it also applies to child widgets placed in the shape.
    w->setStyleSheet(
        QString("background-color:%1;border:1px solid %2;").arg(fill.name(), border.name()));
}

// A line from one corner of its rectangle to the opposite one, drawn over what lies under it;
// clicks pass through to the controls below.
class SlantLine : public QWidget {
public:
    SlantLine(QWidget* parent, bool falling, const QColor& color)
        : QWidget(parent), m_falling(falling), m_color(color) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool Falling() const { return m_falling; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_color, 1));
        // The half pixels put the one-pixel pen on pixel centers and inside the widget: a falling
        // line in a 20 by 10 widget runs from (0.5, 0.5) to (19.5, 9.5).
        const QPointF left(0.5, m_falling ? 0.5 : height() - 0.5);
        const QPointF right(width() - 0.5, m_falling ? height() - 0.5 : 0.5);
        p.drawLine(left, right);
    }

private:
    bool m_falling;
    QColor m_color;
};
}  // namespace

QLabel* MakeLabel(QWidget* parent, const QString& text, double left, double top, double width,
                  double height, const QColor& fore) {
    auto* l = new QLabel(text, parent);
    l->setFont(UiLayout::DesignFont(8, false));
    l->setAttribute(Qt::WA_TranslucentBackground);
    SetTextColor(l, fore);
    UiLayout::Place(l, left, top, width, height);
    return l;
}

QWidget* MakeShape(QWidget* parent, double left, double top, double width, double height,
                   const QColor& fill, const QColor& border) {
    auto* s = new QWidget(parent);
    s->setAttribute(Qt::WA_StyledBackground);
    // A new widget has no stored colors yet, so a valid fill differs from what is read back and
    // the style is set.
    SetShapeColors(s, fill, border);
    UiLayout::Place(s, left, top, width, height);
    return s;
}

QWidget* MakeLine(QWidget* parent, double x1, double y1, double x2, double y2,
                  const QColor& color) {
    if (x1 != x2 && y1 != y2) {
        // y grows downwards, so a positive product means falling to the right: (0, 0) to (30, 15)
        // gives 450, while (0, 15) to (30, 0) gives -450 and rises. Swapping the two ends changes
        // both signs and not the result.
        auto* l = new SlantLine(parent, (x2 - x1) * (y2 - y1) > 0, color);
        UiLayout::Place(l, qMin(x1, x2), qMin(y1, y2), qAbs(x2 - x1), qAbs(y2 - y1));
        return l;
    }
    auto* l = new QWidget(parent);
    l->setAttribute(Qt::WA_StyledBackground);
    l->setStyleSheet(QString("background-color:%1;").arg(color.name()));
    // A straight line has no extent in one direction. At least 15 twips, one pixel at 96 dots per
    // inch, keeps it visible.
    const double w = qMax(15.0, qAbs(x2 - x1));
    const double h = qMax(15.0, qAbs(y2 - y1));
    UiLayout::Place(l, qMin(x1, x2), qMin(y1, y2), w, h);
    return l;
}

QLineF LineEnds(const QWidget* line) {
    // geometry() is relative to the parent, so the ends are in the parent's pixels and not in the
    // twips that MakeLine takes.
    const QRectF r(line->geometry());
    if (const auto* slant = dynamic_cast<const SlantLine*>(line))
        return slant->Falling() ? QLineF(r.topLeft(), r.bottomRight())
                                : QLineF(r.bottomLeft(), r.topRight());
    // A straight line does not store its direction, so the longer side decides; a square one
    // counts as horizontal.
    return r.width() >= r.height() ? QLineF(r.left(), r.top(), r.right(), r.top())
                                   : QLineF(r.left(), r.top(), r.left(), r.bottom());
}

QWidget* MakeFrame(QWidget* parent, double left, double top, double width, double height) {
    auto* f = new QWidget(parent);
    // Without this a child widget does not paint the palette's window color, and the parent would
    // show through.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, kWindowBack);
    f->setPalette(p);
    UiLayout::Place(f, left, top, width, height);
    return f;
}

void SetShapeColors(QWidget* shape, const QColor& fill, const QColor& border) {
    // Setting a style sheet makes Qt work out the widget's style again, so unchanged colors are
    // left alone.
    if (ShapeFill(shape) == fill && shape->property(kBorder).value<QColor>() == border) return;
    shape->setProperty(kFill, fill);
    shape->setProperty(kBorder, border);
    ApplyShapeStyle(shape);
}

QColor ShapeFill(const QWidget* shape) { return shape->property(kFill).value<QColor>(); }

void SetTextColor(QLabel* label, const QColor& color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

QColor TextColor(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

void SetChannelTextColor(QLabel* label, const QColor& color) {
    // The color is fitted to the window background first, so TextColor may afterwards return
    // another color than the one passed in.
    SetTextColor(label, Platform::ReadableOn(color, kWindowBack));
}

void StandOnLine(QLabel* caption) {
    // Undoes the see-through background that MakeLabel sets. The caption then covers the line with
    // the window color, and raise() puts it above siblings made later.
    caption->setAttribute(Qt::WA_TranslucentBackground, false);
    caption->setAutoFillBackground(true);
    QPalette p = caption->palette();
    p.setColor(QPalette::Window, kWindowBack);
    caption->setPalette(p);
    caption->raise();
}

}  // namespace EditDesign
