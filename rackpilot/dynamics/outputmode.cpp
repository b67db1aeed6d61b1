/*
 * Unpacks an output's four-bit load code from the program image.
 */
#include "rackpilot/dynamics/outputmode.h"

#include "rackpilot/link/programimage.h"

namespace ModEditDevice {
qint16 GetOutputMode(qint16 slot, qint16 output) {
    if (slot < 0 || slot >= ModVar::kSlotCount || output < 0 || output > 3) return 0;
    const quint8 b = ModVar::ProgramImages[slot][ModVar::ProgramField::kOutputModes + output / 2];
    // Output 3 takes the second byte's high nibble: 0x21 there gives 2.
    return qint16(output % 2 == 0 ? (b & 0x0F) : (b >> 4));
}
}  // namespace ModEditDevice
