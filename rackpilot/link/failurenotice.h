// rackpilot/link/failurenotice.h — the message that tells the user an amplifier's exchange failed.
// It is never shown inside the exchange or the meter tick that met the failure: it waits until
// the operation under way has ended (and read back what it could) and no box of that operation
// is up, so the meter poll and every other timer go on while it is shown. One message per
// failure episode of a slot: a slot whose message waits or is shown is not told again.
#pragma once
#include <QString>
#include <QtGlobal>

#include "rackpilot/link/languagetable.h"

namespace FailureNotice {

// Notes that the user is to be told of slot's failed exchange; shown from the event loop.
void Note(qint16 slot);
// True while a message is shown with no other dialog under it.
bool ShownAlone();
// Shows the messages that are due, one at a time, in the language of DeviceSlots::Views; the
// event loop calls it after Note.
void ShowDue();
// Forgets the messages that wait.
void Clear();

// What became of slot after its failed exchange, as the messages say it in table's language: read
// back and on-line again, off-line waiting to be read back, or off-line ("The system will close
// ...").
QString Outcome(qint16 slot, const LanguageTable::Table& table);
// "Device: <name> - <address>", what (left out when empty) and Outcome(slot, table).
QString Text(qint16 slot, const QString& what, const LanguageTable::Table& table);

}  // namespace FailureNotice
