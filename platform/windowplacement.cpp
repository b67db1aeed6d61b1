/*
 * Sizes and positions windows so that their frames stay within the free area of a screen.
 * KeptInside, CentredOn and BesideOf are pure geometry on frame rectangles; Place feeds them the
 * screen area and the window's frame size, then moves the window. ScreenGuard applies this to
 * top-level windows as they are shown, and ScrollingBody gives a window a fixed-size body that
 * scrolls when the screen is too small.
 */
#include "platform/windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace Platform {

QRect KeptInside(QRect frame, const QRect& area) {
    if (area.isEmpty()) return frame;
    // Cutting the size first keeps the upper bounds of the clamps below from falling under the
    // lower ones, which std::clamp requires.
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    // The far edge is x plus width because QRect::right() is one less. In an area from 0 to 1000,
    // a frame 300 wide at 900 moves to 700.
    const int x = std::clamp(frame.x(), area.x(), area.x() + area.width() - frame.width());
    const int y = std::clamp(frame.y(), area.y(), area.y() + area.height() - frame.height());
    frame.moveTo(x, y);
    return frame;
}

QRect CentredOn(const QSize& frame, const QRect& owner, const QRect& area) {
    const QRect on = owner.isEmpty() ? area : owner;
    const QPoint topLeft(on.x() + (on.width() - frame.width()) / 2,
                         on.y() + (on.height() - frame.height()) / 2);
    return KeptInside(QRect(topLeft, frame), area);
}

// Tries the owner's right side, then its left, then the centre. In an area from 0 to 1920 with an
// owner at 1200, 500 wide, a frame of 400 would end at 2100 on the right, so it goes left to 800.
QRect BesideOf(const QSize& frame, const QRect& owner, const QRect& area) {
    if (owner.isEmpty()) return CentredOn(frame, owner, area);
    const int areaRight = area.x() + area.width();
    const int right = owner.x() + owner.width();
    if (right + frame.width() <= areaRight)
        return KeptInside(QRect(QPoint(right, owner.y()), frame), area);
    if (owner.x() - frame.width() >= area.x())
        return KeptInside(QRect(QPoint(owner.x() - frame.width(), owner.y()), frame), area);
    return CentredOn(frame, owner, area);
}

QRect FreeScreenArea(const QWidget* owner) {
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// A window manager reports the frame only once the window is mapped; until then the owner's
// frame stands in, and without one a title bar of the style's height.
QMargins FrameMarginsOf(const QWidget* window, const QWidget* owner) {
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    if (const QWindow* own = window->windowHandle(); own && !own->frameMargins().isNull())
        return own->frameMargins();
    if (owner && owner->window()->windowHandle() &&
        !owner->window()->windowHandle()->frameMargins().isNull())
        return owner->window()->windowHandle()->frameMargins();
    return QMargins(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), 0,
                    0);
}

namespace {
// A missing or hidden owner gives an empty rectangle, which makes CentredOn and BesideOf use the
// screen area instead.
QRect FrameOf(const QWidget* w) { return w && w->isVisible() ? w->frameGeometry() : QRect(); }

// Cuts the window's size to the area less its frame; the frame size it then has.
QSize FittedFrame(QWidget* window, const QMargins& m, const QRect& area) {
    const QSize most = area.size().shrunkBy(m);
    if (!area.isEmpty() && (window->width() > most.width() || window->height() > most.height()))
        window->resize(window->size().boundedTo(most));
    // Read back after the resize, because the window's minimum size can keep it larger than asked.
    return window->size().grownBy(m);
}

// Shared steps of the Place functions: pick the screen, fit the size, then let rule choose the
// frame's position. The size must be fitted first, as rule works from the final frame.
template <class Rule>
void Place(QWidget* window, const QWidget* owner, Rule rule) {
    if (!window) return;
    const QRect area = FreeScreenArea(owner ? owner : window);
    const QSize frame = FittedFrame(window, FrameMarginsOf(window, owner), area);
    // QWidget::move takes the frame's corner for a top-level window, so the rule's result needs no
    // margin correction.
    window->move(rule(frame, area).topLeft());
}
}  // namespace

void PlaceAt(QWidget* window, const QPoint& frameTopLeft, const QWidget* owner) {
    Place(window, owner, [&](const QSize& frame, const QRect& area) {
        return KeptInside(QRect(frameTopLeft, frame), area);
    });
}

void PlaceCentred(QWidget* window, const QWidget* owner) {
    Place(window, owner, [&](const QSize& frame, const QRect& area) {
        return CentredOn(frame, FrameOf(owner), area);
    });
}

void PlaceBeside(QWidget* window, const QWidget* owner) {
    Place(window, owner, [&](const QSize& frame, const QRect& area) {
        return BesideOf(frame, FrameOf(owner), area);
    });
}

QWidget* ScrollingBody(QWidget* window, const QSize& design) {
    auto* scroll = new QScrollArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setPalette(window->palette());
    auto* body = new QWidget;
    body->setAutoFillBackground(window->autoFillBackground());
    body->setPalette(window->palette());
    // The scroll area does not resize its widget by default, so the body keeps the design size and
    // scroll bars appear when the window is smaller.
    body->resize(design);
    // The body is created without a parent; the scroll area takes ownership here.
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // No larger than the screen's free area less the window's frame: the body scrolls there.
    const QRect area = FreeScreenArea(window);
    const QMargins frame = FrameMarginsOf(window, window->parentWidget());
    QSize size = ScrollingSize(window, design, area, frame);
    if (!area.isEmpty()) size = size.boundedTo(area.size().shrunkBy(frame));
    window->resize(size);
    return body;
}

QSize ScrollingSize(const QWidget* window, const QSize& design, const QRect& area,
                    const QMargins& frame) {
    QSize size = design;
    // A body too tall for the screen gets a vertical scroll bar, and the added width keeps that
    // bar from covering the body. With a design height of 700, margins of 30 and an area height of
    // 720, 730 exceeds 720 and the width grows.
    if (!area.isEmpty() && size.height() + frame.top() + frame.bottom() > area.height())
        size.rwidth() += window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    return size;
}

// Returns false on every path, so the event still reaches the window after it has been placed.
bool ScreenGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow()) return false;
    switch (w->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::Desktop:
        case Qt::ForeignWindow:
            return false;
        default:
            break;
    }
    // The window state sets the geometry of these windows, so they are not moved or resized.
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return false;
    const QWidget* owner =
        w->parentWidget() ? w->parentWidget()->window() : QApplication::activeWindow();
    // Without a parent the active window serves as owner, and that can be the window being shown.
    if (owner == w) owner = nullptr;
    // QWidget::move sets WA_Moved, so a window placed earlier, by its own code or by this filter,
    // keeps its position when shown again and is only pulled back inside the area.
    if (!w->testAttribute(Qt::WA_Moved))
        PlaceCentred(w, owner);
    else
        PlaceAt(w, w->pos(), owner);
    return false;
}

}  // namespace Platform
