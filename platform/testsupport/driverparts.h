// platform/testsupport/driverparts.h — the user driver's own rules that its sweep
// (platform/testsupport/sweep.cpp) reads too: what a control shows, what acts on it, where it
// lies. Not for tests: they go through platform/testsupport/userdriver.h.
#pragma once
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QScreen;
class QWidget;
class QWindow;

namespace UserDriver::Parts {

QString Rect(const QRect& r);  // "(x,y wxh)" for messages
QString Strip(QString text);   // without the mnemonic marks, trimmed
QRect RectInWindow(const QWidget* w);
bool IsAncestorOf(const QWidget* ancestor, const QWidget* w);
QScreen* ScreenOf(const QWidget* w);

// What acts on a control: an event filter the program installed, one of its own signals
// connected, a handler both of two controls share; whether it looks like a button (the look's
// name, empty when not) and something acts on its click.
bool Watched(const QWidget* w);
bool SharesHandler(const QWidget* a, const QWidget* b);
bool ConnectedToAction(QWidget* w);
QString ButtonLook(const QWidget* w);
bool ActsOnClick(QWidget* w);
// The innermost scrolled view that holds the control (the part of it in sight), or null.
QWidget* ScrolledViewHolding(QWidget* w);
// The control is wider or higher than the scrolled view it lies in: no scrolling shows it whole.
bool LargerThanItsView(QWidget* w);
// Qt's own part of a composite control, reached through its owner.
bool IsQtInternal(const QWidget* w);

// What the control draws itself, its children included, over nothing.
QImage OwnPixels(QWidget* w);
// The characters of text no font draws, and the problem that makes for a control's text.
QString MissingGlyphs(const QString& text, const QFont& font);
QString GlyphProblem(const QWidget* w);

// Shared by the driver's own files: how long it waits for a window, a list or a popup; the
// property that marks a wait for a popup; the window a top-level control's events go to.
inline constexpr int kWaitMs = 5000;
inline constexpr char kPopupWait[] = "userDriverPopupWait";
QWindow* HandleOf(QWidget* top);

}  // namespace UserDriver::Parts
