// rackpilot/link/exchangeoutcome.h — module ExchangeOutcome: whether a failed device exchange
// shows its message.
#pragma once

namespace ExchangeOutcome {

// True while a failed exchange shows no message: some Quiet scope is alive.
bool MessagesHeld();

// Holds back the message of every failed exchange while it lives, for a sequence that reports
// its failures itself; the state before it comes back when it ends.
class Quiet {
public:
    Quiet();
    ~Quiet();
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    bool m_before;
};

// Messages shown again, as at start-up.
void ResetState();

}  // namespace ExchangeOutcome
