/*
 * Keeps one flag that nested Quiet scopes raise and restore, innermost first, on destruction.
 */
#include "rackpilot/link/exchangeoutcome.h"

namespace ExchangeOutcome {
namespace {
bool held = false;
}  // namespace

bool MessagesHeld() { return held; }

Quiet::Quiet() : m_before(held) { held = true; }
Quiet::~Quiet() { held = m_before; }

void ResetState() { held = false; }

}  // namespace ExchangeOutcome
