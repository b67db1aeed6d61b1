/*
 * Pins down the arithmetic that locates and interprets values in the device images. Expected
 * offsets are plain numbers rather than the named constants, so a field added, dropped or resized
 * in a layout shows up as a shift in the entries after it. Separate cases cover the index formula
 * of the per-channel tables and the two forms in which a tap may be stored.
 */
#include "common/device/programimage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/device/tapcode.h"

namespace {
using F = DeviceTables::FieldOffsetTable;
}

// Offsets count from the start of each field's own block, so settings and program entries overlap
// in range. An entry the walk never fills stays 0, which no row expects, so it fails here.
TEST(ProgramImageTest, LayoutWalkGivesEveryFieldOffset) {
    struct Case {
        quint16 F::*word;
        int offset;
    };
    const Case kCases[] = {
        {&F::VersionPair, 1},
        {&F::DeviceName, 3},
        {&F::UniqueId, 19},
        {&F::LanMode, 25},
        {&F::IpAddress, 26},
        {&F::CurrentProgram, 38},
        {&F::AdminPassword, 39},
        {&F::SessionState, 45},
        {&F::LockedFunctions, 46},
        {&F::UserPassword, 48},
        {&F::UiLock, 54},
        {&F::FrontPanelLock, 55},
        {&F::RecallOptions, 56},
        {&F::NoiseGenerator, 57},
        {&F::PowerSave, 62},
        {&F::GroupGain, 66},
        {&F::ReservedPerInput, 70},
        {&F::GroupBandMasks, 82},
        {&F::DeviceGroupBits, 90},
        {&F::FirmwareVersion, 91},
        {&F::InputNames, 21},
        {&F::OutputNames, 332},
        {&F::HighPassSlope, 382},
        {&F::HighPassFreqHigh, 386},
        {&F::LowPassFreqHigh, 398},
        {&F::FirHighPassSlope, 406},
        {&F::LowLatency, 414},
        {&F::FirBypass, 415},
        {&F::FirTapCountHigh, 416},
        {&F::FirNames, 424},
        {&F::FirLatencyHigh, 488},
        {&F::FirType, 496},
        {&F::FirFreq1, 500},
        {&F::FirFreq2, 508},
        {&F::FirAttenuation, 516},
        {&F::FirWindow, 520},
        {&F::Reserved, 1025},
        {&F::AmpGain, 1026},
        {&F::InputLink, 1027},
        {&F::OutputLink, 1028},
        {&F::LinkFlag1, 1029},
        {&F::LinkFlag2, 1030},
        {&F::LatencyLink, 1031},
        {&F::AlignDelayHigh, 1032},
        {&F::ProgramPassword, 1040},
        {&F::ProgramLockBits, 1046},
        {&F::EqToolFlags, 1048},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DeviceTables::FieldOffsets().*c.word, c.offset) << c.offset;
}

// Neighbouring bytes belong to neighbouring channels: input 2, band 3 of the type table is 84 + 2
// + 4 x 3 = 98. The last element, 527 + 3 + 4 x 21 = 614, lies just before the next table at 615.
TEST(ProgramImageTest, ChannelTablesAreElementMajorInMemory) {
    namespace P = DeviceTables::ProgramField;
    struct Case {
        int base, ch, k, byte;
    };
    const Case kCases[] = {
        // input 2, band 3
        {P::kInPeqType, 2, 3, 98},
        {P::kInPeqFreqHigh, 2, 3, 146},
        {P::kInPeqFreqLow, 2, 3, 194},
        {P::kInPeqQ, 2, 3, 242},
        {P::kInPeqGain, 2, 3, 290},
        // output 3, band 21: the last element of a table
        {P::kOutPeqType, 3, 21, 614},
        {P::kOutPeqGain, 3, 21, 966},
        // FIR design frequency 1 of output 1: high byte, low byte
        {P::kFirFreq1, 1, 0, 501},
        {P::kFirFreq1, 1, 1, 505},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DeviceTables::TableByte(c.base, c.ch, c.k), c.byte) << c.byte;
}

// Both forms share their low 24 bits: -1 and 16777215 are each FF FF FF. Patterns above 0x7FFFFF
// lose 2^24, so 14680064 becomes -2097152, which is -1.0.
TEST(ProgramImageTest, TapsFromDeviceAndComputedTapsGiveTheSameCoefficient) {
    struct Case {
        qint32 tap;
        double coefficient;
    };
    // One code step is a power of two, so these values are exact in a double and can be compared
    // without a tolerance.
    const double lsb = std::ldexp(1.0, -21);
    const Case kCases[] = {
        {16777215, -lsb},                                          // FF FF FF from a device or file
        {-1, -lsb},                                                // designed
        {2097152, 1.0},       {-2097152, -1.0}, {14680064, -1.0},  // E0 00 00
        {8388607, 4.0 - lsb}, {8388608, -4.0},  {0, 0.0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(TapCode::ValueOf(c.tap), c.coefficient) << c.tap;
}
