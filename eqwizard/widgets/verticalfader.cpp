/*
 * Builds a fader from an out-of-view slider, a value field, a thumb and an LED, and keeps slider
 * position, SlVal and thumb pixel in step. Keyboard input changes the slider, whose signal updates
 * the value and moves the thumb; a drag goes the other way, from thumb pixel to position to value.
 * Calls from code set the position silently, while the paths driven by the user emit
 * SliderValueChanged. Layout must run before the thumb is placed, because it sets m_topMin and
 * m_topMax, the pixel limits that both directions use.
 */
#include "eqwizard/widgets/verticalfader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>

#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/framedtext.h"

namespace eqwizard {

using PaintKit::IntFloor;
using PaintKit::N;

namespace {
constexpr int kThumbWidth = 15;
constexpr int kThumbHeight = 28;

// The thumb picture by state: 0 normal, 4 focused, 5 disabled.
class ThumbFace : public QWidget {
public:
    // Keeps a pointer to the fader's own state and reads it at paint time, so a change shows only
    // after update().
    ThumbFace(const int* state, QWidget* parent) : QWidget(parent), m_state(state) {
        setCursor(UiLayout::PointerCursor(99));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor body = *m_state == 5   ? QColor(70, 70, 70)
                            : *m_state == 4 ? QColor(250, 160, 28)
                                            : QColor(100, 100, 100);
        p.fillRect(rect(), body);
        p.setPen(QColor(82, 99, 131));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawLine(2, height() / 2, width() - 3, height() / 2);
    }

private:
    const int* m_state;
};

// The 6 × 6 LED by colour index.
class LedPicture : public QWidget {
public:
    LedPicture(const qint16* color, QWidget* parent) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override {
        static const QColor kColors[] = {QColor(40, 40, 40), QColor(0, 255, 0), QColor(255, 128, 0),
                                         QColor(255, 0, 0)};
        QPainter p(this);
        // Colour numbers outside 0 to 3 take the nearest entry, so none reads past the table.
        p.fillRect(rect(), kColors[std::clamp<int>(*m_color, 0, 3)]);
    }

private:
    const qint16* m_color;
};
}  // namespace

VerticalFader::VerticalFader(const KitEnv* env, QWidget* parent) : QWidget(parent), m_env(env) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(20, 20, 20));
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
    m_slider = new QSlider(Qt::Vertical, this);
    m_slider->setInvertedControls(true);             // the small positions are at the top
    UiLayout::Place(m_slider, 4080, 90, 675, 2715);  // outside the control: never seen
    m_slider->installEventFilter(this);
    connect(m_slider, &QSlider::valueChanged, this, [this](int p) {
        SlVal = qint16(Max() - p);
        PlaceThumb();
        emit SliderValueChanged(SlVal);
    });
    m_field = new FramedText(env, this);
    connect(m_field, &ShapeTextBase::KeyPress, this, &VerticalFader::TextKeyPress);
    m_thumb = new ThumbFace(&m_thumbPicture, this);
    m_thumb->resize(kThumbWidth, kThumbHeight);
    m_thumb->installEventFilter(this);
    m_led = new LedPicture(&m_ledColor, this);
    m_led->setGeometry(35, 24, 6, 6);
    m_led->hide();
    resize(UiLayout::Px(690), UiLayout::Px(2925));
}

int VerticalFader::Max() const { return m_slider->maximum(); }

void VerticalFader::SetPosition(int p) {
    const QSignalBlocker quiet(m_slider);  // a position set from code raises nothing
    m_slider->setValue(p);
}

void VerticalFader::Initialize(qint16 tSlMax, qint16 tSlMin, qint16 tSlVal, bool tEnabled,
                               float tHeight, float tWidth, qint16 tFontSize, const QString& tText,
                               bool tDecimal, bool ftDoubleClick, qint16 tValDoubleClick) {
    m_field->Initialize(tFontSize, tText, tDecimal, 255, tWidth);
    eEnabled = tEnabled;
    {
        // Setting the range can shift the current position into the new limits, which would
        // otherwise emit a value nobody chose.
        const QSignalBlocker quiet(m_slider);
        // With limits 0 and 100 the positions run from 1 to 101: value 100 is position 1 at the
        // top, value 0 is position 101 at the bottom.
        m_slider->setRange(tSlMin + 1, tSlMax + 1);
    }
    SlVal = tSlVal;
    SetPosition(Max() - SlVal);
    m_doubleClick = ftDoubleClick;
    m_doubleClickValue = tValDoubleClick;
    // Holds back the layout in resizeEvent, so a resize here does not lay out before the explicit
    // pass below.
    m_initialising = true;
    resize(UiLayout::Px(tWidth), UiLayout::Px(tHeight));
    m_initialising = false;
    m_layoutNeeded = true;
    RequestLayout();
    PlaceThumb();
    m_field->Enabled(eEnabled);
    m_led->move(35, 24);
    m_led->hide();
    setEnabled(eEnabled);
    ShowThumbPicture(eEnabled ? 0 : 5);
}

void VerticalFader::LedVisible(bool tvisible) { m_led->setVisible(tvisible); }

void VerticalFader::LedColor(qint16 nled) {
    m_ledColor = nled;
    m_led->update();
}

void VerticalFader::Enabled(bool tEnable) {
    eEnabled = tEnable;
    m_slider->setEnabled(tEnable);
    setEnabled(tEnable);
    m_field->Enabled(tEnable);
    // Comes last: disabling a focused slider takes its focus away, and the event filter answers
    // that with picture 0, which would replace 5.
    ShowThumbPicture(tEnable ? 0 : 5);
}

void VerticalFader::Text(const QString& tText) {
    m_field->Text(tText);
    valueText = m_field->valText;
}

void VerticalFader::Value(qint16 fValue, const QString& tText) {
    SlVal = fValue;
    SetPosition(Max() - SlVal);
    PlaceThumb();
    m_field->Text(tText);
    valueText = tText;
}

int VerticalFader::ThumbTop() const { return m_thumb->y(); }

// Maps position 1 to m_topMin and Max() to m_topMax in proportion. With limits 27 and 165 and
// Max() 101, position 51 gives 27 + 50 / 100 * 138 = 96. A Max() of 1 or less keeps the thumb at
// the top, which also avoids dividing by zero.
void VerticalFader::PlaceThumb() {
    const int max = Max();
    const int p = m_slider->value();
    const double top =
        max > 1 ? m_topMin + double(p - 1) / (max - 1) * (m_topMax - m_topMin) : m_topMin;
    m_thumb->move(m_thumb->x(), int(std::lround(top)));
}

void VerticalFader::resizeEvent(QResizeEvent*) {
    if (m_initialising) return;
    m_layoutNeeded = true;
    RequestLayout();
    PlaceThumb();
}

void VerticalFader::RequestLayout() {
    if (width() <= 0 || height() <= 0 || !m_layoutNeeded) return;
    LayoutSlider();
    m_layoutNeeded = false;
}

void VerticalFader::LayoutSlider() {
    m_field->move(m_field->x(), 0);
    m_trackTop = m_field->height() + 7 + 3;
    const int h = 2 * IntFloor((height() - m_trackTop) / 2);
    // Width 46 gives 11 * 4 - 1 = 43, centred with 1.5 pixels on either side.
    const int w = IntFloor(width() / 4.0) * 4 - 1;
    m_trackLeft = width() * 0.5 - w * 0.5;
    m_field->setGeometry(int(m_trackLeft), 0, std::max(w, 1), m_field->height());
    // A control too small for a track gets an empty surface, which paintEvent checks before it
    // draws.
    m_surface = h > 0 && w > 0 ? PaintKit::DibSurface(w, h) : PaintKit::DibSurface();
    if (h > 0 && w > 0) DrawTrack();
    m_thumb->move(int(width() * 0.5 - kThumbWidth * 0.5), m_thumb->y());
    m_thumb->raise();
    m_topMin = N(m_trackTop);
    update();
}

void VerticalFader::DrawTrack() {
    const int w = m_surface.Width();
    const int h = m_surface.Height();
    const int cx = N(w * 0.5 - 2);
    m_surface.SetPixel(cx + 1, h - 3, 16);
    m_surface.SetPixel(cx + 1, 3, 16);
    for (int y = 4; y <= h - 4; ++y)
        for (int x = cx; x <= cx + 2; ++x) m_surface.SetPixel(x, y, 16);
    const int th = N(kThumbHeight * 0.5);
    const int e = N(h - kThumbHeight * 0.5);
    // Ten equal steps between half a thumb height from either end, rounded down to whole pixels.
    // For h = 168, th is 14, e is 154 and step is 14, so the ticks lie at y = 153, 139 and so on
    // to 13.
    const int step = IntFloor((e - th) / 10.0);
    const int len = N(w * 0.5 - kThumbWidth * 0.5 - 7);
    const int xr = N(w * 0.5 + kThumbWidth * 0.5 + 3);
    for (int k = 0; k <= 10; ++k) {
        const int y = h - (k * step + th + 1);
        for (int x = 3; x <= 3 + len; ++x) m_surface.SetPixel(x, y, 3);
        for (int x = xr; x <= xr + len; ++x) m_surface.SetPixel(x, y, 3);
    }
    m_topMax = N(kThumbHeight * 0.5 + (h - th - 1) - 2);
}

void VerticalFader::ShowThumbPicture(int k) {
    if (m_thumbPicture == k) return;
    m_thumbPicture = k;
    m_thumb->update();
}

// The control hands its focus on to the slider, which takes the keys; the slider's own FocusIn
// then leaves picture 4 showing.
void VerticalFader::focusInEvent(QFocusEvent*) {
    ShowThumbPicture(m_slider->isEnabled() ? 4 : 5);
    m_slider->setFocus();
}

void VerticalFader::focusOutEvent(QFocusEvent*) { ShowThumbPicture(m_slider->isEnabled() ? 0 : 5); }

// Slider events are only watched and pass through with false. Press, move, release and double
// click on the thumb end here with true, while others, its paint event among them, must go on to
// the thumb.
bool VerticalFader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_slider) {
        if (event->type() == QEvent::FocusIn) ShowThumbPicture(4);
        if (event->type() == QEvent::FocusOut) ShowThumbPicture(0);
        return false;
    }
    if (watched != m_thumb) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            m_grabY = dynamic_cast<QMouseEvent*>(event)->position().y();
            m_slider->setFocus();
            return true;
        case QEvent::MouseMove: {
            if (!m_dragging) return true;
            const double y = dynamic_cast<QMouseEvent*>(event)->position().y();
            // The thumb follows the pointer and keeps the point where it was grabbed.
            const int top = std::clamp(int(std::lround(m_thumb->y() + (y - m_grabY))), m_topMin,
                                       std::max(m_topMin, m_topMax));
            m_thumb->move(m_thumb->x(), top);
            const int max = Max();
            const int span = m_topMax - m_topMin;
            // Inverse of PlaceThumb, rounded down: with limits 27 and 165 and max 101, top 96
            // gives 100 * 69 / 138 + 1 = 51, so SlVal becomes 50.
            const int p = span > 0 ? IntFloor(double(max - 1) * (top - m_topMin) / span) + 1 : 1;
            SetPosition(p);
            SlVal = qint16(max - p);
            // SetPosition blocks the slider's signal, so the drag emits by itself, at each move,
            // even when the value is unchanged.
            emit SliderValueChanged(SlVal);
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            return true;
        case QEvent::MouseButtonDblClick:
            if (m_doubleClick) {
                SlVal = m_doubleClickValue;
                SetPosition(Max() - SlVal);
                PlaceThumb();
                emit SliderValueChanged(SlVal);
            }
            return true;
        default:
            return false;
    }
}

void VerticalFader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_surface.Width() > 0) p.drawImage(N(m_trackLeft), N(m_trackTop), m_surface.Image());
}

}  // namespace eqwizard
