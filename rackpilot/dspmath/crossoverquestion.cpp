#include "rackpilot/dspmath/crossoverquestion.h"

#include "rackpilot/link/languagetable.h"

namespace {
AskAgainDialog::Question Texts() {
    const auto text = [](const char* key) { return LanguageTable::GetString(QLatin1String(key)); };
    AskAgainDialog::Question q;
    q.Title = text("StrXOVER") + QLatin1Char(' ') + text("StrMODE");
    q.Lines = {text("StrMsgWarning_0"), text("StrMsgWarning_1")};
    q.NoShowText = text("StrMsgWarning_2");
    q.English = LanguageTable::Language == 0;
    return q;
}
}  // namespace

CrossoverQuestion::CrossoverQuestion(qint16& warningNoShow, QWidget* parent)
    : AskAgainDialog(Texts(), warningNoShow, parent) {}
