/*
 * Checks the conversion between the program's in-memory images and the byte order the device uses.
 * In an image a table holds one element of all four channels after another; in the device form it
 * holds all elements of one channel, then the next. The expected bytes come from DeviceForm, which
 * applies a second, hand-written list of tables, so a wrong entry in the layout list shows up as a
 * mismatch. Named offsets, round trips in both directions and the untouched tail of the image
 * complete the checks.
 */
#include "rackpilot/link/blockpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/device/programimage.h"
#include "rackpilot/link/tests/devicestatefixture.h"

namespace {
template <std::size_t N>
void Randomise(std::array<quint8, N>& a, std::mt19937& rng) {
    // The distribution draws int and the result is narrowed, because the standard does not allow
    // 8-bit types as its result type.
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : a) b = quint8(byte(rng));
}

class BlockPackTest : public DeviceStateTest {
protected:
    std::mt19937 rng{2024};
};

// The transposed tables, written out independently of the layout list.
struct Table {
    // base is the offset of the first byte in both forms, and rows is the number of elements per
    // channel, so a table covers 4 * rows bytes.
    int base, rows;
};
constexpr Table kProgramTables[] = {
    {21, 6},   {84, 12}, {132, 12}, {180, 12}, {228, 12}, {276, 12}, {324, 2},  {332, 6},
    {424, 16}, {500, 2}, {508, 2},  {527, 22}, {615, 22}, {703, 22}, {791, 22}, {879, 22}};
constexpr Table kSettingsTables[] = {{82, 2}};

// Device form of an image by the definition: tables channel by channel, all else in place.
std::vector<quint8> DeviceForm(std::span<const quint8> image, int size,
                               std::span<const Table> tables) {
    // The copy keeps every byte outside the tables in place. The loops then read from image and
    // not from device, since a read from device could meet a byte already moved. For the settings
    // table {82, 2}, channel 0 element 1 goes from 82 + 0 + 4 = 86 to 82 + 0 + 1 = 83.
    std::vector<quint8> device(image.begin(), image.begin() + size);
    for (const Table& t : tables)
        for (int ch = 0; ch < 4; ++ch)
            for (int k = 0; k < t.rows; ++k)
                device[t.base + ch * t.rows + k] = image[t.base + ch + 4 * k];
    return device;
}

template <std::size_t N>
std::vector<quint8> Bytes(const std::array<quint8, N>& a) {
    return {a.begin(), a.end()};
}
}  // namespace

TEST_F(BlockPackTest, PackGivesTheDeviceOrderOfEveryTable) {
    DeviceTables::ProgramImage program{};
    Randomise(program, rng);
    EXPECT_EQ(Bytes(DeviceTables::PackProgram(program)), DeviceForm(program, 1152, kProgramTables));

    DeviceTables::SettingsBlock settings{};
    Randomise(settings, rng);
    EXPECT_EQ(Bytes(DeviceTables::PackSettings(settings)),
              DeviceForm(settings, 192, kSettingsTables));
}

TEST_F(BlockPackTest, NamedBytesLandWhereTheDeviceExpectsThem) {
    DeviceTables::ProgramImage image{};
    const char name[] = "CH-A  ";
    for (int k = 0; k < 6; ++k) image[21 + 4 * k] = quint8(name[k]);     // memory 21, 25, .., 41
    // In the table {527, 22} this is channel 3, element 21: 527 + 3 + 4 * 21 = 614 in the image
    // and 527 + 3 * 22 + 21 = 614 in the device form. The last element of a table does not move,
    // so the same offsets are expected after packing.
    for (int b = 0; b < 5; ++b) image[614 + 88 * b] = quint8(0xA0 + b);  // output 3 band 21
    DeviceTables::SettingsBlock settings{};
    settings[86] = 0x5C;  // group band mask element 1 of input 0
    const auto program = DeviceTables::PackProgram(image);
    EXPECT_EQ(std::vector<quint8>(program.begin(), program.begin() + 27), [&] {
        std::vector<quint8> v(27, 0);
        std::copy_n(name, 6, v.begin() + 21);
        return v;
    }());
    for (int b = 0; b < 5; ++b) EXPECT_EQ(program[614 + 88 * b], 0xA0 + b);
    EXPECT_EQ(DeviceTables::PackSettings(settings)[83], 0x5C);
}

TEST_F(BlockPackTest, PackThenUnpackRestoresRandomImages) {
    // The device form holds image bytes 0..1151 only; the rest never reaches it.
    static_assert(std::tuple_size_v<DeviceTables::ProgramBytes> == 1152);
    static_assert(std::tuple_size_v<DeviceTables::SettingsBytes> == 192);
    for (int i = 0; i < 1000; ++i) {
        DeviceTables::ProgramImage program{};
        DeviceTables::SettingsBlock settings{};
        Randomise(program, rng);
        Randomise(settings, rng);

        const auto packed = DeviceTables::PackProgram(program);
        // Starts as a copy so that the bytes past 1151, which the packed form does not carry,
        // compare equal.
        DeviceTables::ProgramImage back = program;
        std::fill_n(back.begin(), 1152, quint8(0));  // must come from the packed bytes
        DeviceTables::UnpackProgram(packed, back);
        ASSERT_EQ(back, program) << i;

        ASSERT_EQ(DeviceTables::UnpackSettings(DeviceTables::PackSettings(settings)), settings)
            << i;
    }
}

TEST_F(BlockPackTest, UnpackThenPackRestoresTheBlock) {
    DeviceTables::ProgramBytes program{};
    DeviceTables::SettingsBytes settings{};
    Randomise(program, rng);
    Randomise(settings, rng);
    DeviceTables::ProgramImage image{};
    DeviceTables::UnpackProgram(program, image);
    EXPECT_EQ(DeviceTables::PackProgram(image), program);
    EXPECT_EQ(DeviceTables::PackSettings(DeviceTables::UnpackSettings(settings)), settings);
}

TEST_F(BlockPackTest, UnpackLeavesTheImageBeyondTheBlockUntouched) {
    DeviceTables::ProgramImage image{};
    Randomise(image, rng);
    const auto before = image;
    DeviceTables::ProgramBytes bytes{};
    Randomise(bytes, rng);
    DeviceTables::UnpackProgram(bytes, image);
    EXPECT_TRUE(std::equal(image.begin() + 1152, image.end(), before.begin() + 1152));
    // Packing again shows that the part inside the block was replaced in full.
    EXPECT_EQ(DeviceTables::PackProgram(image), bytes);
}
