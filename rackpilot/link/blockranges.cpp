/*
 * Clamps the program part of an image in place so that its values lie inside the ranges of the
 * edit controls. BringProgramIntoRange first lets FirstUnshowable look for a code that has no
 * nearest meaning, a PEQ type or output source past its list, and returns before any write if one
 * is found. Otherwise it limits the per-channel columns and then passes both PEQ sections to
 * LimitPeqBands, which gathers the scattered bytes of a band for LimitPeqBand. No state is kept
 * between calls.
 */
#include "rackpilot/link/blockranges.h"

#include <algorithm>

namespace BlockRanges {
namespace {
namespace PF = DeviceTables::ProgramField;
using DeviceTables::kChannelCount;
using DeviceTables::TableByte;

constexpr quint8 kSwitchBit = 0x80;

// The low seven bits limited to max, bit 7 kept.
void LimitLowBits(quint8& b, int max) { b = quint8((b & kSwitchBit) | std::min(b & 0x7F, max)); }
void Limit(quint8& b, int min, int max) { b = quint8(std::clamp<int>(b, min, max)); }
// A word of separate high and low bytes limited to min..max.
void LimitWord(quint8& high, quint8& low, int min, int max) {
    // The joined value is clamped, not the single bytes: 3 and 0 make 768, which a maximum of 720
    // turns into 2 and 208.
    const int v = std::clamp(high * 256 + low, min, max);
    high = quint8(v >> 8);
    low = quint8(v & 0xFF);
}

void LimitPeqBands(DeviceTables::ProgramImage& image, int type, int bands) {
    const int tableSize = kChannelCount * bands;  // the five tables follow each other
    for (int ch = 0; ch < kChannelCount; ++ch)
        for (int k = 0; k < bands; ++k) {
            // A band's five fields lie tableSize bytes apart in the image, so they are collected,
            // limited as one band and written back to the same places.
            std::array<quint8, 5> band;
            for (int i = 0; i < 5; ++i) band[i] = image[TableByte(type + i * tableSize, ch, k)];
            LimitPeqBand(band);
            for (int i = 0; i < 5; ++i) image[TableByte(type + i * tableSize, ch, k)] = band[i];
        }
}

// The first value no control can show, or -1; channel as for BringProgramIntoRange.
int FirstUnshowable(const DeviceTables::ProgramImage& image, int channel) {
    const bool all = channel < 0;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (all && image[PF::kOutputSource + ch] > kOutputSourceMax) return PF::kOutputSource + ch;
        // Channels 0..3 select input bands here and 4..7 the output bands below; channel 5 checks
        // output 1.
        for (int k = 0; (all || channel == ch) && k < PF::kInPeqBands; ++k)
            if (image[TableByte(PF::kInPeqType, ch, k)] > kPeqTypeMax)
                return TableByte(PF::kInPeqType, ch, k);
        for (int k = 0; (all || channel == ch + kChannelCount) && k < PF::kOutPeqBands; ++k)
            if (image[TableByte(PF::kOutPeqType, ch, k)] > kPeqTypeMax)
                return TableByte(PF::kOutPeqType, ch, k);
    }
    return -1;
}
}  // namespace

void LimitPeqBand(std::array<quint8, 5>& band) {
    // band[0] is left alone because an unknown filter type cannot be clamped to a similar one. A
    // gain byte of 0xFF becomes 0xBC: index 60 with bit 7 kept.
    LimitWord(band[1], band[2], kPeqFreqMin, kPeqFreqMax);
    Limit(band[3], 0, kPeqQIndexMax);
    LimitLowBits(band[4], kPeqGainIndexMax);
}

quint8 TopThresholdByte(int modelCode) {
    return (modelCode == 2 || modelCode == 3 || modelCode == 5) ? 165 : 170;
}

InRangeResult BringProgramIntoRange(DeviceTables::ProgramImage& image, int modelCode, int channel) {
    // This must stay ahead of the first limit, since a refused image has to come back unchanged.
    if (const int at = FirstUnshowable(image, channel); at >= 0) return {true, at};
    const int top = TopThresholdByte(modelCode);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        LimitWord(image[PF::kInputGainHigh + ch], image[PF::kInputGainLow + ch], kGainCodeMin,
                  kGainCodeMax);
        Limit(image[PF::kGateThreshold + ch], 0, kGateThresholdMax);
        Limit(image[PF::kGateAttack + ch], 0, kGateTimeMax);
        LimitLowBits(image[PF::kGateRelease + ch], kGateTimeMax);
        LimitLowBits(image[PF::kLoudnessLow + ch], kLoudnessBoostMax);
        Limit(image[PF::kLoudnessHigh + ch], 0, kLoudnessBoostMax);
        // The codes are not a scale, so clamping would not do: 1, 3 or 9 all become 0.
        for (int at : {PF::kLoudnessSpeed + ch, PF::kLoudnessSpeed2 + ch})
            if (image[at] != 2 && image[at] != 4) image[at] = kLoudnessSpeedFast;
        for (int a = 0; a < PF::kMixSources; ++a)
            LimitLowBits(image[TableByte(PF::kMixMatrix, ch, a)], kMixLevelMax);

        LimitWord(image[PF::kOutputGainHigh + ch], image[PF::kOutputGainLow + ch], kGainCodeMin,
                  kGainCodeMax);
        quint8& whole = image[PF::kDelayHigh + ch];
        quint8& wholeLow = image[PF::kDelayLow + ch];
        quint8& fine = image[PF::kDelayFine + ch];
        // A delay past the end takes the longest one, fine part included: 41 ms with fine 0
        // becomes 40 ms and 47/48. Clamping the whole part alone would give 40 ms and 0.
        if (whole * 256 + wholeLow > kDelayWholeMax) {
            whole = 0;
            wholeLow = kDelayWholeMax;
            fine = kDelayFineMax;
        }
        Limit(fine, 0, kDelayFineMax);

        // top is 165 or 170 by model, which is threshold index 150 or 155.
        Limit(image[PF::kCompThreshold + ch], kThresholdByteMin, top);
        Limit(image[PF::kCompAttack + ch], 0, kCompAttackMax);
        LimitLowBits(image[PF::kCompRelease + ch], kCompReleaseMax);
        Limit(image[PF::kCompRatio + ch], 0, kCompRatioMax);
        Limit(image[PF::kCompKnee + ch], 0, kCompKneeMax);
        Limit(image[PF::kCompMakeup + ch], 0, kCompMakeupMax);
        Limit(image[PF::kPeakThreshold + ch], kThresholdByteMin, top);
        Limit(image[PF::kPeakAttack + ch], 0, kPeakAttackMax);
        LimitLowBits(image[PF::kPeakRelease + ch], kPeakReleaseMax);
        Limit(image[PF::kHardLimitLevel + ch], 0, kHardLimitLevelMax);
        Limit(image[PF::kHardLimitAttack + ch], 0, kHardLimitAttackMax);
        LimitWord(image[PF::kMakeupHigh + ch], image[PF::kMakeupLow + ch], 0, kMakeupMax);
    }
    // These stand outside the loop because LimitPeqBands goes through the channels itself.
    LimitPeqBands(image, PF::kInPeqType, PF::kInPeqBands);
    LimitPeqBands(image, PF::kOutPeqType, PF::kOutPeqBands);
    return {};
}

}  // namespace BlockRanges
