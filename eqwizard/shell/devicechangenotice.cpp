/*
 * Holds three flags at namespace scope, all false at start.
 */
#include "eqwizard/shell/devicechangenotice.h"

namespace eqwizard::DeviceChangeNotice {

bool Pending = false;
bool BypassChanged = false;
bool ModeChanged = false;

}  // namespace eqwizard::DeviceChangeNotice
