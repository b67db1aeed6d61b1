/*
 * Reads the captions for the crossover question from the language table and hands them, with the
 * caller's warningNoShow, to the AskAgainDialog base.
 */
#include "rackpilot/dspmath/crossoverquestion.h"

#include "rackpilot/link/languagetable.h"

namespace {
AskAgainDialog::Question Texts(const LanguageTable::Table& table) {
    const LanguageTable::TextOf text{table};
    AskAgainDialog::Question q;
    q.Title = text("StrXOVER") + QLatin1Char(' ') + text("StrMODE");
    q.Lines = {text("StrMsgWarning_0"), text("StrMsgWarning_1")};
    q.NoShowText = text("StrMsgWarning_2");
    // Language 0 counts as English; every other value does not.
    q.English = table.Language == 0;
    return q;
}
}  // namespace

CrossoverQuestion::CrossoverQuestion(qint16& warningNoShow, const LanguageTable::Table& table,
                                     QWidget* parent)
    : AskAgainDialog(Texts(table), warningNoShow, parent) {}
