// eqwizard/shell/irchoice.h — IrChoice: the impulse response the engine was given last and the
// file kind the impulse-response dialogs offer first. The wizard window owns it and hands it to
// the measure page and the stored-correction edit.
#pragma once
#include <QString>
#include <QtGlobal>

namespace eqwizard {

struct IrChoice {
    // Name of the impulse response the engine was given last.
    QString CurrentIrName;
    // File kind the impulse-response dialogs offer first: 1 SMAART, 2 RiTA, 3 Wiz, 4 Aeq; 0 at
    // start.
    qint16 IrFilterIndex = 0;
};

}  // namespace eqwizard
