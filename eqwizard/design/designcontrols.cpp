// eqwizard/design/designcontrols.cpp — clickable label, named boxes and labels.
#include "eqwizard/design/designcontrols.h"

#include <QLineEdit>
#include <QMouseEvent>

#include "platform/color.h"

namespace eqwizard {

// The bare caption is kept apart in m_text, because the label's own text may carry a check picture
// in front.
ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent), m_text(text) {
    Restyle();
}

void ClickLabel::SetForeColor(quint32 vb) {
    if (m_fore == vb) return;
    m_fore = vb;
    Restyle();
}

// Builds the text from m_text and not from the shown text, so going from 1 to 0 swaps the picture
// instead of adding a second one. An index other than 0 or 1 leaves the caption alone.
void ClickLabel::SetPicture(int index) {
    if (m_picture == index) return;
    m_picture = index;
    // The check picture stands before the caption.
    setText((index == 1   ? QStringLiteral("\u2611 ")
             : index == 0 ? QStringLiteral("\u2610 ")
                          : QString()) +
            m_text);
}

// Makes the label a box for good, since nothing sets m_box back.
void ClickLabel::SetBox(quint32 fill, quint32 border) {
    m_box = true;
    m_fill = fill;
    m_border = border;
    Restyle();
}

// A new style sheet replaces the old one whole, so text colour and box colours are written
// together each time.
void ClickLabel::Restyle() {
    QString css = QStringLiteral("color: %1;").arg(Platform::ColorFromVb(m_fore).name());
    if (m_box)
        css +=
            QStringLiteral("background: %1; border: 1px solid %2;")
                .arg(Platform::ColorFromVb(m_fill).name(), Platform::ColorFromVb(m_border).name());
    setStyleSheet(css);
}

void ClickLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && isEnabled()) emit Click();
    QLabel::mousePressEvent(e);
}

QLineEdit* NewBox(QWidget* page, const QString& name) {
    auto* b = new QLineEdit(page);
    b->setObjectName(name);
    return b;
}

ClickLabel* NewClickLabel(QWidget* page, const QString& text, const QString& name) {
    auto* l = new ClickLabel(text, page);
    l->setObjectName(name);
    return l;
}

ClickLabel* HostOr(ClickLabel* host, QWidget* page, const QString& text, const QString& name) {
    // The window's own label is returned as it is; text and name apply to a newly made one.
    return host ? host : NewClickLabel(page, text, name);
}

}  // namespace eqwizard
