#include "rackpilot/mainwin/linkfailure.h"

#include "platform/msgbox.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"

namespace {
QString Text(const char* key) { return LanguageTable::GetString(QLatin1String(key)); }
}  // namespace

void ReportLinkFailure(qint16 slot, const QString& what) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    QString text = DeviceSlots::DeviceLine(slot);
    if (!what.isEmpty()) text += what + QStringLiteral("\r\n");
    Platform::MsgBox(text + Text("StrThesystemwillclosethecommunicationwiththisdevice"),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     Text("StrCommunicationproblem"));
}
