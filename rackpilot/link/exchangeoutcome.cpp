#include "rackpilot/link/exchangeoutcome.h"

namespace ExchangeOutcome {

qint16 NoCommErrorBox = 0;

void ResetState() { NoCommErrorBox = 0; }

}  // namespace ExchangeOutcome
