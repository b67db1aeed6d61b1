// common/widgets/numerickeyfilter.h — the key rules of both programs' number boxes, and
// NumericKeyFilter, the event filter that applies them to a box: digits and editing keys pass,
// "." and "," become the locale's separator, Enter tidies the text and is reported, a dropped key
// that types a character is reported as refused.
#pragma once
#include <QChar>
#include <QObject>
#include <functional>

class QKeyEvent;
class QLineEdit;

// The key rules of a number box. KeyAscii is the typed character code; the rules set it to 0 to
// drop the key or to the separator for a typed "." or ",". Editing keys (select all 1, copy 3,
// backspace 8, paste 22, cut 24, undo 26) and digits pass; letters pass only when numericOnly is
// 0; "-" passes (with numericOnly) only when allowNegative is set and the box will hold one minus,
// in front; a separator only when allowDecimal is set and the box will hold one. "Will hold": the
// key replaces the selection, so the rules read the text that stays and the selection's start as
// the caret. Enter (13) takes a leading "1:" and everything from the first ":1" out of the text
// and returns 1; any other key returns 0.
qint16 FilterNumericKey(QLineEdit& textBox, qint16& KeyAscii, qint16 allowDecimal,
                        qint16 numericOnly, qint16 allowNegative, QChar separator);

// The character code of a key as FilterNumericKey takes it: Enter 13, Backspace 8, Ctrl with a
// letter its control code (Ctrl+A 1 .. Ctrl+Z 26), else the first character typed; 0 for keys
// that type nothing (arrows, Home, Delete, Tab, Escape), which stay the box's own.
qint16 KeyAsciiOf(const QKeyEvent& e);

// Applies FilterNumericKey (numbers only) to the keys typed into box. Enter, once the text is
// tidied, raises Enter() and is consumed; a dropped key that types a character raises Refused().
class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    // separator: the locale's decimal separator, read at each key.
    NumericKeyFilter(QLineEdit* box, bool decimals, bool minus, std::function<QChar()> separator);

signals:
    void Enter();
    void Refused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_box;
    bool m_decimals, m_minus;
    std::function<QChar()> m_separator;
};
