// The hand-over file's bytes: the head in its order, every field back from a round trip, and
// the bytes the reader refuses.
#include "common/handover/handoverfile.h"

#include <gtest/gtest.h>

#include "common/device/tests/hexbytes.h"

namespace {

// The values make mistakes visible: 0x0102 and 0x0A0B0C0D have a different value in each byte, so
// a swapped order shows, and -2 tests the sign.
HandoverFile::Contents Sample() {
    HandoverFile::Contents c;
    c.Slot = 0x0102;
    c.Channel = 7;
    c.IdByte = 0x46;
    c.BridgePort = 0x0A0B0C0D;
    c.MainWindow = -2;
    c.Device.Name = QStringLiteral("Amp1");
    c.Device.Address = QStringLiteral("10.0.0.7");
    c.Device.Connected = -1;
    // Sets every seventh byte and leaves the rest zero. The cast wraps at 256, so byte 259 holds
    // 3.
    for (int i = 0; i < HandoverFile::kRawBlockSize; i += 7) c.RawBlock[std::size_t(i)] = quint8(i);
    c.ProgramList.ProgramNames[3] = QStringLiteral("Live");
    c.ProgramList.ChannelNames[7] = QStringLiteral("Sub");
    c.ProgramList.LinkMode[2] = 2;
    c.Language = 1;
    return c;
}

TEST(HandoverFile, HeadAndRoundTrip) {
    const HandoverFile::Contents c = Sample();
    const auto bytes = HandoverFile::Encode(c);
    ASSERT_TRUE(bytes);
    // Slot is 02 01, channel 07 00, the id byte 46, the port 0D 0C 0B 0A and the window -2 FE FF
    // FF FF: 13 bytes.
    EXPECT_EQ(ToHex(std::span(*bytes).first(13)), "02 01 07 00 46 0D 0C 0B 0A FE FF FF FF");
    EXPECT_EQ(ToHex(std::span(*bytes).last(2)), "01 00");

    const auto back = HandoverFile::Decode(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Slot, c.Slot);
    EXPECT_EQ(back->Channel, c.Channel);
    EXPECT_EQ(back->IdByte, c.IdByte);
    EXPECT_EQ(back->BridgePort, c.BridgePort);
    EXPECT_EQ(back->MainWindow, c.MainWindow);
    EXPECT_EQ(back->Device, c.Device);
    EXPECT_EQ(back->RawBlock, c.RawBlock);
    EXPECT_EQ(back->ProgramList, c.ProgramList);
    EXPECT_EQ(back->Language, c.Language);
}

TEST(HandoverFile, RefusesBytesThatDoNotParse) {
    const auto good = *HandoverFile::Encode(Sample());
    // The encoded bound sits after the 13-byte head and the device record.
    Platform::ByteWriter entry;
    // Encoding the same device again gives the record's length, so the offset follows its texts.
    ASSERT_TRUE(EncodeDeviceEntry(entry, Sample().Device));
    const std::size_t bound = 13 + entry.Bytes().size();

    std::vector<quint8> longer = good;
    longer.push_back(0);
    std::vector<quint8> negativeBound = good;
    // The bound is little-endian, so its second byte carries the sign bit.
    negativeBound[bound + 1] = 0x80;
    std::vector<quint8> brokenBlock = good;
    // Two i16 bounds take four bytes, which makes this the first byte of the encoded block.
    brokenBlock[bound + 4] ^= 0xFF;
    // Each damaged case spoils the good bytes in one place. Dropping the last byte leaves half of
    // the language field.
    const struct {
        const char* what;
        std::vector<quint8> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut before the language", std::vector<quint8>(good.begin(), good.end() - 1)},
        {"a byte left over", longer},
        {"negative block bound", negativeBound},
        {"block that does not decode", brokenBlock},
    };
    for (const auto& c : cases) EXPECT_FALSE(HandoverFile::Decode(c.bytes)) << c.what;
}

}  // namespace
