#include "rackpilot/mainwin/linkfailure.h"

#include "platform/msgbox.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modvar.h"

namespace {
QString Text(const char* key) { return ModLanguage::GetString(QLatin1String(key)); }
}  // namespace

void ReportLinkFailure(qint16 slot, const QString& what) {
    if (!ModVar::IsValidSlot(slot)) return;
    QString text = ModDevice::DeviceLine(slot);
    if (!what.isEmpty()) text += what + QStringLiteral("\r\n");
    Platform::MsgBox(text + Text("StrThesystemwillclosethecommunicationwiththisdevice"),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     Text("StrCommunicationproblem"));
}
