// common/widgets/uilayout.h — what both programs' own controls share: placing child widgets
// by twips, the design font and fitted label texts, the two-state colours and the mouse
// pointers by their codes.
#pragma once
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QRectF>
#include <QtGlobal>

class QLabel;
class QMouseEvent;
class QString;
class QWidget;

namespace UiLayout {

// Two-state look of buttons, switches and indicators.
inline const QColor kLit{250, 160, 28};
inline const QColor kDarkFill{100, 100, 100};
inline const QColor kDarkBorder{82, 99, 131};
inline const QColor kCaption{192, 192, 192};

// Twips (1/1440 inch) to device-independent pixels at the screen's logical DPI, and back.
int Px(double twips);
double Twips(double px);

// Places w (relative to its parent) at a rectangle in twips and keeps that rectangle, so that
// layout code reads positions back in twips without pixel rounding.
void Place(QWidget* w, double left, double top, double width, double height);
void SetLeft(QWidget* w, double left);
void SetTop(QWidget* w, double top);
void SetWidth(QWidget* w, double width);
// The rectangle last placed, in twips; a widget never placed, or moved or resized since by
// other means, reads its pixel geometry.
QRectF Rect(const QWidget* w);
inline double Left(const QWidget* w) { return Rect(w).left(); }
inline double Top(const QWidget* w) { return Rect(w).top(); }
inline double Width(const QWidget* w) { return Rect(w).width(); }
inline double Height(const QWidget* w) { return Rect(w).height(); }

// The design's "MS Sans Serif" at a point size; Linux gets a (semi-condensed) sans-serif of the
// same size.
QFont DesignFont(double pointSize, bool bold);

// Gives the label font base, narrowed in quarter points (not below 5 pt) until the label's text
// fits its rectangle; the rectangle stays as placed. For texts another language makes longer.
void FitTextFont(QLabel* label, QFont base);
// A legend drawn as a line, "----- text -----": the label shows text (its own dashes dropped)
// with as many dashes on each side as its width holds.
void SetDashedLegend(QLabel* label, const QString& text);

// Mouse pointer by its control code: 0 the platform default, 11 busy, 99 the controls' own
// pointing hand; other codes map to the nearest standard shape.
QCursor PointerCursor(qint16 code);

// The click of a click area: a left-button press and its release inside the area.
class LeftClick {
public:
    void Press(const QMouseEvent* e);
    bool Release(const QMouseEvent* e, const QRect& area);  // true: a click

private:
    bool m_pressed = false;
};

}  // namespace UiLayout
