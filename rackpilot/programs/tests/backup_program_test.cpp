// The backup of a whole amplifier through the program's wiring: the file read back by an
// independent reader and compared with the simulator's memory; an abort leaves no file; the
// export-locked programs are not written back by a restore from it.
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QtEndian>

#include "platform/blockcodec.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/programs/backupdialog.h"
#include "rackpilot/programs/restoredialog.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using ProgramTesting::Hex;

QString S(const char* key) { return InstalledText(QLatin1String(key)); }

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
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        path = home.filePath("Backup/amp.bck");
    }

    // The edit window's BACKUP with the file chosen; true when the file dialog was asked.
    bool RunBackupThroughTheRoot() {
        if (!app->EditWindow().IsOpen()) OpenEditWindow();
        if (!app->EditWindow().IsOpen()) return false;
        TestSupport::FileDialogs().Clear();
        TestSupport::FileDialogs().QueueAnswer(path);
        EXPECT_TRUE(
            UserDriver::Click(app->EditWindow().Window().ToolbarImages[EditToolbar::Backup]));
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
        EXPECT_TRUE(
            std::all_of(e.Block.begin(), e.Block.begin() + 192, [](quint8 b) { return b == 0; }));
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
        auto* dialog = qobject_cast<BackupDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->ProgressBar->value() < 22) return;
        presser.stop();
        EXPECT_TRUE(UserDriver::Click(dialog->LabelButton));
    });
    presser.start();
    TestSupport::MessageBoxes().Clear();
    // Yes to replacing the older file, to the lock question and to the abort.
    ASSERT_TRUE(RunBackupThroughTheRoot());
    const auto& shown = TestSupport::MessageBoxes().Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].Text.endsWith(S("StrReplaceFile"))) << shown[0].Text.toStdString();
    EXPECT_EQ(shown[2].Text, S("StrDoyouwanttoabort"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "older backup");
    EXPECT_LT(FramesOf(DeviceLink::CmdReadBlock).size(), 50u * 40);
}

}  // namespace

// Escape during the run is a close request: it asks before the window goes. Yes ends the run
// with no file; No lets it go on, asks once more at the next program, and then completes.
TEST_F(BackupProgramTest, EscapeDuringTheRunAsksWhetherToAbort) {
    using Platform::MsgResult;
    struct Case {
        const char* name;
        std::vector<MsgResult> answers;  // to Escape's question and those that follow it
        bool written;
    };
    const Case kCases[] = {{"yes", {MsgResult::Yes}, false},
                           {"no then no", {MsgResult::No, MsgResult::No}, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        QTimer presser;
        presser.setInterval(0);
        bool stillShown = false;
        QObject::connect(&presser, &QTimer::timeout, &presser, [&] {
            auto* dialog = qobject_cast<BackupDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->ProgressBar->value() < 22) return;
            presser.stop();
            EXPECT_TRUE(UserDriver::Key(dialog, Qt::Key_Escape));
            stillShown = dialog->isVisible();
        });
        presser.start();
        TestSupport::MessageBoxes().Clear();
        TestSupport::MessageBoxes().QueueAnswer(MsgResult::Yes);  // the export-lock question
        for (MsgResult a : c.answers) TestSupport::MessageBoxes().QueueAnswer(a);
        ASSERT_TRUE(RunBackupThroughTheRoot());
        EXPECT_FALSE(presser.isActive());
        EXPECT_EQ(stillShown, c.answers.back() == MsgResult::No);
        std::vector<QString> texts;
        for (const auto& b : TestSupport::MessageBoxes().Shown()) texts.push_back(b.Text);
        std::vector<QString> expected(c.answers.size(), S("StrDoyouwanttoabort"));
        if (c.written) expected.push_back(S("StrDone"));
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(std::vector<QString>(texts.begin() + 1, texts.end()), expected);
        EXPECT_EQ(QFile::exists(path), c.written);
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
}

// A device whose backup function is locked is refused before a file is asked for, unless the
// administrator is logged in.
TEST_F(BackupProgramTest, LockedBackupFunctionIsRefusedWithoutTheAdministrator) {
    OpenEditWindow();
    DeviceTables::DeviceSettings[kSlot][DeviceTables::SettingsField::kLockedFunctions] |=
        0x10;  // bit 12
    for (qint16 admin : {0, 1}) {
        SCOPED_TRACE(admin);
        DeviceTables::ProgramLists[kSlot].AdminState = admin;
        TestSupport::MessageBoxes().Clear();
        EXPECT_EQ(RunBackupThroughTheRoot(), admin == 1);
        const auto& shown = TestSupport::MessageBoxes().Shown();
        ASSERT_FALSE(shown.empty());
        if (admin == 0) {
            EXPECT_EQ(shown[0].Text, S("StrCantBackuplockedfunction"));
            EXPECT_EQ(shown[0].Title, S("StrBackuplc"));
        }
        EXPECT_EQ(QFile::exists(path), admin == 1);
    }
}

// The two export-locked programs come back marked in the file: restoring all programs from it
// names them and stops on No; on Yes every other program is written back and they are not.
TEST_F(BackupProgramTest, RestoreNamesTheLockedEntriesAndNeverWritesThem) {
    ASSERT_TRUE(RunBackupThroughTheRoot());
    ASSERT_TRUE(QFile::exists(path));
    DeviceTables::ProgramLists[kSlot].AdminState = 1;  // device locks aside
    const std::vector<quint8> changed(1152, 0x33);
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        for (int p : {3, 4, 17}) sim.SetMemory(16384 * (p + 1) + 192, changed);
        bool opened = false;
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<RestoreDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            opened = true;
            TestSupport::FileDialogs().QueueAnswer(path);
            EXPECT_TRUE(UserDriver::Click(dialog->ImageBtn));
            EXPECT_TRUE(UserDriver::Click(dialog->LabelOptionFix[0]));  // clone NO
            EXPECT_TRUE(UserDriver::Click(dialog->LabelOptionFix[7]));  // all programs YES
            EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
            dialog->reject();
        });
        TestSupport::MessageBoxes().Clear();
        TestSupport::MessageBoxes().QueueAnswer(yes ? Platform::MsgResult::Yes
                                                    : Platform::MsgResult::No);
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Click(
            app->EditWindow().Window().ToolbarImages[EditToolbar::Restore]));  // RESTORE
        ASSERT_TRUE(opened);
        const auto& shown = TestSupport::MessageBoxes().Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0].Text, S("StrThefollowingLC") + ":\r\nProgram5\r\nProgram18\r\n\r\n" +
                                     S("Strcantberestored") + ", " + S("Strdoyouwanttocontinue"));
        EXPECT_EQ(shown[0].Title, S("StrRESTORE"));
        EXPECT_EQ(FramesOf(DeviceLink::CmdWriteBlock).empty(), !yes);
        EXPECT_EQ(sim.Memory(16384 * 4 + 192, 1152) == changed, !yes);  // program 4 (slot 3)
        for (int p : {4, 17}) EXPECT_EQ(sim.Memory(16384 * (p + 1) + 192, 1152), changed) << p;
    }
}

namespace {

// The amplifier lost after program 20 (its connection dropped, or silent from then on): the
// user is told by the link, no "Done", the older file stays whole and nothing was written to
// the amplifier.
TEST_F(BackupProgramTest, AmplifierLostMidRunLeavesTheOlderFileAndReportsNoSuccess) {
    struct Case {
        const char* name;
        AmpSim::Fault fault;
    };
    const Case kCases[] = {{"dropped", AmpSim::Fault::DropAtNthFrame},
                           {"silent", AmpSim::Fault::AnswerFromNthFrame}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (DeviceTables::DeviceTable[kSlot].Connected != -1) {
            sim.SetFault(AmpSim::Fault::None);
            ConnectThroughToolbar(1);
            ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        }
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older backup");
        old.close();
        const auto memoryBefore = sim.Memory(0, 51 * 16384);
        QTimer breaker;
        breaker.setInterval(0);
        QObject::connect(&breaker, &QTimer::timeout, &breaker, [&] {
            auto* dialog = qobject_cast<BackupDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->ProgressBar->value() < 22) return;
            breaker.stop();
            // Dropped at the next frame, or never answered again.
            sim.SetFault(c.fault, c.fault == AmpSim::Fault::DropAtNthFrame ? 1 : 1000000);
        });
        breaker.start();
        TestSupport::MessageBoxes().Clear();
        // Yes to replacing the older file and to the export-lock question.
        ASSERT_TRUE(RunBackupThroughTheRoot());
        EXPECT_FALSE(breaker.isActive());
        std::vector<QString> texts;
        for (const auto& b : TestSupport::MessageBoxes().Shown()) texts.push_back(b.Text);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_TRUE(texts[0].endsWith(S("StrReplaceFile"))) << texts[0].toStdString();
        EXPECT_TRUE(texts[2].contains(S("StrThesystemwillclosethecommunicationwiththisdevice")))
            << texts[2].toStdString();
        EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
        EXPECT_FALSE(QApplication::activeModalWidget());
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "older backup");
        old.close();
        sim.SetFault(AmpSim::Fault::None);
        EXPECT_TRUE(FramesOf(DeviceLink::CmdWriteBlock).empty());
        EXPECT_EQ(sim.Memory(0, 51 * 16384), memoryBefore);
    }
}

}  // namespace
