/*
 * Holds three dialog choices as globals until ResetState restores the same start-up values.
 */
#include "rackpilot/link/dialogchoices.h"

namespace DialogChoices {

qint16 WarningNoShow = 0;
qint16 IrFilterIndex = 1;
qint16 IrSmoothingIndex = 2;

void ResetState() {
    WarningNoShow = 0;
    IrFilterIndex = 1;
    IrSmoothingIndex = 2;
}

}  // namespace DialogChoices
