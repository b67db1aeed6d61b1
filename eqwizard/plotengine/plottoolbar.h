// eqwizard/plotengine/plottoolbar.h — the toolbar every plot family carries (scale buttons,
// back-to-start, zoom and shift tools, zoom buttons, limit boxes, undo/redo, adapt) and the labels
// around the picture: their set-up per kind and language, the shift picture, the limit-box keys.
#pragma once
#include <QChar>
#include <QSize>
#include <QtGlobal>
#include <array>

#include <functional>

class PlotImage;
class QEvent;
class QKeyEvent;
class QLineEdit;

struct PlotToolbar {
    std::array<PlotImage*, 2> LinLog{};  // 0 log, 1 linear
    PlotImage* ToOriginal = nullptr;
    PlotImage* Zoom = nullptr;
    PlotImage* Shift = nullptr;
    std::array<PlotImage*, 2> ZoomX{};  // 0 out, 1 in
    PlotImage* Adapt = nullptr;
    std::array<PlotImage*, 2> UndoRedo{};
    std::array<PlotImage*, 2> ImageAxisLimit{};  // frames behind the limit boxes
    std::array<QLineEdit*, 2> TextAxisLimit{};
};

class QLabel;
class QObject;
class QString;
class QWidget;

// The labels around every plot picture: the axis numbers and the plot-type header.
struct PlotFrameLabels {
    std::array<QLabel*, 21> X{};  // the first five shown
    std::array<QLabel*, 16> Y{};
    QLabel* PlotTypeImage = nullptr;
    QLabel* PlotTypeFix = nullptr;
    QLabel* PlotType = nullptr;  // the clickable type chooser, events to typeFilter
    QLabel* ShowAxis = nullptr;  // hidden
};

namespace PlotCore {

struct RangeRecord;

// Creates the toolbar children on parent at their places (the row above the picture); the limit
// boxes send their events to boxFilter. Pictures: log button active, linear normal.
PlotToolbar BuildPlotToolbar(QWidget* parent, QObject* boxFilter);
// Creates the frame labels on parent; the X labels are labelXWidth wide, the Y labels fill the
// room left of the picture at picLeft.
PlotFrameLabels BuildPlotFrameLabels(QWidget* parent, int picLeft, int labelXWidth,
                                     QObject* typeFilter);

// Shows text as the plot-type header, in a smaller type where the box's own type would run
// under its arrow.
void SetPlotTypeCaption(const PlotFrameLabels& f, const QString& text);

// Sizes the picture to the room a control of the given size (taken as at least 822 x 154) leaves
// around it and centres the plot-type header over it; returns the picture size. The picture
// stands at picLeft, picTop; labelXWidth and labelHeight are the X labels' size.
QSize LayoutPlotFrame(QSize control, QWidget* pic, const PlotFrameLabels& f, int picLeft,
                      int picTop, int labelXWidth, int labelHeight);

// Enabled state, pictures and tooltips (language 0 English, else Chinese) of the kind: kinds 0,
// 1, 3, 4 work their axis, kind 2 switches every tool off and hides the boxes (tooltips stay),
// any other kind changes nothing. The tool flags pick the zoom and shift pictures.
void InitToolbarFor(const PlotToolbar& tb, qint16 kind, qint16 language, bool zoomOn, bool shiftOn);
// Shift picture of the flag: horizontal arrow on the time kind, vertical otherwise; nothing on
// the phase kind.
void ShowShiftPictureFor(const PlotToolbar& tb, qint16 kind, bool shiftOn);

// The limit boxes show the kind's adjustable limits of r less shift (see AxisLimitTexts); a box
// is written only when its text changes; a kind above 4 leaves both as they are.
void ShowAxisLimitsFor(const PlotToolbar& tb, qint16 kind, const RangeRecord& r, double shift,
                       QChar dec);
// The scale buttons of a kind's flag: log active for 0, linear active otherwise.
void ShowLinLogFor(const PlotToolbar& tb, qint16 linLog);
// The zoom (zoomTool) or shift button clicked: that tool switches, switching one on switches the
// other off; the shift and zoom pictures follow.
void ClickToolFor(const PlotToolbar& tb, qint16 kind, bool zoomTool, bool& zoomOn, bool& shiftOn);
// Zoom buttons (0 out, 1 in) and undo/redo buttons (0 undo, 1 redo) pressed: the pressed picture;
// false, and nothing shown, for another index. Released: the normal pictures.
bool PressZoomXFor(const PlotToolbar& tb, qint16 Index);
void ReleaseZoomXFor(const PlotToolbar& tb, qint16 Index);
bool PressUndoRedoFor(const PlotToolbar& tb, qint16 Index);
void ReleaseUndoRedoFor(const PlotToolbar& tb);

// Routes an event of a limit box to the control: focus out to lostFocus(Index), a key press
// through AxisKeyAscii to keyPress(Index, KeyAscii), where 0 or Enter consume the key and a
// replaced code is typed instead. True when the key was consumed; false for every other event
// and object (keys without a code keep the box's own editing).
bool FilterAxisBoxEvent(const PlotToolbar& tb, QObject* o, QEvent* e,
                        const std::function<void(qint16)>& lostFocus,
                        const std::function<void(qint16, qint16&)>& keyPress);

// What a key typed into a limit box does.
enum class AxisKey { Pass, Replaced, Enter, Refused };
// Digits, Backspace and '-' pass; '.' and ',' become the separator of the locale (KeyAscii
// replaced); 13 is Enter; everything else is refused.
AxisKey ClassifyAxisKey(qint16& KeyAscii, bool decimalComma);
// The character code a key press stands for (Enter 13, Backspace 8, Escape 27, Ctrl+V 22, the
// text's first character); 0 for keys without one (arrows, Home, Delete) and for Ctrl+A, which
// selects the box's text.
qint16 AxisKeyAscii(const QKeyEvent& e);

}  // namespace PlotCore
