// rackpilot/link/slotcaptions.h — module SlotCaptions: the link text and the program text of a
// slot, which the slot's DeviceEntry keeps for the edit window's title and the plot windows, and
// the edit window's title made of them.
#pragma once
#include <QString>
#include <QtGlobal>

struct DeviceEntry;

namespace SlotCaptions {

// "USB" for a serial link, "IP:" and the address for a LAN link; empty for any other link code.
QString LinkText(const DeviceEntry& e);
// " - P<n>: <name>": the slot's current program (1..128) and the program name of its image.
QString ProgramText(qint16 slot);
// "<device name> - <link text><program text>" from what the slot's DeviceEntry keeps.
QString EditTitle(const DeviceEntry& e);

}  // namespace SlotCaptions
