// eqwizard/design/designcontrols.cpp — clickable label and numeric key filter.
#include "eqwizard/design/designcontrols.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "eqwizard/widgets/fieldkeyfilter.h"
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
    qint16 key = KeyAsciiOf(*static_cast<QKeyEvent*>(event));
    if (key == 0) return false;  // arrows, Home, Delete, Tab: the box's own editing
    const qint16 typed = key;
    const QChar sep = m_env ? m_env->DecimalSeparator() : QLatin1Char('.');
    if (FilterNumericKey(*m_box, key, m_decimals ? 1 : 0, 1, m_minus ? 1 : 0, sep) == 1) {
        emit Enter();
        return true;
    }
    if (key == 0) {
        if (typed >= 0x20) emit Refused();
        return true;
    }
    if (key != typed) {
        m_box->insert(QString(QChar(key)));
        return true;
    }
    return false;
}

}  // namespace eqwizard
