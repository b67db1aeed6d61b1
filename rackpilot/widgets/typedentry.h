// rackpilot/widgets/typedentry.h — the numeric key filter and number reading of the typed
// entries, and an event filter that applies them to a QLineEdit.
#pragma once
#include <QChar>
#include <QObject>
#include <QString>
#include <optional>

class QLineEdit;

struct FilterKeyResult {
    QChar Key;           // the key to insert; a null QChar drops it
    bool Enter = false;  // the key was Enter (it passes unchanged)
};

// Filters one typed character of an entry holding text (without the selection the key
// replaces) with the caret at caret: control codes
// 3, 8, 22, 24, 26 and digits pass; letters pass only when numericOnly is false; one "-" only
// at the start; "." and "," become "," (decimalComma) or "." and pass once, only when
// allowDecimal; Enter passes and is reported; every other key is dropped.
FilterKeyResult FilterKey(const QString& text, int caret, QChar key, bool allowDecimal,
                          bool numericOnly, bool decimalComma);

// Reads typed text as a number by one rule whatever the regional format: blanks around it are
// ignored; an optional sign, digits and at most one decimal separator, which may be "." or ",";
// at least one digit; no exponent. Anything else is not a number.
std::optional<double> ParseTypedNumber(const QString& text);

// A typed number rounded half-to-even to a whole number; nothing when the text is not a number
// or the rounded value does not fit 32 bits (the caller refuses it as a wrong value).
std::optional<qint32> ParseTypedInteger(const QString& text);

// Applies FilterKey to the keys typed into a QLineEdit and reports Enter. Keys that type no
// character (arrows, Delete, Tab) and the copy, paste, cut and undo shortcuts pass untouched.
class TypedEntryFilter : public QObject {
    Q_OBJECT
public:
    TypedEntryFilter(QLineEdit* entry, bool allowDecimal, bool numericOnly,
                     const bool* decimalComma);
signals:
    void Enter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_entry;
    bool m_allowDecimal;
    bool m_numericOnly;
    const bool* m_decimalComma;  // owned by the control; read at each key
};
