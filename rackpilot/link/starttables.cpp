#include "rackpilot/link/starttables.h"

namespace ModVar {
qint16 ModelListLow = 0;
qint16 ModelListHigh = 0;
}  // namespace ModVar
