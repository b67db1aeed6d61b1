/*
 * Decides which keys a typed entry accepts and turns its finished text into a number.
 * TypedEntryFilter sees the key presses of one line edit first: Enter becomes a signal, editing
 * shortcuts pass, and printable characters go to FilterKey with the text and caret as they will be
 * once the selection is replaced. The parsers are separate and are needed even with the filter,
 * because pasted text never goes through FilterKey.
 */
#include "rackpilot/widgets/typedentry.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <cmath>
#include <limits>

#include "platform/vbnum.h"

FilterKeyResult FilterKey(const QString& text, int caret, QChar key, bool allowDecimal,
                          bool numericOnly, bool decimalComma) {
    const char16_t c = key.unicode();
    // Backspace, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z arrive as control codes and pass whatever the
    // entry allows.
    if (c == 8 || c == 3 || c == 22 || c == 24 || c == 26) return {key, false};
    if (c == 13) return {key, true};
    if (c >= u'0' && c <= u'9') return {key, false};
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return {numericOnly ? QChar() : key, false};
    if (c == u'-') {
        if (!numericOnly) return {key, false};
        const bool ok = !text.contains(QLatin1Char('-')) && caret == 0;
        return {ok ? key : QChar(), false};
    }
    if (c == u'.' || c == u',') {
        if (!allowDecimal) return {};
        // Either separator is turned into the configured one, and a second one is dropped.
        const QChar sep = decimalComma ? QLatin1Char(',') : QLatin1Char('.');
        return {text.contains(sep) ? QChar() : sep, false};
    }
    return {};
}

std::optional<double> ParseTypedNumber(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));  // either separator, whatever the locale
    return Platform::ParseNumber(t, QLatin1Char('.'), false);
}

std::optional<qint32> ParseTypedInteger(const QString& text) {
    const std::optional<double> v = ParseTypedNumber(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    const double rounded = Platform::RoundHalfEven(*v);
    // The range is checked before the cast, because converting a double that does not fit is
    // undefined. Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    if (rounded < double(std::numeric_limits<qint32>::min()) ||
        rounded > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(rounded);
}

TypedEntryFilter::TypedEntryFilter(QLineEdit* entry, bool allowDecimal, bool numericOnly,
                                   const bool* decimalComma)
    : QObject(entry),
      m_entry(entry),
      m_allowDecimal(allowDecimal),
      m_numericOnly(numericOnly),
      m_decimalComma(decimalComma) {
    // The entry owns the filter. The flag is kept as a pointer, so a later change of separator
    // takes effect at once, and it must outlive the filter's use.
    entry->installEventFilter(this);
}

bool TypedEntryFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_entry || event->type() != QEvent::KeyPress) return false;
    auto* key = dynamic_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        emit Enter();
        return true;
    }
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
        key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
        key->key() == Qt::Key_Backspace)
        return false;
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
    // A typed key replaces the selection, so the checks look at the text without it.
    QString text = m_entry->text();
    int caret = m_entry->cursorPosition();
    if (m_entry->hasSelectedText()) {
        caret = m_entry->selectionStart();
        text.remove(caret, m_entry->selectedText().size());
    }
    const FilterKeyResult r =
        FilterKey(text, caret, typed.at(0), m_allowDecimal, m_numericOnly, *m_decimalComma);
    if (r.Key.isNull()) return true;
    // Returning false lets the line edit insert the key itself. A changed separator is inserted
    // here, replacing any selection, and the typed key is swallowed so that it does not appear
    // too.
    if (r.Key == typed.at(0)) return false;
    m_entry->insert(QString(r.Key));
    return true;
}
