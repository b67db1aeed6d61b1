// eqwizard/shell/irchoice.h — module eqwizard::IrChoice: the impulse response the engine was given
// last and the file kind the impulse-response dialogs offer first.
#pragma once
#include <QString>
#include <QtGlobal>

namespace eqwizard::IrChoice {

// Name of the impulse response the engine was given last.
extern QString CurrentIrName;
// File kind the impulse-response dialogs offer first: 1 SMAART, 2 RiTA, 3 Wiz, 4 Aeq; 0 at start.
extern qint16 IrFilterIndex;

}  // namespace eqwizard::IrChoice
