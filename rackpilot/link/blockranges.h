// rackpilot/link/blockranges.h — the value ranges the edit window's controls take for the
// program's blocks, in device codes, and the step that brings a program from a file into them.
#pragma once
#include <QtGlobal>
#include <array>

#include "common/device/programimage.h"

namespace BlockRanges {

// Channel gain code: index + 420, -18.0 .. +12.0 dB in 0.1 dB steps.
inline constexpr int kGainCodeMin = 420;
inline constexpr int kGainCodeMax = 720;
// Gate: 7 threshold steps, 29 attack and release times (release bit 7: gate on).
inline constexpr int kGateThresholdMax = 6;
inline constexpr int kGateTimeMax = 28;
// Loudness filter: boosts 0..100 in 0.1 dB (low boost bit 7: filter on); speed codes 4 slow,
// 2 medium, 0 fast, any other code counts as fast.
inline constexpr int kLoudnessBoostMax = 100;
inline constexpr int kLoudnessSpeedFast = 0;
// PEQ band: type, frequency in Hz, Q index, gain index (dB = index / 2 - 15).
inline constexpr int kPeqTypeMax = 16;
inline constexpr int kPeqFreqMin = 20;
inline constexpr int kPeqFreqMax = 20000;
inline constexpr int kPeqQIndexMax = 100;
inline constexpr int kPeqGainIndexMax = 60;
// Output source selector (IN-A .. (IN-C + IN-D) / 2) and mixing level (bits 0-6, 30 = 0 dB).
inline constexpr int kOutputSourceMax = 7;
inline constexpr int kMixLevelMax = 30;
// Output delay: whole milliseconds and 1/48 ms steps; the whole delay never passes 40 ms plus
// its last fine step.
inline constexpr int kDelayWholeMax = 40;
inline constexpr int kDelayFineMax = 47;
// Compressor and peak limiter threshold bytes: index + 15, up to the model's top byte (the
// factory value); unknown models get the common top.
inline constexpr int kThresholdByteMin = 15;
quint8 TopThresholdByte(int modelCode);
// Compressor columns other than the threshold (release bit 7: compressor on).
inline constexpr int kCompRatioMax = 30;
inline constexpr int kCompKneeMax = 100;
inline constexpr int kCompReleaseMax = 29;
inline constexpr int kCompAttackMax = 64;
inline constexpr int kCompMakeupMax = 120;
// Peak limiter times (release bit 7: limiter on), hard limiter level and attack choice.
inline constexpr int kPeakReleaseMax = 22;
inline constexpr int kPeakAttackMax = 28;
inline constexpr int kHardLimitLevelMax = 22;
inline constexpr int kHardLimitAttackMax = 2;
// Makeup gain: 0.00 .. 12.00 dB in 0.01 dB steps.
inline constexpr int kMakeupMax = 1200;

// One 5-byte PEQ band (type, frequency high, low, Q index, gain with bit 7 bypass): frequency,
// Q index and gain index brought to their ranges' ends; type and bypass stay.
void LimitPeqBand(std::array<quint8, 5>& band);

// The outcome of bringing a program into range: Refused names the image offset of the first
// value no control can show (a PEQ filter type or an output source outside its list).
struct InRangeResult {
    bool Refused = false;
    int Offset = -1;
};

// Brings every value of the program part of image that lies beyond its control's range to the
// range's end, as the edit window shows it; bit flags (on switches, bypass) stay as they are.
// A refused program is left unchanged. The model code picks the threshold scale. A channel
// 0..7 (inputs, then outputs) limits the refusal to the values of that channel; -1 checks all.
InRangeResult BringProgramIntoRange(DeviceTables::ProgramImage& image, int modelCode,
                                    int channel = -1);

}  // namespace BlockRanges
