/*
 * Positions widgets in twips on top of Qt's whole-pixel geometry, and fits label texts and maps
 * pointer codes for the controls. Each placement goes through Apply, which stores the exact
 * rectangle on the widget and sets the rounded pixel geometry. Rect gives the stored rectangle
 * back as long as the pixels still agree with it, and the single-value setters read it, change one
 * value and apply it again. The text helpers measure with the label's own contents rectangle, so a
 * label has to be placed before it is fitted.
 */
#include "common/widgets/uilayout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

#include "platform/twips.h"

namespace UiLayout {
namespace {
constexpr char kTwipsProperty[] = "twipsRect";

// The property is written first: setGeometry can run move and resize handlers at once, and a
// handler that calls Rect must find the new rectangle there.
void Apply(QWidget* w, const QRectF& r) {
    w->setProperty(kTwipsProperty, r);
    w->setGeometry(Px(r.left()), Px(r.top()), Px(r.width()), Px(r.height()));
}

// The rectangle the label's text needs in font f, laid out as the label lays it out.
QSize TextNeed(const QLabel* label, const QFont& f) {
    const QRect area = label->contentsRect();
    int flags = int(label->alignment());
    if (label->wordWrap()) flags |= Qt::TextWordWrap;
    // The width is the real one, so wrapping breaks lines as in the label, while the height is
    // practically unlimited and the full need is measured.
    return QFontMetrics(f)
        .boundingRect(QRect(area.topLeft(), QSize(area.width(), 100000)), flags, label->text())
        .size();
}

bool Fits(const QLabel* label, const QFont& f) {
    const QSize need = TextNeed(label, f), room = label->contentsRect().size();
    return need.width() <= room.width() && need.height() <= room.height();
}
}  // namespace

// base is a copy that shrinks in place. From 8 pt it tries 7.75, 7.5 and so on down to 5; if the
// text does not fit even there, the smallest size tried is kept.
void FitTextFont(QLabel* label, QFont base) {
    QFont& f = base;
    constexpr double kFloor = 5.0;
    while (!Fits(label, f) && f.pointSizeF() - 0.25 >= kFloor) f.setPointSizeF(f.pointSizeF() - 0.25);
    if (f != label->font()) label->setFont(f);
}

void SetDashedLegend(QLabel* label, const QString& text) {
    QString core = text;
    // Strips any mix of dashes and spaces from the ends, so a text that brings its own line does
    // not get a double one. Dashes inside the text stay.
    while (!core.isEmpty() && (core.front() == QLatin1Char('-') || core.front().isSpace()))
        core.remove(0, 1);
    while (!core.isEmpty() && (core.back() == QLatin1Char('-') || core.back().isSpace()))
        core.chop(1);
    QString shown = core;
    // Adds one dash per side until the line is too wide and keeps the last one that fitted. If not
    // even one pair fits, the bare text is shown. The label's current font is measured, so set the
    // font first.
    for (int n = 1;; ++n) {
        const QString dashes(n, QLatin1Char('-'));
        const QString next = dashes + QLatin1Char(' ') + core + QLatin1Char(' ') + dashes;
        if (QFontMetrics(label->font()).horizontalAdvance(next) > label->contentsRect().width())
            break;
        shown = next;
    }
    label->setText(shown);
}

int Px(double twips) { return Platform::TwipsToPx(twips); }

double Twips(double px) { return Platform::PxToTwips(px); }

void Place(QWidget* w, double left, double top, double width, double height) {
    Apply(w, QRectF(left, top, width, height));
}

void SetLeft(QWidget* w, double left) {
    QRectF r = Rect(w);
    // moveLeft shifts the whole rectangle; QRectF::setLeft would keep the right edge and change
    // the width.
    r.moveLeft(left);
    Apply(w, r);
}

void SetTop(QWidget* w, double top) {
    QRectF r = Rect(w);
    r.moveTop(top);
    Apply(w, r);
}

void SetWidth(QWidget* w, double width) {
    QRectF r = Rect(w);
    r.setWidth(width);
    Apply(w, r);
}

// At 96 DPI a pixel is 15 twips, so a left of 1457.5 lands on pixel 97, which alone would read
// back as 1455. The stored rectangle avoids that loss.
QRectF Rect(const QWidget* w) {
    const QRect g = w->geometry();
    const QVariant v = w->property(kTwipsProperty);
    if (v.isValid()) {
        const QRectF r = v.toRectF();
        // Kept only while nothing else has moved or resized the widget since.
        if (g == QRect(Px(r.left()), Px(r.top()), Px(r.width()), Px(r.height()))) return r;
    }
    return QRectF(Twips(g.x()), Twips(g.y()), Twips(g.width()), Twips(g.height()));
}

QFont DesignFont(double pointSize, bool bold) {
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setStretch(QFont::SemiCondensed);  // the design font is narrower than the usual sans-serifs
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QCursor PointerCursor(qint16 code) {
    switch (code) {
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        case 5:
        case 15:
            return Qt::SizeAllCursor;
        case 6:
            return Qt::SizeBDiagCursor;
        case 7:
            return Qt::SizeVerCursor;
        case 8:
            return Qt::SizeFDiagCursor;
        case 9:
            return Qt::SizeHorCursor;
        case 10:
            return Qt::UpArrowCursor;
        case 11:
            return Qt::WaitCursor;
        case 12:
            return Qt::ForbiddenCursor;
        case 13:
            return Qt::BusyCursor;
        case 14:
            return Qt::WhatsThisCursor;
        case 99:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

// A press of another button clears the mark, so a left release after it is no click.
void LeftClick::Press(const QMouseEvent* e) { m_pressed = e->button() == Qt::LeftButton; }

bool LeftClick::Release(const QMouseEvent* e, const QRect& area) {
    const bool click =
        m_pressed && e->button() == Qt::LeftButton && area.contains(e->position().toPoint());
    // Cleared on every release, so one press gives at most one click.
    m_pressed = false;
    return click;
}

}  // namespace UiLayout
