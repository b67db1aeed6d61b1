/*
 * Runs one matrix cell: a status drawn as a filled or hollow circle, and a gain held as a step and
 * shown as step - 30. User input comes in two ways: the event filter set on both child widgets
 * turns clicks and drags into changes, and the key filter's Enter runs TypedLevel. An accepted
 * change is stored and shown before its signal goes out, so a handler already reads the new state.
 * SetValues emits nothing, so a host can write values back from a handler without starting a loop.
 */
#include "common/widgets/routingcell.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "common/widgets/numerickeyfilter.h"
#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

namespace {
constexpr quint32 kBack = 0x141414;

void SetTextColor(QLabel* label, const QColor& color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}
}  // namespace

RoutingCell::RoutingCell(std::function<QString(const QString&)> text, QWidget* parent)
    : QWidget(parent), m_textOf(std::move(text)) {
    UiLayout::Place(this, 0, 0, 795, 255);
    m_image = new QLabel(this);
    m_image->setFont(UiLayout::DesignFont(8, false));
    m_image->setAttribute(Qt::WA_TranslucentBackground);
    SetTextColor(m_image, QColor(192, 192, 192));
    UiLayout::Place(m_image, 0, 0, 255, 255);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setCursor(UiLayout::PointerCursor(99));
    m_image->installEventFilter(this);
    m_text = new QLineEdit(this);
    UiLayout::Place(m_text, 285, 0, 510, 255);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFrame(false);
    m_text->installEventFilter(this);
    connect(new NumericKeyFilter(m_text, false, true, nullptr), &NumericKeyFilter::Enter, this,
            [this] { TypedLevel(); });
}

void RoutingCell::Initialize(qint16 value, qint16 status) {
    setAutoFillBackground(true);
    QPalette p = palette();
    // The low byte is red and the high byte blue, the reverse of the usual RRGGBB order.
    p.setColor(QPalette::Window, QColor(kBack & 255, (kBack >> 8) & 255, kBack >> 16));
    setPalette(p);
    SetValues(value, status);
}

// A step beyond 0..30 (from a foreign program) counts as the end it lies past, so a drag never
// steps from or sends a level the cell cannot show.
void RoutingCell::SetValues(qint16 value, qint16 status) {
    m_value = qBound<qint16>(0, value, kMaxValue);
    m_status = status;
    Show();
}

QString RoutingCell::Text() const { return QString::number(m_value - kMaxValue); }

void RoutingCell::Show() {
    m_text->setText(Text());
    m_image->setText(m_status == 1 ? QStringLiteral("\u25CF") : QStringLiteral("\u25CB"));
    SetTextColor(m_image, m_status == 1 ? UiLayout::kLit : UiLayout::kDarkFill);
}

// The step whose level (step - 30) is the typed whole number.
qint16 RoutingCell::FindLevelIndex(double level) {
    // The level is bounded before the shift, so the result stays within 0..30: -12 gives 18, 5 is
    // cut to 0 and gives 30, -50 is cut to -30 and gives 0.
    return qint16(Platform::RoundHalfEven(qBound(-double(kMaxValue), level, 0.0)) + kMaxValue);
}

void RoutingCell::TypedLevel() {
    const auto x = Platform::ParseNumber(m_text->text(), QLatin1Char('.'), false);
    if (!x) {
        const auto text = [this](const char* key) {
            return m_textOf ? m_textOf(QString::fromLatin1(key)) : QString();
        };
        Platform::MsgBox(text("StrWrongValue"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, text("StrMIXGAIN"));
        // A refused entry puts the current level back and emits nothing.
        m_text->setText(Text());
        return;
    }
    m_value = FindLevelIndex(*x);
    m_text->setText(Text());
    emit ValueChanged(m_value);
}

// A filter sees the events of a disabled cell too: a locked matrix takes no click or drag.
bool RoutingCell::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (!isEnabled()) {
        m_dragging = false;
        return false;
    }
    if (watched == m_image) {
        if (type != QEvent::MouseButtonRelease) return false;
        // The release of another button is swallowed without switching the status.
        if (dynamic_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
        m_status = qint16(1 - m_status);
        Show();
        emit StatusChanged(m_status);
        return true;
    }
    if (watched != m_text) return false;
    auto* m = dynamic_cast<QMouseEvent*>(event);  // nullptr for other events
    switch (type) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            m_text->setCursor(Qt::SizeVerCursor);
            m_lastY = float(m->position().y());
            // The press goes on to the box, so it still takes the focus and places its caret.
            return false;
        case QEvent::MouseMove: {
            if (!m_dragging) return false;
            const float y = float(m->position().y());
            const float delta = m_lastY - y;
            // Stored even when the step is then refused at a limit, so turning back takes effect
            // on the next move.
            m_lastY = y;
            // Widget y grows downwards, so an upward move gives a positive delta and raises the
            // level. Only the sign counts: going from y 100 to 90 gives 10, yet step 18 becomes
            // 19.
            if (delta > 0 && m_value < kMaxValue)
                ++m_value;
            else if (delta < 0 && m_value >= 1)
                --m_value;
            else
                return true;
            m_text->setText(Text());
            emit ValueChanged(m_value);
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            m_text->unsetCursor();
            return false;
        default:
            return false;
    }
}
