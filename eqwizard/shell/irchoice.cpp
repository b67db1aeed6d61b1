/*
 * Holds a name that starts empty and an index that starts at 0.
 */
#include "eqwizard/shell/irchoice.h"

namespace eqwizard::IrChoice {

QString CurrentIrName;
qint16 IrFilterIndex = 0;

}  // namespace eqwizard::IrChoice
