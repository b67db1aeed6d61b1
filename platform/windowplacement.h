// platform/windowplacement.h — where top-level windows start: on the screen of the window they
// belong to, never larger than that screen's free area, and a computed or remembered place moved
// just far enough for the whole window to lie on it.
#pragma once
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace Platform {

// The rules, on frame rectangles (a window with its frame) in screen pixels.
// frame cut to the size of area where it is larger, then moved the least to lie inside area.
QRect KeptInside(QRect frame, const QRect& area);
// A frame of that size centred on owner, kept inside area.
QRect CentredOn(const QSize& frame, const QRect& owner, const QRect& area);
// A frame of that size right of owner where it fits there, else left of it, else centred on
// it; kept inside area. Its top is owner's top.
QRect BesideOf(const QSize& frame, const QRect& owner, const QRect& area);

// The free area (without panels and docks) of the screen owner is on; the primary screen's
// without an owner.
QRect FreeScreenArea(const QWidget* owner);
// The frame around window: its own once the window manager reports it, else that of owner's
// window, else an estimated title bar (a window without decoration has none).
QMargins FrameMarginsOf(const QWidget* window, const QWidget* owner);

// The rules applied to a top-level window, before or after it is shown: its size is cut to the
// free area less its frame, then its frame is moved. owner may be null: the screen stands in.
void PlaceAt(QWidget* window, const QPoint& frameTopLeft, const QWidget* owner);
void PlaceCentred(QWidget* window, const QWidget* owner);
void PlaceBeside(QWidget* window, const QWidget* owner);

// For a window laid out in fixed places: a body of the design size, shown in a scroll area that
// fills the window, so that the window can be cut to a smaller screen and its content scrolls.
// The window's controls go on the body; the window starts at the design size, cut to the
// screen's free area less its frame.
QWidget* ScrollingBody(QWidget* window, const QSize& design);
// The size that shows all of a scrolling body of the design size on the area when the screen is
// high enough, else the width with a vertical scroll bar added (the height is cut by placing).
QSize ScrollingSize(const QWidget* window, const QSize& design, const QRect& area,
                    const QMargins& frame);

// Installed on the application: every top-level window it shows (menus and tool tips aside)
// that nobody has placed is centred on the window it belongs to (its parent's window, else the
// active window) at its first show, and every one is kept on the screen at each show.
class ScreenGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace Platform
