// Which settings bytes a restore takes from the file and which stay the device's.
#include <gtest/gtest.h>

#include "rackpilot/programs/restoreprocedures.h"

namespace {
// The file's block goes in and the device's bytes are put back where the mode keeps them. The
// fills DD and FF show where each merged byte came from.
TEST(MergeSettings, CloneAndSystemDataByByte) {
    struct Range {
        int from, to;
        bool clone, sysAdmin, sysUser;  // true: the device's byte stays
    };
    // The ranges cover bytes 0 to 191 without gap or overlap. Byte 46, for one, is the file's in
    // the first two modes and stays the device's in the third.
    const Range kRanges[] = {
        {0, 2, true, true, true},       {3, 18, false, false, false}, {19, 24, true, true, true},
        {25, 37, true, true, true},     {38, 38, true, true, true},   {39, 44, false, true, true},
        {45, 45, false, false, false},  {46, 47, false, false, true}, {48, 53, false, true, true},
        {54, 54, false, true, true},    {55, 55, false, false, true}, {56, 89, false, false, false},
        {90, 92, true, true, true},     {93, 191, false, false, false},
    };
    DeviceTables::SettingsBlock device{}, file{};
    device.fill(0xDD);
    file.fill(0xFF);
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        DeviceTables::SettingsBlock merged = file;
        // The two flags are true/true, false/true and false/false for modes 0, 1 and 2.
        Programs::MergeSettings(mode == 0, mode != 2, device, merged);
        for (const Range& r : kRanges)
            for (int i = r.from; i <= r.to; ++i) {
                SCOPED_TRACE(i);
                const bool kept = mode == 0 ? r.clone : mode == 1 ? r.sysAdmin : r.sysUser;
                EXPECT_EQ(merged[i], kept ? 0xDD : 0xFF);
            }
    }
}
}  // namespace
