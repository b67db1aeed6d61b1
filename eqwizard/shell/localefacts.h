// eqwizard/shell/localefacts.h — module eqwizard::LocaleFacts: the user's decimal separator as the
// tool reads and writes numbers (the start-up keeps it in ToolContext::DecimalComma).
#pragma once
#include <QString>
#include <QtGlobal>

namespace eqwizard::LocaleFacts {

// The user's locale text of one kind; only kind 14 (the decimal separator) is known, any other
// gives "". locale is ignored: it is always the user's.
QString GetLocaleText(qint32 locale, qint32 infoType);

// 1 when the user's decimal separator is not ".", else 0.
qint32 UserDecimalComma();

}  // namespace eqwizard::LocaleFacts
