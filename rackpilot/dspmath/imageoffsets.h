// rackpilot/dspmath/imageoffsets.h — the ProgramImage bytes the response curves read, named as
// in ModVar::ProgramField.
// Per-channel fields hold input x at base + x or output o at base + o; the PEQ band tables
// hold band b of channel c at base + c + 4 x b. Bit fields hold channel c in bit c.
#pragma once

namespace DspImage {

inline constexpr int kInputGainHigh = 46;
inline constexpr int kInputGainLow = 50;
inline constexpr int kInputPolarity = 54;   // bits
inline constexpr int kInputPeqBypass = 83;  // bits

// Input PEQ band tables, 4 x 12 bytes each, in PeqBand order.
inline constexpr int kInPeqType = 84;
inline constexpr int kInPeqFreqHigh = 132;
inline constexpr int kInPeqFreqLow = 180;
inline constexpr int kInPeqQ = 228;
inline constexpr int kInPeqGain = 276;  // gain index in bits 0..6, band bypass in bit 7

inline constexpr int kOutputGainHigh = 357;
inline constexpr int kOutputGainLow = 361;
inline constexpr int kOutputPolarity = 377;  // bits
inline constexpr int kXoverMode = 378;       // 0 IIR + FIR, 1 FIR + IIR, 2 MIR
inline constexpr int kHighPassSlope = 382;   // slope codes of modes 0 and 1
inline constexpr int kHighPassFreqHigh = 386;
inline constexpr int kHighPassFreqLow = 390;
inline constexpr int kLowPassSlope = 394;
inline constexpr int kLowPassFreqHigh = 398;
inline constexpr int kLowPassFreqLow = 402;
inline constexpr int kFirHighPassSlope = 406;  // slope codes of mode 2
inline constexpr int kFirLowPassSlope = 410;
inline constexpr int kFirBypass = 415;        // bits
inline constexpr int kOutputEqMode = 524;     // bits: set = 15 PEQ + 7 target bands
inline constexpr int kOutputPeqBypass = 525;  // bits
inline constexpr int kTargetPeqBypass = 526;  // bits

// Output PEQ band tables, 4 x 22 bytes each, in PeqBand order.
inline constexpr int kOutPeqType = 527;
inline constexpr int kOutPeqFreqHigh = 615;
inline constexpr int kOutPeqFreqLow = 703;
inline constexpr int kOutPeqQ = 791;
inline constexpr int kOutPeqGain = 879;

}  // namespace DspImage
