// Channel files as a hostile hand would write them: PEQ bands no device takes, bytes after the
// end of files whose size their format fixes, and files far larger than their format holds.
// Each is refused with its message before anything changes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/chanfiles/chnpreset.h"
#include "rackpilot/chanfiles/firfile.h"
#include "rackpilot/chanfiles/peqfile.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/programs/programfile.h"

namespace {

using ModEditDevice::PeqFileBand;

TEST(HostileChannelFiles, PeqBandsNoDeviceTakesAreRefused) {
    const PeqFileBand good{0, 3, 232, 10, 40};  // Bell, 1000 Hz, Q index 10, 0 dB
    ASSERT_TRUE(ModEditDevice::DecodePeqFile(ModEditDevice::EncodePeqFile(129, 0, 0, {{good}})));
    struct Case {
        const char* what;
        PeqFileBand band;
        bool taken;
    };
    const Case kCases[] = {
        {"type 16", {16, 3, 232, 10, 40}, true},
        {"type 255", {255, 3, 232, 10, 40}, false},
        {"65535 Hz", {0, 255, 255, 10, 40}, false},
        {"19 Hz", {0, 0, 19, 10, 40}, false},
        {"20000 Hz", {0, 0x4E, 0x20, 10, 40}, true},
        {"Q index 255", {0, 3, 232, 255, 40}, false},
        {"gain index 127", {0, 3, 232, 10, 127}, false},
        {"gain index 60, bypassed", {0, 3, 232, 105, 0x80 | 60}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<PeqFileBand> bands{good, c.band};
        EXPECT_EQ(ModEditDevice::DecodePeqFile(ModEditDevice::EncodePeqFile(129, 0, 0, bands)).has_value(),
                  c.taken);
    }
}

// Files whose size their header fixes: one byte more, or 100 kB more, is a different file.
TEST(HostileChannelFiles, BytesAfterTheEndAreRefused) {
    std::vector<quint8> block(ModVar::kProgramFileBlockSize);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = quint8(i * 7 % 253);
    const auto preset = ModChnPreset::EncodeChannelPresetFile(2, 6, block);
    const auto program = Programs::EncodeProgramFile(2, block);
    const auto saf = ModEditDevice::EncodeFirFile(std::vector<qint32>(512, 0x1234), false);
    const auto peq = ModEditDevice::EncodePeqFile(129, 0, 0, {{PeqFileBand{0, 3, 232, 10, 40}}});
    ASSERT_TRUE(preset && program && saf);
    const auto decodes = [&](int kind, const std::vector<quint8>& bytes) {
        switch (kind) {
        case 0: return ModChnPreset::DecodeChannelPresetBlock(bytes).has_value();
        case 1: return Programs::DecodeProgramFile(bytes, 2).Status == Programs::ProgramFileStatus::Ok;
        case 2: return ModEditDevice::DecodeFirFile(bytes).Error == ModEditDevice::FirFileError::None;
        default: return ModEditDevice::DecodePeqFile(bytes).has_value();
        }
    };
    const std::vector<quint8>* files[] = {&*preset, &*program, &*saf, &peq};
    const char* names[] = {".och", ".mlc", ".saf", ".Peq"};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(names[kind]);
        EXPECT_TRUE(decodes(kind, *files[kind]));
        for (std::size_t extra : {std::size_t(1), std::size_t(100000)}) {
            std::vector<quint8> longer = *files[kind];
            longer.resize(longer.size() + extra, 0x41);
            EXPECT_FALSE(decodes(kind, longer)) << extra;
        }
    }
}

class HostileLoadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ModVar::ResetState();
        ModCommon::ResetState();
        ModCommon::AppPath = dir.path();
        ModLanguage::Language = 0;
        ModLanguageStrings::SetLanguageTexts();
        ModVar::DeviceTable[1].Listed = -1;
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        ModVar::ResetState();
        ModCommon::ResetState();
        TestSupport::MessageBoxes().Clear();
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray Bytes(const std::vector<quint8>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
    }
    QTemporaryDir dir;
};

TEST_F(HostileLoadTest, PeqFileWithABadBandChangesNothing) {
    const std::vector<PeqFileBand> bands{{0, 3, 232, 10, 40}, {255, 255, 255, 255, 127}};
    const QString path = Write("Hostile.Peq", Bytes(ModEditDevice::EncodePeqFile(129, 1, 1, bands)));
    const ModVar::ProgramImage before = ModVar::ProgramImages[1];
    TestSupport::FileDialogs().QueueAnswer(path);
    EXPECT_FALSE(ModEditDevice::LoadPeqFile(1, 0, ModEditDevice::InputPeq));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, ModLanguage::GetString("StrWrongFileFormat"));
    EXPECT_EQ(ModVar::ProgramImages[1], before);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(HostileLoadTest, FirFilesLargerThanTheirFormatAreRefusedUnread) {
    const auto saf = ModEditDevice::EncodeFirFile(std::vector<qint32>{0x200000}, false);
    ASSERT_TRUE(saf);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const Case kCases[] = {
        {"appended.saf", Bytes(*saf) + QByteArray(1 << 20, 'x'), "StrWrongFileFormat"},
        {"one.saf", Bytes(*saf) + "x", "StrWrongFileFormat"},
        {"long.txt", QByteArray(ModEditDevice::kMaxFirTextFileBytes + 1, '\n'), nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestSupport::MessageBoxes().Clear();
        ModVar::FirImportCount = 7;
        TestSupport::FileDialogs().QueueAnswer(Write(c.name, c.bytes));
        EXPECT_FALSE(ModEditDevice::LoadFirFile(1, 4));
        EXPECT_EQ(ModVar::FirImportCount, 7);
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        if (c.message)
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, ModLanguage::GetString(c.message));
    }
}

}  // namespace
