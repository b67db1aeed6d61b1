// The bit and byte helpers, the command line and the folder rule of the tool's start-up.
#include <gtest/gtest.h>

#include "eqwizard/shell/bitbytes.h"
#include "eqwizard/shell/toolstartup.h"

namespace {

using namespace eqwizard;

// Writes the bytes as two-digit upper-case hex with blanks between them, so 2 becomes 02 and a
// failed comparison shows the whole value in reading order.
QString Hex(const BitBytes::Bytes4& bytes) {
    QStringList parts;
    for (quint8 b : bytes) parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(' ');
}

class HelpersTest : public testing::Test {};

TEST_F(HelpersTest, BitTestAndSet) {
    EXPECT_EQ(eqwizard::BitBytes::IsBitSet(3, 0, 0, 0, 8), 1);
    // Bit 11 is bit 3 of the second-lowest byte, hence the 8 in b1. Together with bits 3 and 31
    // this pins down the byte order of the arguments.
    EXPECT_EQ(eqwizard::BitBytes::IsBitSet(11, 0, 0, 8, 0), 1);
    EXPECT_EQ(eqwizard::BitBytes::IsBitSet(31, 0x80, 0, 0, 0), 1);
    EXPECT_EQ(eqwizard::BitBytes::IsBitSet(2, 0, 0, 0, 8), 0);
    // All bits are set here, so a 0 can only come from the index check.
    EXPECT_EQ(eqwizard::BitBytes::IsBitSet(32, 255, 255, 255, 255), 0);
    EXPECT_EQ(eqwizard::BitBytes::IsBitSet(-1, 255, 255, 255, 255), 0);

    struct Case {
        qint16 bit, flag;
        quint8 b3, b2, b1, b0;
        const char* bytes;
    };
    // Bit 9 is bit 1 of the third byte shown, so setting it gives 02 there and clearing it turns
    // FF into FD.
    const Case kCases[] = {
        {9, 1, 0, 0, 0, 0, "00 00 02 00"},
        {9, -1, 0, 0, 0, 0, "00 00 00 00"},  // only exactly 1 sets
        {9, 0, 0xFF, 0xFF, 0xFF, 0xFF, "FF FF FD FF"},
        {24, 1, 0, 0, 0, 0, "01 00 00 00"},
        {40, 1, 1, 2, 3, 4, "01 02 03 04"},  // outside 0..31: the plain copy
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bit);
        EXPECT_EQ(Hex(BitBytes::WithBit(c.bit, c.flag, c.b3, c.b2, c.b1, c.b0)), c.bytes);
    }
}

TEST_F(HelpersTest, ValueToBytesIsBigEndianTwosComplement) {
    struct Case {
        double value;
        const char* bytes;
    };
    // 2.5 and 3.5 are ties that go to the even neighbours 2 and 4. 4294967297 is one more than 2
    // to the power 32, so only the 1 is left in the low 32 bits.
    const Case kCases[] = {{1536, "00 00 06 00"},   {300, "00 00 01 2C"}, {-1, "FF FF FF FF"},
                           {-2, "FF FF FF FE"},     {2.5, "00 00 00 02"}, {3.5, "00 00 00 04"},
                           {4294967297.0, "00 00 00 01"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        const auto bytes = BitBytes::ValueToBytes(c.value);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(Hex(*bytes), c.bytes);
    }
    // Neither value has a whole number to split, so the result must be empty rather than four
    // arbitrary bytes.
    EXPECT_FALSE(BitBytes::ValueToBytes(NAN));
    EXPECT_FALSE(BitBytes::ValueToBytes(INFINITY));
}

TEST(StartUpTest, CommandLineHasExactlyTwoNumbers) {
    struct Case {
        const char* text;
        bool ok;
        qint16 slot;
        qint32 port;
    };
    // Rounding comes out as 12.5 to 12, 13.5 to 14 and 7000.5 to 7000. The slot must fit a signed
    // 16-bit number, whose largest value is 32767, so 40000 is refused rather than wrapped.
    const Case kCases[] = {
        {"12 7000", true, 12, 7000},
        {"12.5 7000", true, 12, 7000},  // rounded half to even
        {"13.5 7000.5", true, 14, 7000},
        {"12  7000", false, 0, 0},      // two blanks: an empty item
        {" 12 7000", false, 0, 0},
        {"12 7000 ", false, 0, 0},
        {"12", false, 0, 0},
        {"", false, 0, 0},
        {"12 7000 1", false, 0, 0},
        {"x 7000", false, 0, 0},
        {"40000 7000", false, 0, 0},    // beyond 16 bits
        {"12 4294967296", false, 0, 0}, // beyond 32 bits
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ToolStartup::ParseCommandLine(QString::fromLatin1(c.text));
        // Asserted, not expected, because the lines below dereference parsed and must not run when
        // a good line was refused.
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(parsed->DeviceSlot, c.slot);
        EXPECT_EQ(parsed->BridgePort, c.port);
    }
    // The empty argument keeps its place and leaves two blanks, the very text that the table above
    // expects the parser to refuse.
    EXPECT_EQ(ToolStartup::CommandLineText({"eqwizard", "12", "", "7000"}), "12  7000");
}

TEST(StartUpTest, ProgramFolderIsTheLastFolderNamedBin) {
    struct Case {
        const char* folder;
        const char* base;
    };
    // Only the last folder is removed, so an earlier Bin in the path or a name that merely begins
    // with those letters stays in the base.
    const Case kGood[] = {{"/opt/Tools/Amp/Bin", "/opt/Tools/Amp"},
                          {"/opt/Binaries/Bin", "/opt/Binaries"},
                          {"/Bin/Tools/Bin", "/Bin/Tools"},
                          {"/usr/libexec/rackpilot/Bin", "/usr/libexec/rackpilot"}};
    for (const Case& c : kGood)
        EXPECT_EQ(ToolStartup::BaseFolderOf(QString::fromLatin1(c.folder)),
                  QString::fromLatin1(c.base))
            << c.folder;
    // The last folder must match Bin as a whole name and in that case: bin, ToolsBin and a Bin
    // further up the path all give no base folder.
    for (const char* bad : {"/opt/Tools/bin", "/opt/Tools", "/opt/Bin/x", "/opt/ToolsBin"})
        EXPECT_FALSE(ToolStartup::BaseFolderOf(QString::fromLatin1(bad)).has_value()) << bad;
}

}  // namespace
