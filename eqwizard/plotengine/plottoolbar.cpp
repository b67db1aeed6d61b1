// eqwizard/plotengine/plottoolbar.cpp — toolbar set-up, frame labels and limit-box keys of every plot.
#include "eqwizard/plotengine/plottoolbar.h"

#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/plotengine/axisentry.h"
#include "eqwizard/plotengine/plotaxes.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "platform/color.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace PlotCore {

// Creates a plot's toolbar and frame labels as children of one parent widget and switches their
// pictures, tooltips and texts as the kind, scale and tools change. The two Build functions return
// structs of widget pointers, which the caller keeps and passes back in, as nothing here holds
// state of its own. Tool flags and ranges likewise belong to the caller. A key typed into a limit
// box goes from FilterAxisBoxEvent through AxisKeyAscii to the caller's callback, which can judge
// it with ClassifyAxisKey and hand back a changed code that decides what the box receives.
PlotFrameLabels BuildPlotFrameLabels(QWidget* parent, int picLeft, int labelXWidth,
                                     QObject* typeFilter) {
    constexpr int kLabelHeight = 13;
    const QColor grey = Platform::ColorFromVb(0xC0C0C0);
    PlotFrameLabels f;
    for (std::size_t i = 0; i < f.X.size(); ++i) {
        f.X[i] = MakeLabel(parent, QRect(0, 0, labelXWidth, kLabelHeight),
                           Qt::AlignHCenter | Qt::AlignVCenter, grey);
        f.X[i]->setVisible(i < 5);
    }
    // The loop variable is a reference to the array's pointer, so the assignment fills f.Y; a
    // plain pointer copy would leave the array null. At x 0 the width ends two pixels short of
    // picLeft, which keeps the right-aligned numbers off the picture.
    for (QLabel*& l : f.Y)
        l = MakeLabel(parent, QRect(0, 0, picLeft - 2, kLabelHeight),
                      Qt::AlignRight | Qt::AlignVCenter, grey);
    f.PlotTypeImage = new QLabel(parent);
    f.PlotTypeImage->setGeometry(0, 2, 174, 22);
    f.PlotTypeImage->setPixmap(BankPicture(PlotPic::PlotTypeBox, 0));
    f.PlotTypeFix = MakeLabel(parent, QRect(38, 4, 100, 19), Qt::AlignCenter,
                              Platform::ColorFromVb(0x1CA0FA));
    SetPlotTypeCaption(f, "IR TIME");
    // Created after the box image and the caption, so it stacks above both and receives the
    // clicks. Its own text colour is transparent: the visible caption is PlotTypeFix.
    f.PlotType = MakeLabel(parent, QRect(0, 4, 172, 21), Qt::AlignCenter, Qt::transparent);
    f.PlotType->setCursor(HandPointer());
    f.PlotType->installEventFilter(typeFilter);
    f.ShowAxis = MakeLabel(parent, QRect(1004, 4, 51, 19), Qt::AlignRight | Qt::AlignVCenter, grey);
    f.ShowAxis->hide();
    return f;
}

void SetPlotTypeCaption(const PlotFrameLabels& f, const QString& text) {
    // The header's box is 174 px wide with its arrow at the right: centred text has 112 px.
    constexpr int kTextWidth = 112;
    constexpr double kPointSize = 12, kSmallestPointSize = 7;
    QFont font("Arial", 12, QFont::Bold);
    // Tries 12, 11.5, 11 and so on and stops at the first size that fits. Half steps are exact in
    // binary, so 7 is really reached; a text too wide even then keeps 7 points and runs over the
    // limit.
    for (double size = kPointSize; size >= kSmallestPointSize; size -= 0.5) {
        font.setPointSizeF(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= kTextWidth) break;
    }
    f.PlotTypeFix->setFont(font);
    f.PlotTypeFix->setText(text);
}

QSize LayoutPlotFrame(QSize control, QWidget* pic, const PlotFrameLabels& f, int picLeft,
                      int picTop, int labelXWidth, int labelHeight) {
    const int w = std::max(control.width(), 822), h = std::max(control.height(), 154);
    // Halving, flooring and doubling makes both sizes even. With height 154, labelHeight 13 and
    // picTop 26, 109 pixels remain, which gives 108. In the width, a fifth of an X label stays
    // free at the right, room for part of the last number.
    const int picH = 2 * int(std::floor((h - (labelHeight + picTop + 6)) / 2.0));
    const int picW = 2 * int(std::floor((w - (0.2 * labelXWidth + picLeft)) / 2.0));
    if (pic->size() != QSize(picW, picH)) pic->resize(picW, picH);
    if (f.PlotTypeFix->width() != picW) f.PlotTypeFix->resize(picW, 19);
    // The caption was just made as wide as the picture, so its middle is its own x plus half of
    // picW. With x 38, picW 774 and a chooser 172 wide, the chooser goes to 38 + 387 - 86 = 339,
    // and the box image takes the same x.
    const int x = int(f.PlotTypeFix->x() + picW / 2.0 - f.PlotType->width() / 2.0);
    if (f.PlotType->x() != x) f.PlotType->move(x, 4);
    if (f.PlotTypeImage->x() != x) f.PlotTypeImage->move(x, 2);
    // Lowering puts the box image beneath its siblings, so it cannot cover the caption or take the
    // chooser's clicks.
    f.PlotTypeImage->lower();
    return {picW, picH};
}

PlotToolbar BuildPlotToolbar(QWidget* parent, QObject* boxFilter) {
    auto image = [parent](int left, int width = 22) {
        auto* im = new PlotImage(parent);
        im->setGeometry(left, 2, width, 22);
        return im;
    };
    PlotToolbar tb;
    tb.LinLog = {image(42), image(66)};
    tb.ToOriginal = image(90);
    tb.Zoom = image(114);
    // Index 0, zoom out, stands to the right of index 1, zoom in; the index follows the function
    // and not the place on screen.
    tb.ZoomX = {image(162), image(138)};
    tb.ImageAxisLimit = {image(186, 51), image(239, 51)};
    tb.UndoRedo = {image(292), image(316)};
    tb.Adapt = image(340);
    tb.Shift = image(364);
    // The boxes are made after their frame images so that they lie on top. A box is 43 wide in a
    // frame of 51, which leaves a 4 pixel rim on either side (190 against 186, 243 against 239).
    for (int i = 0; i < 2; ++i) {
        auto* t = new QLineEdit(parent);
        t->setGeometry(i == 0 ? 190 : 243, 6, 43, 13);
        t->setFrame(false);
        t->setAlignment(Qt::AlignCenter);
        QFont f = t->font();
        // A size in pixels keeps the text within the 13 pixel box whatever the screen's
        // resolution.
        f.setPixelSize(10);
        t->setFont(f);
        t->setStyleSheet("QLineEdit { background: #202020; color: #C0C0C0; }");
        t->installEventFilter(boxFilter);
        tb.TextAxisLimit[std::size_t(i)] = t;
    }
    tb.LinLog[0]->ShowPicture(PlotPic::Log, 1);
    tb.LinLog[1]->ShowPicture(PlotPic::Lin, 0);
    return tb;
}

void ShowShiftPictureFor(const PlotToolbar& tb, qint16 kind, bool shiftOn) {
    // InitToolbarFor shows the disabled shift picture, number 4, on the phase kind; returning here
    // keeps a later call from replacing it.
    if (kind == kPhase) return;
    const bool x = kind == kTime;
    tb.Shift->ShowPicture(PlotPic::Shift, shiftOn ? (x ? 3 : 1) : (x ? 2 : 0));
}

void InitToolbarFor(const PlotToolbar& tb, qint16 kind, qint16 language, bool zoomOn, bool shiftOn) {
    const bool en = language == 0;
    const auto tip = [en](const char* e, const char* c) { return en ? QString(e) : QString::fromUtf8(c); };
    // Set before the kind is examined, so these two tooltips appear on any kind and are the same
    // in both languages.
    tb.LinLog[0]->setToolTip("Y Log");
    tb.LinLog[1]->setToolTip("Y Lin");
    // The scale buttons are missing from this list on purpose of the phase branch: they stay
    // usable while the ten tools here are disabled.
    const std::array<PlotImage*, 10> tools = {
        tb.ToOriginal, tb.Zoom,        tb.Shift,       tb.ZoomX[0],          tb.ZoomX[1],
        tb.Adapt,      tb.UndoRedo[0], tb.UndoRedo[1], tb.ImageAxisLimit[0], tb.ImageAxisLimit[1]};
    if (kind == kTime || kind == kMagn || kind == kUnwrap || kind == kGroupDly) {
        const bool x = kind == kTime;
        // Needed when coming from the phase kind, which disabled these tools and hid the boxes.
        // The pictures below are set anew for the same reason.
        for (PlotImage* im : tools) im->setEnabled(true);
        tb.ToOriginal->ShowPicture(PlotPic::ToOriginal, 0);
        tb.ToOriginal->setToolTip(x ? tip("X to original", "X 到原始") : tip("Y to original", "T 到原始"));
        tb.Zoom->ShowPicture(PlotPic::Zoom, zoomOn ? 1 : 0);
        tb.Zoom->setToolTip(x ? tip("X Zoom", "缩放 X") : tip("Y Zoom", "缩放 Y"));
        ShowShiftPictureFor(tb, kind, shiftOn);
        tb.Shift->setToolTip(x ? tip("X Shift", "移动 X") : tip("Y Shift", "移动 Y"));
        tb.ZoomX[0]->ShowPicture(PlotPic::ZoomMeno, 0);
        tb.ZoomX[0]->setToolTip(x ? tip("X Zoom Out", "缩放 X -") : tip("Y Zoom Out", "缩放 Y -"));
        tb.ZoomX[1]->ShowPicture(PlotPic::ZoomPiu, 0);
        tb.ZoomX[1]->setToolTip(x ? tip("X Zoom In", "缩放 X +") : tip("Y Zoom In", "缩放 Y +"));
        tb.Adapt->ShowPicture(PlotPic::Adapt, 0);
        tb.Adapt->setToolTip(x ? tip("X Zoom All", "缩放 X 全部") : tip("Y Zoom All", "缩放 Y 全部"));
        tb.UndoRedo[0]->ShowPicture(PlotPic::Undo, 0);
        tb.UndoRedo[0]->setToolTip(tip("Undo", "撤消"));
        tb.UndoRedo[1]->ShowPicture(PlotPic::Redo, 0);
        tb.UndoRedo[1]->setToolTip(tip("Redo", "重做"));
        SetVisible(tb.TextAxisLimit[0], true);
        SetVisible(tb.TextAxisLimit[1], true);
        tb.TextAxisLimit[0]->setToolTip(x ? tip("X Min [ms]", "最小 X [ms]")
                                          : tip("Y Min [dB]", "最小 Y [dB]"));
        tb.TextAxisLimit[1]->setToolTip(x ? tip("X Max [ms]", "最大 X [ms]")
                                          : tip("Y Max [dB]", "最大 Y [dB]"));
        tb.ImageAxisLimit[0]->ShowPicture(PlotPic::Text, 0);
        tb.ImageAxisLimit[1]->ShowPicture(PlotPic::Text, 0);
    } else if (kind == kPhase) {
        for (PlotImage* im : tools) im->setEnabled(false);
        tb.ToOriginal->ShowPicture(PlotPic::ToOriginal, 2);
        tb.Zoom->ShowPicture(PlotPic::Zoom, 2);
        tb.Shift->ShowPicture(PlotPic::Shift, 4);
        tb.ZoomX[0]->ShowPicture(PlotPic::ZoomMeno, 2);
        tb.ZoomX[1]->ShowPicture(PlotPic::ZoomPiu, 2);
        tb.Adapt->ShowPicture(PlotPic::Adapt, 2);
        tb.UndoRedo[0]->ShowPicture(PlotPic::Undo, 2);
        tb.UndoRedo[1]->ShowPicture(PlotPic::Redo, 2);
        SetVisible(tb.TextAxisLimit[0], false);
        SetVisible(tb.TextAxisLimit[1], false);
        // The two frames have different pictures for the switched-off state, 3 for the first and 4
        // for the second, while in use both show 0.
        tb.ImageAxisLimit[0]->ShowPicture(PlotPic::Text, 3);
        tb.ImageAxisLimit[1]->ShowPicture(PlotPic::Text, 4);
    }
}

void ShowAxisLimitsFor(const PlotToolbar& tb, qint16 kind, const RangeRecord& r, double shift,
                       QChar dec) {
    const auto texts = AxisLimitTexts(kind, r, shift, dec);
    if (!texts) return;
    // QLineEdit::setText moves the cursor to the end and drops the selection, so an unchanged text
    // is left alone.
    for (std::size_t i = 0; i < 2; ++i)
        if (tb.TextAxisLimit[i]->text() != (*texts)[i]) tb.TextAxisLimit[i]->setText((*texts)[i]);
}

void ShowLinLogFor(const PlotToolbar& tb, qint16 linLog) {
    const bool log = linLog == 0;
    tb.LinLog[0]->ShowPicture(PlotPic::Log, log ? 1 : 0);
    tb.LinLog[1]->ShowPicture(PlotPic::Lin, log ? 0 : 1);
}

void ClickToolFor(const PlotToolbar& tb, qint16 kind, bool zoomTool, bool& zoomOn, bool& shiftOn) {
    // A reference to the clicked tool's flag, so the toggle below writes straight into the
    // caller's variable.
    bool& tool = zoomTool ? zoomOn : shiftOn;
    tool = !tool;
    // With zoom on, a click on shift sets shift and clears zoom. Switching a tool off does not
    // bring the other one back.
    if (tool) (zoomTool ? shiftOn : zoomOn) = false;
    ShowShiftPictureFor(tb, kind, shiftOn);
    tb.Zoom->ShowPicture(PlotPic::Zoom, zoomOn ? 1 : 0);
}

bool PressZoomXFor(const PlotToolbar& tb, qint16 Index) {
    if (Index == 0) tb.ZoomX[0]->ShowPicture(PlotPic::ZoomMeno, 1);
    else if (Index == 1) tb.ZoomX[1]->ShowPicture(PlotPic::ZoomPiu, 1);
    else return false;
    return true;
}

void ReleaseZoomXFor(const PlotToolbar& tb, qint16 Index) {
    if (Index == 0) tb.ZoomX[0]->ShowPicture(PlotPic::ZoomMeno, 0);
    else if (Index == 1) tb.ZoomX[1]->ShowPicture(PlotPic::ZoomPiu, 0);
}

bool PressUndoRedoFor(const PlotToolbar& tb, qint16 Index) {
    if (Index == 0) tb.UndoRedo[0]->ShowPicture(PlotPic::Undo, 1);
    else if (Index == 1) tb.UndoRedo[1]->ShowPicture(PlotPic::Redo, 1);
    else return false;
    return true;
}

// Takes no index: both buttons return to normal, whichever was pressed.
void ReleaseUndoRedoFor(const PlotToolbar& tb) {
    tb.UndoRedo[0]->ShowPicture(PlotPic::Undo, 0);
    tb.UndoRedo[1]->ShowPicture(PlotPic::Redo, 0);
}

bool FilterAxisBoxEvent(const PlotToolbar& tb, QObject* o, QEvent* e,
                        const std::function<void(qint16)>& lostFocus,
                        const std::function<void(qint16, qint16&)>& keyPress) {
    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = tb.TextAxisLimit[std::size_t(i)];
        if (o != box) continue;
        // Focus out is reported but not consumed: the function goes on to return false, so the box
        // still does its own focus handling.
        if (e->type() == QEvent::FocusOut) lostFocus(qint16(i));
        if (e->type() == QEvent::KeyPress) {
            qint16 code = AxisKeyAscii(*static_cast<QKeyEvent*>(e));
            if (code == 0) return false;  // arrows, Home, Delete: the box's own editing
            // Kept to detect a replaced code. If ',' (44) comes back as '.' (46), the new
            // character is inserted and the original key swallowed; an unchanged '5' falls through
            // to false and the box types it itself.
            const qint16 before = code;
            keyPress(qint16(i), code);
            if (code == 0 || code == 13) return true;
            if (code != before) {
                box->insert(QString(QChar(code)));
                return true;
            }
        }
    }
    return false;
}

// KeyAscii changes only for a separator. Replaced is also returned when the separator was already
// right; FilterAxisBoxEvent compares the codes and not this result, so such a key is typed
// normally.
AxisKey ClassifyAxisKey(qint16& KeyAscii, bool decimalComma) {
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8 || KeyAscii == 45) return AxisKey::Pass;
    if (KeyAscii == 46 || KeyAscii == 44) {
        KeyAscii = decimalComma ? 44 : 46;
        return AxisKey::Replaced;
    }
    if (KeyAscii == 13) return AxisKey::Enter;
    return AxisKey::Refused;
}

qint16 AxisKeyAscii(const QKeyEvent& e) {
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) return 13;
    if (e.key() == Qt::Key_Backspace) return 8;
    if (e.key() == Qt::Key_Escape) return 27;
    // Must stand before the general Ctrl rule, which would turn Ctrl+A into 1 and so pass it to
    // the callback as a key to judge.
    if (e.modifiers() & Qt::ControlModifier && e.key() == Qt::Key_A) return 0;  // the box's select-all
    if (e.modifiers() & Qt::ControlModifier && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
        return qint16(e.key() - Qt::Key_A + 1);  // Ctrl+C 3, Ctrl+V 22, Ctrl+X 24
    if (!e.text().isEmpty()) return qint16(e.text().at(0).unicode());
    return 0;
}

}  // namespace PlotCore
