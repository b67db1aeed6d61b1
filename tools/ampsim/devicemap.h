// tools/ampsim/devicemap.h — where the simulated amplifier keeps each value: byte addresses in
// its memory (device order). A per-channel table of n elements per channel holds element k of
// channel ch at base + n x ch + k; a one-byte-per-channel field holds channel ch at base + ch.
#pragma once
#include <cstddef>

#include "tools/ampsim/simulator.h"

namespace AmpSim::Map {

inline constexpr int kChannels = 4;
inline constexpr int kInputBands = 12;
inline constexpr int kOutputBands = 22;
inline constexpr int kPasswordLength = 6;

// Settings block (from address 0).
inline constexpr std::size_t kLanMode = 25;
inline constexpr std::size_t kIpAddress = 26;  // then mask at 30, gateway at 34, 4 bytes each
inline constexpr std::size_t kNetMask = 30;
inline constexpr std::size_t kGateway = 34;
inline constexpr std::size_t kAdminPassword = 39;
inline constexpr std::size_t kUserPassword = 48;
inline constexpr std::size_t kRecallOptions = 56;
inline constexpr std::size_t kNoiseGenerator = 57;  // on, type, level
inline constexpr std::size_t kMasterMute = 60;
inline constexpr std::size_t kStandby = 61;
inline constexpr std::size_t kPowerSave = 62;  // 4 bytes
inline constexpr std::size_t kGroupGain = 66;  // per input, 120 = 0 dB

// Live program block: program field offset + kProgramOffset.
constexpr std::size_t P(std::size_t field) { return kProgramOffset + field; }
// Element k of channel ch of a per-channel table of n elements per channel.
constexpr std::size_t Table(std::size_t field, int n, int ch, int k) {
    return P(field) + std::size_t(n * ch + k);
}

inline constexpr std::size_t kName = 0;            // 16 characters
inline constexpr std::size_t kOutputSource = 17;   // per output: 0..7
inline constexpr std::size_t kInputNames = 21;     // 6 characters per input
inline constexpr std::size_t kInputMute = 45;      // bit per input
inline constexpr std::size_t kInputGainHigh = 46;  // per input; 600 = 0 dB, 0.1 dB steps
inline constexpr std::size_t kInputGainLow = 50;
inline constexpr std::size_t kInputPolarity = 54;  // bit per input, set = inverted
inline constexpr std::size_t kGateThreshold = 55;
inline constexpr std::size_t kGateAttack = 59;
inline constexpr std::size_t kGateRelease = 63;
inline constexpr std::size_t kDlfLow = 67;
inline constexpr std::size_t kDlfHigh = 71;
inline constexpr std::size_t kDlfSpeed = 75;
inline constexpr std::size_t kDlfSpeed2 = 79;
inline constexpr std::size_t kInputPeqBypass = 83;  // bit per input
// The five bytes of a PEQ band, each its own table: type, frequency high and low (Hz), Q index,
// gain index (bits 0-6, dB = index / 2 - 15) with the band's bypass in bit 7.
inline constexpr std::size_t kInPeq[5] = {84, 132, 180, 228, 276};
inline constexpr std::size_t kMixMatrix = 324;    // output b, source a: 2b + a
inline constexpr std::size_t kOutputNames = 332;  // 6 characters per output
inline constexpr std::size_t kOutputMute = 356;   // bit per output
inline constexpr std::size_t kOutputGainHigh = 357;
inline constexpr std::size_t kOutputGainLow = 361;
inline constexpr std::size_t kDelayHigh = 365;  // whole ms = high x 256 + low
inline constexpr std::size_t kDelayLow = 369;
inline constexpr std::size_t kDelayFine = 373;  // samples at 48 kHz
inline constexpr std::size_t kOutputPolarity = 377;
inline constexpr std::size_t kXoverMode = 378;  // 0 IIR + FIR, 1 FIR + IIR, 2 FIR crossover
inline constexpr std::size_t kHighPassSlope = 382;
inline constexpr std::size_t kHighPassFreqHigh = 386;
inline constexpr std::size_t kHighPassFreqLow = 390;
inline constexpr std::size_t kLowPassSlope = 394;
inline constexpr std::size_t kLowPassFreqHigh = 398;
inline constexpr std::size_t kLowPassFreqLow = 402;
inline constexpr std::size_t kFirBypass = 415;  // bit per output
inline constexpr std::size_t kFirTapCountHigh = 416;
inline constexpr std::size_t kFirTapCountLow = 420;
inline constexpr std::size_t kFirNames = 424;  // 16 characters per output
inline constexpr std::size_t kFirType = 496;
inline constexpr std::size_t kFirFreq1 = 500;  // high, low per output: 500 + 2o, 501 + 2o
inline constexpr std::size_t kFirFreq2 = 508;
inline constexpr std::size_t kFirAttenuation = 516;
inline constexpr std::size_t kFirWindow = 520;
inline constexpr std::size_t kOutputEqMode = 524;     // bit per output: 15 + 7 target bands
inline constexpr std::size_t kOutputPeqBypass = 525;  // bit per output
inline constexpr std::size_t kTargetPeqBypass = 526;  // bit per output
inline constexpr std::size_t kOutPeq[5] = {527, 615, 703, 791, 879};
inline constexpr std::size_t kCompThreshold = 967;
inline constexpr std::size_t kCompAttack = 971;
inline constexpr std::size_t kCompRelease = 975;
inline constexpr std::size_t kCompRatio = 979;
inline constexpr std::size_t kCompKnee = 983;
inline constexpr std::size_t kCompMakeup = 987;
inline constexpr std::size_t kCompAuto = 991;
inline constexpr std::size_t kPeakThreshold = 995;
inline constexpr std::size_t kPeakAttack = 999;
inline constexpr std::size_t kPeakRelease = 1003;
inline constexpr std::size_t kHardLimitLevel = 1007;
inline constexpr std::size_t kHardLimitAttack = 1011;
inline constexpr std::size_t kMakeupHigh = 1015;
inline constexpr std::size_t kMakeupLow = 1019;
inline constexpr std::size_t kOutputModes = 1023;  // one byte per output pair
inline constexpr std::size_t kAmpGain = 1026;
inline constexpr std::size_t kAlignDelayHigh = 1032;  // samples = 48 x high + low
inline constexpr std::size_t kAlignDelayLow = 1036;

// Live FIR taps of output o: 512 taps of 3 bytes, most significant first, coefficient x 2^21.
inline constexpr int kFirTaps = 512;
constexpr std::size_t FirTaps(int o) { return kTapsOffset + std::size_t(1536 * o); }

}  // namespace AmpSim::Map
