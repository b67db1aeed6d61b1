/*
 * Describes the byte layout of the program block and the settings block as two constant tables and
 * derives a table of field offsets from them. Compile-time checks prove first that each table
 * covers its block without gap or overlap. WalkLayout then adds up the field sizes and stores the
 * running count for those fields that name a member of FieldOffsetTable. All of this is done by
 * the compiler; at run time the accessors just hand out the constants.
 */
#include "common/device/programimage.h"

namespace DeviceTables {
namespace {
namespace P = ProgramField;
namespace S = SettingsField;
using F = FieldOffsetTable;

// Each row gives offset, size in bytes, rows per channel (0 when the field is not such a table)
// and, optionally, the FieldOffsetTable member that receives the offset. The PEQ tables show the
// third value at work: 48 bytes are 4 channels of 12 input bands, 88 bytes are 4 channels of 22
// output bands. Rows must stay in device order, because the offsets are counted from the sizes of
// the rows before. A field without a member can be reached from a neighbour: kHighPassFreqLow
// starts 4 bytes after HighPassFreqHigh.
constexpr BlockField kProgramFields[] = {
    {P::kName, 16, 0},
    {P::kFlag, 1, 0},
    {P::kOutputSource, 4, 0},
    {P::kInputNames, 24, P::kChannelNameLength, &F::InputNames},
    {P::kInputMute, 1, 0},
    {P::kInputGainHigh, 4, 0},
    {P::kInputGainLow, 4, 0},
    {P::kInputPolarity, 1, 0},
    {P::kGateThreshold, 4, 0},
    {P::kGateAttack, 4, 0},
    {P::kGateRelease, 4, 0},
    {P::kLoudnessLow, 4, 0},
    {P::kLoudnessHigh, 4, 0},
    {P::kLoudnessSpeed, 4, 0},
    {P::kLoudnessSpeed2, 4, 0},
    {P::kInputPeqBypass, 1, 0},
    {P::kInPeqType, 48, P::kInPeqBands},
    {P::kInPeqFreqHigh, 48, P::kInPeqBands},
    {P::kInPeqFreqLow, 48, P::kInPeqBands},
    {P::kInPeqQ, 48, P::kInPeqBands},
    {P::kInPeqGain, 48, P::kInPeqBands},
    {P::kMixMatrix, 8, P::kMixSources},
    {P::kOutputNames, 24, P::kChannelNameLength, &F::OutputNames},
    {P::kOutputMute, 1, 0},
    {P::kOutputGainHigh, 4, 0},
    {P::kOutputGainLow, 4, 0},
    {P::kDelayHigh, 4, 0},
    {P::kDelayLow, 4, 0},
    {P::kDelayFine, 4, 0},
    {P::kOutputPolarity, 1, 0},
    {P::kXoverMode, 4, 0},
    {P::kHighPassSlope, 4, 0, &F::HighPassSlope},
    {P::kHighPassFreqHigh, 4, 0, &F::HighPassFreqHigh},
    {P::kHighPassFreqLow, 4, 0},
    {P::kLowPassSlope, 4, 0},
    {P::kLowPassFreqHigh, 4, 0, &F::LowPassFreqHigh},
    {P::kLowPassFreqLow, 4, 0},
    {P::kFirHighPassSlope, 4, 0, &F::FirHighPassSlope},
    {P::kFirLowPassSlope, 4, 0},
    {P::kLowLatency, 1, 0, &F::LowLatency},
    {P::kFirBypass, 1, 0, &F::FirBypass},
    {P::kFirTapCountHigh, 4, 0, &F::FirTapCountHigh},
    {P::kFirTapCountLow, 4, 0},
    {P::kFirNames, 64, P::kFirNameLength, &F::FirNames},
    {P::kFirLatencyHigh, 4, 0, &F::FirLatencyHigh},
    {P::kFirLatencyLow, 4, 0},
    {P::kFirType, 4, 0, &F::FirType},
    {P::kFirFreq1, 8, 2, &F::FirFreq1},
    {P::kFirFreq2, 8, 2, &F::FirFreq2},
    {P::kFirAttenuation, 4, 0, &F::FirAttenuation},
    {P::kFirWindow, 4, 0, &F::FirWindow},
    {P::kOutputEqMode, 1, 0},
    {P::kOutputPeqBypass, 1, 0},
    {P::kTargetPeqBypass, 1, 0},
    {P::kOutPeqType, 88, P::kOutPeqBands},
    {P::kOutPeqFreqHigh, 88, P::kOutPeqBands},
    {P::kOutPeqFreqLow, 88, P::kOutPeqBands},
    {P::kOutPeqQ, 88, P::kOutPeqBands},
    {P::kOutPeqGain, 88, P::kOutPeqBands},
    {P::kCompThreshold, 4, 0},
    {P::kCompAttack, 4, 0},
    {P::kCompRelease, 4, 0},
    {P::kCompRatio, 4, 0},
    {P::kCompKnee, 4, 0},
    {P::kCompMakeup, 4, 0},
    {P::kCompAuto, 4, 0},
    {P::kPeakThreshold, 4, 0},
    {P::kPeakAttack, 4, 0},
    {P::kPeakRelease, 4, 0},
    {P::kHardLimitLevel, 4, 0},
    {P::kHardLimitAttack, 4, 0},
    {P::kMakeupHigh, 4, 0},
    {P::kMakeupLow, 4, 0},
    {P::kOutputModes, 2, 0},
    {P::kReserved1025, 1, 0, &F::Reserved},
    {P::kAmpGain, 1, 0, &F::AmpGain},
    {P::kInputLink, 1, 0, &F::InputLink},
    {P::kOutputLink, 1, 0, &F::OutputLink},
    {P::kLinkFlag1, 1, 0, &F::LinkFlag1},
    {P::kLinkFlag2, 1, 0, &F::LinkFlag2},
    {P::kLatencyLink, 1, 0, &F::LatencyLink},
    {P::kAlignDelayHigh, 4, 0, &F::AlignDelayHigh},
    {P::kAlignDelayLow, 4, 0},
    {P::kProgramPassword, 6, 0, &F::ProgramPassword},
    {P::kProgramLockBits, 2, 0, &F::ProgramLockBits},
    {P::kEqToolFlags, 1, 0, &F::EqToolFlags},
    {P::kInputSource, 1, 0},
    {P::kReservedTail, 102, 0},
};

// Same row format, with offsets counted from the start of the settings block: kReserved0 takes 1
// byte and kVersionPair 2, so DeviceName becomes 3 and, 16 bytes on, UniqueId 19.
constexpr BlockField kSettingsFields[] = {
    {S::kReserved0, 1, 0},
    {S::kVersionPair, 2, 0, &F::VersionPair},
    {S::kDeviceName, 16, 0, &F::DeviceName},
    {S::kUniqueId, 6, 0, &F::UniqueId},
    {S::kLanMode, 1, 0, &F::LanMode},
    {S::kIpAddress, 4, 0, &F::IpAddress},
    {S::kNetMask, 4, 0},
    {S::kGateway, 4, 0},
    {S::kCurrentProgram, 1, 0, &F::CurrentProgram},
    {S::kAdminPassword, 6, 0, &F::AdminPassword},
    {S::kSessionState, 1, 0, &F::SessionState},
    {S::kLockedFunctions, 2, 0, &F::LockedFunctions},
    {S::kUserPassword, 6, 0, &F::UserPassword},
    {S::kUiLock, 1, 0, &F::UiLock},
    {S::kFrontPanelLock, 1, 0, &F::FrontPanelLock},
    {S::kRecallOptions, 1, 0, &F::RecallOptions},
    {S::kNoiseGenerator, 3, 0, &F::NoiseGenerator},
    {S::kMasterMute, 1, 0},
    {S::kStandby, 1, 0},
    {S::kPowerSave, 4, 0, &F::PowerSave},
    {S::kGroupGain, 4, 0, &F::GroupGain},
    {S::kReservedPerInput, 12, 0, &F::ReservedPerInput},
    {S::kGroupBandMasks, 8, 2, &F::GroupBandMasks},
    {S::kDeviceGroupBits, 1, 0, &F::DeviceGroupBits},
    {S::kFirmwareVersion, 2, 0, &F::FirmwareVersion},
    {S::kReservedTail, 99, 0},
};

// Each field starts where the one before it ends, tables are 4 x Rows, and the last field ends
// at the block size.
constexpr bool Contiguous(std::span<const BlockField> fields, int blockSize) {
    int next = 0;
    for (const BlockField& f : fields) {
        // A mismatch means a gap, an overlap or a row out of order.
        if (f.Offset != next) return false;
        // Rows of 0 skips this test, so such a field may have any size.
        if (f.Rows != 0 && f.Size != kChannelCount * f.Rows) return false;
        next += f.Size;
    }
    // Catches a missing or surplus tail, which the loop cannot see: the program rows must add up
    // to 1152 bytes and the settings rows to 192.
    return next == blockSize;
}
// A wrong size or a misplaced row stops the build here, before a wrong offset can get into
// kFieldOffsets.
static_assert(Contiguous(kProgramFields, kProgramBlockSize));
static_assert(Contiguous(kSettingsFields, kSettingsBlockSize));

// Counts bytes in device order and stores the count at the first byte of each field with a word.
constexpr FieldOffsetTable WalkLayout(std::span<const BlockField> fields, FieldOffsetTable table) {
    quint16 counter = 0;
    for (const BlockField& f : fields) {
        // Word is a pointer to member, so the row itself selects which entry of table is set. In
        // the program block 16 + 1 + 4 bytes precede the input names, which makes InputNames 21.
        // Rows without a Word still have to be counted, or the offsets after them would be too
        // small.
        if (f.Word != nullptr) table.*f.Word = counter;
        // The addition is done in int and narrowed back; the larger block ends at 1152, far below
        // the quint16 limit.
        counter = quint16(counter + f.Size);
    }
    return table;
}

// The inner call fills in the settings members and passes its result on to the program walk, which
// adds its own. The counter starts at 0 in both walks, so an offset is relative to its own block,
// and a user of the table must know which block a member belongs to. A member named in both
// layouts would keep the program value.
constexpr FieldOffsetTable kFieldOffsets =
    WalkLayout(kProgramFields, WalkLayout(kSettingsFields, FieldOffsetTable{}));
}  // namespace

// The span refers to a constant array with static lifetime, so callers may keep it.
std::span<const BlockField> ProgramLayout() { return kProgramFields; }
std::span<const BlockField> SettingsLayout() { return kSettingsFields; }

// The table is a compile-time constant, so it can be used even while other static objects are
// being initialised.
const FieldOffsetTable& FieldOffsets() { return kFieldOffsets; }
}  // namespace DeviceTables
