// eqwizard/app/fircrossoverquestion.h — FirCrossoverQuestion: the question before a designed FIR
// replaces an output's FIR crossover. Its switch is the run's AskAgainChoice (kept for the rest of
// the run).
#pragma once
#include "common/widgets/askagaindialog.h"

namespace eqwizard {

struct AskAgainChoice;
struct LanguageTable;

class FirCrossoverQuestion : public AskAgainDialog {
    Q_OBJECT
public:
    // Texts from language at its current index; the switch is choice's.
    FirCrossoverQuestion(AskAgainChoice& choice, const LanguageTable& language,
                         QWidget* parent = nullptr);
};

// True when a designed FIR may replace the FIR crossover: without asking once the switch is on,
// else the question's YES (it opens over parent).
bool ConfirmFirOverwrite(AskAgainChoice& choice, const LanguageTable& language, QWidget* parent);

}  // namespace eqwizard
