/*
 * Combines a QLineEdit with two step buttons drawn by hand into a surface. A press steps UpDownVal
 * at once, emits UpDownClick and starts the timer, whose ticks go on stepping until the release.
 * The shown number does not follow by itself; the host sets it with SetValues or Text. Typed keys
 * pass through FieldKeyFilter, which can ask for valText as text, and come out as KeyPress.
 * LayoutField has to run before a press can hit a button, since m_labels start empty.
 */
#include "eqwizard/widgets/stepnumberfield.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/fieldkeyfilter.h"
#include "eqwizard/widgets/numtext.h"

namespace eqwizard {

using PaintKit::IntFloor;
using PaintKit::N;

namespace {
constexpr int kRepeatMs = 200;
}

StepNumberField::StepNumberField(const KitEnv* env, QWidget* parent) : QWidget(parent), m_env(env) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(20, 20, 20));
    setPalette(pal);
    m_text = new QLineEdit(this);
    m_text->setFrame(false);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setStyleSheet(QStringLiteral(
        "QLineEdit { background: black; color: rgb(192,192,192); border: none; padding: 0; }"));
    // The filter gets a callback and the address of m_decimal instead of plain values, because
    // Initialize sets valText and m_decimal only later.
    m_filter = new FieldKeyFilter(
        m_text, env,
        [this] { return NumberText(valText, m_env ? m_env->DecimalSeparator() : QChar('.')); },
        &m_decimal);
    connect(m_filter, &FieldKeyFilter::KeyPress, this, &StepNumberField::KeyPress);
    connect(&m_timer, &RepeatTimer::Tick, this, &StepNumberField::TimerTick);
    setMouseTracking(false);
}

QString StepNumberField::ShownText() const {
    return m_enabled ? NumberText(valText, m_env ? m_env->DecimalSeparator() : QChar('.'))
                     : QStringLiteral("--");
}

void StepNumberField::Initialize(qint16 tFontSize, double tText, bool tDecimal, float tHeight,
                                 float tWidth, qint16 tUpDownMin, qint16 tUpDownMax,
                                 qint16 tUpDownVal, bool tEnabled) {
    m_fontSize = tFontSize;
    valText = tText;
    m_text->setText(NumberText(tText, m_env ? m_env->DecimalSeparator() : QChar('.')));
    m_decimal = tDecimal;
    m_min = tUpDownMin;
    m_max = tUpDownMax;
    UpDownVal = tUpDownVal;
    m_enabled = tEnabled;
    setCursor(UiLayout::PointerCursor(tEnabled ? 99 : 0));
    m_text->setReadOnly(!tEnabled);
    m_filter->SetActive(tEnabled);
    resize(UiLayout::Px(tWidth), UiLayout::Px(tHeight));
    m_redraw = true;
    RequestLayout();
}

bool StepNumberField::Text(const QString& tText) {
    if (!m_enabled) {
        m_text->setText(QStringLiteral("--"));
        return true;
    }
    const auto v = ParseNumberText(tText, m_env ? m_env->DecimalSeparator() : QChar('.'));
    if (!v) return false;
    valText = *v;
    // The field keeps the spelling it was given, whereas SetValues shows valText formatted anew.
    m_text->setText(tText);
    return true;
}

void StepNumberField::Enabled(bool tEnabled) {
    m_enabled = tEnabled;
    setCursor(UiLayout::PointerCursor(tEnabled ? 99 : 0));
    // valText is left alone while the field shows dashes, so enabling again brings the number
    // back.
    m_text->setText(ShownText());
    m_text->setReadOnly(!tEnabled);
    m_filter->SetActive(tEnabled);
}

bool StepNumberField::SetValues(qint16 tUpDownVal, const QString& tText) {
    // Parsing comes first so that a bad text changes neither the step value nor the number. While
    // disabled both are stored but the dashes stay.
    const auto v = ParseNumberText(tText, m_env ? m_env->DecimalSeparator() : QChar('.'));
    if (!v) return false;
    UpDownVal = tUpDownVal;
    valText = *v;
    m_text->setText(ShownText());
    return true;
}

void StepNumberField::resizeEvent(QResizeEvent*) {
    m_redraw = true;
    RequestLayout();
}

void StepNumberField::RequestLayout() {
    if (width() <= 0 || height() <= 0 || !m_redraw) return;
    LayoutField();
    m_redraw = false;
}

void StepNumberField::LayoutField() {
    const int sw = std::max(width(), 15);
    const int sh = std::max(height(), 15);
    const int h = 2 * IntFloor(sh / 2.0);
    const int w = IntFloor(sw / 4.0) * 4 - 1;
    if (m_fontSize < 8) m_fontSize = 8;
    m_text->setFont(UiLayout::DesignFont(m_fontSize, false));
    // Sizes below 8 were raised above, so 6 gives 13 just as 8 does; 10 gives 2 * 2 + 12 = 16.
    m_fieldHeight = m_fontSize == 8 ? 13 : (m_fontSize - 8) * 2 + 12;
    const double fieldTop = h * 0.33 - m_fieldHeight * 0.5;
    m_text->setGeometry(2, int(fieldTop), w - 4, m_fieldHeight);
    m_surface = PaintKit::DibSurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edgeX = x == 0 || x == w - 1;
            const bool edgeY = y == 0 || y == h - 1;
            m_surface.SetPixel(x, y, edgeX && edgeY ? 0 : edgeX || edgeY ? 17 : 16);
        }
    DrawButtons(w, h);
    update();
}

void StepNumberField::DrawButtons(int w, int h) {
    // Must match the formula in LayoutField, because the buttons start 2 pixels below the field. A
    // height of 40 with a 13 pixel field gives 13.2 - 6.5 = 6.7.
    const double fieldTop = h * 0.33 - m_fieldHeight * 0.5;
    const int y0 = N(fieldTop + m_fieldHeight + 2);
    const int y1 = N(h - 1);
    const int xs[2] = {1, N(w * 0.5 + 1)};
    const int xe[2] = {N(w * 0.5 - 1), N(w - 2)};
    for (int b = 0; b < 2; ++b) {
        const bool pressed = m_pressedState[b] == 1;
        for (int r = y0; r <= y1; ++r)
            for (int x = xs[b]; x <= xe[b]; ++x) {
                const bool edge = r == y0 || r == y1 || x == xs[b] || x == xe[b];
                // r counts from the top and surface rows from the bottom; r = h - 1 lands on row
                // 1, so the frame's row 0 stays intact.
                m_surface.SetPixel(x, h - r, edge ? (pressed ? 18 : 20) : (pressed ? 19 : 21));
            }
        m_labels[b] = QRect(xs[b], y0, xe[b] - xs[b], y1 - y0);
    }
    // Arrows in buffer rows (from the bottom): left on the down button, right on the up one.
    const int aw = N((y1 - y0) * 0.5 - 1);
    const int ad = N((xe[0] - xs[0]) * 0.5 - 1);
    // Columns of 5, 3 and 1 pixels, narrowing to the left, make the arrowhead; the other arrow
    // mirrors them.
    for (int y = aw; y <= aw + 4; ++y) m_surface.SetPixel(ad + 2, y, 16);
    for (int y = aw + 1; y <= aw + 3; ++y) m_surface.SetPixel(ad + 1, y, 16);
    m_surface.SetPixel(ad, aw + 2, 16);
    const int au = N((xe[1] - xs[1]) * 0.5 + xs[1] - 1);
    for (int y = aw; y <= aw + 4; ++y) m_surface.SetPixel(au, y, 16);
    for (int y = aw + 1; y <= aw + 3; ++y) m_surface.SetPixel(au + 1, y, 16);
    m_surface.SetPixel(au + 2, aw + 2, 16);
}

void StepNumberField::Repaint() {
    m_redraw = true;
    RequestLayout();
}

void StepNumberField::mousePressEvent(QMouseEvent* e) {
    if (!m_enabled) return;
    const QPoint p = e->position().toPoint();
    const int i = m_labels[1].contains(p) ? 1 : m_labels[0].contains(p) ? 0 : -1;
    if (i < 0) return;
    m_pressing = true;
    // The limits are inclusive: at m_max the press sets m_pressing but starts no timer and changes
    // no colour, so nothing repeats.
    if (i == 1 && UpDownVal < m_max) {
        m_pressedState = {0, 1};
        Repaint();
        ++UpDownVal;
        emit UpDownClick(1, UpDownVal);
        m_timer.Start(kRepeatMs);
    } else if (i == 0 && UpDownVal > m_min) {
        m_pressedState = {1, 0};
        Repaint();
        --UpDownVal;
        emit UpDownClick(0, UpDownVal);
        m_timer.Start(kRepeatMs);
    }
}

// Accepting the move here keeps it from going on to the parent, and a held button goes on stepping
// when the pointer slides off it.
void StepNumberField::mouseMoveEvent(QMouseEvent*) {}

void StepNumberField::mouseReleaseEvent(QMouseEvent*) {
    if (!m_enabled) return;
    m_timer.Stop();
    m_pressing = false;
    m_pressedState = {0, 0};
    Repaint();
}

void StepNumberField::TimerTick() {
    if (!m_pressing) return;
    // The direction comes from the pressed state and not from the pointer; at a limit the ticks go
    // on without effect until the release.
    if (m_pressedState[1] == 1 && UpDownVal < m_max) {
        ++UpDownVal;
        emit UpDownClick(1, UpDownVal);
    } else if (m_pressedState[1] == 0 && UpDownVal > m_min) {
        --UpDownVal;
        emit UpDownClick(0, UpDownVal);
    }
}

void StepNumberField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_surface.Image());
}

}  // namespace eqwizard
