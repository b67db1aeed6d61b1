// eqwizard/shell/askagainchoice.h — eqwizard::AskAgainChoice: the run's "Don't ask me again"
// choice of the question before a designed FIR replaces an output's FIR crossover.
#pragma once
#include <QtGlobal>

namespace eqwizard {

// The wizard window owns the one copy; the question's dialog and the uploads that ask it get it
// by reference.
struct AskAgainChoice {
    qint16 NoShow = 0;  // 1: do not ask again in this run
};

}  // namespace eqwizard
