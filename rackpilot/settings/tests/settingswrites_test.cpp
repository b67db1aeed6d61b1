// The settings writes against the simulated amplifier: the frames of each step, the device copies
// changed only by steps that went through, and the one report of a failed step.
#include "rackpilot/settings/settingswrites.h"

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/tests/simdevicefixture.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/liveviews.h"

namespace {
namespace SF = DeviceTables::SettingsField;
namespace PF = DeviceTables::ProgramField;

// No windows, only the language they show.
class TextsOnly : public AutoUpdates::LiveViews {
public:
    // Only the reference is kept, so the texts object has to outlive this view, and texts assigned
    // to it later are seen through Texts().
    explicit TextsOnly(const LanguageTexts& texts) : m_texts(texts) {}
    const LanguageTexts& Texts() const override { return m_texts; }

private:
    const LanguageTexts& m_texts;
};

class SettingsWritesTest : public SimDeviceTest {
protected:
    static constexpr qint16 kSlot = 1;
    // Order matters here: the slot is listed and connected first, then the log and the boxes are
    // cleared. Each test therefore sees only the frames and reports of its own calls, and
    // whole-list comparisons with Hex() hold.
    void SetUp() override {
        SimDeviceTest::SetUp();
        // The messages in the installed table's English.
        language.Texts = BuildLanguageTexts(InstalledLanguageTable());
        ListLan(kSlot, 0);
        ConnectLan(kSlot);
        DeviceTables::DeviceTable[kSlot].EditOpen = -1;  // the link layer would report here too
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
    }
    QStringList Hex() const {
        QStringList out;
        for (const Bytes& f : sim.Frames()) out << ToHex(f);
        return out;
    }
    const std::vector<Platform::RecordingMessageBox::Box>& Boxes() {
        return TestSupport::MessageBoxes().Shown();
    }
    DeviceTables::SettingsBlock& Copy() { return DeviceTables::DeviceSettings[kSlot]; }
    // Bound when the fixture is constructed, before SetUp assigns language.Texts. This works
    // because TextsOnly holds a reference and not a copy.
    TextsOnly live{language.Texts};
    const DeviceSlots::CurveStoreHooks curves;  // no curve store
    // Built from curves and live, so it has to stay declared below them: members are initialized
    // in declaration order.
    SettingsWrites::Writer writes{curves, live};
};

TEST_F(SettingsWritesTest, LanSettingsGoMaskGatewayAddressAndReachTheCopyTogether) {
    SettingsWrites::LanValues v;
    v.Mode = 1;
    v.Ip = {192, 168, 1, 20};
    v.Mask = {255, 255, 255, 0};
    v.Gateway = {192, 168, 1, 1};
    ASSERT_TRUE(writes.SendLanSettings(kSlot, v));
    EXPECT_EQ(Hex(), (QStringList{"F0 46 01 18 FF FF FF 00 00 00 00 00 F7",
                                  "F0 46 01 19 C0 A8 01 01 00 00 00 00 F7",
                                  "F0 46 01 17 C0 A8 01 14 01 00 00 00 F7"}));
    EXPECT_EQ(Copy()[SF::kLanMode], 1);
    EXPECT_EQ(Copy()[SF::kIpAddress + 3], 20);
    EXPECT_EQ(Copy()[SF::kNetMask + 2], 255);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SettingsWritesTest, AFailedStepStopsTheApplyAndIsReportedOnce) {
    SettingsWrites::LanValues v;
    v.Ip = {10, 0, 0, 9};
    v.Gateway = {10, 0, 0, 1};
    // The mask is frame 1 and the gateway frame 2, so the fault strikes after one step has already
    // gone through.
    sim.SetFault(AmpSim::Fault::DropAtNthFrame, 2);  // the gateway
    EXPECT_FALSE(writes.SendLanSettings(kSlot, v));
    // The gateway lost with the link; the device is found again and read back, the address is
    // not sent.
    const auto frames = sim.Frames();
    // Three at least: mask, gateway and the identify of the reconnect. The number of block reads
    // after them is left open, and the loop only checks that nothing else was sent.
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[1][3], DeviceLink::CmdSetGateway);
    EXPECT_EQ(frames[2][3], DeviceLink::CmdIdentify);
    for (std::size_t i = 3; i < frames.size(); ++i)
        EXPECT_EQ(frames[i][3], DeviceLink::CmdReadBlock);
    // A writer that filled the copy before its last step had succeeded would show 10 here.
    EXPECT_EQ(Copy()[SF::kIpAddress], 0);  // nothing of the page reached the copy
    EXPECT_EQ(Copy()[SF::kGateway], 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].Text.contains(language.Table().Text("StrSettingsNotApplied")));
    EXPECT_EQ(Boxes()[0].Title, language.Table().Text("StrCommunicationproblem"));
    // -1 is the connected state, against the 0 set for an off-line device in the password test.
    // The apply failed, yet the device ends up connected again.
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
}

TEST_F(SettingsWritesTest, LabelsAreWrittenChannelByChannelInThreeBlocks) {
    // Indexes 0 to 3 are the inputs and 4 to 7 the outputs. Each name takes six characters on the
    // wire, so four of them make a block of 24.
    const std::array<QString, 8> names = {"IN A", "IN B", "C", "D", "OUT1", "OUT2", "SUB", "TOP"};
    MainWindowState::DialogHooks dialogs;  // the main window's in the program
    QStringList titles;
    // Stands in for the edit window: it records slot and title in one string, so one comparison
    // covers both.
    dialogs.SetEditTitle = [&titles](qint16 slot, const QString& title) {
        titles << QString("%1 %2").arg(slot).arg(title);
    };
    ASSERT_EQ(writes.WriteLabels(kSlot, dialogs, "STAGE LEFT", names), 3);
    // From here on the name writes means the captured frames and hides the fixture's writer until
    // the test ends.
    const auto writes = FramesOf(DeviceLink::CmdWriteBlock);
    ASSERT_EQ(writes.size(), 3u);
    // The ninth byte carries the payload length: 0x10 is the 16 characters of the device name,
    // 0x18 the 24 of four channel names. The payload itself starts at index 9.
    EXPECT_EQ(ToHex(std::span(writes[0]).first(9)), "F0 46 01 15 00 00 03 00 10");
    EXPECT_EQ(ToHex(std::span(writes[1]).first(9)), "F0 46 01 15 00 00 D5 00 18");
    EXPECT_EQ(ToHex(std::span(writes[2]).first(9)), "F0 46 01 15 00 02 0C 00 18");
    // Short names are filled up with blanks to the full field, so characters of a longer earlier
    // name cannot remain behind.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(writes[0].data() + 9), 16),
              "STAGE LEFT      ");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(writes[1].data() + 9), 24),
              "IN A  IN B  C     D     ");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(writes[2].data() + 9), 24),
              "OUT1  OUT2  SUB   TOP   ");
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Name, "STAGE LEFT");
    ASSERT_EQ(titles.size(), 1);  // the edit window's title shows the new name
    EXPECT_TRUE(titles[0].startsWith(QString("%1 STAGE LEFT").arg(kSlot)))
        << titles[0].toStdString();
    // Channel 6 is the third output. The name comes back without the blanks it was sent with.
    EXPECT_EQ(DeviceSlots::GetChannelName(kSlot, 6), "SUB");
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kInputNames + 1],
              'I');  // input 1, character 0
}

TEST_F(SettingsWritesTest, PasswordsAndLocksNeedTheDevicesAnswer) {
    // An old value that differs from the new one, so that the change in the copy can be seen.
    Copy()[SF::kUserPassword] = '1';
    ASSERT_TRUE(
        writes.WritePassword(kSlot, SF::kUserPassword, {0x61, 0x62, 0x20, 0x20, 0x20, 0x20}));
    EXPECT_EQ(Hex(), QStringList{"F0 46 01 15 00 00 30 00 06 61 62 20 20 20 20 F7"});
    EXPECT_EQ(Copy()[SF::kUserPassword + 1], 0x62);

    // Off-line: nothing goes out, so nothing is confirmed and the copy keeps the old value.
    DeviceLink::TcpLink.Close(kSlot);
    // Both the socket and the connected flag are taken down, which puts the slot off-line before
    // the writes are tried.
    DeviceTables::DeviceTable[kSlot].Connected = 0;
    sim.ClearLog();
    EXPECT_FALSE(
        writes.WritePassword(kSlot, SF::kAdminPassword, {0x41, 0x20, 0x20, 0x20, 0x20, 0x20}));
    EXPECT_FALSE(writes.WriteLockedFunctions(kSlot, {0x01, 0x02}));
    EXPECT_TRUE(sim.Frames().empty());
    EXPECT_EQ(Copy()[SF::kAdminPassword], 0);
    EXPECT_EQ(Copy()[SF::kLockedFunctions + 1], 0);
    // One box for the password and one for the locked functions: each refused call reports for
    // itself.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].Text, language.Table().Text("StrSettingNotConfirmed"));
    // An ordinary setting is edited off-line as everywhere else.
    EXPECT_TRUE(writes.WriteRecallMode(kSlot, 0x04));
    EXPECT_EQ(Copy()[SF::kRecallOptions], 0x04);
}

TEST_F(SettingsWritesTest, GroupResetClearsGainMasksAndTheChannelsBit) {
    // 0x0F has the bits of all four channels set. Clearing bit 2 for channel 2 leaves 0x0B, the
    // value in the last frame and in the copy.
    Copy()[SF::kDeviceGroupBits] = 0x0F;
    // Any value other than 120 would do: the reset sends 0x78, which is 120, and stores the same
    // number.
    Copy()[SF::kGroupGain + 2] = 100;
    Copy()[SF::kGroupBandMasks + 2] = 0x3F;
    Copy()[SF::kGroupBandMasks + 6] = 0x01;
    // The conflict table holds four entries per slot, so slot 1, channel 2 is entry 6.
    groups.ChannelConflict[kSlot * 4 + 2] = -1;
    ASSERT_TRUE(writes.ResetChannelGroup(kSlot, 2, groups));
    EXPECT_EQ(Hex(), (QStringList{"F0 46 01 04 04 02 00 78 00 00 00 00 F7",
                                  "F0 46 01 15 00 00 56 00 02 00 00 F7",
                                  "F0 46 01 15 00 00 5A 00 01 0B F7"}));
    EXPECT_EQ(Copy()[SF::kGroupGain + 2], 120);
    EXPECT_EQ(Copy()[SF::kGroupBandMasks + 2], 0);
    EXPECT_EQ(Copy()[SF::kDeviceGroupBits], 0x0B);
    EXPECT_EQ(groups.ChannelConflict[kSlot * 4 + 2], 0);
}

TEST_F(SettingsWritesTest, PowerSaveSendsStandbyThenSleepAndTheReadShowsNothingAfterAFailure) {
    ASSERT_TRUE(writes.SendPowerSave(kSlot, {1, 2, 1, 0}));
    // The 2 of the argument list travels in the second frame, 0x25, and lands in the copy at
    // kPowerSave + 1.
    EXPECT_EQ(Hex(), (QStringList{"F0 46 01 24 01 00 00 00 00 00 00 00 F7",
                                  "F0 46 01 25 01 02 00 00 00 00 00 00 F7"}));
    EXPECT_EQ(Copy()[SF::kPowerSave + 1], 2);

    sim.SetFault(AmpSim::Fault::DropConnection);
    // An empty optional tells the caller that nothing was read, so older values cannot pass for a
    // fresh answer.
    EXPECT_FALSE(SettingsWrites::ReadIpSettings(kSlot).has_value());
    EXPECT_FALSE(SettingsWrites::ReadIpSettings(kSlot).has_value());  // now off-line: not sent
}
}  // namespace
