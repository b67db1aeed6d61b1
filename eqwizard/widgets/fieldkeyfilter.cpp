#include "eqwizard/widgets/fieldkeyfilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace eqwizard {

qint16 FilterNumericKey(QLineEdit& textBox, qint16& KeyAscii, qint16 allowDecimal,
                        qint16 numericOnly, qint16 allowNegative, QChar separator) {
    switch (KeyAscii) {
        case 1: case 3: case 8: case 22: case 24: case 26: return 0;
        default: break;
    }
    if (KeyAscii >= '0' && KeyAscii <= '9') return 0;
    const bool letter =
        (KeyAscii >= 'A' && KeyAscii <= 'Z') || (KeyAscii >= 'a' && KeyAscii <= 'z');
    if (letter) {
        if (numericOnly != 0) KeyAscii = 0;
        return 0;
    }
    // The text that stays once the key replaces the selection, and where the key lands.
    QString kept = textBox.text();
    int caret = textBox.cursorPosition();
    if (textBox.hasSelectedText()) {
        caret = textBox.selectionStart();
        kept.remove(caret, textBox.selectedText().size());
    }
    if (KeyAscii == '-') {
        if (numericOnly == 0) return 0;
        if (allowNegative == 0 || kept.contains(QLatin1Char('-')) || caret != 0) KeyAscii = 0;
        return 0;
    }
    if (KeyAscii == '.' || KeyAscii == ',') {
        KeyAscii = allowDecimal == 0 || kept.contains(separator) ? 0 : qint16(separator.unicode());
        return 0;
    }
    if (KeyAscii == 13) {
        QString t = textBox.text();
        if (t.startsWith(QLatin1String("1:"))) t.remove(0, 2);
        const qsizetype ratio = t.indexOf(QLatin1String(":1"));
        if (ratio >= 0) t.truncate(ratio);
        if (t != textBox.text()) textBox.setText(t);
        return 1;
    }
    KeyAscii = 0;
    return 0;
}

qint16 KeyAsciiOf(const QKeyEvent& e) {
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) return 13;
    if (e.key() == Qt::Key_Backspace) return 8;
    if ((e.modifiers() & Qt::ControlModifier) && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
        return qint16(e.key() - Qt::Key_A + 1);
    const QString t = e.text();
    if (t.isEmpty() || t.front().unicode() < 0x20 || t.front().unicode() == 0x7F) return 0;
    return qint16(t.front().unicode());
}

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
