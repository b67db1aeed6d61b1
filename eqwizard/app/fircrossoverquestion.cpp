/*
 * Asks before a FIR crossover is overwritten and turns the outcome into a bool; with the switch
 * already on, no dialog is built at all.
 */
#include "eqwizard/app/fircrossoverquestion.h"

#include "eqwizard/shell/askagainchoice.h"
#include "eqwizard/shell/wizardlanguagetable.h"

namespace eqwizard {

namespace {
// The three message lines keep this order, 3, 1, 5, which is not that of their key numbers.
AskAgainDialog::Question Texts(const LanguageTable& language) {
    const auto text = [&language](const char* key) {
        return language.GetLangText(QString::fromLatin1(key));
    };
    return {text("StrSTORE"),
            {text("StrMsgWarning_3"), text("StrMsgWarning_1"), text("StrMsgWarning_5")},
            QStringLiteral("Don't ask me again"),
            language.LanguageIndex == 0,
            true,
            true,
            QSizeF(5430, 2790)};
}
}  // namespace

FirCrossoverQuestion::FirCrossoverQuestion(AskAgainChoice& choice, const LanguageTable& language,
                                           QWidget* parent)
    : AskAgainDialog(Texts(language), choice.NoShow, parent) {}

bool ConfirmFirOverwrite(AskAgainChoice& choice, const LanguageTable& language, QWidget* parent) {
    if (choice.NoShow != 0) return true;
    FirCrossoverQuestion warning(choice, language, parent);
    warning.exec();
    // Only kYes permits the overwrite; whatever else Answer gives once exec has returned counts as
    // a refusal.
    return warning.Answer() == AskAgainDialog::kYes;
}

}  // namespace eqwizard
