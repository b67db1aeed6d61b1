/*
 * Draws the small controls of an equaliser row and turns their mouse, focus and visibility events
 * into std::function callbacks. The owner assigns the callbacks and the Picture values; the paint
 * handlers pick colours from Picture, so a changed value shows after the next repaint, which the
 * assignment does not request. Silence() empties the callbacks, after which the handlers still run
 * but call nothing. GainColumn has no callbacks: it hands the mouse on to its parent by ignoring
 * the events.
 */
#include "rackpilot/widgets/peqrowparts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace PeqRow {
namespace {
const QColor kFrameBack{20, 20, 20};
const QColor kTrack{70, 70, 70};
const QColor kGlyph{30, 30, 30};
}  // namespace

BandFrame::BandFrame(QWidget* parent, double trackTop, double trackBottom)
    : QWidget(parent), m_trackTop(trackTop), m_trackBottom(trackBottom) {}

void BandFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kFrameBack);
    // Three pixels around the middle: a width of 51 gives x = 25 - 1 = 24, so the track covers
    // columns 24 to 26.
    p.fillRect(QRect(width() / 2 - 1, UiLayout::Px(m_trackTop), 3,
                     UiLayout::Px(m_trackBottom - m_trackTop)),
               kTrack);
}

void Thumb::Silence() {
    OnPress = OnMove = nullptr;
    OnRelease = OnDoubleClick = nullptr;
}

void Thumb::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor face = Picture == kThumbHighlighted ? UiLayout::kLit
                        : Picture == kThumbGreyed    ? QColor(60, 60, 60)
                                                     : QColor(170, 170, 170);
    p.setPen(Picture == kThumbGreyed ? QColor(80, 80, 80) : QColor(40, 40, 40));
    p.setBrush(face);
    // The half-pixel inset puts the one-pixel outline on pixel centres; on whole coordinates
    // antialiasing would smear it over two pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.drawLine(QPointF(2, height() / 2.0), QPointF(width() - 2, height() / 2.0));
}

// The y counts from the thumb's own top edge, so a listener that moves the thumb must add its
// position to follow the pointer.
void Thumb::mousePressEvent(QMouseEvent* e) {
    if (OnPress) OnPress(UiLayout::Twips(e->position().y()));
}

void Thumb::mouseMoveEvent(QMouseEvent* e) {
    if (OnMove) OnMove(UiLayout::Twips(e->position().y()));
}

void Thumb::mouseReleaseEvent(QMouseEvent*) {
    if (OnRelease) OnRelease();
}

// Qt sends press, release, double click, release. The base class would handle the double click as
// a second press; here OnPress stays at one call while OnRelease comes twice.
void Thumb::mouseDoubleClickEvent(QMouseEvent*) {
    if (OnDoubleClick) OnDoubleClick();
}

void QStep::Silence() {
    OnPress = nullptr;
    OnRelease = nullptr;
}

void QStep::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width() / 2;
    for (int half = 0; half < 2; ++half) {
        const bool lit = Picture == (half == 0 ? kStepDownPressed : kStepUpPressed);
        const QRectF r(half * w, 0, w - 1, height() - 1);
        p.setPen(lit ? UiLayout::kLit : UiLayout::kDarkBorder);
        p.setBrush(lit ? UiLayout::kLit : UiLayout::kDarkFill);
        p.drawRect(r);
        const QPointF c = r.center();
        const double d = half == 0 ? 2.5 : -2.5;  // down half points down, up half up
        const QPointF tri[3] = {QPointF(c.x() - 3, c.y() - d), QPointF(c.x() + 3, c.y() - d),
                                QPointF(c.x(), c.y() + d)};
        p.setPen(Qt::NoPen);
        p.setBrush(kGlyph);
        p.drawPolygon(tri, 3);
    }
}

// m_held is set before the callback, so a callback that disables or hides the buttons still gets
// its OnRelease. Double clicks are left to the base class, which routes them here, so fast
// clicking keeps stepping.
void QStep::mousePressEvent(QMouseEvent* e) {
    if (!OnPress) return;
    m_held = true;
    OnPress(e->position().x() >= width() / 2);
}

void QStep::mouseReleaseEvent(QMouseEvent*) { EndHold(); }

void QStep::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange && !isEnabled()) EndHold();
    QWidget::changeEvent(e);
}

void QStep::hideEvent(QHideEvent*) { EndHold(); }

// Release, disabling and hiding all end here. Clearing the flag before the callback gives one
// OnRelease per hold, even if the callback itself hides the widget.
void QStep::EndHold() {
    if (!m_held) return;
    m_held = false;
    if (OnRelease) OnRelease();
}

// onClick must hold a callable target, because the release handler calls it without testing it.
FileIcon::FileIcon(QWidget* parent, bool save, std::function<void()> onClick)
    : QWidget(parent), m_save(save), m_onClick(std::move(onClick)) {
    setCursor(UiLayout::PointerCursor(99));
}

void FileIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    p.setPen(UiLayout::kCaption);
    if (m_save) {  // disk with its label
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(r);
        p.setBrush(UiLayout::kCaption);
        p.drawRect(
            QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.35));
    } else {  // folder
        QPainterPath path;
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + r.height() * 0.2);
        path.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.2);
        path.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.35);
        path.lineTo(r.right(), r.top() + r.height() * 0.35);
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
        p.setBrush(UiLayout::kLit.darker(130));
        p.drawPath(path);
    }
}

void FileIcon::mousePressEvent(QMouseEvent* e) { m_click.Press(e); }

void FileIcon::mouseReleaseEvent(QMouseEvent* e) {
    if (m_click.Release(e, rect())) m_onClick();
}

// Does not install itself: the owner must pass the watcher to installEventFilter() of the widget.
FocusWatcher::FocusWatcher(QObject* parent, std::function<void()> gotFocus,
                           std::function<void()> lostFocus)
    : QObject(parent), m_got(std::move(gotFocus)), m_lost(std::move(lostFocus)) {}

void FocusWatcher::Silence() { m_got = m_lost = nullptr; }

// Returning false lets the widget handle the focus event itself, after the callback has run.
bool FocusWatcher::eventFilter(QObject*, QEvent* e) {
    if (e->type() == QEvent::FocusIn && m_got) m_got();
    if (e->type() == QEvent::FocusOut && m_lost) m_lost();
    return false;
}

GainColumn::GainColumn(QWidget* parent) : QSlider(Qt::Vertical, parent) {
    setFocusPolicy(Qt::TabFocus);  // a click on the column is a click on the frame
    setAttribute(Qt::WA_NoSystemBackground);
}

// QSlider would move its value and accept these events; ignored, they go on to the parent widget.
void GainColumn::mousePressEvent(QMouseEvent* e) { e->ignore(); }
void GainColumn::mouseMoveEvent(QMouseEvent* e) { e->ignore(); }
void GainColumn::mouseReleaseEvent(QMouseEvent* e) { e->ignore(); }
void GainColumn::mouseDoubleClickEvent(QMouseEvent* e) { e->ignore(); }
void GainColumn::wheelEvent(QWheelEvent* e) { e->ignore(); }

}  // namespace PeqRow
