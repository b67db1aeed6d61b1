// common/device/programimage.h — per-slot mirrors of each amplifier's live program and settings,
// their byte layouts and the FIR tap tables.
//
// Both images use the device's own byte offsets. Multi-byte numbers are separate high and low
// byte fields (value = high x 256 + low). A 4 x N per-channel table holds element k of channel ch
// at memory byte base + ch + 4 x k; the device and files hold it channel by channel (blockpack.h).
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <span>

namespace DeviceTables {
inline constexpr int kSlotCount = 33;  // slot 0 for probes, 1..32 for devices
inline constexpr int kProgramImageSize = 2048;
inline constexpr int kSettingsBlockSize = 192;
inline constexpr int kProgramBlockSize = 1152;  // image bytes 0..1151 form the device program
inline constexpr int kChannelCount = 4;  // inputs 0..3, outputs 0..3
inline constexpr int kFirTapCount = 512;

using ProgramImage = std::array<quint8, kProgramImageSize>;
using SettingsBlock = std::array<quint8, kSettingsBlockSize>;

// Memory byte of element k of channel ch in a 4 x N per-channel table at base.
constexpr int TableByte(int base, int ch, int k) { return base + ch + kChannelCount * k; }

// Offsets of the program fields. Factory values are in factorydefaults.cpp.
namespace ProgramField {
inline constexpr int kName = 0;            // 16 characters
inline constexpr int kFlag = 16;           // program-memory flag byte
inline constexpr int kOutputSource = 17;   // per output, 0..7
inline constexpr int kInputNames = 21;     // 4 x 6 characters
inline constexpr int kInputMute = 45;      // bits
inline constexpr int kInputGainHigh = 46;  // per input; index 420..720, 600 = 0 dB
inline constexpr int kInputGainLow = 50;
inline constexpr int kInputPolarity = 54;  // bits, set = inverted
inline constexpr int kGateThreshold = 55;
inline constexpr int kGateAttack = 59;
inline constexpr int kGateRelease = 63;  // bits 0-6 index, bit 7 = gate on
inline constexpr int kLoudnessLow = 67;  // bits 0-6 boost in 0.1 dB, bit 7 = filter on
inline constexpr int kLoudnessHigh = 71;
inline constexpr int kLoudnessSpeed = 75;
inline constexpr int kLoudnessSpeed2 = 79;  // same code as 75; both are sent
inline constexpr int kInputPeqBypass = 83;  // bits
inline constexpr int kInPeqType = 84;       // 4 x 12 each, band k of input ch
inline constexpr int kInPeqFreqHigh = 132;
inline constexpr int kInPeqFreqLow = 180;
inline constexpr int kInPeqQ = 228;
inline constexpr int kInPeqGain = 276;    // bits 0-6 index (dB = index / 2 - 15), bit 7 = bypassed
inline constexpr int kMixMatrix = 324;    // 4 x 2: cell (output b, source a) at 324 + b + 4a
inline constexpr int kOutputNames = 332;  // 4 x 6 characters
inline constexpr int kOutputMute = 356;
inline constexpr int kOutputGainHigh = 357;
inline constexpr int kOutputGainLow = 361;
inline constexpr int kDelayHigh = 365;  // ms = (high x 256 + low) + fine x 0.02083332
inline constexpr int kDelayLow = 369;
inline constexpr int kDelayFine = 373;
inline constexpr int kOutputPolarity = 377;
inline constexpr int kXoverMode = 378;      // 0..2
inline constexpr int kHighPassSlope = 382;  // 0 = bypass
inline constexpr int kHighPassFreqHigh = 386;
inline constexpr int kHighPassFreqLow = 390;
inline constexpr int kLowPassSlope = 394;
inline constexpr int kLowPassFreqHigh = 398;
inline constexpr int kLowPassFreqLow = 402;
inline constexpr int kFirHighPassSlope = 406;
inline constexpr int kFirLowPassSlope = 410;
inline constexpr int kLowLatency = 414;  // bits
inline constexpr int kFirBypass = 415;   // bits
inline constexpr int kFirTapCountHigh = 416;
inline constexpr int kFirTapCountLow = 420;
inline constexpr int kFirNames = 424;        // 4 x 16 characters
inline constexpr int kFirLatencyHigh = 488;  // samples
inline constexpr int kFirLatencyLow = 492;
inline constexpr int kFirType = 496;   // 0..4
inline constexpr int kFirFreq1 = 500;  // 4 x 2: high byte at 500 + ch, low at 504 + ch
inline constexpr int kFirFreq2 = 508;  // 4 x 2: high byte at 508 + ch, low at 512 + ch
inline constexpr int kFirAttenuation = 516;
inline constexpr int kFirWindow = 520;
inline constexpr int kOutputEqMode = 524;  // bits: 0 = 22 bands, 1 = 15 + 7 target bands
inline constexpr int kOutputPeqBypass = 525;
inline constexpr int kTargetPeqBypass = 526;
inline constexpr int kOutPeqType = 527;  // 4 x 22 each
inline constexpr int kOutPeqFreqHigh = 615;
inline constexpr int kOutPeqFreqLow = 703;
inline constexpr int kOutPeqQ = 791;
inline constexpr int kOutPeqGain = 879;
inline constexpr int kCompThreshold = 967;  // threshold index + 15
inline constexpr int kCompAttack = 971;
inline constexpr int kCompRelease = 975;  // bits 0-6 index, bit 7 = compressor on
inline constexpr int kCompRatio = 979;
inline constexpr int kCompKnee = 983;
inline constexpr int kCompMakeup = 987;
inline constexpr int kCompAuto = 991;
inline constexpr int kPeakThreshold = 995;
inline constexpr int kPeakAttack = 999;
inline constexpr int kPeakRelease = 1003;  // bits 0-6 index, bit 7 = limiter on
inline constexpr int kHardLimitLevel = 1007;
inline constexpr int kHardLimitAttack = 1011;
inline constexpr int kMakeupHigh = 1015;  // 0..1200, dB = index / 100
inline constexpr int kMakeupLow = 1019;
inline constexpr int kOutputModes = 1023;  // 2 bytes, one nibble per output
inline constexpr int kReserved1025 = 1025;
inline constexpr int kAmpGain = 1026;
inline constexpr int kInputLink = 1027;
inline constexpr int kOutputLink = 1028;
inline constexpr int kLinkFlag1 = 1029;
inline constexpr int kLinkFlag2 = 1030;
inline constexpr int kLatencyLink = 1031;
inline constexpr int kAlignDelayHigh = 1032;
inline constexpr int kAlignDelayLow = 1036;
inline constexpr int kProgramPassword = 1040;  // 6 characters, first byte 0 = none
inline constexpr int kProgramLockBits = 1046;  // 2 bytes
inline constexpr int kEqToolFlags = 1048;      // bit per channel 0..7
inline constexpr int kInputSource = 1049;
inline constexpr int kReservedTail = 1050;  // 102 bytes, carried unchanged

inline constexpr int kNameLength = 16;
inline constexpr int kChannelNameLength = 6;
inline constexpr int kFirNameLength = 16;
inline constexpr int kInPeqBands = 12;
inline constexpr int kOutPeqBands = 22;
inline constexpr int kMixSources = 2;
}  // namespace ProgramField

namespace SettingsField {
inline constexpr int kReserved0 = 0;
inline constexpr int kVersionPair = 1;  // 2 bytes
inline constexpr int kDeviceName = 3;   // 16 characters
inline constexpr int kUniqueId = 19;    // 6 bytes
inline constexpr int kLanMode = 25;
inline constexpr int kIpAddress = 26;  // 4 bytes, first octet first
inline constexpr int kNetMask = 30;
inline constexpr int kGateway = 34;
inline constexpr int kCurrentProgram = 38;
inline constexpr int kAdminPassword = 39;  // 6 characters
inline constexpr int kSessionState = 45;
inline constexpr int kLockedFunctions = 46;  // 2 bytes
inline constexpr int kUserPassword = 48;     // 6 characters
inline constexpr int kUiLock = 54;
inline constexpr int kFrontPanelLock = 55;
inline constexpr int kRecallOptions = 56;
inline constexpr int kNoiseGenerator = 57;  // 3 bytes
inline constexpr int kMasterMute = 60;
inline constexpr int kStandby = 61;
inline constexpr int kPowerSave = 62;         // 4 bytes
inline constexpr int kGroupGain = 66;         // per input, 120 = 0 dB
inline constexpr int kReservedPerInput = 70;  // three 4-byte per-input fields
inline constexpr int kGroupBandMasks = 82;    // 4 x 2
inline constexpr int kDeviceGroupBits = 90;
inline constexpr int kFirmwareVersion = 91;  // 2 bytes
inline constexpr int kReservedTail = 93;     // 99 bytes

inline constexpr int kDeviceNameLength = 16;
inline constexpr int kPasswordLength = 6;
}  // namespace SettingsField

// Device offsets of the fields addressed singly, filled by the layout walks below.
struct FieldOffsetTable {
    // SettingsBlock
    quint16 VersionPair = 0, DeviceName = 0, UniqueId = 0, LanMode = 0, IpAddress = 0,
            CurrentProgram = 0, AdminPassword = 0, SessionState = 0, LockedFunctions = 0,
            UserPassword = 0, UiLock = 0, FrontPanelLock = 0, RecallOptions = 0, NoiseGenerator = 0,
            PowerSave = 0, GroupGain = 0, ReservedPerInput = 0, GroupBandMasks = 0,
            DeviceGroupBits = 0, FirmwareVersion = 0;
    // ProgramBlock (add the block's base address for a device address)
    quint16 InputNames = 0, OutputNames = 0, HighPassSlope = 0, HighPassFreqHigh = 0,
            LowPassFreqHigh = 0, FirHighPassSlope = 0, LowLatency = 0, FirBypass = 0,
            FirTapCountHigh = 0, FirNames = 0, FirLatencyHigh = 0, FirType = 0, FirFreq1 = 0,
            FirFreq2 = 0, FirAttenuation = 0, FirWindow = 0, Reserved = 0, AmpGain = 0,
            InputLink = 0, OutputLink = 0, LinkFlag1 = 0, LinkFlag2 = 0, LatencyLink = 0,
            AlignDelayHigh = 0, ProgramPassword = 0, ProgramLockBits = 0, EqToolFlags = 0;
};

// One field of a block in device order. Rows is N for a 4 x N per-channel table (Size = 4 x N)
// and 0 for a field stored the same way in memory and on the device. Word names the field's
// FieldOffsets() entry, if it has one.
struct BlockField {
    quint16 Offset;
    quint16 Size;
    quint16 Rows;
    quint16 FieldOffsetTable::*Word = nullptr;
};

// Every field of each block in device order; together they cover the block without a gap.
std::span<const BlockField> ProgramLayout();
std::span<const BlockField> SettingsLayout();

// One FIR per (slot, output): 512 taps of coefficient x 2^21, then the FIR name. Taps read from a
// device or a binary file are the unsigned 24-bit value 0..16777215; computed taps are signed.
struct FirTapRecord {
    std::array<qint32, kFirTapCount> Taps{};
    QString Name;
};
constexpr int FirTapIndex(int slot, int output) { return slot + kSlotCount * output; }

// The offsets of the fields addressed singly, found by walking each layout in device order.
const FieldOffsetTable& FieldOffsets();
}  // namespace DeviceTables
