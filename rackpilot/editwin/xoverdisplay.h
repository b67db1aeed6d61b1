// rackpilot/editwin/xoverdisplay.h — the crossover section's entries and FIR panel shown from a
// device's image (the mode frame and selectors are shown by ShowCrossover).
#pragma once
#include <QtGlobal>

#include "rackpilot/link/devicetables.h"

struct EditWindowControls;

// The crossover bytes of a program image as the crossover editor and the display read them.
namespace XoverImage {
constexpr int kAttenuationOffset = 21;  // dB of FIR attenuation step 0

inline bool EditsOutput(qint16 device, qint16 channel) {
    return DeviceTables::IsValidSlot(device) && channel >= 4 && channel <= 7;
}
// A 16-bit value stored as a high and a low byte.
inline int Word(const DeviceTables::ProgramImage& image, int high, int low) {
    return image[high] * 256 + image[low];
}
inline void PutWord(DeviceTables::ProgramImage& image, int high, int low, int value) {
    image[high] = quint8((value >> 8) & 255);
    image[low] = quint8(value & 255);
}
}  // namespace XoverImage

namespace BlockCommands {
// The frequency boxes of the output's mode, the FIR name, taps and latency labels of mode 0,
// the FIR panel of mode 1, then the lock covers of the channel. Sends nothing.
void ShowCrossoverEntries(EditWindowControls& w, qint16 device, qint16 channel);
// The FIR panel of mode 1. With FIR type 2 a high edge not above the low edge becomes the low
// edge, in the image too.
void ShowFirSettings(EditWindowControls& w, qint16 device, qint16 channel);
}  // namespace BlockCommands
