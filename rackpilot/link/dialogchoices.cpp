#include "rackpilot/link/dialogchoices.h"

namespace DialogChoices {

qint16 WarningNoShow = 0;
qint16 IrFilterIndex = 1;

void ResetState() {
    WarningNoShow = 0;
    IrFilterIndex = 1;
}

}  // namespace DialogChoices
