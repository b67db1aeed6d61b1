// rackpilot/editwin/xoverdisplay.h — the crossover section's entries and FIR panel shown from a
// device's image (the mode frame and selectors are shown by ShowCrossover).
#pragma once
#include <QtGlobal>

class DeviceEditWindow;

namespace BlockCommands {
// The frequency boxes of the output's mode, the FIR name, taps and latency labels of mode 0,
// the FIR panel of mode 1, then the lock covers of the channel. Sends nothing.
void ShowCrossoverEntries(DeviceEditWindow& w, qint16 device, qint16 channel);
// The FIR panel of mode 1. With FIR type 2 a high edge not above the low edge becomes the low
// edge, in the image too.
void ShowFirSettings(DeviceEditWindow& w, qint16 device, qint16 channel);
}  // namespace BlockCommands
