/*
 * Checks the backup file format and the dialogs around it. Files are built by hand with a byte
 * writer, saved under the test's home folder and then decoded directly or chosen through a queued
 * dialog answer. Each test queues its answer before the call that opens the dialog, then looks at
 * the return value, the choice and the recorded message boxes. The simulated slot's model decides
 * which header value a restore accepts.
 */
#include "rackpilot/link/backupfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "platform/blockcodec.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/link/tests/simdevicefixture.h"

namespace {

constexpr qint16 kSlot = 2;

// The seed sets how fast the bytes climb, so entries differ and a mixed-up order shows: at i = 8,
// seed 1 gives 1 and seed 3 gives 3. Values wrap at 256.
Bytes RawBlock(quint8 seed) {
    Bytes b(DeviceTables::kProgramFileBlockSize);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = quint8((i * seed) >> 3);
    return b;
}

// The file as laid out byte by byte, independent of the codec under test.
Bytes MinimalBackup(qint16 model) {
    Platform::ByteWriter w;
    w.I16LE(qint16(model + 132));
    for (int n = 0; n < 51; ++n) {
        const auto encoded = *Platform::BlockCodec().Encode(RawBlock(quint8(n + 1)));
        // Only entry 7 is locked, so a flag read from the wrong entry is noticed.
        w.U8(n == 7 ? 1 : 0);
        // The first length field holds the last valid index, not the count: 100 encoded bytes are
        // stored as 99.
        w.U32LE(quint32(encoded.size() - 1));
        w.U32LE(8191);
        w.Put(encoded);
    }
    return w.Take();
}

// Returns the nine permission bits, or -1 when stat fails, which no real mode can equal.
int ModeBits(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

class BackupFileTest : public SimDeviceTest {
protected:
    QString BackupPath(const QString& name) const { return home.path() + "/Backup/" + name; }
    // GoogleTest builds a new fixture for each test, so no choice carries over from one to the
    // next.
    DeviceSlots::BackupChoice choice;
};

TEST_F(BackupFileTest, MinimalFileDecodesAndIsCheckedAgainstTheSlotModel) {
    const Bytes file = MinimalBackup(0);
    ASSERT_EQ(ToHex(std::span(file).first(2)), "84 00");  // 132
    const auto entries = DeviceSlots::DecodeBackupFile(file, 0);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 51u);
    // Entry n was made with seed n + 1, so the last one, 50, must equal RawBlock(51).
    EXPECT_EQ((*entries)[7].Locked, 1);
    EXPECT_EQ((*entries)[50].Block, RawBlock(51));
    EXPECT_EQ(DeviceSlots::EncodeBackupFile(0, *entries), file);

    const QString path = BackupPath("amp one.bck");
    ASSERT_TRUE(Platform::SaveWholeFile(path, file));
    auto& boxes = TestSupport::MessageBoxes();
    // The file's header says 132 (model 0) while a model 3 slot needs 3 + 132 = 135, so the
    // restore must refuse it.
    ListLan(kSlot, 3);  // expects 135
    choice.File = "earlier.bck";
    TestSupport::FileDialogs().QueueAnswer(path);
    EXPECT_EQ(DeviceSlots::RestoreBackup(choice, folders.AppPath, kSlot, language.Table()), "");
    EXPECT_EQ(choice.File, "earlier.bck");  // a refused file is not taken
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, language.Table().Text("StrWrongFileFormat"));
    EXPECT_EQ(boxes.Shown()[0].Title, language.Table().Text("StrRestorelc"));
    EXPECT_EQ(choice.Busy, 0);

    ListLan(kSlot, 0);
    boxes.Clear();
    TestSupport::FileDialogs().QueueAnswer(path);
    EXPECT_EQ(DeviceSlots::RestoreBackup(choice, folders.AppPath, kSlot, language.Table()),
              "amp one.bck");
    EXPECT_EQ(choice.File, path);
    EXPECT_TRUE(boxes.Shown().empty());
    // The dialog must have opened in the Backup folder of the test's home, trailing slash
    // included.
    EXPECT_EQ(TestSupport::FileDialogs().Asked().back().Path, home.path() + "/Backup/");
}

TEST_F(BackupFileTest, EveryTruncationAndAForeignFileAreRefused) {
    const Bytes file = MinimalBackup(2);
    // Every cut inside the header and the first entry's fields, then cuts across the file.
    std::vector<std::size_t> cuts;
    for (std::size_t n = 0; n < 16; ++n) cuts.push_back(n);
    // The 51 entries have 9 bytes of fields each, so with the 2-byte header the file exceeds 461
    // bytes and the step is at least 4; a step of 0 would never end.
    for (std::size_t n = 16; n < file.size(); n += file.size() / 97) cuts.push_back(n);
    cuts.push_back(file.size() - 1);
    for (std::size_t n : cuts) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(DeviceSlots::DecodeBackupFile(std::span(file).first(n), 2).has_value());
    }
    // One surplus byte after the last entry must be refused too, so the entries have to fill the
    // file exactly.
    Bytes extended = file;
    extended.push_back(0);
    EXPECT_FALSE(DeviceSlots::DecodeBackupFile(extended, 2).has_value());
    Bytes badFlag = file;
    // Offset 2 is the first entry's lock flag, right behind the header; 2 is neither of the values
    // 0 and 1 that the format uses.
    badFlag[2] = 2;
    EXPECT_FALSE(DeviceSlots::DecodeBackupFile(badFlag, 2).has_value());
    Bytes hugeBound = file;
    // Offsets 3 to 6 are the first entry's length field. With all bits set, adding 1 in 32 bits
    // would wrap to 0, so the decoder has to refuse the value rather than take it for an empty
    // block.
    hugeBound[3] = hugeBound[4] = hugeBound[5] = hugeBound[6] = 0xFF;
    EXPECT_FALSE(DeviceSlots::DecodeBackupFile(hugeBound, 2).has_value());

    // A damaged file is refused when it is chosen, before any restore reads it.
    const QString path = BackupPath("cut.bck");
    ASSERT_TRUE(Platform::SaveWholeFile(path, std::span(file).first(file.size() / 2)));
    ListLan(kSlot, 2);
    TestSupport::FileDialogs().QueueAnswer(path);
    EXPECT_EQ(DeviceSlots::RestoreBackup(choice, folders.AppPath, kSlot, language.Table()), "");
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
}

// The path is never created beforehand, so a file found there afterwards could only come from the
// restore dialog's handling.
TEST_F(BackupFileTest, ChoosingANewNameForRestoreLeavesNoFileBehind) {
    const QString path = BackupPath("typed.bck");
    ListLan(kSlot, 0);
    TestSupport::FileDialogs().QueueAnswer(path);
    EXPECT_EQ(DeviceSlots::RestoreBackup(choice, folders.AppPath, kSlot, language.Table()), "");
    EXPECT_FALSE(QFile::exists(path));
    TestSupport::FileDialogs().QueueAnswer("");  // cancelled: no message
    EXPECT_EQ(DeviceSlots::RestoreBackup(choice, folders.AppPath, kSlot, language.Table()), "");
    // The boxes are not cleared between the two calls: the one message belongs to the missing
    // file, and the cancelled dialog added none.
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
}

TEST_F(BackupFileTest, WrittenFileIsPrivateAndAFailedWriteKeepsTheOldOne) {
    std::vector<DeviceSlots::BackupEntry> entries(51, {0, RawBlock(3)});
    const QString path = BackupPath("a.bck");
    choice.File = path;
    ASSERT_TRUE(DeviceSlots::WriteChosenBackup(choice, 4, entries));
    // Read and write for the owner only, nothing for group or others.
    EXPECT_EQ(ModeBits(path), 0600);
    EXPECT_EQ(choice.Busy, 0);
    const auto written = Platform::ReadWholeFile(path);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(DeviceSlots::DecodeBackupFile(*written, 4), entries);

    entries[9].Block.pop_back();  // not a whole block: nothing is written
    EXPECT_FALSE(DeviceSlots::WriteChosenBackup(choice, 4, entries));
    // Comparing with the bytes read earlier shows that the failed write neither emptied nor
    // replaced the existing file.
    EXPECT_EQ(Platform::ReadWholeFile(path), written);
    entries.pop_back();
    EXPECT_FALSE(DeviceSlots::EncodeBackupFile(4, entries).has_value());
}

// Choosing a file reads it whole; the restore then takes what that read decoded, and reads the
// file again only once it changed. A file larger than any backup is refused from its size.
TEST_F(BackupFileTest, AChosenFileIsReadOnceAndAChangedOneAgain) {
    const Bytes file = MinimalBackup(0);
    const QString path = BackupPath("once.bck");
    ASSERT_TRUE(Platform::SaveWholeFile(path, file));
    ListLan(kSlot, 0);
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_EQ(DeviceSlots::RestoreBackup(choice, folders.AppPath, kSlot, language.Table()),
              "once.bck");

    // Other bytes of the same size and time of change: the restore still gets the chosen file's
    // entries, so it did not read the file again.
    QFile f(path);
    // Taken before the file is overwritten, because saving gives it a new modification time that
    // must be set back below.
    const QDateTime changed = QFileInfo(path).lastModified();
    Bytes other = MinimalBackup(0);
    // Flipping the last byte keeps the size but damages the content, so a fresh read could not
    // yield the original entries.
    other.back() ^= 0xFF;
    ASSERT_TRUE(Platform::SaveWholeFile(path, other));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // QFile can set a file time only while the file is open, hence the open and close around it.
    ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
    f.close();
    const auto entries = DeviceSlots::ReadBackupFile(path, 0);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(*entries, *DeviceSlots::DecodeBackupFile(file, 0));

    // Changed since: read again, and the damaged bytes are refused.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Size and bytes stay as they are; only the time moves, by five seconds, which is enough to
    // make the kept read stale.
    ASSERT_TRUE(f.setFileTime(changed.addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_FALSE(DeviceSlots::ReadBackupFile(path, 0).has_value());
    // Another model: refused, the kept read is not used for it.
    ASSERT_TRUE(Platform::SaveWholeFile(path, file));
    // This successful read for model 0 comes first so that decoded entries are at hand when model
    // 3 asks for the same unchanged file.
    ASSERT_TRUE(DeviceSlots::ReadBackupFile(path, 0).has_value());
    EXPECT_FALSE(DeviceSlots::ReadBackupFile(path, 3).has_value());

    // Larger than a backup can be: refused from its size.
    ASSERT_TRUE(f.resize(DeviceSlots::kMaxBackupFileBytes + 1));
    TestSupport::MessageBoxes().Clear();
    TestSupport::FileDialogs().QueueAnswer(path);
    EXPECT_EQ(DeviceSlots::RestoreBackup(choice, folders.AppPath, kSlot, language.Table()), "");
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
}

TEST_F(BackupFileTest, FileNamesNeedPlainCharacters) {
    struct Case {
        QString Name;
        bool Accepted;
    };
    // The second name uses a letter that Latin-1 contains, the third uses Chinese characters, so
    // fitting into Latin-1 is not enough to be accepted.
    const Case kCases[] = {{"rack 1.bck", true}, {"r\u00e9gie.bck", false}, {"\u821e\u53f0.bck", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name.toStdString());
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().QueueAnswer(BackupPath(c.Name));
        EXPECT_EQ(DeviceSlots::SaveBackup(choice, folders.AppPath, language.Table()), c.Accepted);
        // The path is taken into the choice even when the name is refused, unlike a restore, which
        // keeps the earlier file.
        EXPECT_EQ(choice.File, BackupPath(c.Name));
        EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), c.Accepted ? 0u : 1u);
        if (!c.Accepted) {
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "Can't save the file.");
        }
    }
    // An empty answer stands for a cancelled dialog, which also returns false.
    TestSupport::FileDialogs().QueueAnswer("");
    EXPECT_FALSE(DeviceSlots::SaveBackup(choice, folders.AppPath, language.Table()));
}

}  // namespace
