/*
 * Decides for each key typed into a number box whether it passes, is dropped or is replaced. The
 * event filter turns the key event into a character code with KeyAsciiOf, lets FilterNumericKey
 * judge or change that code against the box's text, and then acts on the difference between the
 * code before and after. Returning false hands the key to the box itself; returning true consumes
 * it.
 */
#include "common/widgets/numerickeyfilter.h"

#include <QKeyEvent>
#include <QLineEdit>

qint16 FilterNumericKey(QLineEdit& textBox, qint16& KeyAscii, qint16 allowDecimal,
                        qint16 numericOnly, qint16 allowNegative, QChar separator) {
    switch (KeyAscii) {
        case 1:
        case 3:
        case 8:
        case 22:
        case 24:
        case 26:
            return 0;
        default:
            break;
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
        // With "1.5" in the box and ".5" selected, "1" stays, so a new separator is accepted;
        // judged by the full text it would be dropped.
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
        // The leading part goes first: "1:10" becomes "10", whereas cutting at ":1" first would
        // leave "1". "4:1" becomes "4".
        if (t.startsWith(QLatin1String("1:"))) t.remove(0, 2);
        const qsizetype ratio = t.indexOf(QLatin1String(":1"));
        if (ratio >= 0) t.truncate(ratio);
        // An unchanged text is not set again, since setText moves the cursor to the end and clears
        // the undo history.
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

NumericKeyFilter::NumericKeyFilter(QLineEdit* box, bool decimals, bool minus,
                                   std::function<QChar()> separator)
    : QObject(box),
      m_box(box),
      m_decimals(decimals),
      m_minus(minus),
      m_separator(std::move(separator)) {
    // The box is also this object's parent and deletes it, so the creator need not keep or free
    // the filter.
    box->installEventFilter(this);
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_box || event->type() != QEvent::KeyPress) return false;
    qint16 key = KeyAsciiOf(*static_cast<QKeyEvent*>(event));
    if (key == 0) return false;  // arrows, Home, Delete, Tab: the box's own editing
    const qint16 typed = key;
    const QChar sep = m_separator ? m_separator() : QLatin1Char('.');
    if (FilterNumericKey(*m_box, key, m_decimals ? 1 : 0, 1, m_minus ? 1 : 0, sep) == 1) {
        emit Enter();
        return true;
    }
    if (key == 0) {
        // Dropped control codes stay silent: Ctrl+Y gives 25, which is consumed without Refused.
        if (typed >= 0x20) emit Refused();
        return true;
    }
    if (key != typed) {
        // The event still carries the character typed, so the box cannot be left to handle it;
        // insert puts in the separator and replaces a selection as typing would.
        m_box->insert(QString(QChar(key)));
        return true;
    }
    return false;
}
