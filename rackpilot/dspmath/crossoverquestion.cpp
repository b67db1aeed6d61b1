#include "rackpilot/dspmath/crossoverquestion.h"

#include "rackpilot/link/languagetable.h"

namespace {
AskAgainDialog::Question Texts() {
    const auto text = [](const char* key) { return LanguageTable::GetString(QLatin1String(key)); };
    return {text("StrXOVER") + QLatin1Char(' ') + text("StrMODE"),
            {text("StrMsgWarning_0"), text("StrMsgWarning_1")},
            text("StrMsgWarning_2"),
            LanguageTable::Language == 0,
            false};
}
}  // namespace

CrossoverQuestion::CrossoverQuestion(QWidget* parent)
    : AskAgainDialog(Texts(), CommonHelpers::WarningNoShow, CommonHelpers::WarningAnswer, parent) {}
