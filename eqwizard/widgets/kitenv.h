// eqwizard/widgets/kitenv.h — what the kit's controls read of the tool around them: the language
// lookup, the language index and the decimal-comma flag. The host owns one and sets it up at load.
#pragma once
#include <QChar>
#include <QString>
#include <functional>

namespace eqwizard {

// Exact, case-sensitive key lookup of the tool's language table; empty for a missing key.
using LangLookup = std::function<QString(const QString& key)>;

struct KitEnv {
    LangLookup GetLangText;   // set by the tool's composition root
    qint16 Language = 0;      // 0 English, 1 Chinese
    qint32 DecimalComma = 0;  // 1: numbers are written with a decimal comma

    QChar DecimalSeparator() const { return DecimalComma == 1 ? QChar(',') : QChar('.'); }
    // The text of key; an unset lookup logs once per call and reads as empty.
    QString Text(const QString& key) const;
};

}  // namespace eqwizard
