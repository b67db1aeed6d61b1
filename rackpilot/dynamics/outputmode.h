// rackpilot/dynamics/outputmode.h — the load code of an output as the program image holds it.
#pragma once
#include <QtGlobal>

namespace ModEditDevice {
// Load code of output 0..3 of the device in slot: outputs 0 and 1 in the low and high nibble
// of the output-modes byte, outputs 2 and 3 in the next byte. 0 for another output or slot.
// Codes: 0 8 ohm, 1 100 V, 2 70 V, 3 4 ohm, 4 2 ohm.
qint16 GetOutputMode(qint16 slot, qint16 output);
}  // namespace ModEditDevice
