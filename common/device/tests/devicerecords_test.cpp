#include <gtest/gtest.h>

#include "common/device/devicerecords.h"
#include "common/device/tests/hexbytes.h"

namespace {

// A LAN device in slot 3; the name holds two characters of the upper half of Windows-1252.
const char* const kEntryHex =
    "FF FF  00 00  03 00 "                                  // Connected, EditOpen, SlotIndex
    "08 00  31 30 2E 30 2E 30 2E 37 "                       // "10.0.0.7"
    "02 00  06 00  FF FF "                                  // Link, ModelCode, Listed
    "07 00  42 FC 68 6E 65 20 80 "                          // "Bühne €"
    "0C 00  30 30 31 31 32 32 33 33 34 34 41 42 "           // "0011223344AB"
    "00 "                                                   // AuxByte
    "06 00  04 00  FF 00 "                                  // Variant, TileCell, AuxCell
    "FF 00 00 00  78 56 34 12 "                             // TileWindow, EditWindow
    "05 00 "                                                // ComPort
    "AA 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 BB";  // Reserved

DeviceEntry FixtureEntry() {
    DeviceEntry e;
    e.Connected = -1;
    e.SlotIndex = 3;
    e.Address = "10.0.0.7";
    e.Link = 2;
    e.ModelCode = 6;
    e.Listed = -1;
    e.Name = QString::fromUtf8("Bühne €");
    e.UniqueId = "0011223344AB";
    e.Variant = 6;
    e.TileCell = 4;
    e.AuxCell = 255;
    e.TileWindow = 255;
    e.EditWindow = 0x12345678;
    e.ComPort = 5;
    e.Reserved[0] = 0xAA;
    e.Reserved[19] = 0xBB;
    return e;
}

QString Repeat(const char* hex, int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QLatin1String(hex) + QLatin1Char(' ');
    return s;
}

// Words, then program names 0 and 49 set, flags 0 and 50 set, channel names 0 and 7 set.
QString ProgramListHex() {
    return QStringLiteral("01 00 02 00 02 00 00 00 00 00 00 00 00 00 01 00 ")  // LinkMode
           + QStringLiteral("01 00 ") + Repeat("00 00", 7)                      // CursorOn
           + Repeat("00 00", 7) + QStringLiteral("01 00 ")                      // EqOpen
           + QStringLiteral("00 00  01 00  01 00 ")  // Reserved, AdminState, DelayUnit
           + QStringLiteral("05 00 53 68 6F 77 31 ") + Repeat("00 00", 48)       // "Show1"
           + QStringLiteral("03 00 45 6E 64 ") + QStringLiteral("00 00 ")          // "End", 50
           + QStringLiteral("80 00 ") + Repeat("00 00", 49) + QStringLiteral("FF 7F ")  // flags
           + QStringLiteral("06 00 49 4E 2D 41 20 20 ") + Repeat("00 00", 6)     // "IN-A  "
           + QStringLiteral("06 00 4F 55 54 2D 44 20");                          // "OUT-D "
}

ProgramListRecord FixtureProgramList() {
    ProgramListRecord rec;
    rec.LinkMode = {1, 2, 2, 0, 0, 0, 0, 1};
    rec.CursorOn[0] = 1;
    rec.EqOpen[7] = 1;
    rec.AdminState = 1;
    rec.DelayUnit = 1;
    rec.ProgramNames[0] = "Show1";
    rec.ProgramNames[49] = "End";
    rec.ProgramFlags[0] = 0x80;
    rec.ProgramFlags[50] = 32767;
    rec.ChannelNames[0] = "IN-A  ";
    rec.ChannelNames[7] = "OUT-D ";
    return rec;
}

}  // namespace

// Decodes bytes into exactly the fixture record and encodes the fixture back to the same bytes.
template <typename Record, typename Decode, typename Encode>
void ExpectBothWays(const std::vector<quint8>& bytes, const Record& fixture, Decode decode,
                    Encode encode) {
    Platform::ByteReader r(bytes);
    Record rec;
    ASSERT_TRUE(decode(r, rec));
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(rec, fixture);
    Platform::ByteWriter w;
    ASSERT_TRUE(encode(w, fixture));
    EXPECT_EQ(ToHex(w.Bytes()), ToHex(bytes));
}

TEST(DeviceRecordsTest, DeviceEntryMatchesTheFixtureBothWays) {
    const auto bytes = FromHex(kEntryHex);
    ASSERT_EQ(bytes.size(), 82u);
    ExpectBothWays(bytes, FixtureEntry(), DecodeDeviceEntry, EncodeDeviceEntry);
}

TEST(DeviceRecordsTest, ProgramListRecordMatchesTheFixtureBothWays) {
    const auto bytes = FromHex(ProgramListHex());
    ASSERT_EQ(bytes.size(), 294u);  // 54 + names 110 + flags 102 + channel names 28
    ExpectBothWays(bytes, FixtureProgramList(), DecodeProgramListRecord,
                   EncodeProgramListRecord);
}

// A cut file never decodes, and never changes the record it was read into.
TEST(DeviceRecordsTest, EveryTruncatedPrefixFailsCleanly) {
    const auto entry = FromHex(kEntryHex);
    const auto list = FromHex(ProgramListHex());
    for (std::size_t n = 0; n < entry.size(); ++n) {
        Platform::ByteReader r(std::span<const quint8>(entry).first(n));
        DeviceEntry e = FixtureEntry();
        e.Name = "kept";
        ASSERT_FALSE(DecodeDeviceEntry(r, e)) << n;
        ASSERT_EQ(e.Name, "kept");
    }
    for (std::size_t n = 0; n < list.size(); ++n) {
        Platform::ByteReader r(std::span<const quint8>(list).first(n));
        ProgramListRecord rec;
        rec.DelayUnit = 7;
        ASSERT_FALSE(DecodeProgramListRecord(r, rec)) << n;
        ASSERT_EQ(rec.DelayUnit, 7);
    }
}

TEST(DeviceRecordsTest, NegativeTextLengthIsRefused) {
    auto bytes = FromHex(kEntryHex);
    bytes[6] = 0xFF;  // address length -1
    bytes[7] = 0xFF;
    Platform::ByteReader r(bytes);
    DeviceEntry e;
    EXPECT_FALSE(DecodeDeviceEntry(r, e));
}

TEST(DeviceRecordsTest, TextWithoutSingleByteFormIsNotWritten) {
    DeviceEntry e = FixtureEntry();
    e.Name = QString::fromUtf8("设备");
    Platform::ByteWriter w;
    w.U8(0x55);
    EXPECT_FALSE(EncodeDeviceEntry(w, e));
    EXPECT_EQ(w.Bytes().size(), 1u);  // nothing appended

    ProgramListRecord rec;
    rec.ChannelNames[3] = QString::fromUtf8("输入");
    EXPECT_FALSE(EncodeProgramListRecord(w, rec));
    EXPECT_EQ(w.Bytes().size(), 1u);
}

// The size bounds the file readers take are those of the records with every text at its longest.
TEST(DeviceRecordsTest, LongestRecordsHaveTheirBoundSizes) {
    const QString longest(32767, 'a');
    DeviceEntry e;
    e.Address = e.Name = e.UniqueId = longest;
    Platform::ByteWriter w;
    ASSERT_TRUE(EncodeDeviceEntry(w, e));
    EXPECT_EQ(qint64(w.Bytes().size()), MaxDeviceEntryBytes());

    ProgramListRecord rec;
    rec.ProgramNames.fill(longest);
    rec.ChannelNames.fill(longest);
    Platform::ByteWriter l;
    ASSERT_TRUE(EncodeProgramListRecord(l, rec));
    EXPECT_EQ(qint64(l.Bytes().size()), MaxProgramListRecordBytes());
}
