/*
 * Shows the failure notice of one slot in a message box with a single OK button; an invalid slot
 * number shows nothing.
 */
#include "rackpilot/mainwin/linkfailure.h"

#include "platform/msgbox.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/failurenotice.h"

void ReportLinkFailure(qint16 slot, const QString& what, const LanguageTable::Table& table) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    Platform::MsgBox(FailureNotice::Text(slot, what, table), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation, table.Text("StrCommunicationproblem"));
}
