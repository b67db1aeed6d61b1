/*
 * Defines the shared decimal-comma flag, which starts as 0, meaning ".".
 */
#include "rackpilot/link/modcountry.h"

namespace ModCountry {
qint32 DecimalComma = 0;
}  // namespace ModCountry
