#include "rackpilot/mainwin/linkfailure.h"

#include "platform/msgbox.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/failurenotice.h"
#include "rackpilot/link/languagetable.h"

void ReportLinkFailure(qint16 slot, const QString& what) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    Platform::MsgBox(FailureNotice::Text(slot, what), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation,
                     LanguageTable::GetString(QStringLiteral("StrCommunicationproblem")));
}
