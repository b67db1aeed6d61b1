#include "rackpilot/widgets/typedentry.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>

FilterKeyResult FilterKey(const QString& text, int caret, QChar key, bool allowDecimal,
                          bool numericOnly, bool decimalComma) {
    const char16_t c = key.unicode();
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
        const QChar sep = decimalComma ? QLatin1Char(',') : QLatin1Char('.');
        return {text.contains(sep) ? QChar() : sep, false};
    }
    return {};
}

std::optional<double> ParseTypedNumber(const QString& text) {
    const QString t = text.trimmed();
    const QChar regional =
        QLocale().decimalPoint().isEmpty() ? QLatin1Char('.') : QLocale().decimalPoint().at(0);
    QString canonical;
    int digits = 0;
    int separators = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (ch.unicode() >= u'0' && ch.unicode() <= u'9') {
            canonical += ch;
            ++digits;
        } else if (ch == QLatin1Char('.') || ch == QLatin1Char(',') || ch == regional) {
            if (++separators > 1) return std::nullopt;
            canonical += QLatin1Char('.');
        } else if ((ch == QLatin1Char('-') || ch == QLatin1Char('+')) && i == 0) {
            canonical += ch;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(canonical, &ok);
    if (!ok) return std::nullopt;
    return v;
}

TypedEntryFilter::TypedEntryFilter(QLineEdit* entry, bool allowDecimal, bool numericOnly,
                                   const bool* decimalComma)
    : QObject(entry),
      m_entry(entry),
      m_allowDecimal(allowDecimal),
      m_numericOnly(numericOnly),
      m_decimalComma(decimalComma) {
    entry->installEventFilter(this);
}

bool TypedEntryFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_entry || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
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
    const FilterKeyResult r = FilterKey(m_entry->text(), m_entry->cursorPosition(), typed.at(0),
                                        m_allowDecimal, m_numericOnly, *m_decimalComma);
    if (r.Key.isNull()) return true;
    if (r.Key == typed.at(0)) return false;
    m_entry->insert(QString(r.Key));
    return true;
}
