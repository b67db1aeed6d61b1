/*
 * Runs a small cell with an on/off lamp and a level box. The level is held as a step index 0..30
 * and shown as that index minus 30 dB. Both children send their events through eventFilter: a
 * release on the lamp flips OnStatus, a vertical drag over the box moves LevelStep at once, and
 * typed text counts when Enter hands it to EnterLevel. Changes by the user emit Click or Changed
 * after the field is set, while SetValues stays silent.
 */
#include "eqwizard/widgets/wizardroutingcell.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/fieldkeyfilter.h"
#include "eqwizard/widgets/numtext.h"
#include "platform/msgbox.h"

namespace eqwizard {
namespace {
// The on/off picture: a lit or dark lamp, 20 × 20 pixels.
class OnOffPicture : public QWidget {
public:
    // Points at the cell's own OnStatus, so a change needs an update() of the picture but no copy
    // of the value.
    OnOffPicture(const qint16* status, QWidget* parent) : QWidget(parent), m_status(status) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(130, 129, 132));
        // A status other than 1 shows dark.
        p.setBrush(*m_status == 1 ? QColor(250, 160, 28) : QColor(60, 60, 60));
        p.drawEllipse(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5));
    }

private:
    const qint16* m_status;
};
}  // namespace

// env may be null: texts are then empty and the decimal separator is a dot. It is not owned and
// has to outlive the cell.
RoutingCell::RoutingCell(const KitEnv* env, QWidget* parent) : QWidget(parent), m_env(env) {
    // Without this the Window colour that Initialize puts in the palette would not be painted.
    setAutoFillBackground(true);
    resize(UiLayout::Px(780), UiLayout::Px(360));
    m_image = new OnOffPicture(&OnStatus, this);
    m_image->setGeometry(2, 2, 20, 20);
    m_image->installEventFilter(this);
    m_text = new QLineEdit(QStringLiteral("-30"), this);
    m_text->setFrame(false);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setStyleSheet(QStringLiteral(
        "QLineEdit { background: rgb(20,20,20); color: rgb(192,192,192); border: none; }"));
    m_text->setCursor(Qt::SizeVerCursor);  // the box's own up-down pointer
    UiLayout::Place(m_text, 360, 60, 405, 240);
    m_text->installEventFilter(this);
}

void RoutingCell::Initialize(qint16 tLevelStep, qint16 tOnStatus) {
    SetValues(tLevelStep, tOnStatus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(20, 20, 20));
    setPalette(pal);
}

// Replaces the text in the box, so a level typed but not yet entered is lost.
void RoutingCell::SetValues(qint16 tLevelStep, qint16 tOnStatus) {
    LevelStep = tLevelStep;
    OnStatus = tOnStatus;
    ShowLevel();
    m_image->update();
}

void RoutingCell::ShowLevel() { m_text->setText(QString::number(LevelStep - 30)); }

// Adding 0.5 before the floor rounds halves up: -12.5 gives floor(18.0) = 18, shown as -12, and
// -12.6 gives 17, shown as -13. The clamp comes before the cast so that far-off levels still fit
// qint16.
qint16 RoutingCell::FindLevelIndex(double level) {
    const double k = std::floor(level + 30 + 0.5);
    return qint16(std::clamp(k, 0.0, 30.0));
}

// Serves both a key that is not allowed and entered text that is no number. The insert comes from
// code, so it does not pass the key filter again.
void RoutingCell::Refuse() {
    Platform::MsgBox(m_env ? m_env->Text(QStringLiteral("StrWrongValue")) : QString(),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     m_env ? m_env->Text(QStringLiteral("StrGAIN")) : QString());
    m_text->insert(QStringLiteral("?"));  // the refused key becomes a question mark
}

// Limits the level by rewriting the text and reading it again, then rounds to a step. Typed 5
// becomes 0 and step 30, -45 becomes -30 and step 0, and -12.4 becomes step 18, shown as -12. Text
// that is no number leaves LevelStep as it was.
void RoutingCell::EnterLevel() {
    const QChar sep = m_env ? m_env->DecimalSeparator() : QChar('.');
    auto level = ParseNumberText(m_text->text(), sep);
    if (!level) {
        Refuse();
        return;
    }
    if (*level > 0) m_text->setText(QStringLiteral("0"));
    level = ParseNumberText(m_text->text(), sep);
    if (*level < -30) m_text->setText(QStringLiteral("-30"));
    level = ParseNumberText(m_text->text(), sep);
    LevelStep = FindLevelIndex(*level);
    ShowLevel();
    emit Changed(LevelStep);  // also when the value stayed
}

// Returning true keeps the event from the child; a break lets the line edit handle it as usual.
bool RoutingCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_image && event->type() == QEvent::MouseButtonRelease) {
        OnStatus = qint16(1 - OnStatus);
        m_image->update();
        emit Click(OnStatus);
        return true;
    }
    if (watched != m_text) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            m_lastY = dynamic_cast<QMouseEvent*>(event)->position().y();
            break;
        case QEvent::MouseMove: {
            // Moves without a press go on to the line edit.
            if (!m_dragging) break;
            const double y = dynamic_cast<QMouseEvent*>(event)->position().y();
            // Screen y grows downwards, so a positive d means the pointer went up and the level
            // rises. Each move event counts one step however far it went: from y 100 to 90 takes
            // -20 to -19.
            const double d = m_lastY - y;
            bool stepped = false;
            if (d > 0 && LevelStep < 30) {
                ++LevelStep;
                stepped = true;
            } else if (d < 0 && LevelStep > 0) {
                --LevelStep;
                stepped = true;
            }
            // Also followed at the limits, so turning back takes effect with the next move.
            m_lastY = y;
            if (stepped) {
                ShowLevel();
                emit Changed(LevelStep);
            }
            // Kept from the line edit, which would otherwise select text during the drag.
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        case QEvent::KeyPress: {
            auto* k = dynamic_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                EnterLevel();
                return true;
            }
            // Let through here because its control code is not in the list below and would be
            // refused.
            if (k->key() == Qt::Key_Backspace) break;
            const qint16 code = KeyAsciiOf(*k);
            if (code == 0) break;  // keys that type nothing
            const QChar c(code);   // Ctrl with a letter as its control code
            const ushort u = c.unicode();
            // Digits and signs pass, as do the control codes of Ctrl with A, C, V, X and Z. Pasted
            // text is checked when it is entered.
            if ((u >= '0' && u <= '9') || c == '-' || c == '+' || u == 1 || u == 3 || u == 22 ||
                u == 24 || u == 26)
                break;
            // Either key types the separator that EnterLevel parses with.
            if (c == '.' || c == ',') {
                m_text->insert(QString(m_env ? m_env->DecimalSeparator() : QChar('.')));
                return true;
            }
            Refuse();
            return true;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace eqwizard
