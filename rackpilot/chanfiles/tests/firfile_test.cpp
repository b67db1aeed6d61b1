// FIR coefficient files: the text and CSV readers' value rules, the layout detection, the
// binary file's round trip and refusals, and the load command on real files.
#include "rackpilot/chanfiles/firfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "common/device/tapcode.h"
#include "platform/blockcodec.h"
#include "platform/testsupport/localescope.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/dialogchoices.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/link/tests/sharedstatereset.h"

namespace {
using BlockCommands::FirFileError;
using BlockCommands::FirTextLayout;

// Copies the characters alone, so the bytes hold no terminating zero and an empty text gives an
// empty vector.
std::vector<quint8> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(FirTextFileTest, ValuesSeparatorsAndRefusals) {
    struct Case {
        const char* text;
        FirTextLayout layout;
        FirFileError error;
        std::vector<double> values;
    };
    // WrongFormat stands for text that does not read as a number, such as "abc", an empty first
    // line or "2.5E" without exponent digits. WrongFile stands for a number out of range or a file
    // under 2 bytes. In the line layouts a comma inside a number is a decimal sign, so "1,5" and
    // "1.5" both give 1.5, while in CommaList the comma separates values.
    const Case kCases[] = {
        {"0.5\r\n-0.25\r\n", FirTextLayout::PlainLines, FirFileError::None, {0.5, -0.25}},
        {"0.5\r\n-0.25",
         FirTextLayout::PlainLines,
         FirFileError::None,
         {0.5, -0.25}},  // no final line end
        {"\r\n0.5\r\n", FirTextLayout::PlainLines, FirFileError::WrongFormat, {}},  // empty first
        {"1,5\n1.5\n", FirTextLayout::PlainLines, FirFileError::None, {1.5, 1.5}},
        {"3.999\n", FirTextLayout::PlainLines, FirFileError::None, {3.999}},
        {"4\n", FirTextLayout::PlainLines, FirFileError::WrongFile, {}},
        {"-4\n", FirTextLayout::PlainLines, FirFileError::WrongFile, {}},
        {"5.0\n", FirTextLayout::PlainLines, FirFileError::WrongFile, {}},
        {"2.5E-3\n", FirTextLayout::PlainLines, FirFileError::None, {0.0025}},
        {"2.5e+1\n", FirTextLayout::PlainLines, FirFileError::WrongFile, {}},
        {"2.5E1\n",
         FirTextLayout::PlainLines,
         FirFileError::WrongFile,
         {}},  // 25: the exponent counts
        {"1E-1\n", FirTextLayout::PlainLines, FirFileError::None, {0.1}},
        {"2.5E\n", FirTextLayout::PlainLines, FirFileError::WrongFormat, {}},
        {"3.9999999\n", FirTextLayout::PlainLines, FirFileError::WrongFile, {}},  // tap 2^23
        {"-3.9999999\n", FirTextLayout::PlainLines, FirFileError::None, {-3.9999999}},
        {"abc\n", FirTextLayout::PlainLines, FirFileError::WrongFormat, {}},
        {"0.125;0.25;0.375;0.5",
         FirTextLayout::SemicolonList,
         FirFileError::None,
         {0.125, 0.25, 0.375, 0.5}},
        {"0.125,0.25,0.375,0.5",
         FirTextLayout::CommaList,
         FirFileError::None,
         {0.125, 0.25, 0.375, 0.5}},
        {"0.1,\r\n0.2,\r\n", FirTextLayout::CommaLines, FirFileError::None, {0.1, 0.2}},
        {"0.1;\r\n0,2;\r\n", FirTextLayout::SemicolonLines, FirFileError::None, {0.1, 0.2}},
        {"1", FirTextLayout::PlainLines, FirFileError::WrongFile, {}},  // under 2 bytes
        {"", FirTextLayout::PlainLines, FirFileError::WrongFile, {}},
    };
    // The decimal sign must not follow the locale of the process: "1,5" and "1.5" have to give the
    // same value under each locale of the table.
    for (const char* locale : TestSupport::kTableLocales) {
        TestSupport::ProcessLocaleScope scope(locale);
        // A missing locale ends the test as a failure, since going on would repeat the cases under
        // a locale other than the one named.
        ASSERT_TRUE(scope.Active()) << locale << " missing: run scripts/install-deps.sh";
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.text) + " " + locale);
            const auto r = BlockCommands::DecodeFirTextFile(Bytes(c.text), c.layout);
            EXPECT_EQ(r.Error, c.error);
            // For a refused text the error is the whole expectation; its coefficients are not
            // looked at.
            if (c.error != FirFileError::None) continue;
            // The sizes must agree before the loop indexes both vectors, so this is an assertion
            // that stops the test.
            ASSERT_EQ(r.Coefficients.size(), c.values.size());
            for (std::size_t i = 0; i < c.values.size(); ++i)
                EXPECT_DOUBLE_EQ(r.Coefficients[i], c.values[i]);
        }
    }
}

// Tests both sides of the limit: 512 lines decode in full, and one line more turns the same text
// into MaxTaps instead of a list cut at 512.
TEST(FirTextFileTest, AtMost512Values) {
    std::string text;
    for (int i = 0; i < 512; ++i) text += "0.001\n";
    EXPECT_EQ(BlockCommands::DecodeFirTextFile(Bytes(text), FirTextLayout::PlainLines)
                  .Coefficients.size(),
              512u);
    text += "0.001\n";
    EXPECT_EQ(BlockCommands::DecodeFirTextFile(Bytes(text), FirTextLayout::PlainLines).Error,
              FirFileError::MaxTaps);
}

// The detection scans the bytes that have at least nine others after them. With 10 bytes that is
// index 0 alone: ";.23456789" is a semicolon list by its first byte, while "1.23456789" shows just
// a "1" there and gets no layout. "0.1;0.2" has 7 bytes, so nothing is left to scan.
TEST(FirTextFileTest, CsvLayoutByTheFirstMatchingRuleBeforeTheLastNineBytes) {
    struct Case {
        const char* text;
        std::optional<FirTextLayout> layout;
    };
    // A separator followed by a line end selects a line layout, and the same separator inside a
    // line selects a list. So "0.1,\r\n" gives CommaLines, and "0.125,0.25" at the start of a
    // longer text gives CommaList.
    const Case kCases[] = {
        {"0.1,\r\n0.2,\r\n0.3,\r\n", FirTextLayout::CommaLines},
        {"0.1;\r\n0.2;\r\n0.3;\r\n", FirTextLayout::SemicolonLines},
        {"0.1\r\n0.2\r\n0.3\r\n", FirTextLayout::PlainLines},
        {"0.125;0.25;0.375;0.5", FirTextLayout::SemicolonList},
        {"0.125,0.25,0.375,0.5", FirTextLayout::CommaList},
        {"1,2,3,4,5,6,7,8", std::nullopt},             // no "." anywhere
        {"0.1;0.2", std::nullopt},                     // under 10 bytes
        {";.23456789", FirTextLayout::SemicolonList},  // 10 bytes: the first byte decides
        {"1.23456789", std::nullopt},                  // the "." at index 1 is not looked at
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BlockCommands::DetectCsvLayout(Bytes(c.text)), c.layout);
    }
}

// Encodes a full set of taps, reads it back and then alters single header bytes, so that each
// refusal can be put down to the one change made.
TEST(FirFileTest, RoundTripMarkersAndRefusals) {
    std::vector<qint32> taps(512);
    // The mask keeps the 24-bit pattern, so both signs are covered. Tap 0 is -2000000, stored as
    // 14777216; tap 252 is -4412 and tap 253 is the first positive one, 3507.
    for (int k = 0; k < 512; ++k) taps[k] = (k * 7919 - 2000000) & 0xFFFFFF;
    const auto file = BlockCommands::EncodeFirFile(taps, true);
    ASSERT_TRUE(file);
    // The file opens with the coefficients' byte count, low byte first: 512 taps of 3 bytes make
    // 1536.
    EXPECT_EQ((*file)[0] | ((*file)[1] << 8), 1536);
    const auto back = BlockCommands::DecodeFirFile(*file);
    ASSERT_EQ(back.Error, FirFileError::None);
    EXPECT_TRUE(back.AeqMarker);
    ASSERT_EQ(back.Coefficients.size(), 512u);
    for (int k = 0; k < 512; ++k)
        EXPECT_EQ(TapCode::ValueOf(taps[k]), back.Coefficients[k]) << k;

    // No taps at all is a valid filter. The file has a count of 0 and reads back without an error,
    // with no coefficients and the marker unset.
    const auto empty = BlockCommands::EncodeFirFile({}, false);
    ASSERT_TRUE(empty);
    EXPECT_EQ((*empty)[0], 0);
    const auto none = BlockCommands::DecodeFirFile(*empty);
    EXPECT_EQ(none.Error, FirFileError::None);
    EXPECT_TRUE(none.Coefficients.empty());
    EXPECT_FALSE(none.AeqMarker);

    // The encoder keeps the same limit as the reader and returns no file for 513 taps.
    EXPECT_FALSE(BlockCommands::EncodeFirFile(std::vector<qint32>(513), false));
    std::vector<quint8> tooMany = *empty;
    // 1539 is 3 times 513, stored as the bytes 3 and 6. The rest is still the empty file, so the
    // answer MaxTaps has to come from the count and not from the missing data.
    tooMany[0] = quint8(1539 & 255);
    tooMany[1] = quint8(1539 >> 8);
    EXPECT_EQ(BlockCommands::DecodeFirFile(tooMany).Error, FirFileError::MaxTaps);
    std::vector<quint8> negative = *empty;
    // With the low byte 0 the count becomes 0x8000, which is -32768 as a signed 16-bit number. It
    // is refused as a wrong file and not reported as too many taps.
    negative[1] = 0x80;
    EXPECT_EQ(BlockCommands::DecodeFirFile(negative).Error, FirFileError::WrongFile);
    // Every truncation is refused cleanly.
    for (std::size_t n = 0; n < file->size(); ++n)
        EXPECT_NE(BlockCommands::DecodeFirFile(std::span(*file).first(n)).Error, FirFileError::None)
            << n;
}

// The marker is compared exactly, case included: 'a' and 's' are refused just as 'X' is.
TEST(FirFileTest, MarkerOtherThanAOrSIsAWrongFile) {
    for (quint8 marker : {quint8('a'), quint8('s'), quint8('X')}) {
        const auto encoded = Platform::BlockCodec().Encode(std::vector<quint8>{marker});
        ASSERT_TRUE(encoded);
        // Built by hand because EncodeFirFile takes the marker as a bool and can't write these.
        // The bytes are a coefficient count of 0, then the size of the marker's encoded block
        // minus one, low byte first, and then the block itself.
        std::vector<quint8> file = {0, 0, quint8((encoded->size() - 1) & 255),
                                    quint8((encoded->size() - 1) >> 8)};
        file.insert(file.end(), encoded->begin(), encoded->end());
        EXPECT_EQ(BlockCommands::DecodeFirFile(file).Error, FirFileError::WrongFile) << marker;
    }
}

// Runs the load command on real files in a temporary directory. The device tables and the shared
// state are global, so they are reset before and after each test to keep one test's program image
// out of the next.
class FirLoadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DeviceTables::ResetState();
        ResetSharedState();
        texts = BuildLanguageTexts(InstalledLanguageTable());
    }
    void TearDown() override {
        DeviceTables::ResetState();
        ResetSharedState();
    }
    // A failed open is an EXPECT because gtest's ASSERT macros need a function returning void. The
    // file is closed, and so flushed, when f goes out of scope, before the caller hands the path
    // to a load.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    LanguageTexts texts;                                 // the language the refusals are told in
    // LoadFirFile changes this value: it is 1 after the text file and 3 after the binary one. It
    // is therefore a member that lives on from one load to the next.
    qint16 filterIndex = DialogChoices{}.IrFilterIndex;  // the edit window's choice in the program
};

// Each load takes its file from the answer queued just before it, so every LoadFirFile call needs
// its own QueueAnswer.
TEST_F(FirLoadTest, LoadsFilesByExtensionAndChangesNothingOnARefusal) {
    TestSupport::FileDialogs().QueueAnswer(Write("good.txt", "0.5\n-0.25\n"));
    const auto text = BlockCommands::LoadFirFile(dir.path(), 1, 4, filterIndex, texts);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Coefficients, (std::vector<double>{0.5, -0.25}));
    EXPECT_EQ(text->Title, "good.txt");
    EXPECT_EQ(filterIndex, 1);

    // The first line is a good value and the second is out of range; one bad line refuses the
    // whole file instead of giving a filter of one tap.
    TestSupport::FileDialogs().QueueAnswer(Write("bad.txt", "0.5\n5.0\n"));
    EXPECT_FALSE(BlockCommands::LoadFirFile(dir.path(), 1, 4, filterIndex, texts));
    ASSERT_FALSE(TestSupport::MessageBoxes().Shown().empty());

    // 0x200000 is 2^21, the tap that stands for 1.0, so the value can be compared exactly. The
    // marker is written as true to follow it into the program image below.
    const auto saf = BlockCommands::EncodeFirFile(std::vector<qint32>{0x200000}, true);
    ASSERT_TRUE(saf);
    TestSupport::FileDialogs().QueueAnswer(Write(
        "corr.saf", QByteArray(reinterpret_cast<const char*>(saf->data()), int(saf->size()))));
    const auto binary = BlockCommands::LoadFirFile(dir.path(), 1, 5, filterIndex, texts);
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->Coefficients, (std::vector<double>{1.0}));
    // The file's marker arrives as a bit of program image 1, at the position of the channel given
    // to the load, here 5.
    EXPECT_EQ(BitBytes::GetBit(5, DeviceTables::ProgramImages[1][1048]), 1);
    EXPECT_EQ(filterIndex, 3);

    const QString empty = Write("empty.txt", "");
    TestSupport::FileDialogs().QueueAnswer(empty);
    // The refusal of bad.txt left its message behind; without clearing it the count of exactly one
    // below would fail.
    TestSupport::MessageBoxes().Clear();
    EXPECT_FALSE(BlockCommands::LoadFirFile(dir.path(), 1, 4, filterIndex, texts));
    EXPECT_TRUE(QFile::exists(empty));  // a load never deletes what it reads
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, InstalledText("StrWrongFile"));
}

}  // namespace
