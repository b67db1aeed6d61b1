// rackpilot/link/exchangeoutcome.h — module ExchangeOutcome: whether a failed device exchange
// shows its message.
#pragma once
#include <QtGlobal>

namespace ExchangeOutcome {

extern qint16 NoCommErrorBox;  // non-zero: a failed exchange shows no message

// Every variable above back to its start-up value.
void ResetState();

}  // namespace ExchangeOutcome
