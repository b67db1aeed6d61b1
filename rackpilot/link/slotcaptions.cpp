/*
 * Builds caption texts; EditTitle joins captions already stored in the entry, so it shows a change
 * only once those are stored anew.
 */
#include "rackpilot/link/slotcaptions.h"

#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/factorydefaults.h"

namespace SlotCaptions {

QString LinkText(const DeviceEntry& e) {
    if (e.Link == 0) return QStringLiteral("USB");
    if (e.Link == 2) return QStringLiteral("IP:") + e.Address;
    return QString();
}

QString ProgramText(qint16 slot) {
    // Bit 7 is masked off before counting from 1: a byte of 131 gives 3, shown as P4.
    const int program =
        (DeviceTables::DeviceSettings[slot][DeviceTables::SettingsField::kCurrentProgram] & 127) +
        1;
    return QStringLiteral(" - P") + QString::number(program) + QStringLiteral(": ") +
           DeviceSlots::GetProgramName(slot);
}

QString EditTitle(const DeviceEntry& e) {
    return e.Name + QStringLiteral(" - ") + e.LinkCaption + e.ProgramCaption;
}

}  // namespace SlotCaptions
