// eqwizard/app/fircrossoverquestion.h — FirCrossoverQuestion: the question before a designed FIR
// replaces an output's FIR crossover. Its switch is AskAgainChoice::NoShow (kept for the rest of the
// run).
#pragma once
#include "common/widgets/askagaindialog.h"

namespace eqwizard {

class FirCrossoverQuestion : public AskAgainDialog {
    Q_OBJECT
public:
    // Texts from the language table at the current language index.
    explicit FirCrossoverQuestion(QWidget* parent = nullptr);
};

}  // namespace eqwizard
