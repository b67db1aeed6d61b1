// Restore from a backup through the program's wiring: a backup of one simulated amplifier cloned
// onto a second one, memory and frames checked at the second.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/programs/restoredialog.h"

namespace {
namespace SF = DeviceTables::SettingsField;
using ProgramTesting::Hex;

QString S(const char* key) { return InstalledText(QLatin1String(key)); }

class RestoreProgramTest : public ProgramTest {
protected:
    static constexpr qint16 kSecond = 2;

    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;
        sim.SetIdentity(id);
        second.SetIdentity(id);
        second.SetUncountedCommand(DeviceLink::CmdReadMeters);
        ProgramTest::SetUp();
        sim.Stop();
        AmpSim::Simulator* both[] = {&sim, &second};
        const std::string hosts[] = {"127.0.0.1", "127.0.0.2"};
        const quint16 port = AmpSim::StartOnCommonPort(both, hosts);
        ASSERT_NE(port, 0);
        qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(port));
        // Two settings blocks that differ in every byte (device form equals memory form for
        // the bytes checked here).
        std::vector<quint8> s1(192), s2(192);
        for (int i = 0; i < 192; ++i) {
            s1[i] = quint8(0x20 + (i % 90));
            s2[i] = quint8(0x80 + (i % 90));
        }
        for (int i : {SF::kFirmwareVersion, SF::kFirmwareVersion + 1}) {  // a supported firmware
            s1[i] = sim.Memory(i, 1)[0];
            s2[i] = second.Memory(i, 1)[0];
        }
        s1[SF::kCurrentProgram] = 1;
        s2[SF::kCurrentProgram] = 2;
        sim.SetMemory(0, s1);
        second.SetMemory(0, s2);
        for (int p = 0; p < 50; ++p) {
            std::vector<quint8> area(1152, quint8(p));
            area[0] = quint8('A' + p % 26);
            area[DeviceTables::ProgramField::kProgramPassword] = 0;  // none is export-locked
            sim.SetMemory(16384 * (p + 1) + 192, area);
        }
        ListSlot(kSlot, "127.0.0.1", sim);
        ListSlot(kSecond, "127.0.0.2", second);
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSecond].Connected, -1);
        fileSettings = sim.Memory(0, 192);
        deviceSettings = second.Memory(0, 192);
        // The backup of the first amplifier.
        path = home.filePath("Backup/first.bck");
        OpenEditWindow(kSlot);
        TestSupport::FileDialogs().QueueAnswer(path);
        ASSERT_TRUE(UserDriver::Click(
            app->EditWindow().Window().ToolbarImages[EditToolbar::Backup]));  // BACKUP
        ASSERT_TRUE(QFile::exists(path));
    }
    void TearDown() override {
        ProgramTest::TearDown();
        second.Stop();
    }

    void ListSlot(qint16 slot, const char* address, AmpSim::Simulator& s) {
        DeviceEntry& e = DeviceTables::DeviceTable[slot];
        e.Listed = -1;
        e.Link = 2;
        e.Address = QString::fromLatin1(address);
        e.ModelCode = 2;
        e.BusId = s.GetIdentity().busId;
        TileGrid::AssignFreeCell(slot);
        DeviceSlots::ShowDeviceTile(slot);
    }

    // Opens the restore dialog on the second amplifier, picks the backup, answers the network
    // row (NO unless copyNetwork) and presses OK.
    void CloneThroughTheDialog(bool copyNetwork = false) {
        bool opened = false;
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<RestoreDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            opened = true;
            EXPECT_FALSE(dialog->LabelOptionFix[3]->isEnabled());  // clone preselected
            EXPECT_EQ(dialog->Options[4], 0);  // the network data stay the amplifier's
            if (copyNetwork) {
                EXPECT_TRUE(UserDriver::Click(dialog->LabelOptionFix[9]));
            }
            TestSupport::FileDialogs().QueueAnswer(path);
            EXPECT_TRUE(UserDriver::Click(dialog->ImageBtn));
            EXPECT_EQ(dialog->LabelNameFileBackup->text(), "first.bck");
            EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
            if (dialog->isVisible()) dialog->reject();
        });
        OpenEditWindow(kSecond);
        ASSERT_EQ(Main().Slots().CurrentDevice, kSecond);
        ASSERT_TRUE(UserDriver::Click(
            app->EditWindow().Window().ToolbarImages[EditToolbar::Restore]));  // RESTORE
        EXPECT_TRUE(opened);
    }

    // Opens the restore dialog on the second amplifier, picks the backup, clicks the answers
    // given (clone NO first: the other rows open only then) and presses OK; the dialog is left
    // open, as after a run, and checked idle again.
    void RestoreThroughTheDialog(std::initializer_list<int> answers) {
        bool opened = false;
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<RestoreDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            opened = true;
            TestSupport::FileDialogs().QueueAnswer(path);
            EXPECT_TRUE(UserDriver::Click(dialog->ImageBtn));
            EXPECT_TRUE(UserDriver::Click(dialog->LabelOptionFix[0]));  // clone NO
            for (int i : answers)
                EXPECT_TRUE(UserDriver::Click(dialog->LabelOptionFix[std::size_t(i)]));
            EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
            EXPECT_TRUE(dialog->isVisible());  // no completion message, the window stays
            EXPECT_TRUE(dialog->LabelButton[0]->isEnabled());
            EXPECT_EQ(UserDriver::ShownText(dialog->LabelButton[1]), S("StrCANCEL"));
            dialog->reject();
        });
        OpenEditWindow(kSecond);
        ASSERT_EQ(Main().Slots().CurrentDevice, kSecond);
        second.ClearLog();
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(UserDriver::Click(
            app->EditWindow().Window().ToolbarImages[EditToolbar::Restore]));  // RESTORE
        EXPECT_TRUE(opened);
    }

    // The second amplifier's frames other than meter polls and block writes, as hex.
    std::vector<QString> Commands() const {
        std::vector<QString> out;
        for (const auto& f : DeviceFrames(second))
            if (f[3] != DeviceLink::CmdWriteBlock) out.push_back(Hex(f));
        return out;
    }

    AmpSim::Simulator second;
    QString path;
    std::vector<quint8> fileSettings, deviceSettings;
};

// The clone keeps the target's network address (bytes 25..37) and sends no network command
// unless the user chooses to copy the backup's; then the mask, gateway and address follow.
TEST_F(RestoreProgramTest, AdminCloneTakesTheFileButKeepsTheDevicesOwnBytes) {
    DeviceTables::ProgramLists[kSecond].AdminState = 1;
    second.ClearLog();
    TestSupport::MessageBoxes().Clear();
    CloneThroughTheDialog();
    const auto& shown = TestSupport::MessageBoxes().Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().Text, S("StrDeviceCloned"));

    const auto after = second.Memory(0, 192);
    struct Range {
        int from, to;
        bool device;
    };
    const Range kMerge[] = {{0, 2, true},    {3, 18, false}, {19, 38, true},
                            {39, 89, false}, {90, 92, true}, {93, 191, false}};
    for (const Range& r : kMerge)
        for (int i = r.from; i <= r.to; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(after[i], r.device ? deviceSettings[i] : fileSettings[i]);
        }
    for (int i = SF::kLanMode; i <= SF::kGateway + 3; ++i)
        EXPECT_EQ(DeviceTables::DeviceSettings[kSecond][i], deviceSettings[i]) << i;
    for (int p = 0; p < 50; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(second.Memory(16384 * (p + 1), 1)[0], 0x55);
        EXPECT_EQ(second.Memory(16384 * (p + 1) + 192, 1152),
                  sim.Memory(16384 * (p + 1) + 192, 1152));
    }
    const auto network = [this] {
        std::vector<QString> out;
        for (const auto& f : DeviceFrames(second))
            if (f[3] == DeviceLink::CmdSetIpAddress || f[3] == DeviceLink::CmdSetSubnetMask ||
                f[3] == DeviceLink::CmdSetGateway)
                out.push_back(Hex(f));
        return out;
    };
    EXPECT_TRUE(network().empty());

    // Network data YES: the backup's address goes with the clone.
    second.ClearLog();
    CloneThroughTheDialog(true);
    const auto& f = fileSettings;
    const auto frame = [](quint8 cmd, quint8 a, quint8 b, quint8 c, quint8 d, quint8 e) {
        return QStringLiteral("F0 46 01 %1 %2 %3 %4 %5 %6 00 00 00 F7")
            .arg(cmd, 2, 16, QLatin1Char('0'))
            .arg(a, 2, 16, QLatin1Char('0'))
            .arg(b, 2, 16, QLatin1Char('0'))
            .arg(c, 2, 16, QLatin1Char('0'))
            .arg(d, 2, 16, QLatin1Char('0'))
            .arg(e, 2, 16, QLatin1Char('0'))
            .toUpper();
    };
    EXPECT_EQ(network(), (std::vector<QString>{frame(0x18, f[30], f[31], f[32], f[33], 0),
                                               frame(0x19, f[34], f[35], f[36], f[37], 0),
                                               frame(0x17, f[26], f[27], f[28], f[29], f[25])}));
    const auto sent = DeviceFrames(second);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()[3], DeviceLink::CmdSetIpAddress);  // the last: the link moves with it
}

TEST_F(RestoreProgramTest, CloneWithoutAdministratorIsRefusedWithoutAFrame) {
    second.ClearLog();
    TestSupport::MessageBoxes().Clear();
    CloneThroughTheDialog();
    EXPECT_TRUE(DeviceFrames(second).empty());
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              S("StrCantclonedevicefunctionavailableinAdminmodeonly"));
}

TEST_F(RestoreProgramTest, DeviceThatStopsAnsweringHalfWayIsReportedNotCloned) {
    DeviceTables::ProgramLists[kSecond].AdminState = 1;
    second.ClearLog();
    second.SetFault(AmpSim::Fault::FailNthFrame, 40);
    TestSupport::MessageBoxes().Clear();
    CloneThroughTheDialog();
    std::vector<QString> texts;
    for (const auto& b : TestSupport::MessageBoxes().Shown()) texts.push_back(b.Text);
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        DeviceSlots::DeviceLine(kSecond, InstalledLanguageTable()) +
                            S("StrRestoreFailed")),
              texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), S("StrDeviceCloned")), texts.end());
}

// Answer indexes of the restore dialog: 2k NO and 2k + 1 YES of option k (0 clone, 1 system
// data, 2 actual program, 3 all programs, 4 network data).
TEST_F(RestoreProgramTest, AllProgramsWritesEveryStoredProgramWithItsSlotMarkAndNothingElse) {
    const auto settingsBefore = second.Memory(0, 192);
    const auto liveBefore = second.Memory(192, 1152);
    RestoreThroughTheDialog({7});
    for (int p = 0; p < 50; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(second.Memory(16384 * (p + 1), 1)[0], 0x55);
        EXPECT_EQ(second.Memory(16384 * (p + 1) + 192, 1152),
                  sim.Memory(16384 * (p + 1) + 192, 1152));
    }
    EXPECT_EQ(second.Memory(0, 192), settingsBefore);
    EXPECT_EQ(second.Memory(192, 1152), liveBefore);
    EXPECT_TRUE(Commands().empty());  // no store command: the memories are written directly
    EXPECT_TRUE(DeviceTables::ProgramLists[kSecond].ProgramNames[12].startsWith(QLatin1Char('M')));
}

TEST_F(RestoreProgramTest, SystemDataKeepsTheDevicesPasswordsAndNetworkDataSendsTheFilesAddress) {
    DeviceTables::ProgramLists[kSecond].AdminState =
        1;  // only an administrator takes the file's locks
    RestoreThroughTheDialog({3, 9});
    const auto after = second.Memory(0, 192);
    for (int i = SF::kDeviceName; i < SF::kDeviceName + 16; ++i)
        EXPECT_EQ(after[i], fileSettings[i]) << i;
    for (int i : {SF::kLockedFunctions, SF::kLockedFunctions + 1})
        EXPECT_EQ(after[i], fileSettings[i]) << i;
    for (int i = SF::kAdminPassword; i < SF::kAdminPassword + 6; ++i)
        EXPECT_EQ(after[i], deviceSettings[i]) << i;
    for (int i = SF::kUserPassword; i < SF::kUserPassword + 6; ++i)
        EXPECT_EQ(after[i], deviceSettings[i]) << i;
    EXPECT_EQ(after[SF::kUiLock], deviceSettings[SF::kUiLock]);
    const auto& f = fileSettings;
    const auto frame = [](std::initializer_list<quint8> bytes) {
        return Hex(std::vector<quint8>(bytes));
    };
    EXPECT_EQ(Commands(),
              (std::vector<QString>{
                  frame({0xF0, 0x46, 0x01, 0x18, f[30], f[31], f[32], f[33], 0, 0, 0, 0, 0xF7}),
                  frame({0xF0, 0x46, 0x01, 0x19, f[34], f[35], f[36], f[37], 0, 0, 0, 0, 0xF7}),
                  frame({0xF0, 0x46, 0x01, 0x17, f[26], f[27], f[28], f[29], f[25], 0, 0, 0, 0xF7}),
              }));
    // The edit window took the restored name.
    EXPECT_TRUE(app->EditWindow().Window().windowTitle().startsWith(
        DeviceTables::DeviceTable[kSecond].Name));
}

TEST_F(RestoreProgramTest, ActualProgramIsRefusedOnALockedDeviceAndWrittenForTheAdministrator) {
    // The second amplifier's locked-function bits 0..7 are set: refused without a frame.
    RestoreThroughTheDialog({5});
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, S("StrCantrestoreactualprogram"));
    EXPECT_TRUE(DeviceFrames(second).empty());

    second.SetMemory(192, std::vector<quint8>(16, quint8('Z')));  // differs from the file's
    ASSERT_NE(second.Memory(192, 1152), sim.Memory(192, 1152));
    DeviceTables::ProgramLists[kSecond].AdminState = 1;
    RestoreThroughTheDialog({5});
    EXPECT_EQ(second.Memory(192, 1152), sim.Memory(192, 1152));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(second.Memory(2048 + 1536 * k, 1536), sim.Memory(2048 + 1536 * k, 1536)) << k;
    ASSERT_FALSE(Commands().empty());
    EXPECT_EQ(Commands().back(), "F0 46 01 1E 00 00 00 00 00 00 00 00 F7");  // commit
}

// The second amplifier's answer lost part-way (at the n-th frame of the run): the user is told
// the restore stopped, naming the amplifier, nothing after the loss is sent or reported done.
// The amplifier is found again and read back, so the program holds what it took: all of the
// frame whose answer alone was lost, nothing of one lost with the link.
TEST_F(RestoreProgramTest, AmplifierLostPartWayStopsTheRunAndSaysSo) {
    DeviceTables::ProgramLists[kSecond].AdminState = 1;
    const auto settingsBefore = second.Memory(0, 192);
    const auto liveBefore = second.Memory(192, 1152);
    const auto storedBefore = second.Memory(16384, 50 * 16384);
    struct Case {
        const char* name;
        std::initializer_list<int> answers;
        AmpSim::Fault fault;
        int dropAt;  // frame of the run, 1 = its first
    };
    // A stored program is 6 program pieces, 32 tap pieces and the slot mark: 39 frames.
    const Case kCases[] = {
        {"all programs", {7}, AmpSim::Fault::DropAtNthFrame, 39 * 10 + 5},
        {"system and network data", {3, 9}, AmpSim::Fault::DropAtNthFrame, 1},
        {"actual program", {5}, AmpSim::Fault::DropAtNthFrame, 3},
        {"actual program, a piece taken, its answer lost",
         {5},
         AmpSim::Fault::LoseReplyAtNthFrame,
         3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        second.SetMemory(0, settingsBefore);
        second.SetMemory(192, liveBefore);
        second.SetMemory(16384, storedBefore);
        second.SetFault(AmpSim::Fault::None);
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSecond].Connected, -1);
        DeviceTables::ProgramLists[kSecond].AdminState = 1;
        const bool taken = c.fault != AmpSim::Fault::DropAtNthFrame;
        second.SetFault(c.fault, c.dropAt);
        RestoreThroughTheDialog(c.answers);
        second.SetFault(AmpSim::Fault::None);
        EXPECT_EQ(DeviceTables::DeviceTable[kSecond].Connected, -1);
        // The frames of the run up to the lost one, then the identify and the reads only.
        const auto frames = DeviceFrames(second);
        ASSERT_GT(frames.size(), std::size_t(c.dropAt));
        for (std::size_t i = std::size_t(c.dropAt); i < frames.size(); ++i)
            EXPECT_EQ(frames[i][3], i == std::size_t(c.dropAt) ? DeviceLink::CmdIdentify
                                                               : DeviceLink::CmdReadBlock)
                << i;
        std::vector<QString> texts;
        for (const auto& b : TestSupport::MessageBoxes().Shown()) texts.push_back(b.Text);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), DeviceSlots::DeviceLine(kSecond, InstalledLanguageTable()) +
                                    S("StrRestoreFailed"));
        const auto settings = DeviceTables::PackSettings(DeviceTables::DeviceSettings[kSecond]);
        EXPECT_EQ(std::vector<quint8>(settings.begin(), settings.begin() + 192),
                  second.Memory(0, 192));
        const auto program = DeviceTables::PackProgram(DeviceTables::ProgramImages[kSecond]);
        EXPECT_EQ(std::vector<quint8>(program.begin(), program.begin() + 1152),
                  second.Memory(192, 1152));
        if (c.answers.size() == 1 && *c.answers.begin() == 5) {
            // Pieces of 192 bytes: those sent before the lost one, and that one when taken.
            const std::size_t held = 192 * std::size_t(c.dropAt - (taken ? 0 : 1));
            const auto live = second.Memory(192, 1152);
            const auto file = sim.Memory(192, 1152);
            EXPECT_TRUE(std::equal(live.begin(), live.begin() + held, file.begin()));
            EXPECT_TRUE(std::equal(live.begin() + held, live.end(), liveBefore.begin() + held));
        } else {
            EXPECT_EQ(second.Memory(0, 192), settingsBefore);
        }
        if (c.dropAt == 39 * 10 + 5) {
            for (int p = 0; p < 10; ++p)
                EXPECT_EQ(second.Memory(16384 * (p + 1) + 192, 1152),
                          sim.Memory(16384 * (p + 1) + 192, 1152))
                    << p;
            EXPECT_EQ(second.Memory(16384 * 11, 1)[0], 0);  // slot 10 never finished
            EXPECT_EQ(second.Memory(16384 * 12, 39 * 16384),
                      std::vector<quint8>(storedBefore.begin() + 11 * 16384,
                                          storedBefore.begin() + 50 * 16384));
        }
    }
}

}  // namespace

// A chosen file whose title is shorter than an extension ends the choice as a cancel: no
// message, the dialog keeps showing no file, and nothing reaches either amplifier.
TEST_F(RestoreProgramTest, ABackupTitleShorterThanFourCharactersEndsAsACancel) {
    const QString shortName = home.filePath("Backup/ab");
    ASSERT_TRUE(QFile::copy(path, shortName));
    bool opened = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<RestoreDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        opened = true;
        const QString before = dialog->LabelNameFileBackup->text();
        sim.ClearLog();
        second.ClearLog();
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().QueueAnswer(shortName);
        EXPECT_TRUE(UserDriver::Click(dialog->ImageBtn));
        EXPECT_EQ(dialog->LabelNameFileBackup->text(), before);
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        TestSupport::FileDialogs().QueueAnswer(path);  // a proper title is taken
        EXPECT_TRUE(UserDriver::Click(dialog->ImageBtn));
        EXPECT_EQ(dialog->LabelNameFileBackup->text(), "first.bck");
        dialog->reject();
    });
    OpenEditWindow(kSecond);
    ASSERT_TRUE(UserDriver::Click(
        app->EditWindow().Window().ToolbarImages[EditToolbar::Restore]));  // RESTORE
    EXPECT_TRUE(opened);
    for (const AmpSim::Simulator* s : {&sim, &second})
        for (const auto& f : DeviceFrames(*s))
            ADD_FAILURE() << ProgramTesting::Hex(f).toStdString();
}

// A file refused after a good one was chosen (by its title or its content) leaves the good one
// shown and restored: OK never reads the refused file.
TEST_F(RestoreProgramTest, ARefusedSecondChoiceLeavesTheShownFileToBeRestored) {
    QFile good(path);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray damaged = good.readAll().left(1000);
    DeviceTables::ProgramLists[kSecond].AdminState = 1;
    for (const char* name : {"Backup/ab", "Backup/damaged.bck"}) {
        SCOPED_TRACE(name);
        const QString refused = home.filePath(QString::fromLatin1(name));
        QFile f(refused);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(damaged), damaged.size());
        f.close();
        second.SetMemory(192, std::vector<quint8>(16, quint8('Z')));  // differs from the file's
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<RestoreDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            TestSupport::FileDialogs().QueueAnswer(path);
            EXPECT_TRUE(UserDriver::Click(dialog->ImageBtn));
            TestSupport::FileDialogs().QueueAnswer(refused);
            EXPECT_TRUE(UserDriver::Click(dialog->ImageBtn));
            EXPECT_EQ(dialog->LabelNameFileBackup->text(), "first.bck");
            EXPECT_TRUE(UserDriver::Click(dialog->LabelOptionFix[0]));  // clone NO
            EXPECT_TRUE(UserDriver::Click(dialog->LabelOptionFix[5]));  // actual program YES
            TestSupport::MessageBoxes().Clear();
            EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
            for (const auto& b : TestSupport::MessageBoxes().Shown())
                EXPECT_NE(b.Text, S("StrWrongFileFormat"));
            dialog->reject();
        });
        OpenEditWindow(kSecond);
        ASSERT_TRUE(UserDriver::Click(
            app->EditWindow().Window().ToolbarImages[EditToolbar::Restore]));  // RESTORE
        EXPECT_EQ(second.Memory(192, 1152), sim.Memory(192, 1152));
    }
}

// Escape while all programs are written is refused like the close box; ABORT answered Yes after
// slot 20 keeps slots 1..20 written, leaves 21..50 alone and returns the dialog to idle.
TEST_F(RestoreProgramTest, EscapeDuringARunIsRefusedAndAbortKeepsWhatWasWritten) {
    const auto untouched = second.Memory(16384 * 21, 16384 * 30);
    bool pressed = false;
    QTimer presser;
    presser.setInterval(0);
    QObject::connect(&presser, &QTimer::timeout, &presser, [&] {
        auto* dialog = qobject_cast<RestoreDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->LabelButton[0]->isEnabled() || dialog->ProgressBar->value() < 20)
            return;
        presser.stop();
        EXPECT_TRUE(UserDriver::Key(dialog, Qt::Key_Escape));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(UserDriver::ShownText(dialog->LabelButton[1]), S("StrABORT"));
        pressed = UserDriver::Click(dialog->LabelButton[1]);
    });
    bool opened = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<RestoreDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        opened = true;
        TestSupport::FileDialogs().QueueAnswer(path);
        EXPECT_TRUE(UserDriver::Click(dialog->ImageBtn));
        EXPECT_TRUE(UserDriver::Click(dialog->LabelOptionFix[0]));  // clone NO
        EXPECT_TRUE(UserDriver::Click(dialog->LabelOptionFix[7]));  // all programs YES
        presser.start();
        EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));  // Yes to the questions
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->LabelButton[0]->isEnabled());
        EXPECT_EQ(UserDriver::ShownText(dialog->LabelButton[1]), S("StrCANCEL"));
        EXPECT_FALSE(dialog->ProgressBar->isVisible());
        dialog->reject();
    });
    OpenEditWindow(kSecond);
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(UserDriver::Click(
        app->EditWindow().Window().ToolbarImages[EditToolbar::Restore]));  // RESTORE
    ASSERT_TRUE(opened);
    EXPECT_TRUE(pressed);
    std::vector<QString> texts;
    for (const auto& b : TestSupport::MessageBoxes().Shown()) texts.push_back(b.Text);
    EXPECT_EQ(texts, (std::vector<QString>{S("StrAreyuoSure"), S("StrDoyouwanttoabort")}));
    for (int p = 0; p < 20; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(second.Memory(16384 * (p + 1), 1)[0], 0x55);
        EXPECT_EQ(second.Memory(16384 * (p + 1) + 192, 1152),
                  sim.Memory(16384 * (p + 1) + 192, 1152));
    }
    EXPECT_EQ(second.Memory(16384 * 21, 16384 * 30), untouched);
}

// A clone from a file whose live program entry is locked writes neither the settings nor the
// live program, but every stored program; the network data stay the device's, untouched.
TEST_F(RestoreProgramTest, CloneFromALockedLiveEntryKeepsTheDevicesSettingsAndLiveProgram) {
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(2));  // entry 0's locked flag
        ASSERT_EQ(f.write("\x01", 1), 1);
    }
    const auto liveBefore = second.Memory(192, 1152);
    DeviceTables::ProgramLists[kSecond].AdminState = 1;
    second.ClearLog();
    TestSupport::MessageBoxes().Clear();
    CloneThroughTheDialog();
    std::vector<QString> texts;
    for (const auto& b : TestSupport::MessageBoxes().Shown()) texts.push_back(b.Text);
    EXPECT_EQ(texts, (std::vector<QString>{S("StrAreyuoSure"), S("StrDeviceCloned")}));
    EXPECT_EQ(second.Memory(0, 192), deviceSettings);
    EXPECT_EQ(second.Memory(192, 1152), liveBefore);
    for (int p = 0; p < 50; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(second.Memory(16384 * (p + 1) + 192, 1152),
                  sim.Memory(16384 * (p + 1) + 192, 1152));
    }
    EXPECT_TRUE(Commands().empty());
}

// OK without a file, then with a file but every option NO: each refused with its message, the
// dialog stays idle and nothing reaches the amplifier.
TEST_F(RestoreProgramTest, OkWithoutAFileOrWithoutAnOptionIsRefused) {
    bool opened = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<RestoreDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        opened = true;
        second.ClearLog();
        TestSupport::MessageBoxes().Clear();
        EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));  // no file yet
        TestSupport::FileDialogs().QueueAnswer(path);
        EXPECT_TRUE(UserDriver::Click(dialog->ImageBtn));
        EXPECT_TRUE(UserDriver::Click(dialog->LabelOptionFix[0]));  // clone NO, the rest NO
        EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->LabelButton[0]->isEnabled());
        dialog->reject();
    });
    OpenEditWindow(kSecond);
    ASSERT_TRUE(UserDriver::Click(
        app->EditWindow().Window().ToolbarImages[EditToolbar::Restore]));  // RESTORE
    ASSERT_TRUE(opened);
    const auto& shown = TestSupport::MessageBoxes().Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Text, S("StrPleaseselectabackupfile"));
    EXPECT_EQ(shown[1].Text, S("StrPleaseselectanoptiontorestore"));
    for (const auto& b : shown) EXPECT_EQ(b.Title, S("StrRESTORE"));
    EXPECT_TRUE(DeviceFrames(second).empty());
}
