#include "eqwizard/widgets/fieldkeyfilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace eqwizard {

FieldKeyFilter::FieldKeyFilter(QLineEdit* box, const KitEnv* env, std::function<QString()> stored,
                               const bool* decimals)
    : QObject(box), m_box(box), m_env(env), m_stored(std::move(stored)), m_decimals(decimals) {
    box->installEventFilter(this);
}

bool FieldKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_box || event->type() != QEvent::KeyPress) return false;
    if (!m_active) return true;  // a disabled field takes no keys
    auto* k = dynamic_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        emit KeyPress(m_box->text().trimmed());
        return true;
    }
    if (k->key() == Qt::Key_Backspace) return false;
    const qint16 code = KeyAsciiOf(*k);
    if (code == 0) return false;  // keys that type nothing
    const QChar c(code);  // Ctrl with a letter as its control code
    const ushort u = c.unicode();
    if ((u >= '0' && u <= '9') || c == '-' || c == '+' || u == 1 || u == 3 || u == 22 || u == 24 ||
        u == 26)
        return false;
    if ((c == '.' || c == ',') && *m_decimals) {
        m_box->insert(QString(m_env ? m_env->DecimalSeparator() : QChar('.')));
        return true;
    }
    emit KeyPress(QString(c));
    // The refused key becomes the stored text's first character; with the rest of the stored
    // text in the box and the caret at its start, the box reads the stored text again. An
    // empty stored text has no first character: the key is dropped.
    const QString stored = m_stored();
    if (stored.isEmpty()) return true;
    if (stored.size() > 1) {
        m_box->setText(stored.mid(1));
        m_box->setCursorPosition(0);
    }
    m_box->insert(QString(stored.front()));
    return true;
}

}  // namespace eqwizard
