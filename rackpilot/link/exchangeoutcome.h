// rackpilot/link/exchangeoutcome.h — module ExchangeOutcome: whether a failed device exchange
// shows its message, and what a caller keeps of the last exchange.
#pragma once
#include <QtGlobal>

namespace ExchangeOutcome {

extern qint16 NoCommErrorBox;  // non-zero: a failed exchange shows no message
extern qint16 LastResult;      // result of the last exchange a caller chose to keep

// Every variable above back to its start-up value.
void ResetState();

}  // namespace ExchangeOutcome
