// The running program through real widget events against the simulated amplifier.
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/link/tests/installedlanguage.h"

namespace {
using ProgramTesting::Hex;
using TestSupport::MessageBoxes;

TEST_F(ProgramTest, ConnectsThroughTheToolbarWithoutAFirmwareWarning) {
    ListSimulator();
    ConnectThroughToolbar();
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    // Each box that was shown fails the test with its own text, so the log says which warning
    // appeared and not just that there was one.
    for (const auto& box : MessageBoxes().Shown()) ADD_FAILURE() << box.Text.toStdString();
}

TEST_F(ProgramTest, TileMuteAndStandbyPutTheirCommandsOnTheWire) {
    ListSimulator();
    ConnectThroughToolbar();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    // Connecting sends many frames of its own; with the log emptied here, the two clicks below
    // account for exactly the two frames expected.
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->BtnMasterMute));
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->BtnStandby));
    const auto frames = DeviceFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Hex(frames[0]), "F0 46 01 03 02 00 01 00 00 00 00 00 F7");  // master mute on
    EXPECT_EQ(Hex(frames[1]), "F0 46 01 01 01 00 00 00 00 00 00 00 F7");  // standby on
}

}  // namespace

namespace {
using ProgramTesting::Hex;
using TestSupport::MessageBoxes;

// Joins bytes 4 to 6 of a block frame, high byte first, into a 24-bit address: 00 0E 00 gives
// 0x000E00. The frame must have at least seven bytes, as no length is checked here.
quint32 BlockAddress(const std::vector<quint8>& frame) {
    return (quint32(frame[4]) << 16) | (quint32(frame[5]) << 8) | frame[6];
}

TEST_F(ProgramTest, LoadModeConnectWritesEveryOutputsTapsBeforeTheCommit) {
    ListSimulator();
    for (int o = 0; o < 4; ++o) {
        // Both fields are indexed per output, and they are set before connecting because the
        // connect below works from this stored image.
        DeviceTables::ProgramImages[kSlot][DeviceTables::ProgramField::kXoverMode + o] = 0;
        DeviceTables::ProgramImages[kSlot][DeviceTables::ProgramField::kFirType + o] =
            3;  // stored taps
    }
    ConnectThroughToolbar(0);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    const auto frames = sim.Frames();
    // The frame count stands for "no commit found", which the assertion after the loop relies on.
    // The loop has no break, so with several commits the last one is the reference point.
    std::size_t commit = frames.size();
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i][3] == DeviceLink::CmdCommitProgram) commit = i;
    ASSERT_LT(commit, frames.size()) << "no commit";
    for (int o = 0; o < 4; ++o) {
        SCOPED_TRACE(o);
        // The outputs' tap areas lie 1536 apart: 0x000800, 0x000E00, 0x001400 and 0x001A00. Only
        // the write to the start of each area is looked for, not the blocks that follow it.
        const quint32 first = 0x000800 + 1536 * o;
        bool before = false, after = false;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i][3] != DeviceLink::CmdWriteBlock || BlockAddress(frames[i]) != first)
                continue;
            (i < commit ? before : after) = true;
        }
        EXPECT_TRUE(before);
        EXPECT_FALSE(after);
    }
}

TEST_F(ProgramTest, SearchButtonOpensTheSearchDialog) {
    bool opened = false;
    // The handler has to be in place before the click, because it runs while the dialog is open.
    // It closes whatever modal came up, even the wrong one, so that the test can go on to its
    // checks.
    UserDriver::WhenModal([&opened](QWidget* modal) {
        auto* search = qobject_cast<SearchDialog*>(modal);
        opened = search != nullptr;
        modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[3]));  // FIND
    EXPECT_TRUE(opened);
    EXPECT_EQ(DeviceLink::Busy, 0);
}

// Answers the connect dialog's unique-id question only after the meter timer has fired twice
// inside the question's modal loop.
class SlowAnswer : public Platform::MessageBoxService {
public:
    explicit SlowAnswer(QTimer& tick, AmpSim::Simulator& sim) : m_tick(tick), m_sim(sim) {}
    Platform::MsgResult Show(const QString&, const QString&, Platform::MsgIcon icon,
                             Platform::MsgButtons buttons) override {
        // Boxes that are not questions get their default answer at once, so the wait and the frame
        // count below belong to the question alone.
        if (icon != Platform::MsgIcon::Question) return Platform::DefaultAnswer(buttons);
        QSignalSpy ticks(&m_tick, &QTimer::timeout);
        const std::size_t before = m_sim.Frames().size();
        // Waiting here keeps the event loop turning, as a real modal box would, so the meter timer
        // can fire. If two ticks don't come within 2 s, Ticked stays false and the test fails.
        Ticked = QTest::qWaitFor([&ticks] { return ticks.count() >= 2; }, 2000);
        FramesDuringQuestion = m_sim.Frames().size() - before;
        return Platform::MsgResult::No;
    }
    bool Ticked = false;
    std::size_t FramesDuringQuestion = 0;

private:
    QTimer& m_tick;
    AmpSim::Simulator& m_sim;
};

TEST_F(ProgramTest, NoFrameReachesTheDeviceWhileTheConnectQuestionIsOpen) {
    ListSimulator();
    // An id that differs from the simulator's makes the connect ask its question; the No from
    // SlowAnswer then leaves the slot unconnected.
    DeviceTables::DeviceTable[kSlot].UniqueId = QStringLiteral("FFFFFFFFFFFF");  // another device
    SlowAnswer answer(Main().TimerVuMeter, sim);
    Platform::SetMessageBoxService(&answer);
    ConnectThroughToolbar();
    // The service is held by pointer and the answer object is local to this test, so the shared
    // one is put back before any check.
    Platform::SetMessageBoxService(&MessageBoxes());
    // Without this check, a count of zero frames would prove nothing: the timer might simply never
    // have fired.
    EXPECT_TRUE(answer.Ticked);
    EXPECT_EQ(answer.FramesDuringQuestion, 0u);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
}

TEST_F(ProgramTest, LanguageSwitchRetitlesTheTiles) {
    ListSimulator();
    const QString english = Tile(kSlot)->MuteCaption->text();
    ASSERT_TRUE(Main().LabelButtonLanguage->isEnabled());
    ASSERT_TRUE(UserDriver::Click(Main().LabelButtonLanguage));
    ASSERT_TRUE(Main().GenericMenu->isVisible());
    ASSERT_TRUE(UserDriver::ChooseMenuItem(Main().GenericMenuItem[1]->text()));  // Chinese
    EXPECT_EQ(Main().Language.Table().Language, 1);
    EXPECT_EQ(Tile(kSlot)->MuteCaption->text(), InstalledLanguageTable(1).Text("StrMUTE"));
    // Guards against a language table that returns the English text, which would satisfy the
    // comparison above without any switch.
    EXPECT_NE(Tile(kSlot)->MuteCaption->text(), english);
}

TEST_F(ProgramTest, ConnectWithAnUnansweredBlockReadNamesTheDeviceOnceAndReturns) {
    ListSimulator();
    // Count the frames up to the 41st block read of a good connect, then start over.
    ConnectThroughToolbar();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    const auto good = DeviceFrames();  // the n-th frame fault does not count meter reads
    int reads = 0, nth = 0;
    for (std::size_t i = 0; i < good.size() && reads < 41; ++i) {
        if (good[i][3] == DeviceLink::CmdReadBlock) ++reads;
        // Kept as a position counted from one: if the 41st read sits at index 60, nth ends as 61.
        nth = int(i) + 1;
    }
    ASSERT_EQ(reads, 41);
    // The link and the connected flag are both reset by hand so that the second connect starts
    // from an unconnected slot, as the first did.
    DeviceLink::TcpLink.Close(kSlot);
    DeviceTables::DeviceTable[kSlot].Connected = 0;
    MessageBoxes().Clear();
    sim.ClearLog();

    sim.SetFault(AmpSim::Fault::FailNthFrame, nth);
    QElapsedTimer clock;
    clock.start();
    ConnectThroughToolbar();
    const qint64 took = clock.elapsed();
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(MessageBoxes().Shown()[0].Text.contains(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(MessageBoxes().Shown()[0].Text.contains(QStringLiteral("SIM AMPLIFIER")));
    // Only the unanswered read waited: everything after it ends at once.
    const qint64 wait = DeviceLink::ReplyTimeoutTable[DeviceLink::CmdReadBlock].TimeoutMs;
    EXPECT_LT(took, wait + 1000);
    // The log ends with the unanswered read itself, so nothing more was sent to the device after
    // it failed.
    EXPECT_EQ(DeviceFrames().size(), std::size_t(nth));
}

}  // namespace

namespace {
using TestSupport::MessageBoxes;

TEST_F(ProgramTest, LinkDroppedDuringPollingIsReportedOnce) {
    ListSimulator();
    ConnectThroughToolbar();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    MessageBoxes().Clear();
    sim.SetFault(AmpSim::Fault::DropConnection);
    // Counting starts once the fault is set, so at least four timer ticks pass with the link
    // dropping, which gives a repeated report the chance to show up.
    QSignalSpy ticks(&Main().TimerVuMeter, &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&ticks] { return ticks.count() >= 4; }, 5000));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(MessageBoxes().Shown()[0].Text.contains(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(MessageBoxes().Shown()[0].Title, InstalledText("StrCommunicationproblem"));
}

}  // namespace

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

// An amplifier whose current program number lies beyond its 50 memories changes its live
// program while its edit window is open: the follow-up takes the change over and leaves the
// slot's program list as it was.
TEST_F(ProgramTest, AProgramNumberBeyondTheMemoriesLeavesTheProgramListIntact) {
    DeviceTables::SettingsBlock settings{};
    DeviceTables::ProgramImage program{};
    settings[SF::kCurrentProgram] = 72;
    StoreInSimulator(settings, program);
    ListSimulator();
    ConnectThroughToolbar();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    OpenEditWindow();
    // A copy, not a reference, since the live record is what the follow-up could alter.
    const ProgramListRecord before = DeviceTables::ProgramLists[kSlot];

    // The first image stored had 0 here, so a 1 in the program's own copy shows that the changed
    // image has been read back.
    program[PF::kFlag] = 1;
    StoreInSimulator(settings, program);
    std::vector<quint8> status(50, 0);
    status[48] = 0x06;  // settings and program changed on the amplifier
    sim.SetMeterStatus(status);
    ASSERT_TRUE(
        QTest::qWaitFor([] { return DeviceTables::ProgramImages[kSlot][PF::kFlag] == 1; }, 3000));
    // Cleared so that later meter replies stop announcing a change.
    status[48] = 0;
    sim.SetMeterStatus(status);
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ChannelNames, before.ChannelNames);
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ProgramFlags, before.ProgramFlags);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
}

}  // namespace
