/*
 * Implements a block of vertical faders whose sliders hold values 1..N counted from the top, while
 * the rest of the block works with the index N - value, so index 0 is at the bottom. Dragging,
 * typing and the keyboard all set the slider and end in ColumnChanged. Code that sets a slider
 * blocks its signals, so it must report the change itself. Typed and keyboard changes do not move
 * the thumb; RefreshColumn does that from the slider's value. Positions are in twips and share one
 * pair of thumb limits across the columns.
 */
#include "rackpilot/dynamics/faderblock.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QWheelEvent>
#include <cmath>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"
#include "rackpilot/widgets/typedentry.h"

namespace Dynamics {

namespace {
constexpr double kThumbWidth = 450;
constexpr double kThumbHeight = 240;
constexpr double kEntryTop = 60;
constexpr double kEntryHeight = 255;
const QColor kBlockBack{40, 40, 40};
const QColor kFrameBack{24, 24, 24};
const QColor kTrack{90, 90, 90};
const QColor kTick{70, 70, 70};

// Track and scale artwork of a column.
class FaderFrame : public QWidget {
public:
    // Takes pointers to the limits, not copies, so a later SetThumbLimits shows at the next paint.
    // Both must stay valid while the frame can paint.
    FaderFrame(QWidget* parent, const double* top, const double* bottom)
        : QWidget(parent), m_top(top), m_bottom(bottom) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kFrameBack);
        const int x = width() / 2;
        // The limits are positions of the thumb's top edge; half its height moves the scale to
        // where its centre line rests.
        const double half = kThumbHeight / 2;
        const int y0 = UiLayout::Px(*m_top + half);
        const int y1 = UiLayout::Px(*m_bottom + half);
        for (int i = 0; i <= 10; ++i) {
            // Multiplying before dividing lands the last tick exactly on y1. For a span of 123
            // pixels, 123 * 10 / 10 is 123, while dividing first would give 120.
            const int y = y0 + (y1 - y0) * i / 10;
            p.setPen(kTick);
            p.drawLine(x - UiLayout::Px(300), y, x - UiLayout::Px(150), y);
            p.drawLine(x + UiLayout::Px(150), y, x + UiLayout::Px(300), y);
        }
        p.fillRect(QRect(x - 1, y0, 3, y1 - y0), kTrack);
    }

private:
    const double* m_top;
    const double* m_bottom;
};

// The column's slider: it holds the value and takes the keyboard; the drawn thumb, its child,
// covers it and takes the mouse. The wheel scrolls what holds the block.
class ThumbSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void paintEvent(QPaintEvent*) override {}
    // An ignored event goes on to the parent widget; QSlider's own handler would change the value.
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }
};

// Focus notifications of a column's slider.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QObject* parent, std::function<void(bool)> onFocus)
        : QObject(parent), m_onFocus(std::move(onFocus)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) m_onFocus(true);
        if (e->type() == QEvent::FocusOut) m_onFocus(false);
        // False lets the slider still handle its focus event.
        return false;
    }

private:
    std::function<void(bool)> m_onFocus;
};
}  // namespace

// The drawn thumb; reports the mouse y in twips inside itself.
class FaderThumb : public QWidget {
public:
    using QWidget::QWidget;
    // The mouse handlers call these unchecked, so all four must be set before the thumb receives
    // mouse input, as AddColumn does.
    std::function<void(double)> OnPress, OnMove;
    std::function<void()> OnRelease, OnDoubleClick;
    int Picture = kThumbNormal;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor face = Picture == kThumbHighlighted ? UiLayout::kLit
                            : Picture == kThumbDimmed    ? QColor(70, 70, 70)
                                                         : QColor(175, 175, 175);
        p.setPen(QColor(20, 20, 20));
        p.setBrush(face);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        p.setPen(Picture == kThumbDimmed ? QColor(50, 50, 50) : QColor(30, 30, 30));
        p.drawLine(QPointF(2, height() / 2.0), QPointF(width() - 2, height() / 2.0));
    }
    void mousePressEvent(QMouseEvent* e) override { OnPress(UiLayout::Twips(e->position().y())); }
    void mouseMoveEvent(QMouseEvent* e) override { OnMove(UiLayout::Twips(e->position().y())); }
    void mouseReleaseEvent(QMouseEvent*) override { OnRelease(); }
    // Qt sends the second press of a double click here instead of to mousePressEvent, so it starts
    // no drag.
    void mouseDoubleClickEvent(QMouseEvent*) override { OnDoubleClick(); }
};

// Spreads n values evenly from top to bottom. With n = 5 and limits 100 and 500, value 1 gives
// 100, 3 gives 300 and 5 gives 500. A single step has no spacing to divide by and sits at the top.
double ThumbTopForValue(int value, int n, double top, double bottom) {
    if (n <= 1) return top;
    return top + double(value - 1) / double(n - 1) * (bottom - top);
}

// Inverse of ThumbTopForValue, rounding up the track to the step at or above the thumb. With n = 5
// and limits 100 and 500, a top of 299 gives 2 and 300 gives 3. Positions outside the limits are
// clamped first.
int SliderValueForTop(double thumbTop, int n, double top, double bottom) {
    double t = thumbTop;
    if (t > bottom) t = bottom;
    if (t < top) t = top;
    if (n <= 1 || bottom <= top) return 1;
    // The margin keeps a thumb that sits on a step on that step: its top, rounded, can lie a
    // hair above the step, and a move of zero height must not drop it to the step before.
    return int(std::floor((t - top) / (bottom - top) * (n - 1) + 1e-7)) + 1;
}

// Needs values in ascending order, as it stops at the first one not below x. For steps 0, 10, 20,
// an x of 16 gives index 2, but 15 gives 1 because a tie goes to the lower step. An x below the
// first step gives 0, one above the last gives count - 1.
qint16 FindNearestStep(double x, int count, const std::function<double(int)>& value) {
    int lower = 0;
    for (int i = 0; i < count; ++i) {
        const double v = value(i);
        if (v < x) {
            lower = i;
            continue;
        }
        if (v == x) return qint16(i);
        return qint16((v - x) < (x - value(lower)) ? i : lower);
    }
    return qint16(count - 1);
}

QString ValueText(double v) { return Platform::NumberToText(v); }

double ClampTyped(double x, double lo, double hi) {
    if (x > hi) x = hi;
    if (x < lo) x = lo;
    return x;
}

FaderBlock::FaderBlock(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBlockBack);
    pal.setColor(QPalette::WindowText, UiLayout::kCaption);
    pal.setColor(QPalette::Base, QColor(0, 0, 0));
    pal.setColor(QPalette::Text, UiLayout::kCaption);
    setPalette(pal);
    setFont(UiLayout::DesignFont(8.25, true));
    m_title = MakeLabel(this, QString(), 90, 60, 3000, 255, Qt::AlignLeft | Qt::AlignVCenter);
}

FaderBlock::~FaderBlock() {
    // Focus changes while the children go away must not reach a half-destroyed block.
    for (Column& c : m_columns) c.Fader->removeEventFilter(c.Watcher);
}

QWidget* FaderBlock::ThumbSl(int k) const { return m_columns[k].ThumbSl; }

// The thumb fills its slider from the slider's origin, so moving the slider moves the thumb and
// the slider's top is the thumb's position.
double FaderBlock::ThumbTop(int k) const { return UiLayout::Top(m_columns[k].Fader); }

int FaderBlock::ThumbPictureOf(int k) const { return m_columns[k].ThumbSl->Picture; }

// Language 0 is English and any other value Chinese. Buttons already showing an on/off text keep
// it until ShowOnState runs again.
void FaderBlock::ApplyCommonTexts() {
    const bool en = m_language == 0;
    m_wrongValueText = en ? QStringLiteral("Wrong Value") : QStringLiteral("错误的值");
    m_onOffTexts = en ? std::array<QString, 2>{QStringLiteral("OFF"), QStringLiteral("ON")}
                      : std::array<QString, 2>{QStringLiteral("关闭"), QStringLiteral("开启")};
}

FlatPushButton* FaderBlock::MakeSwitch(double left, double top, double width,
                                       std::function<void()> onClick) {
    auto* b = new FlatPushButton(this);
    b->Initialize(QStringLiteral("EDIT"), 8, QString(), 0, 0x282828, 0xC0C0C0, true, 285,
                  float(width));
    UiLayout::Place(b, left, top, width, 285);
    connect(b, &FlatPushButton::Click, this, std::move(onClick));
    return b;
}

// The flag is inverted: 1 means off and unlit, and any other value shows lit with the ON text.
void FaderBlock::ShowOnState(FlatPushButton* button, qint16 switchFlag) const {
    ShowLit(button, switchFlag != 1, m_onOffTexts[switchFlag == 1 ? 0 : 1]);
}

void FaderBlock::ShowLit(FlatPushButton* button, bool lit, const QString& caption) {
    const qint16 status = lit ? 1 : 0;
    // Comparing the caption as well lets a change of language alone reach the button.
    if (button->Status() != status || button->Caption() != caption) button->eStatus(status, caption);
}

QLabel* FaderBlock::MakeLabel(QWidget* parent, const QString& text, double left, double top,
                              double width, double height, Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(align);
    UiLayout::Place(l, left, top, width, height);
    return l;
}

// Reads the frame's current place, so the frame must be placed first. A frame at 300 of width 900
// and a label of width 1100 put the label's left at 200.
void FaderBlock::CentreUnder(int k, QLabel* label, double top, double width) {
    const QRectF f = UiLayout::Rect(m_columns[k].FrameFader);
    UiLayout::Place(label, f.left() + f.width() / 2 - width / 2, top, width, 210);
}

void FaderBlock::PlaceColumn(int k, double left, double width, double captionWidth) {
    UiLayout::Place(m_columns[k].FrameFader, left, 810, width, 2850);
    // The label tops keep AddColumn's gaps of 60 and 270 below the frame: 810 + 2850 + 60 is 3720.
    CentreUnder(k, m_columns[k].LabelCmpPar, 3720, captionWidth);
    CentreUnder(k, m_columns[k].LabelCmpParFix, 3930, captionWidth);
}

QString FaderBlock::Tr(const char* english, const char* chinese) const {
    return QString::fromUtf8(m_language == 0 ? english : chinese);
}

// Pairs are matched to columns in the order they were added, so there must not be more pairs than
// columns.
void FaderBlock::SetCaptions(const char* titleEn, const char* titleZh,
                             std::initializer_list<std::pair<const char*, const char*>> columns) {
    SetTitle(Tr(titleEn, titleZh));
    int k = 0;
    for (const auto& [en, zh] : columns) m_columns[k++].LabelCmpPar->setText(Tr(en, zh));
}

void FaderBlock::ShowEditing(bool visible) {
    m_title->setVisible(visible);
    for (Column& c : m_columns) {
        c.FrameFader->setVisible(visible);
        c.LabelCmpPar->setVisible(visible);
        c.LabelCmpParFix->setVisible(visible);
    }
}

// Returns the new column's index. The callbacks capture this index rather than a pointer to the
// column, since m_columns may move its elements as it grows.
int FaderBlock::AddColumn(int n, double left, double top, double width, double height,
                          EntryKeys keys) {
    const int k = int(m_columns.size());
    Column c;
    c.N = n;
    c.FrameFader = new FaderFrame(this, &m_thumbTopLimit, &m_thumbBottom);
    UiLayout::Place(c.FrameFader, left, top, width, height);

    c.Fader = new ThumbSlider(Qt::Vertical, c.FrameFader);
    c.Fader->setRange(1, n);
    c.Fader->setSingleStep(1);
    c.Fader->setPageStep(5);
    c.Fader->setInvertedControls(true);  // the down keys raise the value: the index falls
    c.Fader->setFocusPolicy(Qt::StrongFocus);
    // The slider waits at the bottom limit until RefreshColumn places it by its value.
    UiLayout::Place(c.Fader, (width - kThumbWidth) / 2, m_thumbBottom, kThumbWidth, kThumbHeight);
    c.Watcher = new FocusWatcher(
        c.Fader, [this, k](bool in) { SetThumbPicture(k, in ? kThumbHighlighted : kThumbNormal); });
    c.Fader->installEventFilter(c.Watcher);
    // Connected after setRange, which lifts the value from 0 to 1 and would otherwise report a
    // column not yet in m_columns.
    connect(c.Fader, &QSlider::valueChanged, this, [this, k] { Fader_Scroll(k); });

    c.ThumbSl = new FaderThumb(c.Fader);
    c.ThumbSl->OnPress = [this, k](double y) { ThumbSl_MouseDown(k, y); };
    c.ThumbSl->OnMove = [this, k](double y) { ThumbSl_MouseMove(k, y); };
    c.ThumbSl->OnRelease = [this] { ThumbSl_MouseUp(); };
    c.ThumbSl->OnDoubleClick = [this, k] { ColumnDoubleClick(k); };
    c.ThumbSl->setCursor(UiLayout::PointerCursor(99));
    UiLayout::Place(c.ThumbSl, 0, 0, kThumbWidth, kThumbHeight);

    c.ValueBox = new QLineEdit(QStringLiteral("0.0"), c.FrameFader);
    c.ValueBox->setFrame(false);
    c.ValueBox->setAlignment(Qt::AlignCenter);
    UiLayout::Place(c.ValueBox, 45, kEntryTop, width - 90, kEntryHeight);
    // With EntryKeys::Own no filter is installed, so Enter is not connected to ColumnEnter here.
    if (keys != EntryKeys::Own) {
        auto* filter =
            new TypedEntryFilter(c.ValueBox, keys == EntryKeys::Decimal, true, &m_decimalComma);
        connect(filter, &TypedEntryFilter::Enter, this, [this, k] { ColumnEnter(k); });
    }

    c.LabelCmpPar = new QLabel(this);
    c.LabelCmpPar->setAlignment(Qt::AlignCenter);
    c.LabelCmpParFix = new QLabel(this);
    c.LabelCmpParFix->setAlignment(Qt::AlignCenter);
    // Must come before the CentreUnder calls, which look the frame up through m_columns[k].
    m_columns.push_back(c);
    CentreUnder(k, c.LabelCmpPar, top + height + 60, width + 200);
    CentreUnder(k, c.LabelCmpParFix, top + height + 270, width + 200);
    return k;
}

// Stores the limits without moving existing thumbs; RefreshColumn applies them to each.
void FaderBlock::SetThumbLimits(double bottom, double top) {
    m_thumbBottom = bottom;
    m_thumbTopLimit = top;
}

// A value above the new n is pinned to n without a report. Step spacing depends on N, so the thumb
// needs a RefreshColumn afterwards.
void FaderBlock::SetColumnN(int k, int n) {
    Column& c = m_columns[k];
    c.N = n;
    const QSignalBlocker quiet(c.Fader);
    c.Fader->setRange(1, n);
}

int FaderBlock::SliderValue(int k) const { return m_columns[k].Fader->value(); }

void FaderBlock::SetSliderValue(int k, int value) {
    const QSignalBlocker quiet(m_columns[k].Fader);
    m_columns[k].Fader->setValue(value);  // QSlider pins it to 1..N
}

// Moves the thumb to match the slider and returns the index. With N = 101, value 1 gives index 100
// at the top and value 101 gives index 0 at the bottom.
int FaderBlock::RefreshColumn(int k) {
    const Column& c = m_columns[k];
    const int value = c.Fader->value();
    PlaceThumb(k, ThumbTopForValue(value, c.N, m_thumbTopLimit, m_thumbBottom));
    return c.N - value;
}

void FaderBlock::PlaceThumb(int k, double top) {
    if (ThumbTop(k) != top) UiLayout::SetTop(m_columns[k].Fader, top);
}

void FaderBlock::SetBoxText(int k, const QString& text) {
    QLineEdit* box = m_columns[k].ValueBox;
    // Setting equal text again would still move the cursor and drop the selection.
    if (box->text() != text) {
        box->setText(text);
        box->update();
    }
}

void FaderBlock::SetThumbPicture(int k, int picture) {
    FaderThumb* t = m_columns[k].ThumbSl;
    if (t->Picture == picture) return;
    t->Picture = picture;
    t->update();
}

void FaderBlock::SetTitle(const QString& title) {
    // Kept because ShowWrongValue uses it as the message box title.
    m_titleText = title;
    m_title->setText(title);
}

void FaderBlock::ShowWrongValue() {
    Platform::MsgBox(m_wrongValueText + QStringLiteral("."), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation, m_titleText);
}

void FaderBlock::ColumnEnter(int k) { CommitTyped(k, m_columns[k].ValueBox->text()); }

// Text that does not parse and a number TypedIndex rejects are treated alike: a message appears,
// RestoreBox is called and the slider keeps its value.
void FaderBlock::CommitTyped(int k, const QString& text) {
    const std::optional<double> x = ParseTypedNumber(text);
    const std::optional<int> index = x ? TypedIndex(k, *x) : std::nullopt;
    if (!index) {
        ShowWrongValue();
        RestoreBox(k);
        return;
    }
    CommitIndex(k, *index);
}

void FaderBlock::CommitIndex(int k, int index) {
    SetSliderValue(k, m_columns[k].N - index);
    // Called even when the value did not change, since the slider's own signal is blocked.
    ColumnChanged(k);
}

void FaderBlock::ThumbSl_MouseDown(int k, double y) {
    m_dragging = true;
    m_grabY = y;
    // Set directly because a slider that already has the focus gets no FocusIn event.
    SetThumbPicture(k, kThumbHighlighted);
    // Starting from the current index keeps a move within the same step from being reported.
    m_lastReported = m_columns[k].N - m_columns[k].Fader->value();
    m_columns[k].Fader->setFocus(Qt::MouseFocusReason);
}

void FaderBlock::ThumbSl_MouseMove(int k, double y) {
    if (!m_dragging) return;
    Column& c = m_columns[k];
    // y is measured inside the thumb, which itself moves, so the offset from the grab point is
    // added to the current top. With the top at 300 and a grab at 100, y = 180 asks for 380. With
    // five steps from 100 to 500 that still snaps to 300, and the remaining 80 stays in the next
    // y, so slow drags lose nothing.
    const double newTop = ThumbTop(k) + (y - m_grabY);
    const int value = SliderValueForTop(newTop, c.N, m_thumbTopLimit, m_thumbBottom);
    SetSliderValue(k, value);
    PlaceThumb(k, ThumbTopForValue(value, c.N, m_thumbTopLimit, m_thumbBottom));
    if (c.N - value != m_lastReported) {
        ColumnChanged(k);
        m_lastReported = c.N - value;
    }
}

// One flag serves all columns. The slider keeps the focus, so the thumb stays highlighted after
// release.
void FaderBlock::ThumbSl_MouseUp() { m_dragging = false; }

// Handles the slider's unblocked changes, such as key steps; SetSliderValue and SetColumnN do not
// reach it.
void FaderBlock::Fader_Scroll(int k) { ColumnChanged(k); }

}  // namespace Dynamics
