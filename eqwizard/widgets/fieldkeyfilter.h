// eqwizard/widgets/fieldkeyfilter.h — the key filter of the kit's numeric text fields: digits,
// signs and editing keys pass; "." and "," become the decimal separator (when decimals are
// allowed); Enter reports the trimmed text; any other key is reported and undone by putting the
// field's stored text back. Also the shared key filter of the tool's number boxes.
#pragma once
#include <QObject>
#include <functional>

#include "eqwizard/widgets/kitenv.h"

class QKeyEvent;
class QLineEdit;

namespace eqwizard {

// The key filter of a number box. KeyAscii is the typed character code; the filter sets it to 0
// to drop the key or to the locale's separator for a typed "." or ",". Editing keys (select all
// 1, copy 3, backspace 8, paste 22, cut 24, undo 26) and digits pass; letters pass only when
// numericOnly is 0; "-" passes (with numericOnly) only when allowNegative is set and the box will
// hold one minus, in front; a separator only when allowDecimal is set and the box will hold one.
// "Will hold": the key replaces the selection, so the rules read the text that stays and the
// selection's start as the caret. Enter (13) takes a leading "1:" and everything from the first
// ":1" out of the text and returns 1; any other key returns 0.
qint16 FilterNumericKey(QLineEdit& textBox, qint16& KeyAscii, qint16 allowDecimal,
                        qint16 numericOnly, qint16 allowNegative, QChar separator);

// The character code of a key as FilterNumericKey takes it: Enter 13, Backspace 8, Ctrl with a
// letter its control code (Ctrl+A 1 .. Ctrl+Z 26), else the first character typed; 0 for keys
// that type nothing (arrows, Home, Delete, Tab, Escape), which stay the box's own.
qint16 KeyAsciiOf(const QKeyEvent& e);

class FieldKeyFilter : public QObject {
    Q_OBJECT
public:
    // stored: the field's last text set by the host; decimals: read at each key.
    FieldKeyFilter(QLineEdit* box, const KitEnv* env, std::function<QString()> stored,
                   const bool* decimals);
    void SetActive(bool on) { m_active = on; }

signals:
    void KeyPress(const QString& Value);  // Enter: the trimmed text; a refused key: that key

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_box;
    const KitEnv* m_env;
    std::function<QString()> m_stored;
    const bool* m_decimals;
    bool m_active = true;
};

}  // namespace eqwizard
