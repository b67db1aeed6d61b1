/*
 * Runs the main window and its start-up form through start, language change, tile dragging and
 * exit in a temporary program folder, then checks widgets, global tables and files. Start() loads
 * the start-up form and calls its timer handler directly; Stop() destroys both windows but leaves
 * the global device tables as they are. Message boxes take their answers from a queue, so an
 * answer has to be queued before the call that opens the box. The exit tests add a simulated
 * amplifier and read its frame log and memory to see what the program sent.
 */
#include <QCloseEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "platform/testsupport/localescope.h"
#include "platform/twips.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/tests/mainwinfixture.h"
#include "tools/ampsim/simulator.h"

namespace {

using Platform::MsgResult;
using TestSupport::MessageBoxes;

// The exit tests use this list both ways: answering No leaves none of these files, answering Yes
// leaves all of them. The failed-start test checks that their old bytes survive.
const char* const kSessionFiles[] = {"tmpPrj.prj",     "tmpNP.npr", "tmpPrj.grp",
                                     "tmpLangPrj.tmp", "View.tmp",  "LastPath.tmp"};

TEST_F(MainWindowTest, StartsInAnEmptyProgramFolder) {
    ASSERT_TRUE(Start());
    for (const char* f : {"AEQ/Sessions", "AEQ/Tmp", "AEQ/Target", "AEQ/Post Target", "AEQ/Project",
                          "FIR", "Preset", "Project", "Backup"})
        EXPECT_TRUE(QDir(File(f)).exists()) << f;
    EXPECT_FALSE(QDir(File("AEQ/IR")).exists());  // neither program uses it
    EXPECT_EQ(main->Folders().AppPath, QDir(home.path()).absolutePath());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(main->windowTitle(), "Valdor Rack Line");
    EXPECT_FALSE(main->windowIcon().pixmap(32, 32).isNull());
    EXPECT_EQ(main->LabelButtonLanguage->text(), "English");
    EXPECT_TRUE(main->TimerDiscovery.isActive());
    EXPECT_TRUE(main->TimerVuMeter.isActive());
    EXPECT_NE(main->Tool.BridgePort, 0);
    EXPECT_EQ(main->Slots().EditChannel[7], 9);
    EXPECT_EQ(main->LabelOutUnit[2]->toolTip(), "Output units: dBu");
    EXPECT_TRUE(MessageBoxes().Shown().empty());
    // Loading reads the language file and never creates it.
    EXPECT_FALSE(QFile::exists(File("tmpLangPrj.tmp")));

    // The hook is replaced after the start, so the counter sees only this direct call. The handler
    // has to stop its own timer, which makes discovery start once and not on each interval.
    int starts = 0;
    main->Services.StartDiscovery = [&] { ++starts; };
    main->TimerDiscovery_Timer();
    EXPECT_FALSE(main->TimerDiscovery.isActive());
    EXPECT_EQ(starts, 1);
}

// The start-up form reads the user's locale into the value its owner hands to the windows.
TEST_F(MainWindowTest, StartUpFillsTheLocaleFactsOfItsOwner) {
    // The locale has to be switched before Start(), because the start-up form reads it while
    // loading.
    TestSupport::ProcessLocaleScope german("de_DE.UTF-8");
    ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 missing: run scripts/install-deps.sh";
    ASSERT_TRUE(Start());
    EXPECT_EQ(locale.DecimalComma, 1);
    EXPECT_EQ(LocaleFacts::DecimalSeparator(locale), QLatin1Char(','));
    EXPECT_EQ(locale.LogPixelsX, qint32(Platform::LogicalDpi()));
    // A display of 96 dpi gives a scale of 1.0, one of 120 dpi gives 1.25.
    EXPECT_DOUBLE_EQ(locale.ScreenScale, locale.LogPixelsX / 96.0);
}

TEST_F(MainWindowTest, WithoutOurSystemDataTheProgramEndsAndTouchesNoSessionFile) {
    struct Case {
        const char* name;
        QByteArray sysdata;  // empty: no file
    };
    const Case kCases[] = {{"missing", {}}, {"foreign", "MZ\x90\x00 not a data file"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MessageBoxes().Clear();
        // Each file gets its own name as content, so a deletion, a truncation or a mix-up between
        // files would show in the comparison below.
        for (const char* f : kSessionFiles) {
            QFile s(File(f));
            ASSERT_TRUE(s.open(QIODevice::WriteOnly));
            s.write(QByteArray(f) + " from the last run");
        }
        // SetUp installed a good copy, which has to go before either case; the "missing" case
        // writes nothing in its place.
        QFile::remove(File("data/sysdata.bin"));
        if (!c.sysdata.isEmpty()) {
            QFile d(File("data/sysdata.bin"));
            ASSERT_TRUE(d.open(QIODevice::WriteOnly));
            d.write(c.sysdata);
        }
        EXPECT_FALSE(Start());
        // Both windows report to the same vector, so this also proves that the program was ended
        // once and not by each of them.
        EXPECT_EQ(ended, std::vector<int>({1}));
        ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(MessageBoxes().Shown()[0].Text, "File not found. Please reinstall the sw");
        EXPECT_EQ(MessageBoxes().Shown()[0].Title, " ");
        EXPECT_EQ(MessageBoxes().Shown()[0].Icon, Platform::MsgIcon::Critical);
        EXPECT_FALSE(main->isVisible());
        for (const char* f : kSessionFiles)
            EXPECT_EQ(Read(f), QByteArray(f) + " from the last run");
        // Clears the recorded exit codes too; otherwise the second case would see {1, 1}.
        Stop();
    }
}

TEST_F(MainWindowTest, StartsInTheSavedLanguage) {
    QFile f(File("tmpLangPrj.tmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes 01 00 give language 1, low byte first.
    f.write(QByteArray::fromHex("0100"));
    // QFile buffers its writes, so the file must be closed before Start() reads it.
    f.close();
    ASSERT_TRUE(Start());
    EXPECT_EQ(main->Language.Table().Language, 1);
    EXPECT_EQ(main->LabelButtonLanguage->text(), QString::fromUtf8("中文"));
}

// The window keeps the last folder from start to exit: the file gone meanwhile comes back.
TEST_F(MainWindowTest, TheLastFolderOfTheSessionIsKeptUntilExit) {
    QFile f(File("LastPath.tmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The line ending belongs to the file only: LastPath() returns the path without it, and exit
    // writes it back.
    f.write("/show/FIR/\r\n");
    f.close();
    ASSERT_TRUE(Start());
    EXPECT_EQ(main->LastPath(), "/show/FIR/");
    // With the file gone, the text found after exit can only come from what the window held in
    // memory.
    ASSERT_TRUE(QFile::remove(File("LastPath.tmp")));
    MessageBoxes().QueueAnswer(MsgResult::Yes);
    EXPECT_TRUE(main->close());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("/show/FIR/\r\n"));
}

// Starts every exit test with slot 1 connected to the simulator, slot 2 listed but offline, and
// one group that has input B of device 1 as a member.
class ExitTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(Start());
        AddDevice(1, "127.0.0.1", "001A2B3C4D5E");
        AddDevice(2, "192.168.0.77", "00AABBCCDDEE");
        ASSERT_EQ(DeviceLink::TcpLink.Connect(1, "127.0.0.1", sim.Port(), 2000), 0);
        // The link was opened directly on TcpLink, so the table's flag is set by hand before the
        // slot state is refreshed. Flags here use -1 for true.
        DeviceTables::DeviceTable[1].Connected = -1;
        DeviceSlots::RefreshConnectState(1);
        DeviceTables::DeviceSettings[1][45] = 1;
        // Bit 0 belongs to input A and bit 1 to input B, so 0x03 marks both as grouped.
        DeviceTables::DeviceSettings[1][90] = 0x03;
        DeviceTables::ProgramLists[1].AdminState = 1;
        GroupRecord& g = main->Groups.GroupTable[0];
        g.InUse = -1;
        // Members are indexed as slot * 4 + input: device 1, input B is 1 * 4 + 1 = 5.
        g.Members[1 * 4 + 1] = -1;
        // Drops the frames of the connection set-up, so the tests count only what exit sends.
        sim.ClearLog();
    }
    AmpSim::Simulator sim;
};

TEST_F(ExitTest, NoKeepsEverythingRunning) {
    MessageBoxes().QueueAnswer(MsgResult::No);
    EXPECT_FALSE(main->close());
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown()[0].Text, InstalledText("StrAreyuoSure"));
    EXPECT_EQ(MessageBoxes().Shown()[0].Title, InstalledText("StrEXIT"));
    EXPECT_EQ(MessageBoxes().Shown()[0].Buttons, Platform::MsgButtons::YesNo);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(DeviceLink::Busy, 0);
    EXPECT_TRUE(main->TimerVuMeter.isActive());
    EXPECT_TRUE(DeviceLink::TcpLink.IsConnected(1));
    EXPECT_TRUE(sim.FramesWithout(DeviceLink::CmdReadMeters).empty());
    // This also shows that a start alone creates none of these files.
    for (const char* f : kSessionFiles) EXPECT_FALSE(QFile::exists(File(f))) << f;
}

// Input A of the device is a member too, but another controller held it when the device was
// read: its bit stays on the device; only this program's own claim on input B is withdrawn.
TEST_F(ExitTest, AMemberHeldByAnotherControllerKeepsItsBit) {
    sim.SetMemory(90, std::vector<quint8>{0x03});
    main->Groups.GroupTable[0].Members[1 * 4 + 0] = -1;
    // Uses the same index as Members, here 1 * 4 + 0 = 4 for input A, and marks that member as
    // held elsewhere.
    main->Groups.ChannelConflict[1 * 4 + 0] = -1;
    MessageBoxes().QueueAnswer(MsgResult::Yes);
    EXPECT_TRUE(main->close());
    // The command is byte 3 of a frame; the size check keeps shorter frames from being read past
    // their end.
    const auto count = [this](quint8 cmd) {
        int n = 0;
        for (const auto& f : sim.Frames()) n += f.size() > 3 && f[3] == cmd;
        return n;
    };
    // The release is sent last, so once it has arrived the number of block writes is final.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(DeviceLink::CmdRelease) == 1; }, 2000));
    EXPECT_EQ(count(DeviceLink::CmdWriteBlock), 1);
    // Clearing bit 1 of 0x03 leaves 0x01; withdrawing input A as well would have left 0x00.
    EXPECT_EQ(sim.Memory(90, 1)[0], 0x01);
}

TEST_F(ExitTest, YesReleasesSavesAndTheNextStartRestoresTheTiles) {
    MessageBoxes().QueueAnswer(MsgResult::Yes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(ended, std::vector<int>({0}));
    // The group bit goes to the device first, then the release.
    // The meter poll runs on: its reads are left out.
    const auto sent = [this] { return sim.FramesWithout(DeviceLink::CmdReadMeters); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent().size() >= 2; }, 2000));
    // One copy is taken for all checks, since the simulator's log can still grow between calls.
    const auto frames = sent();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0][3], DeviceLink::CmdWriteBlock);
    EXPECT_EQ(frames[1][3], DeviceLink::CmdRelease);
    // No settings read was sent, so this value comes from the program's own 0x03 with bit 1
    // cleared.
    EXPECT_EQ(sim.Memory(90, 1)[0], 0x01);
    EXPECT_FALSE(DeviceLink::TcpLink.IsConnected(1));
    for (const char* f : kSessionFiles) EXPECT_TRUE(QFile::exists(File(f))) << f;

    Stop();
    // The device tables are global and outlive the windows. Without this reset the devices would
    // still be listed, and the checks below would pass even if nothing had been restored from the
    // files.
    ResetGlobals();
    ASSERT_TRUE(Start());
    for (qint16 slot : {1, 2}) {
        SCOPED_TRACE(slot);
        const DeviceEntry& e = DeviceTables::DeviceTable[slot];
        EXPECT_EQ(e.Listed, -1);
        // A restored device is listed but offline, even slot 1, which was connected at exit.
        EXPECT_EQ(e.Connected, 0);
        EXPECT_EQ(e.TileCell, slot - 1);
        ASSERT_NE(Tile(slot), nullptr);
        EXPECT_TRUE(Tile(slot)->isVisible());
        const auto& cell = TileGrid::kCells[e.TileCell];
        // A tile sits 100 twips right of and 60 below its cell's corner.
        EXPECT_EQ(Tile(slot)->Frame()->pos(),
                  QPoint(Platform::TwipsToPx(cell.Left + 100), Platform::TwipsToPx(cell.Top + 60)));
        EXPECT_EQ(DeviceTables::DeviceSettings[slot][45], 0);
        EXPECT_EQ(DeviceTables::DeviceSettings[slot][90], 0);
        EXPECT_EQ(DeviceTables::ProgramLists[slot].AdminState, 0);
    }
    EXPECT_EQ(DeviceTables::DeviceTable[2].Address, "192.168.0.77");
    EXPECT_EQ(main->Groups.GroupTable[0].InUse, -1);
    EXPECT_EQ(main->Tiles().Find(3), nullptr);
}

// A column holds six cells, so the seventh tile starts the next one at the top: 200 + 3500 = 3700
// twips across, again 160 down.
TEST_F(MainWindowTest, SevenTilesFillTheFirstColumnThenTheNextAndDropSwaps) {
    ASSERT_TRUE(Start());
    for (qint16 s = 1; s <= 7; ++s) AddDevice(s, QString("192.168.0.%1").arg(s));
    for (qint16 s = 1; s <= 7; ++s) EXPECT_EQ(DeviceTables::DeviceTable[s].TileCell, s - 1);
    EXPECT_EQ(Tile(7)->Frame()->pos(), QPoint(Platform::TwipsToPx(3700), Platform::TwipsToPx(160)));

    // Drag tile 1 (cell 0) down one row onto tile 2's cell.
    QLabel* handle = Tile(1)->LabelName;
    // Rows are 1600 twips apart, which takes a tile from 160 to 1760.
    const int dy = Platform::TwipsToPx(1600);
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, handle->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &e);
    };
    send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    send(QEvent::MouseMove, {10, 10.0 + dy}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {10, 10.0 + dy}, Qt::NoButton);
    // Dropping on an occupied cell exchanges the two cell numbers, so no two tiles share a cell.
    EXPECT_EQ(DeviceTables::DeviceTable[1].TileCell, 1);
    EXPECT_EQ(DeviceTables::DeviceTable[2].TileCell, 0);
    EXPECT_EQ(Tile(2)->Frame()->pos(), QPoint(Platform::TwipsToPx(200), Platform::TwipsToPx(160)));
    EXPECT_EQ(Tile(1)->Frame()->pos(), QPoint(Platform::TwipsToPx(200), Platform::TwipsToPx(1760)));
}

TEST_F(MainWindowTest, SwitchingLanguageRedrawsTheCaptions) {
    ASSERT_TRUE(Start());
    AddDevice(1, "192.168.0.10");
    EXPECT_EQ(Tile(1)->MuteCaption->text(), "MUTE");
    // The tile already exists at this point, so the checks cover the redrawing of live widgets and
    // not just their creation.
    main->Language.SetLanguage(1);
    main->ApplyLanguage();
    EXPECT_EQ(main->LabelButtonLanguage->text(), QString::fromUtf8("中文"));
    EXPECT_EQ(Tile(1)->MuteCaption->text(), QString::fromUtf8("静音"));
    EXPECT_EQ(Tile(1)->StandbyCaption->text(), QString::fromUtf8("待机"));
    EXPECT_EQ(Tile(1)->BtnConnect->Caption(), QString::fromUtf8("离线"));
    EXPECT_EQ(Tile(1)->ImgWinBtn->toolTip(), QString::fromUtf8("移除设备"));
    EXPECT_EQ(main->ImageButton[0]->toolTip(), QString::fromUtf8("载入工程"));
}

TEST_F(MainWindowTest, LanguageFrameKeepsItsMinimumLeft) {
    ASSERT_TRUE(Start());
    // At 96 dpi the minimum of 13000 twips is about 866 pixels, so in a window of 400 the frame
    // keeps its place beyond the right edge. The other two frames are chained to its left.
    main->resize(400, 600);
    main->Form_Resize();
    EXPECT_EQ(main->FrameButtonLanguage->x(), Platform::TwipsToPx(13000));
    EXPECT_EQ(main->FrameUnit->x() + main->FrameUnit->width(), main->FrameButtonLanguage->x());
    EXPECT_EQ(main->FrameToolSpacer->x() + main->FrameToolSpacer->width(), main->FrameUnit->x());
    main->resize(2000, 600);
    main->Form_Resize();
    // Once the window is wide enough, the frame follows its right edge instead.
    EXPECT_EQ(main->FrameButtonLanguage->x() + main->FrameButtonLanguage->width(), main->width());
}

TEST_F(MainWindowTest, HiddenKeyPairSwitchesTestModeOn) {
    // Start() is not used, because it would run the timer handler at once and leave no time for
    // keys. The main window comes first, since the start-up form is given a plain pointer to it.
    main = NewMain();
    splash = std::make_unique<SplashWindow>(main.get(), folders, locale);
    ASSERT_TRUE(splash->Form_Load());
    EXPECT_TRUE(splash->SplashTimer.isActive());
    EXPECT_EQ(main->Shared().FwUpdateActive, -1);
    EXPECT_EQ(main->Shared().TestMode, 0);
    splash->Form_KeyDown(Qt::Key_P);
    splash->Form_KeyDown(Qt::Key_A);
    // Neither P nor the A after it is enough; the mode comes on only with K.
    EXPECT_EQ(main->Shared().TestMode, 0);
    splash->Form_KeyDown(Qt::Key_K);
    EXPECT_EQ(main->Shared().TestMode, -1);
    splash->SplashTimer.stop();
}

}  // namespace
