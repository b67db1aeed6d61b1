// rackpilot/editwin/designparts.h — the plain design elements of the edit window and its strip
// controls: labels, filled shapes and lines placed in twips, with their colours.
#pragma once
#include <QColor>
#include <QLabel>
#include <QLineF>
#include <QString>
#include <QWidget>

namespace EditDesign {

// A transparent label at left, top, width x height (twips) with text colour fore.
QLabel* MakeLabel(QWidget* parent, const QString& text, double left, double top, double width,
                  double height, const QColor& fore = QColor(192, 192, 192));
// A filled rectangle (Shape); fill and border colours.
QWidget* MakeShape(QWidget* parent, double left, double top, double width, double height,
                   const QColor& fill, const QColor& border);
// A line one pixel thick from (x1, y1) to (x2, y2). A slanted one is drawn over what lies
// under its rectangle and lets clicks through.
QWidget* MakeLine(QWidget* parent, double x1, double y1, double x2, double y2,
                  const QColor& color = QColor(128, 128, 128));
// The two ends of a line made by MakeLine, left end first, in its parent's pixels.
QLineF LineEnds(const QWidget* line);
// A plain container frame (no border) with the window's dark background.
QWidget* MakeFrame(QWidget* parent, double left, double top, double width, double height);

void SetShapeColors(QWidget* shape, const QColor& fill, const QColor& border);
QColor ShapeFill(const QWidget* shape);
void SetTextColor(QLabel* label, const QColor& color);
QColor TextColor(const QLabel* label);
// A caption in a channel's colour on the window's back: the colour lightened where it alone
// would not read there.
void SetChannelTextColor(QLabel* label, const QColor& color);
// A caption that stands on a signal line: its box hides the line, so no line crosses its text.
void StandOnLine(QLabel* caption);

inline const QColor kWindowBack{20, 20, 20};

// The window's rows in twips: the toolbar, the page bar under it (its group captions stand at
// 480, below the buttons), then the pages.
inline constexpr double kWindowWidth = 20100;
inline constexpr double kToolbarHeight = 600;
inline constexpr double kPageBarHeight = 720;
inline constexpr double kPageTop = kToolbarHeight + kPageBarHeight;
inline constexpr double kPageHeight = 9600;
// The docked plot under the pages: its design height (twips), the least height at which it lays
// out a whole picture and the least the pages keep beside it (pixels).
inline constexpr double kPlotHeight = 5100;
inline constexpr int kPlotLeastPx = 240;
inline constexpr int kPagesLeastPx = 120;

}  // namespace EditDesign
