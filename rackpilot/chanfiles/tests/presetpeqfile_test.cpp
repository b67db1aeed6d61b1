// Channel preset and PEQ file forms: round trips, and every cut-short file refused.
#include <gtest/gtest.h>

#include "rackpilot/chanfiles/chnpreset.h"
#include "rackpilot/chanfiles/peqfile.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/projectslot.h"

namespace {

// The block's bytes run through 0 to 250 before they repeat, so a shifted or swapped part would
// show in the comparison.
TEST(ChannelPresetFileTest, RoundTripAndTruncations) {
    std::vector<quint8> block(DeviceTables::kProgramFileBlockSize);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = quint8(i * 31 % 251);
    const auto file = ChannelPresets::EncodeChannelPresetFile(2, 6, block);
    ASSERT_TRUE(file);
    const auto header = ChannelPresets::DecodeChannelPresetHeader(*file);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Tag, 127);
    EXPECT_EQ(header->Model, 2);
    EXPECT_EQ(header->Channel, 6);
    EXPECT_EQ(ChannelPresets::DecodeChannelPresetBlock(*file), block);
    // Goes from the empty file to one byte short; the full length is left out because that is the
    // valid file.
    for (std::size_t n = 0; n < file->size(); ++n)
        EXPECT_FALSE(ChannelPresets::DecodeChannelPresetBlock(std::span(*file).first(n))) << n;
    // The encoder refuses a block that isn't of the full size, here 100 bytes, instead of padding
    // it.
    EXPECT_FALSE(ChannelPresets::EncodeChannelPresetFile(2, 6, std::span(block).first(100)));
}

TEST(PeqFileTest, RoundTripCountsAndTruncations) {
    using BlockCommands::PeqFileBand;
    // The second band's gain byte 0x9E is the bypass bit 0x80 with gain index 30; the comparison
    // of the bands shows that both survive.
    const std::vector<PeqFileBand> bands = {{0, 3, 232, 10, 40}, {6, 0, 100, 5, 0x9E}};
    const auto file = BlockCommands::EncodePeqFile(129, 1, 1, bands);
    // 7 bytes of head and 5 for each of the two bands make 17.
    ASSERT_EQ(file.size(), 17u);
    const auto back = BlockCommands::DecodePeqFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Tag, 129);
    EXPECT_EQ(back->AeqFlag, 1);
    EXPECT_EQ(back->Bypass, 1);
    EXPECT_EQ(back->Count, 2);
    EXPECT_EQ(back->Bands, bands);
    // A count the file does not hold is refused; a count below 1 reads with no bands.
    for (std::size_t n = 0; n < file.size(); ++n)
        EXPECT_FALSE(BlockCommands::DecodePeqFile(std::span(file).first(n))) << n;
    // A file without bands is valid and differs from a refused one: the result is there, with a
    // count of 0.
    const auto none = BlockCommands::DecodePeqFile(BlockCommands::EncodePeqFile(128, 0, 0, {}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Count, 0);
    EXPECT_TRUE(none->Bands.empty());
}

}  // namespace
