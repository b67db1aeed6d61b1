#include "rackpilot/link/blockpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/device/programimage.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/tests/devicestatefixture.h"

namespace {
template <std::size_t N>
void Randomise(std::array<quint8, N>& a, std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : a) b = quint8(byte(rng));
}

class BlockPackTest : public DeviceStateTest {
protected:
    std::mt19937 rng{2024};
};

// The transposed tables, written out independently of the layout list.
struct Table {
    int base, rows;
};
constexpr Table kProgramTables[] = {
    {21, 6},   {84, 12}, {132, 12}, {180, 12}, {228, 12}, {276, 12}, {324, 2},  {332, 6},
    {424, 16}, {500, 2}, {508, 2},  {527, 22}, {615, 22}, {703, 22}, {791, 22}, {879, 22}};
constexpr Table kSettingsTables[] = {{82, 2}};

// Device form of an image by the definition: tables channel by channel, all else in place.
template <std::size_t N>
std::vector<quint8> DeviceForm(const std::array<quint8, N>& image, int size,
                               std::span<const Table> tables) {
    std::vector<quint8> device(image.begin(), image.begin() + size);
    for (const Table& t : tables)
        for (int ch = 0; ch < 4; ++ch)
            for (int k = 0; k < t.rows; ++k)
                device[t.base + ch * t.rows + k] = image[t.base + ch + 4 * k];
    return device;
}

std::vector<quint8> Buffer(int size) {
    return {DeviceTables::TransferBuf.begin(), DeviceTables::TransferBuf.begin() + size};
}
}  // namespace

TEST_F(BlockPackTest, PackGivesTheDeviceOrderOfEveryTable) {
    Randomise(DeviceTables::ProgramImages[5], rng);
    ASSERT_TRUE(DeviceTables::PackProgram(5, 0));
    EXPECT_EQ(Buffer(1152), DeviceForm(DeviceTables::ProgramImages[5], 1152, kProgramTables));

    Randomise(DeviceTables::SettingsCopy, rng);
    ASSERT_TRUE(DeviceTables::PackSettings(99, 1));  // the copy: the slot is not used
    EXPECT_EQ(Buffer(192), DeviceForm(DeviceTables::SettingsCopy, 192, kSettingsTables));
    EXPECT_EQ(DeviceTables::SettingsRecord, DeviceTables::SettingsCopy);
}

TEST_F(BlockPackTest, NamedBytesLandWhereTheDeviceExpectsThem) {
    auto& image = DeviceTables::ProgramImages[1];
    const char name[] = "CH-A  ";
    for (int k = 0; k < 6; ++k) image[21 + 4 * k] = quint8(name[k]);     // memory 21, 25, .., 41
    for (int b = 0; b < 5; ++b) image[614 + 88 * b] = quint8(0xA0 + b);  // output 3 band 21
    DeviceTables::DeviceSettings[1][86] = 0x5C;  // group band mask element 1 of input 0
    ASSERT_TRUE(DeviceTables::PackProgram(1, 0));
    EXPECT_EQ(Buffer(27), [&] {
        std::vector<quint8> v(27, 0);
        std::copy_n(name, 6, v.begin() + 21);
        return v;
    }());
    for (int b = 0; b < 5; ++b) EXPECT_EQ(DeviceTables::TransferBuf[614 + 88 * b], 0xA0 + b);
    ASSERT_TRUE(DeviceTables::PackSettings(1, 0));  // the blocks share the buffer
    EXPECT_EQ(DeviceTables::TransferBuf[83], 0x5C);
}

TEST_F(BlockPackTest, PackThenUnpackRestoresRandomImagesForBothSelectors) {
    for (int i = 0; i < 1000; ++i) {
        const qint16 slot = qint16(i % 33);
        const qint16 selector = qint16(i % 2);
        auto& program =
            selector == 0 ? DeviceTables::ProgramImages[slot] : DeviceTables::ProgramCopy;
        auto& settings =
            selector == 0 ? DeviceTables::DeviceSettings[slot] : DeviceTables::SettingsCopy;
        Randomise(program, rng);
        Randomise(settings, rng);
        const auto programBefore = program;
        const auto settingsBefore = settings;

        std::fill(DeviceTables::TransferBuf.begin() + 1152, DeviceTables::TransferBuf.end(),
                  quint8(0xEE));
        ASSERT_TRUE(DeviceTables::PackProgram(slot, selector));
        // Image bytes 1152..2047 never reach the buffer.
        ASSERT_TRUE(std::all_of(DeviceTables::TransferBuf.begin() + 1152,
                                DeviceTables::TransferBuf.end(),
                                [](quint8 b) { return b == 0xEE; }));
        program = {};
        std::fill_n(DeviceTables::ProgramRecord.begin(), 1152,
                    quint8(0));  // must come from the buffer
        ASSERT_TRUE(DeviceTables::UnpackProgram(slot, selector));
        ASSERT_EQ(program, programBefore) << i;

        ASSERT_TRUE(DeviceTables::PackSettings(slot, selector));
        settings = {};
        DeviceTables::SettingsRecord = {};
        ASSERT_TRUE(DeviceTables::UnpackSettings(slot, selector));
        ASSERT_EQ(settings, settingsBefore) << i;
    }
}

TEST_F(BlockPackTest, UnpackThenPackRestoresTheBlock) {
    Randomise(DeviceTables::TransferBuf, rng);
    const auto block = DeviceTables::TransferBuf;
    ASSERT_TRUE(DeviceTables::UnpackProgram(3, 0));
    DeviceTables::TransferBuf = {};
    ASSERT_TRUE(DeviceTables::PackProgram(3, 0));
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 1152, DeviceTables::TransferBuf.begin()));

    DeviceTables::TransferBuf = block;
    ASSERT_TRUE(DeviceTables::UnpackSettings(3, 0));
    DeviceTables::TransferBuf = {};
    ASSERT_TRUE(DeviceTables::PackSettings(3, 0));
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 192, DeviceTables::TransferBuf.begin()));
}

TEST_F(BlockPackTest, UnpackIntoTheCopyLeavesTheSlotUntouched) {
    Randomise(DeviceTables::ProgramImages[7], rng);
    Randomise(DeviceTables::DeviceSettings[7], rng);
    const auto program = DeviceTables::ProgramImages[7];
    const auto settings = DeviceTables::DeviceSettings[7];
    Randomise(DeviceTables::TransferBuf, rng);
    ASSERT_TRUE(DeviceTables::UnpackProgram(7, 1));
    ASSERT_TRUE(DeviceTables::UnpackSettings(7, -1));  // any non-zero selector means the copy
    EXPECT_EQ(DeviceTables::ProgramImages[7], program);
    EXPECT_EQ(DeviceTables::DeviceSettings[7], settings);
    EXPECT_EQ(DeviceTables::ProgramCopy, DeviceTables::ProgramRecord);
    EXPECT_EQ(DeviceTables::SettingsCopy, DeviceTables::SettingsRecord);
}

TEST_F(BlockPackTest, SlotOutsideTheTableIsRefused) {
    Randomise(DeviceTables::TransferBuf, rng);
    const auto buffer = DeviceTables::TransferBuf;
    for (qint16 slot : {qint16(-1), qint16(33)}) {
        EXPECT_FALSE(DeviceTables::PackProgram(slot, 0));
        EXPECT_FALSE(DeviceTables::PackSettings(slot, 0));
        EXPECT_FALSE(DeviceTables::UnpackProgram(slot, 0));
        EXPECT_FALSE(DeviceTables::UnpackSettings(slot, 0));
    }
    EXPECT_EQ(DeviceTables::TransferBuf, buffer);
    EXPECT_EQ(DeviceTables::ProgramRecord, DeviceTables::ProgramImage{});
}
