// eqwizard/design/designcontrols.cpp — clickable label and numeric key filter.
#include "eqwizard/design/designcontrols.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/color.h"

namespace eqwizard {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent), m_text(text) {
    Restyle();
}

void ClickLabel::SetForeColor(quint32 vb) {
    if (m_fore == vb) return;
    m_fore = vb;
    Restyle();
}

void ClickLabel::SetPicture(int index) {
    if (m_picture == index) return;
    m_picture = index;
    // The check picture stands before the caption.
    setText((index == 1 ? QStringLiteral("\u2611 ") : index == 0 ? QStringLiteral("\u2610 ") : QString()) + m_text);
}

void ClickLabel::SetBox(quint32 fill, quint32 border) {
    m_box = true;
    m_fill = fill;
    m_border = border;
    Restyle();
}

void ClickLabel::Restyle() {
    QString css = QStringLiteral("color: %1;").arg(Platform::ColorFromVb(m_fore).name());
    if (m_box)
        css += QStringLiteral("background: %1; border: 1px solid %2;")
                   .arg(Platform::ColorFromVb(m_fill).name(), Platform::ColorFromVb(m_border).name());
    setStyleSheet(css);
}

void ClickLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && isEnabled()) emit Click();
    QLabel::mousePressEvent(e);
}

NumericKeyFilter::NumericKeyFilter(QLineEdit* box, const KitEnv* env, bool decimals, bool minus)
    : QObject(box), m_box(box), m_env(env), m_decimals(decimals), m_minus(minus) {
    box->installEventFilter(this);
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_box || event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        emit Enter();
        return true;
    }
    const QString t = k->text();
    if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) return false;
    const QChar c = t.front();
    if (c.isDigit() || c.unicode() < 0x20) return false;  // digits, copy/paste/cut controls
    const QChar sep = m_env ? m_env->DecimalSeparator() : QLatin1Char('.');
    if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && m_decimals) {
        if (!m_box->text().contains(sep)) m_box->insert(QString(sep));
        return true;
    }
    if (c == QLatin1Char('-') && m_minus && m_box->cursorPosition() == 0 &&
        !m_box->text().startsWith(QLatin1Char('-')))
        return false;
    return true;  // dropped
}

}  // namespace eqwizard
