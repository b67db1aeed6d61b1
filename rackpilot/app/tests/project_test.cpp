// The main window's project, disconnect and unit buttons as a user meets them: a show saved,
// cleared and loaded back, every amplifier let go at once, the output meters' unit chosen.
#include <QFileInfo>

#include "platform/testsupport/hostilefile.h"
#include "platform/udpdiscovery.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/meters/channelmeter.h"

namespace {

using Platform::MsgResult;
using TestSupport::FileDialogs;
using TestSupport::MessageBoxes;

class ProjectTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ListSimulator();
        ConnectThroughToolbar();
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        sim.ClearLog();
        MessageBoxes().Clear();
    }
    std::size_t Releases() const { return FramesOf(DeviceLink::CmdRelease).size(); }
    QLabel* Button(int i) { return Main().ImageButton[i]; }  // LOAD SAVE NEW FIND ADD CONN DISC
};

TEST_F(ProjectTest, DisconnectAllAsksThenReleasesEveryConnectedAmplifier) {
    MessageBoxes().QueueAnswer(MsgResult::No);
    ASSERT_TRUE(UserDriver::Click(Button(6)));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_EQ(Releases(), 0u);

    MessageBoxes().QueueAnswer(MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(Button(6)));
    ASSERT_EQ(MessageBoxes().Shown().size(), 2u);
    EXPECT_EQ(MessageBoxes().Shown()[1].Text,
              InstalledText("StrDisconnectAll") + ", \r\n" + Texts().AreYouSure);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    EXPECT_EQ(ProgramTesting::Hex(FramesOf(DeviceLink::CmdRelease).at(0)),
              "F0 46 01 0F 00 00 00 00 00 00 00 00 F7");
    EXPECT_TRUE(sim.WaitForConnectionCount(0, 2000));

    // Nothing connected any more: no question, nothing sent.
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(Button(6)));
    EXPECT_EQ(MessageBoxes().Shown().size(), 2u);
    EXPECT_TRUE(FramesOf(DeviceLink::CmdRelease).empty());
}

TEST_F(ProjectTest, ASavedShowIsClearedByNewAndComesBackWithLoad) {
    const QString path = home.filePath("Project/stage.prj");
    FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(Button(1)));  // SAVE
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(MessageBoxes().Shown().empty());

    MessageBoxes().QueueAnswer(MsgResult::Yes);  // settings not saved will be lost
    ASSERT_TRUE(UserDriver::Click(Button(2)));   // NEW
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown()[0].Title, InstalledText("StrNewProjectlc"));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Listed, 0);
    EXPECT_EQ(Tile(kSlot), nullptr);
    EXPECT_EQ(Releases(), 1u);

    FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(Button(0)));  // LOAD
    ASSERT_NE(Tile(kSlot), nullptr);
    const DeviceEntry& e = DeviceTables::DeviceTable[kSlot];
    EXPECT_EQ(e.Listed, -1);
    EXPECT_EQ(e.Connected, 0);
    EXPECT_EQ(e.Address, "127.0.0.1");
    EXPECT_TRUE(UserDriver::Reachable(Tile(kSlot)->ImageEditDev));

    // The loaded device connects again from the toolbar.
    ConnectThroughToolbar();
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
}

// A show file of another version is refused from its first two bytes: a sparse 1 GB file, which
// a reader that read on would read as far as a project can reach (about 18 MB). The user is
// told, and the connected amplifier stays as it was, nothing sent.
TEST_F(ProjectTest, AShowOfAnotherVersionIsRefusedFromItsHeadAndChangesNothing) {
    const QString path = home.filePath("Project/other.prj");
    ASSERT_TRUE(TestSupport::WriteSparseFile(path, QByteArray("\x83\x00", 2), qint64(1) << 30));
    const DeviceEntry before = DeviceTables::DeviceTable[kSlot];
    const auto image = DeviceTables::ProgramImages[kSlot];
    FileDialogs().QueueAnswer(path);
    const qint64 readBefore = TestSupport::BytesReadSoFar();
    ASSERT_TRUE(UserDriver::Click(Button(0)));  // LOAD
    EXPECT_LT(TestSupport::BytesReadSoFar() - readBefore, qint64(1) << 20);
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown()[0].Text, InstalledText("StrWrongFileFormat"));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot], before);
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot], image);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    ASSERT_NE(Tile(kSlot), nullptr);
    EXPECT_EQ(Releases(), 0u);
    EXPECT_TRUE(DeviceFrames().empty());
    EXPECT_EQ(QFileInfo(path).size(), qint64(1) << 30);
}

// A named pipe chosen as a show, whose open would wait for a writer for ever, is refused at once
// with the wrong-format message and changes nothing.
TEST_F(ProjectTest, ANamedPipeChosenAsAShowIsRefusedAtOnce) {
    const QString path = home.filePath("Project/pipe.prj");
    const TestSupport::NamedPipe pipe(path);
    ASSERT_TRUE(pipe.Valid());
    const DeviceEntry before = DeviceTables::DeviceTable[kSlot];
    const auto image = DeviceTables::ProgramImages[kSlot];
    FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(Button(0)));  // LOAD
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown()[0].Text, InstalledText("StrWrongFileFormat"));
    EXPECT_EQ(pipe.ReadersReleased(), 0);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot], before);
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot], image);
    EXPECT_EQ(Releases(), 0u);
    EXPECT_TRUE(DeviceFrames().empty());
}

// A file dialog that a user takes a while over: the event loop runs under it, as under the real
// one, while whileOpen acts; then it answers path.
class SlowFileDialog : public Platform::FileDialogService {
public:
    std::function<void()> whileOpen;
    QString path;
    Platform::FileDialogAnswer Ask(const Platform::FileDialogRequest&) override {
        if (whileOpen) whileOpen();
        return {path, QString()};
    }
};

// An amplifier that announces itself while the user picks the show to load is neither probed nor
// offered: the load is about to replace every device.
TEST_F(ProjectTest, AnAmplifierAnnouncedWhileAShowIsBeingChosenIsLeftAlone) {
    const QString path = home.filePath("Project/stage.prj");
    FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(Button(1)));  // SAVE
    Platform::UdpDiscovery* udp = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            udp = Main().findChild<Platform::UdpDiscovery*>(QStringLiteral("UDP"));
            return udp && udp->IsListening();
        },
        5000));
    AmpSim::Simulator other;
    ASSERT_TRUE(other.Start(sim.Port(), "127.0.0.2"));
    QSignalSpy heard(udp, &Platform::UdpDiscovery::DeviceAnnounce);
    MessageBoxes().Clear();
    bool touched = true;
    SlowFileDialog slow;
    slow.path = path;
    slow.whileOpen = [&] {
        ASSERT_TRUE(other.SendAnnouncement("127.0.0.2", udp->Port()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return heard.count() > 0; }, 5000));
        touched = QTest::qWaitFor(
            [&] { return !other.Frames().empty() || !MessageBoxes().Shown().empty(); }, 1500);
    };
    Platform::SetFileDialogService(&slow);
    const bool clicked = UserDriver::Click(Button(0));  // LOAD
    Platform::SetFileDialogService(&FileDialogs());
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(touched);
    EXPECT_TRUE(other.Frames().empty());
    EXPECT_TRUE(MessageBoxes().Shown().empty());
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Address, "127.0.0.1");
    for (qint16 s = 2; s < DeviceTables::kSlotCount; ++s)
        EXPECT_EQ(DeviceTables::DeviceTable[s].Listed, 0);
    other.Stop();
}

}  // namespace

namespace {

QColor TextColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

TEST_F(ProjectTest, TheUnitButtonChoosesTheOutputMetersUnit) {
    OpenEditWindow();
    ShowEditPage(4);  // output 1: its meter reads in the unit chosen
    const ChannelMeter* meter = app->EditWindow().Window().MeterPanel;
    const auto shows = [meter](const QString& text) {
        const auto& labels = meter->Face().ScaleCaptions;
        return std::find(labels.begin(), labels.end(), text) != labels.end();
    };
    EXPECT_TRUE(shows("dBu"));
    EXPECT_FALSE(shows("Vrms"));
    const auto choose = [this](QWidget* opener, const QString& item) {
        ASSERT_TRUE(UserDriver::Click(opener));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(item));
    };
    choose(Main().ImageBtnUnit, "Output units: Volt rms");
    EXPECT_EQ(Main().Shared().OutputUnit, 2);
    EXPECT_EQ(TextColour(Main().LabelOutUnit[0]), QColor(255, 0, 0));
    // The other units dimmer than the chosen one, still readable on the bar.
    EXPECT_NE(TextColour(Main().LabelOutUnit[2]), QColor(255, 0, 0));
    EXPECT_EQ(UserDriver::ContrastProblems(&Main()).join('\n').toStdString(), "");
    EXPECT_EQ(Main().ImageBtnUnit->toolTip(), "Output units: Volt rms");
    EXPECT_TRUE(shows("Vrms"));
    EXPECT_FALSE(shows("dBu"));
    choose(Main().LabelOutUnit[1], "Output units: Watt");
    EXPECT_EQ(Main().Shared().OutputUnit, 3);
    EXPECT_EQ(TextColour(Main().LabelOutUnit[1]), QColor(255, 0, 0));
}

}  // namespace
