// The backup of a whole amplifier through the program's wiring: the file read back by an
// independent reader and compared with the simulator's memory; an abort leaves no file.
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QtEndian>

#include "platform/blockcodec.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/programs/frmbackup.h"

namespace {
namespace PF = ModVar::ProgramField;
using ProgramTesting::Hex;

QString S(const char* key) { return ModLanguage::GetString(QLatin1String(key)); }

struct ReadEntry {
    quint8 Flag = 0;
    std::vector<quint8> Block;
};

// Reads a backup file field by field, as the format says, without the program's decoder.
bool ReadBackup(const QByteArray& raw, qint16& tag, std::vector<ReadEntry>& out) {
    const auto* d = reinterpret_cast<const quint8*>(raw.constData());
    qsizetype at = 0;
    if (raw.size() < 2) return false;
    tag = qFromLittleEndian<qint16>(d);
    at = 2;
    while (at < raw.size()) {
        if (raw.size() - at < 9) return false;
        ReadEntry e;
        e.Flag = d[at];
        const qint32 bound = qFromLittleEndian<qint32>(d + at + 1);
        const qint32 rawBound = qFromLittleEndian<qint32>(d + at + 5);
        at += 9;
        if (rawBound != 8191 || bound < 0 || raw.size() - at < bound + 1) return false;
        const auto block = Platform::BlockCodec().Decode(
            std::span<const quint8>(d + at, std::size_t(bound) + 1), 8192);
        if (!block) return false;
        e.Block = *block;
        at += bound + 1;
        out.push_back(std::move(e));
    }
    return true;
}

class BackupProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;
        sim.SetIdentity(id);
        ProgramTest::SetUp();
        // 50 stored programs, each with its own bytes; slots 4 and 17 export-locked with a
        // password of their own.
        for (int p = 0; p < 50; ++p) {
            std::vector<quint8> area(16384 - 192);
            for (std::size_t i = 0; i < area.size(); ++i) area[i] = quint8((i * 13 + p * 7) & 0x7F);
            area[PF::kProgramPassword] = 0;
            area[PF::kProgramLockBits] = 0;
            if (p == 4 || p == 17) {
                const QByteArray pwd = "locked";
                std::copy(pwd.begin(), pwd.end(), area.begin() + PF::kProgramPassword);
                area[PF::kProgramLockBits] = 0x10;  // bit 12
            }
            sim.SetMemory(16384 * (p + 1) + 192, area);
        }
        ListSimulator();
        ConnectThroughToolbar(1);
        ASSERT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
        path = home.filePath("Backup/amp.bck");
    }

    // The edit window's BACKUP with the file chosen; true when the file dialog was asked.
    bool RunBackupThroughTheRoot() {
        if (!app->EditWindow().IsOpen()) OpenEditWindow();
        if (!app->EditWindow().IsOpen()) return false;
        TestSupport::FileDialogs().Clear();
        TestSupport::FileDialogs().QueueAnswer(path);
        EXPECT_TRUE(UserDriver::Click(app->EditWindow().Window().ImageBtn[18]));
        return !TestSupport::FileDialogs().Asked().empty();
    }

    QString path;
};

TEST_F(BackupProgramTest, WholeAmplifierWithTwoExportLockedPrograms) {
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(RunBackupThroughTheRoot());
    const auto& shown = TestSupport::MessageBoxes().Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].Text.contains("Program 5\r\nProgram 18\r\n"));
    EXPECT_EQ(shown[1].Text, S("StrDone"));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    qint16 tag = 0;
    std::vector<ReadEntry> entries;
    ASSERT_TRUE(ReadBackup(f.readAll(), tag, entries));
    EXPECT_EQ(tag, 2 + 132);
    ASSERT_EQ(entries.size(), 51u);
    EXPECT_EQ(entries[0].Flag, 0);
    for (int p = 0; p < 50; ++p) {
        SCOPED_TRACE(p);
        const ReadEntry& e = entries[p + 1];
        EXPECT_EQ(e.Flag, (p == 4 || p == 17) ? 1 : 0);
        const auto program = sim.Memory(16384 * (p + 1) + 192, 1152);
        EXPECT_TRUE(std::equal(program.begin(), program.end(), e.Block.begin() + 192));
        const auto taps = sim.Memory(16384 * (p + 1) + 2048, 6144);
        EXPECT_TRUE(std::equal(taps.begin(), taps.end(), e.Block.begin() + 2048));
        EXPECT_TRUE(std::all_of(e.Block.begin(), e.Block.begin() + 192,
                                [](quint8 b) { return b == 0; }));
    }
    EXPECT_EQ(QFile(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(BackupProgramTest, AbortAfterSlot20LeavesNoFileAndKeepsAnOlderOne) {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older backup");
    old.close();
    // Presses ABORT while the run lets window events through after slot 20.
    QTimer presser;
    presser.setInterval(0);
    QObject::connect(&presser, &QTimer::timeout, &presser, [&presser] {
        auto* dialog = qobject_cast<FrmBackup*>(QApplication::activeModalWidget());
        if (!dialog || dialog->ProgressBar1->value() < 22) return;
        presser.stop();
        EXPECT_TRUE(UserDriver::Click(dialog->LabelButton));
    });
    presser.start();
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(RunBackupThroughTheRoot());  // Yes to the lock question and to the abort
    const auto& shown = TestSupport::MessageBoxes().Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].Text, S("StrDoyouwanttoabort"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "older backup");
    EXPECT_LT(FramesOf(ModRxTx::CmdReadBlock).size(), 50u * 40);
}

}  // namespace
