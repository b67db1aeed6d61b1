// Program files: the file form, the save from a slot's state, and the recall keep values.
#include "rackpilot/programs/programfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/tests/installedlanguage.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
using Programs::DecodeProgramFile;
using Programs::EncodeProgramFile;
using Programs::ProgramFileStatus;

// Neighbouring bytes differ and the values wrap at 256: index 36 gives 255 and index 37 gives 6. A
// block that comes back shifted or cut therefore does not compare equal.
std::vector<quint8> SampleBlock() {
    std::vector<quint8> block(DeviceTables::kProgramFileBlockSize);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = quint8(i * 7 + 3);
    return block;
}

// Encodes one block, checks the header byte by byte and decodes it again. Each refusal then starts
// from a fresh copy with a single change, so only that change can be the cause.
TEST(ProgramFileForm, HeaderRoundTripAndRefusals) {
    const auto block = SampleBlock();
    const auto file = EncodeProgramFile(2, block);
    ASSERT_TRUE(file);
    // What remains without the 8 header bytes and the one byte after the payload; the header must
    // store this number low byte first.
    const std::size_t n = file->size() - 8 - 1;
    EXPECT_EQ((*file)[0], 0x83);
    EXPECT_EQ((*file)[1], 0x00);
    EXPECT_EQ((*file)[2], 0x02);
    EXPECT_EQ((*file)[3], 0x00);
    EXPECT_EQ((*file)[4] | ((*file)[5] << 8), int(n));
    EXPECT_EQ((*file)[6], 0xFF);
    EXPECT_EQ((*file)[7], 0x1F);
    const auto back = DecodeProgramFile(*file, 2);
    EXPECT_EQ(back.Status, ProgramFileStatus::Ok);
    EXPECT_EQ(back.Block, block);

    // The file itself is intact here, so the answer must be WrongModel and not WrongFormat.
    EXPECT_EQ(DecodeProgramFile(*file, 3).Status, ProgramFileStatus::WrongModel);
    auto wrongTag = *file;
    wrongTag[0] = 0x84;
    EXPECT_EQ(DecodeProgramFile(wrongTag, 2).Status, ProgramFileStatus::WrongFormat);
    auto wrongBound = *file;
    wrongBound[6] = 0xFE;
    EXPECT_EQ(DecodeProgramFile(wrongBound, 2).Status, ProgramFileStatus::WrongFormat);
    auto negative = *file;
    // Byte 5 is the high byte of the length. With 0x80 in it, the length is negative when read as
    // a signed 16-bit number.
    negative[5] = 0x80;
    EXPECT_EQ(DecodeProgramFile(negative, 2).Status, ProgramFileStatus::WrongFormat);
    // Cuts the file at each length from 0 to one byte short of whole. Only Ok is ruled out, as the
    // status may depend on where the cut falls.
    for (std::size_t len = 0; len < file->size(); ++len) {
        SCOPED_TRACE(len);
        const auto prefix = std::span(*file).first(len);
        EXPECT_NE(DecodeProgramFile(prefix, 2).Status, ProgramFileStatus::Ok);
    }
    // A block of 100 bytes is not the full block size, so no file is made from it.
    EXPECT_FALSE(EncodeProgramFile(2, std::span(block).first(100)));
}

// A name always fills 16 bytes: a short title is padded with spaces, and one of 18 letters loses
// its last two. A title with a letter outside ASCII gives no name at all.
TEST(ProgramFileForm, NameFromTitle) {
    const auto one = Programs::NameFromTitle(QStringLiteral("A"));
    ASSERT_TRUE(one);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(one->data()), 16), "A               ");
    const auto longer = Programs::NameFromTitle(QStringLiteral("ABCDEFGHIJKLMNOPQR"));
    ASSERT_TRUE(longer);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(longer->data()), 16), "ABCDEFGHIJKLMNOP");
    EXPECT_FALSE(Programs::NameFromTitle(QStringLiteral("Caf\u00e9")));
}

TEST(RecallKeepValues, EachBitKeepsItsBytes) {
    struct Case {
        quint8 keep;
        int at;
        quint8 expected;  // copy's byte after the call: 0xAA live, 0x11 incoming
    };
    // With 0x0C both output mute bits are set, 0x04 to keep the live mutes and 0x08 to mute all,
    // and muting all wins with FF. 0x3F sets all the bits below 0x40 and still leaves the output
    // modes to the incoming program.
    const Case kCases[] = {
        {0x00, PF::kInputMute, 0x11},   {0x01, PF::kInputMute, 0xAA},
        {0x02, PF::kInputSource, 0xAA}, {0x04, PF::kOutputMute, 0xAA},
        {0x08, PF::kOutputMute, 0xFF},  {0x0C, PF::kOutputMute, 0xFF},
        {0x10, PF::kInputLink, 0xAA},   {0x10, PF::kLinkFlag2, 0xAA},
        {0x20, PF::kAmpGain, 0xAA},     {0x40, PF::kOutputModes + 1, 0xAA},
        {0x80, PF::kInputMute, 0x11},   {0x3F, PF::kOutputModes, 0x11},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << int(c.keep) << " @" << c.at);
        // The live image and the incoming program are filled with different values for each case,
        // so a byte shows which of the two it came from.
        DeviceTables::ProgramImages[3].fill(0xAA);
        DeviceTables::ProgramImage program{};
        program.fill(0x11);
        DeviceTables::DeviceSettings[3][SF::kRecallOptions] = c.keep;
        BlockCommands::SaveRecallKeepValues(3, program);
        EXPECT_EQ(program[c.at], c.expected);
        EXPECT_EQ(program[PF::kName], 0x11);  // nothing else is kept
    }
    // The tables are shared by all tests in the process. The checks above are EXPECTs, so this
    // runs even after one has failed.
    DeviceTables::ResetState();
}

// Sets up one slot directly in the device tables, with no amplifier, saves it and decodes the
// file. Passwords, name, locks and taps all get values other than zero, so that each can be
// recognised or missed in the file.
class ProgramFileSaveTest : public testing::Test {
protected:
    const LanguageTable::Table table = InstalledLanguageTable();  // the refusals' language
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DeviceTables::DeviceTable[kSlot].ModelCode = 4;
        auto& s = DeviceTables::DeviceSettings[kSlot];
        for (int i = 0; i < 6; ++i) {
            s[SF::kAdminPassword + i] = quint8('1' + i);
            s[SF::kUserPassword + i] = quint8('a' + i);
        }
        auto& p = DeviceTables::ProgramImages[kSlot];
        const QByteArray own = QByteArrayLiteral("OWN NAME        ");
        std::copy(own.begin(), own.end(), p.begin() + PF::kName);
        p[PF::kProgramPassword] = 'x';
        p[PF::kProgramLockBits] = 0x12;
        p[PF::kProgramLockBits + 1] = 0x34;
        // Taps are stored in three bytes, high byte first: -1 becomes FF FF FF, and 2097152, which
        // is 0x200000, becomes 20 00 00.
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 1)].Taps[0] = -1;
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 1)].Taps[1] = 2097152;
    }
    void TearDown() override { DeviceTables::ResetState(); }
    // Decodes for model 4, the ModelCode given in SetUp. The checks are EXPECTs because ASSERT
    // cannot be used in a function that returns a value.
    std::vector<quint8> SavedBlock(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const auto decoded = DecodeProgramFile(
            std::span(reinterpret_cast<const quint8*>(bytes.data()), bytes.size()), 4);
        EXPECT_EQ(decoded.Status, ProgramFileStatus::Ok);
        return decoded.Block;
    }
    static constexpr qint16 kSlot = 5;
    QTemporaryDir dir;
};

TEST_F(ProgramFileSaveTest, FileCarriesTheTitleAsNameNoDevicePasswordsAndTheExportChoice) {
    const QString path = dir.filePath("Front.mlc");
    // A copy taken before the first save, compared at the end after all three.
    const auto image = DeviceTables::ProgramImages[kSlot];
    // Not confirmed: the program's own password and locks.
    DeviceTables::ProgramLists[kSlot].AdminState = 1;
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(BlockCommands::SaveProgramFile(dir.path(), kSlot, std::nullopt, table));
    auto block = SavedBlock(path);
    ASSERT_EQ(block.size(), 8192u);
    // The program starts at 192 in the block, behind the settings, and its name comes first. The
    // title replaces OWN NAME in the file only.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(block.data() + 192), 16),
              "Front           ");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(block[SF::kAdminPassword + i], 0);
        EXPECT_EQ(block[SF::kUserPassword + i], 0);
    }
    // The program's password starts at 1232 and takes six bytes, so its two lock bytes follow at
    // 1238 and 1239.
    EXPECT_EQ(block[1232], 'x');
    EXPECT_EQ(block[1238], 0x12);
    EXPECT_EQ(block[1239], 0x34);
    EXPECT_EQ(block[2048 + 1536], 0xFF);  // tap -1 of output 1
    EXPECT_EQ(block[2048 + 1536 + 2], 0xFF);
    EXPECT_EQ(block[2048 + 1536 + 3], 0x20);  // tap 2^21
    // The result is zero only if neither the group nor others may read the file.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // Confirmed by an administrator: the export choice replaces them.
    const MainWindowState::ExportChoice choice{{'p', 'q', 'r', 's', 't', 'u'}, {0x80, 0x01}};
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(BlockCommands::SaveProgramFile(dir.path(), kSlot, choice, table));
    block = SavedBlock(path);
    // Six password bytes and two lock bytes are compared in one go, which shows that the choice
    // replaces both.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(block.data() + 1232), 8), "pqrstu\x80\x01");
    // The same choice without an administrator logged in is not used.
    DeviceTables::ProgramLists[kSlot].AdminState = 0;
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(BlockCommands::SaveProgramFile(dir.path(), kSlot, choice, table));
    EXPECT_EQ(SavedBlock(path)[1238], 0x12);
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot], image);  // a save changes nothing of the slot
}

// Takes three ways a save can fail: no path chosen, a title that cannot become a name, and a path
// that cannot be written.
TEST_F(ProgramFileSaveTest, CancelRefusalAndAFailedWriteLeaveNoFile) {
    EXPECT_FALSE(
        BlockCommands::SaveProgramFile(dir.path(), kSlot, std::nullopt, table));  // cancelled
    TestSupport::FileDialogs().QueueAnswer(dir.filePath("Pr\u00fcf.mlc"));
    EXPECT_FALSE(BlockCommands::SaveProgramFile(dir.path(), kSlot, std::nullopt, table));
    EXPECT_FALSE(QFile::exists(dir.filePath("Pr\u00fcf.mlc")));
    // Removes any box the refusal has shown, so that the count below is for the failed write
    // alone.
    TestSupport::MessageBoxes().Clear();
    // The folder "missing" is never created, so the file cannot be opened for writing although its
    // title is acceptable.
    TestSupport::FileDialogs().QueueAnswer(dir.filePath("missing/Front.mlc"));
    EXPECT_FALSE(BlockCommands::SaveProgramFile(dir.path(), kSlot, std::nullopt, table));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);  // the failed write is reported
}

}  // namespace
