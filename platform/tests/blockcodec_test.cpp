/*
 * Checks that the block codec gives back exactly what it was given and refuses anything else.
 * Blocks are encoded, then decoded unchanged, with bytes altered, cut short, extended, or under a
 * bound that is too small. The second argument of Decode is the largest block the caller accepts,
 * not the exact size.
 */
#include "platform/blockcodec.h"

#include <gtest/gtest.h>

#include <random>

namespace {
std::vector<quint8> RandomBlock(std::mt19937& rng, std::size_t n, int distinct) {
    // distinct sets how well the block compresses: 256 gives bytes over the full range, 3 only the
    // values 0 to 2.
    std::uniform_int_distribution<int> byte(0, distinct - 1);
    std::vector<quint8> v(n);
    for (auto& b : v) b = quint8(byte(rng));
    return v;
}
constexpr std::size_t BlockCodecMax() { return Platform::BlockCodec::kMaxRawSize; }
}  // namespace

TEST(BlockCodecTest, RoundTripIsExactWithinTheFileSizeLimit) {
    // A fixed seed gives the same blocks on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    const Platform::BlockCodec codec;
    // Full-range noise is the worst case for the encoded size; few symbols compress well.
    for (std::size_t n : {8192u, 4096u, 0u, 1u})
        for (int distinct : {256, 3}) {
            SCOPED_TRACE(testing::Message() << n << " bytes, " << distinct << " values");
            const auto raw = RandomBlock(rng, n, distinct);
            const auto encoded = codec.Encode(raw);
            ASSERT_TRUE(encoded);
            // Holds for the largest noise block too: 8192 raw bytes may take at most 32768
            // encoded, four times their size.
            EXPECT_LE(encoded->size(), 32768u);
            const auto decoded = codec.Decode(*encoded, n);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(*decoded, raw);
        }
}

TEST(BlockCodecTest, AnyChangedByteFailsToDecode) {
    std::mt19937 rng(5);
    const Platform::BlockCodec codec;
    const auto raw = RandomBlock(rng, 8192, 16);
    const auto encoded = *codec.Encode(raw);
    // Walks the whole encoded block, so a change in its leading bytes has to be noticed as well as
    // one in the data.
    for (std::size_t i = 0; i < encoded.size(); ++i)
        for (quint8 flip : {0x01, 0x80, 0xFF}) {
            auto bad = encoded;
            // Flips the lowest bit, the highest bit or all eight; none of the masks is 0, so the
            // byte really changes.
            bad[i] ^= flip;
            ASSERT_FALSE(codec.Decode(bad, raw.size())) << "byte " << i << " xor " << int(flip);
        }
}

TEST(BlockCodecTest, TruncatedExtendedOrForeignInputFails) {
    const Platform::BlockCodec codec;
    const std::vector<quint8> raw(4096, 0x5A);
    const auto encoded = *codec.Encode(raw);
    // Starts at 0, so empty input has to fail too, and ends one byte short of the full block.
    for (std::size_t n = 0; n < encoded.size(); ++n)
        ASSERT_FALSE(codec.Decode(std::span(encoded).first(n), raw.size())) << n;
    auto longer = encoded;
    // One surplus byte is enough for a refusal: the input has to end where the block ends.
    longer.push_back(0);
    EXPECT_FALSE(codec.Decode(longer, raw.size()));
    // A huge length field is refused before anything is allocated.
    const std::vector<quint8> huge = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    EXPECT_FALSE(codec.Decode(huge, BlockCodecMax()));
}

TEST(BlockCodecTest, BlockLongerThanTheCallerExpectsIsRefused) {
    const Platform::BlockCodec codec;
    // One byte above the 8192 bound used below, so the refusal is tested right at its edge; 8193
    // then has to pass.
    const std::vector<quint8> raw(8193, 0x11);
    const auto encoded = *codec.Encode(raw);
    EXPECT_FALSE(codec.Decode(encoded, 8192));
    EXPECT_FALSE(codec.Decode(encoded, 0));
    const auto exact = codec.Decode(encoded, 8193);
    ASSERT_TRUE(exact);
    EXPECT_EQ(*exact, raw);
    // A shorter block than the bound still decodes: the caller checks the exact size it needs.
    EXPECT_TRUE(codec.Decode(encoded, 1 << 16));
}
