// rackpilot/blockcmd/peqband.h — the checks of a PEQ band's 5 device bytes (type, frequency
// high, low, Q index, gain index with the bypass in bit 7), shared by every path that hands
// bands from outside (files, the tool's bridge) to a device image.
#pragma once
#include <QtGlobal>
#include <span>

namespace BlockCommands {

inline constexpr int kPeqBandBytes = 5;

// Type 0..16, frequency 20..20000 Hz, Q index 0..105, gain index 0..60 (bit 7: bypass); false
// for any other size than kPeqBandBytes.
bool ValidPeqBand(std::span<const quint8> band);

}  // namespace BlockCommands
