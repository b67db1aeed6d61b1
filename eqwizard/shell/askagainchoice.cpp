/*
 * Holds a single 16-bit flag that starts at 0.
 */
#include "eqwizard/shell/askagainchoice.h"

namespace eqwizard::AskAgainChoice {

qint16 NoShow = 0;

}  // namespace eqwizard::AskAgainChoice
