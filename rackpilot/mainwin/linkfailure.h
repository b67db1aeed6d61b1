// rackpilot/mainwin/linkfailure.h — the one message that tells the user a device's link failed:
// which device, what was going on, and that the program closed the communication.
#pragma once
#include <QString>
#include <QtGlobal>

// "Device: <name> - <address>", what (left out when empty), and the closing notice, under
// "Communication problem".
void ReportLinkFailure(qint16 slot, const QString& what);
