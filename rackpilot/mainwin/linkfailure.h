// rackpilot/mainwin/linkfailure.h — the message an operation shows at once when a device's link
// failed on its way: which device, what was going on, and what became of the device.
#pragma once
#include <QString>
#include <QtGlobal>

#include "rackpilot/link/languagetable.h"

// FailureNotice::Text(slot, what, table) under "Communication problem"; for the end of an
// operation, after the failed exchange has been settled.
void ReportLinkFailure(qint16 slot, const QString& what, const LanguageTable::Table& table);
