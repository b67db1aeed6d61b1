// eqwizard/shell/askagainchoice.h — module eqwizard::AskAgainChoice: the run's "Don't ask me
// again" choice of the question before a designed FIR replaces an output's FIR crossover.
#pragma once
#include <QtGlobal>

namespace eqwizard::AskAgainChoice {

extern qint16 NoShow;  // 1: do not ask again in this run

}  // namespace eqwizard::AskAgainChoice
