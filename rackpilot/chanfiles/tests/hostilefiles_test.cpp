// Channel and program files as a hostile hand would write them: PEQ bands no device takes, bytes
// after the end of files whose size their format fixes, files far larger than their format holds
// and heads of another kind. Each is refused with its message before anything changes.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/testsupport/hostilefile.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/chanfiles/chnpreset.h"
#include "rackpilot/chanfiles/firfile.h"
#include "rackpilot/chanfiles/peqfile.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/dialogchoices.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/link/tests/sharedstatereset.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/programs/programfile.h"

namespace {

using BlockCommands::PeqFileBand;

// The bands go through the program's own encoder, which writes them without judging them. The
// file's structure is therefore right, and a refusal can come from the band values alone.
TEST(HostileChannelFiles, PeqBandsNoDeviceTakesAreRefused) {
    // The frequency is split into high and low byte: 3 * 256 + 232 = 1000.
    const PeqFileBand good{0, 3, 232, 10, 40};  // Bell, 1000 Hz, Q index 10, 0 dB
    // The good band has to pass by itself, or a refusal in the cases below would say nothing about
    // the band under test.
    ASSERT_TRUE(BlockCommands::DecodePeqFile(BlockCommands::EncodePeqFile(129, 0, 0, {{good}})));
    struct Case {
        const char* what;
        PeqFileBand band;
        bool taken;
    };
    // The cases lie on both sides of the limits: 0x4E20 is 20000 Hz and is taken, while 19 Hz and
    // 65535 Hz are not. The top bit of the gain byte is the bypass and doesn't count as gain, so
    // 0x80 | 60 is gain index 60 and passes, whereas 127 is a gain index out of range.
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
        // The tested band stands second, after a good one, so the reader must check past the first
        // band and refuse the file as a whole.
        const std::vector<PeqFileBand> bands{good, c.band};
        EXPECT_EQ(BlockCommands::DecodePeqFile(BlockCommands::EncodePeqFile(129, 0, 0, bands))
                      .has_value(),
                  c.taken);
    }
}

// Files whose size their header fixes: one byte more, or 100 kB more, is a different file.
TEST(HostileChannelFiles, BytesAfterTheEndAreRefused) {
    std::vector<quint8> block(DeviceTables::kProgramFileBlockSize);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = quint8(i * 7 % 253);
    const auto preset = ChannelPresets::EncodeChannelPresetFile(2, 6, block);
    const auto program = Programs::EncodeProgramFile(2, block);
    // The filter is at the full 512 taps, so the added bytes can't be taken for further
    // coefficients within the limit.
    const auto saf = BlockCommands::EncodeFirFile(std::vector<qint32>(512, 0x1234), false);
    const auto peq = BlockCommands::EncodePeqFile(129, 0, 0, {{PeqFileBand{0, 3, 232, 10, 40}}});
    ASSERT_TRUE(preset && program && saf);
    // Brings the four decoders' different results down to one yes or no. The program decoder also
    // needs the expected model, 2, which is the model the file was encoded with; another number
    // would refuse it before its length mattered.
    const auto decodes = [&](int kind, const std::vector<quint8>& bytes) {
        switch (kind) {
            case 0:
                return ChannelPresets::DecodeChannelPresetBlock(bytes).has_value();
            case 1: return Programs::DecodeProgramFile(bytes, 2).Status == Programs::ProgramFileStatus::Ok;
            case 2:
                return BlockCommands::DecodeFirFile(bytes).Error ==
                       BlockCommands::FirFileError::None;
            default:
                return BlockCommands::DecodePeqFile(bytes).has_value();
        }
    };
    // The position in this array is the kind that decodes() switches on, and it also picks the
    // name; the three must stay in the same order.
    const std::vector<quint8>* files[] = {&*preset, &*program, &*saf, &peq};
    const char* names[] = {".och", ".mlc", ".saf", ".Peq"};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(names[kind]);
        // The unchanged file must decode first, which ties the refusals below to the added bytes.
        EXPECT_TRUE(decodes(kind, *files[kind]));
        for (std::size_t extra : {std::size_t(1), std::size_t(100000)}) {
            std::vector<quint8> longer = *files[kind];
            // resize keeps the valid file as it is and adds the filler after it, so head and
            // contents still agree with each other.
            longer.resize(longer.size() + extra, 0x41);
            EXPECT_FALSE(decodes(kind, longer)) << extra;
        }
    }
}

// Gives the load commands what they use in the program: a curve store, service hooks, texts and
// files on disk. Device tables, shared state and recorded messages are global and are put back on
// both sides of each test.
class HostileLoadTest : public testing::Test {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    const BlockCommands::ServiceHooks blockServices;  // none filled: no plot editor
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DeviceTables::ResetState();
        ResetSharedState();
        texts = BuildLanguageTexts(InstalledLanguageTable());
        // Slot 1 is marked as listed after ResetState, so that the reset can't undo it; the loads
        // below all go to this slot.
        DeviceTables::DeviceTable[1].Listed = -1;
        // The tests count messages and expect exactly one, so anything recorded earlier has to go.
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        DeviceTables::ResetState();
        ResetSharedState();
        TestSupport::MessageBoxes().Clear();
    }
    // The QFile is local, so the bytes are flushed and the file closed before the path reaches a
    // load command.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // This QByteArray constructor makes its own copy, so the result stays valid when the vector
    // passed in is a temporary, as with the encoders' return values.
    static QByteArray Bytes(const std::vector<quint8>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
    }
    QTemporaryDir dir;
    LanguageTexts texts;                                 // the language the refusals are told in
    qint16 filterIndex = DialogChoices{}.IrFilterIndex;  // the edit window's choice in the program
};

// The first band is valid and the second is not. A load that applied bands while reading would
// already have changed the image when it met the second, so all bands must be checked before the
// first is written.
TEST_F(HostileLoadTest, PeqFileWithABadBandChangesNothing) {
    const std::vector<PeqFileBand> bands{{0, 3, 232, 10, 40}, {255, 255, 255, 255, 127}};
    const QString path =
        Write("Hostile.Peq", Bytes(BlockCommands::EncodePeqFile(129, 1, 1, bands)));
    // The image is kept from before the load and compared whole afterwards, which also catches a
    // change outside the PEQ fields.
    const DeviceTables::ProgramImage before = DeviceTables::ProgramImages[1];
    TestSupport::FileDialogs().QueueAnswer(path);
    EXPECT_FALSE(BlockCommands::LoadPeqFile(curves, blockServices, nullptr, dir.path(), 1, 0,
                                            BlockCommands::InputPeq, texts.Table));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, InstalledText("StrWrongFileFormat"));
    EXPECT_EQ(DeviceTables::ProgramImages[1], before);
    EXPECT_TRUE(QFile::exists(path));
}

// Covers one byte and 1 MiB after a valid binary file, and a text file one byte over its limit.
// Each has to be refused with exactly one message.
TEST_F(HostileLoadTest, FirFilesLargerThanTheirFormatAreRefusedUnread) {
    const auto saf = BlockCommands::EncodeFirFile(std::vector<qint32>{0x200000}, false);
    ASSERT_TRUE(saf);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    // A null message means that the wording is left open for that case; the refusal and the single
    // message are still required.
    const Case kCases[] = {
        {"appended.saf", Bytes(*saf) + QByteArray(1 << 20, 'x'), "StrWrongFileFormat"},
        {"one.saf", Bytes(*saf) + "x", "StrWrongFileFormat"},
        {"long.txt", QByteArray(BlockCommands::kMaxFirTextFileBytes + 1, '\n'), nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().QueueAnswer(Write(c.name, c.bytes));
        EXPECT_FALSE(BlockCommands::LoadFirFile(dir.path(), 1, 4, filterIndex, texts));
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        if (c.message) {
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, InstalledText(c.message));
        }
    }
}

// Each file is judged from its size and its head before the rest is read: a head of another
// kind, model, side or size (the file at the largest size its format allows, so a reader that
// read on would read it all), a good head one byte beyond the largest file, and a good head
// on a sparse 1 GB file. Each is refused with the load's own message, nothing read past the
// head, nothing changed, the file left as it is.
TEST_F(HostileLoadTest, FilesAreJudgedFromTheirHeadBeforeTheRestIsRead) {
    using namespace BlockCommands;
    // Writes 16-bit words low byte first, as the files store them: 127 becomes 7F 00 and 32767
    // becomes FF 7F.
    const auto le16 = [](std::initializer_list<int> words) {
        QByteArray b;
        for (int w : words) b += char(w & 0xFF), b += char((w >> 8) & 0xFF);
        return b;
    };
    // Names the load command a case goes through. It is kept apart from the file name, so that
    // target bands can be offered to the PEQ load and the other way round.
    enum Load { Preset, Peq, Target, Saf, Program };
    struct Case {
        const char* name;
        Load load;
        QByteArray head;
        qint64 size;
        QString message;
    };
    const QString wrong = InstalledText("StrWrongFileFormat");
    const qint64 kGiB = qint64(1) << 30;
    const qint64 maxPreset = ChannelPresets::kMaxChannelPresetFileSize;
    const qint64 maxProgram = Programs::kMaxProgramFileSize;
    // These are the valid heads; the bad ones in the table differ from them in one place, such as
    // 126 for the tag 127 or model 3 for model 2. A preset's head starts with tag, model and
    // channel.
    const QByteArray preset = le16({127, 2, 6, 32767, 8191}), program = le16({131, 2, 32767, 8191});
    // The zero is added as a char, which appends one byte; the string literal "\0" would append
    // none and shift the count that follows.
    const QByteArray peq = le16({129, 0}) + '\0' + le16({32767});
    const QByteArray target = le16({128, 0}) + '\0' + le16({32767});
    // For the sizes, a PEQ count of 2 calls for a file of 17 bytes, so at the largest size it
    // contradicts itself. The count 3 * 513 is one tap over the limit and has its own message. The
    // input preset is a valid head for channel 1 that is refused because it is loaded to output
    // channel 4.
    const Case kCases[] = {
        {"preset of another kind.och", Preset, le16({126, 2, 6, 32767, 8191}), maxPreset, wrong},
        {"preset of another model.och", Preset, le16({127, 3, 6, 32767, 8191}), maxPreset, wrong},
        {"input preset.och", Preset, le16({127, 2, 1, 32767, 8191}), maxPreset,
         "The input channel preset can't be loaded to the output channel"},
        {"preset beyond the largest.och", Preset, preset, maxPreset + 1, wrong},
        {"preset 1 GB.och", Preset, preset, kGiB, wrong},
        {"target bands.Peq", Peq, target, kMaxPeqFileSize, wrong},
        {"count of another size.Peq", Peq, le16({129, 0}) + '\0' + le16({2}), kMaxPeqFileSize,
         wrong},
        {"beyond the largest.Peq", Peq, peq, kMaxPeqFileSize + 1, wrong},
        {"PEQ bands.trg", Target, peq, kMaxPeqFileSize, wrong},
        {"1 GB.trg", Target, target, kGiB, wrong},
        {"513 taps.saf", Saf, le16({3 * 513, 32767}), kMaxFirFileBytes, texts.MsgMaxTaps},
        {"bound of another size.saf", Saf, le16({2, 100}), kMaxFirFileBytes, wrong},
        {"1 GB.saf", Saf, le16({2, 32767}), kGiB, wrong},
        {"another kind.mlc", Program, le16({132, 2, 32767, 8191}), maxProgram, wrong},
        {"another model.mlc", Program, le16({131, 3, 32767, 8191}), maxProgram, wrong},
        {"beyond the largest.mlc", Program, program, maxProgram + 1, wrong},
        {"1 GB.mlc", Program, program, kGiB, wrong},
    };
    // The device has to be of the model in the valid heads. Otherwise the cases about size could
    // be refused for their model and would no longer test the size.
    DeviceTables::DeviceTable[1].ModelCode = 2;
    // The edit window's views as the file commands reach them: the texts the window shows.
    struct ShownViews : AutoUpdates::LiveViews {
        // Holds a reference and no copy, so the texts must outlive the views; they are a member of
        // the fixture and do.
        explicit ShownViews(const LanguageTexts& t) : shown(t) {}
        const LanguageTexts& Texts() const override { return shown; }
        const LanguageTexts& shown;
    } views{texts};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        // A sparse file has its full length without its blocks being written to disk, which makes
        // the 1 GB cases quick and small.
        ASSERT_TRUE(TestSupport::WriteSparseFile(path, c.head, c.size));
        TestSupport::MessageBoxes().Clear();
        const DeviceTables::ProgramImage before = DeviceTables::ProgramImages[1];
        TestSupport::FileDialogs().QueueAnswer(path);
        // The counter runs on through the process, so the load's own reading is the difference
        // between two readings of it. It is taken after the file is written and just before the
        // load.
        const qint64 readBefore = TestSupport::BytesReadSoFar();
        // Starts as true, so a case whose kind the switch doesn't handle fails below instead of
        // passing as refused.
        bool loaded = true;
        switch (c.load) {
            case Preset:
                loaded = ChannelPresets::LoadChannelPreset(curves, dir.path(), 1, 4, views);
                break;
            case Peq:
                loaded = LoadPeqFile(curves, blockServices, nullptr, dir.path(), 1, 0, InputPeq,
                                     texts.Table);
                break;
            case Target:
                loaded = LoadPeqFile(curves, blockServices, nullptr, dir.path(), 1, 4, TargetPeq,
                                     texts.Table);
                break;
            case Saf:
                loaded = LoadFirFile(dir.path(), 1, 4, filterIndex, texts).has_value();
                break;
            case Program:
                loaded = LoadProgramFile(curves, dir.path(), 1, views);
                break;
        }
        // The limit leaves room for the head and some buffering, but a load that read on through a
        // 1 GB file would go far beyond it.
        EXPECT_LT(TestSupport::BytesReadSoFar() - readBefore, 4096);
        EXPECT_FALSE(loaded);
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, c.message);
        EXPECT_EQ(DeviceTables::ProgramImages[1], before);
        EXPECT_EQ(QFileInfo(path).size(), c.size);
        // Removed after its size has been checked, so the large files don't pile up in the
        // directory while the loop runs.
        QFile::remove(path);
    }
}

}  // namespace
