// The amplifier's memory addresses of the stored programs and the FIR tap tables.
#include "rackpilot/link/memorymap.h"

#include <gtest/gtest.h>

#include "common/device/programimage.h"

TEST(ProgramImageTest, MemoryMapAddresses) {
    using namespace DeviceSlots;
    EXPECT_EQ(StoredProgramAddress(3), 0x0100C0);  // header of program memory 3
    EXPECT_EQ(LiveFirTapsAddress(2), 2048 + 1536 * 2);
    EXPECT_EQ(StoredFirTapsAddress(49, 3), 16384 * 50 + 2048 + 1536 * 3);
    EXPECT_EQ(StoredProgramAddress(0) + DeviceTables::kProgramBlockSize, 16384 + 1344);
}
