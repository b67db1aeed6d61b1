// Device change follow-up and the field-by-field take-over, against the simulator.
#include <QFile>
#include <vector>

#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/memorymap.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/tests/livefixture.h"

namespace {
namespace P = DeviceTables::ProgramField;
namespace S = DeviceTables::SettingsField;

qint32 Address(const std::vector<quint8>& f) { return f[4] * 65536 + f[5] * 256 + f[6]; }
qint32 Length(const std::vector<quint8>& f) { return f[7] * 256 + f[8]; }

DeviceTables::SettingsBlock PatternSettings(quint8 program) {
    DeviceTables::SettingsBlock s{};
    for (int i = 0; i < DeviceTables::kSettingsBlockSize; ++i) s[i] = quint8(i * 7 + 3);
    s[S::kCurrentProgram] = program;
    return s;
}
DeviceTables::ProgramImage PatternProgram() {
    DeviceTables::ProgramImage p{};
    for (int i = 0; i < DeviceTables::kProgramBlockSize; ++i) p[i] = quint8(i * 13 + 1);
    // No latency link: the alignment delays the follow-up recomputes stay 0.
    std::fill(p.begin() + P::kLatencyLink, p.begin() + P::kAlignDelayLow + 4, quint8(0));
    return p;
}
}  // namespace

class AutoUpdateTest : public LiveTest {
protected:
    void ExpectProgramEqualsDevice() {
        EXPECT_EQ(ToHex(DeviceTables::PackProgram(DeviceTables::ProgramImages[kDev])),
                  ToHex(sim.Memory(192, 1152)));
    }
};

// Edit window closed, settings/program and the taps of outputs 0 and 2 changed: both blocks are
// read and taken over whole, then the program name and 8 + 8 tap pieces; nothing is written.
TEST_F(AutoUpdateTest, ClosedWindowReadsBackAndTakesOverWhole) {
    PutDeviceState(PatternSettings(5), PatternProgram());
    std::vector<quint8> taps(1536);
    for (std::size_t i = 0; i < taps.size(); ++i) taps[i] = quint8(i * 5 + 9);
    sim.SetMemory(DeviceSlots::LiveFirTapsAddress(0), taps);
    RaiseStatus(2, 5);

    MeterPoll::TimerVuMeter_Timer(curves, blockServices, views);

    const auto reads = FramesOf(DeviceLink::CmdReadBlock);
    std::vector<std::pair<qint32, qint32>> got;
    for (const auto& f : reads) got.push_back({Address(f), Length(f)});
    std::vector<std::pair<qint32, qint32>> want = {{0, 192}};
    for (int k = 0; k < 6; ++k) want.push_back({192 + 192 * k, 192});
    want.push_back({DeviceSlots::StoredProgramAddress(5), 17});
    for (int o : {0, 2})
        for (int k = 0; k < 8; ++k)
            want.push_back({DeviceSlots::LiveFirTapsAddress(o) + 192 * k, 192});
    EXPECT_EQ(got, want);
    EXPECT_TRUE(FramesOf(DeviceLink::CmdWriteBlock).empty());

    EXPECT_EQ(ToHex(DeviceTables::PackSettings(DeviceTables::DeviceSettings[kDev])),
              ToHex(sim.Memory(0, 192)));
    ExpectProgramEqualsDevice();
    const auto& t = DeviceTables::FirTaps[DeviceTables::FirTapIndex(kDev, 0)].Taps;
    EXPECT_EQ(t[1], taps[3] * 65536 + taps[4] * 256 + taps[5]);
    EXPECT_TRUE(views.Notices.isEmpty());
    EXPECT_EQ(views.GuiUpdating, (QList<bool>{true, false}));

    // Nothing of this tick's changes is carried to the next one.
    RaiseStatus(0, 0);
    sim.ClearLog();
    MeterPoll::TimerVuMeter_Timer(curves, blockServices, views);
    EXPECT_TRUE(FramesOf(DeviceLink::CmdReadBlock).empty());
}

// Byte 48 bits 1 and 2 start a follow-up; byte 49 names the outputs whose taps changed.
TEST(ReportedChangesTest, DecodesBytes48And49) {
    struct Case {
        quint8 flags, bits;
        AutoUpdates::DeviceChanges want;
        bool any;
    };
    const Case cases[] = {
        {0, 0, {}, false},
        {0, 0xFF, {false, false, 0xFF}, false},
        {0xF9, 0, {}, false},
        {2, 5, {true, false, 5}, true},
        {4, 8, {false, true, 8}, true},
        {6, 1, {true, true, 1}, true},
    };
    for (const Case& c : cases) {
        auto meters = MeterPoll::IdleMeterRecord();
        meters[48] = c.flags;
        meters[49] = c.bits;
        const auto got = MeterPoll::ReportedChanges(meters);
        EXPECT_EQ(got, c.want) << int(c.flags) << " " << int(c.bits);
        EXPECT_EQ(got.Any(), c.any) << int(c.flags);
    }
}

// Byte 48 = 4 alone reads no block and takes nothing over; only the taps byte 49 names are
// read, into the device's own table.
// The same holds when a read of the follow-up fails, and the taps are then not asked for.
TEST_F(AutoUpdateTest, NoFreshBlocksNoTakeOver) {
    PutDeviceState(PatternSettings(2), PatternProgram());
    const std::vector<quint8> tap{0x12, 0x34, 0x56};
    sim.SetMemory(2048 + 2 * 1536 + 3, tap);  // tap 1 of output 2

    FollowUp(4, 5);
    std::vector<int> reads;
    for (const auto& f : sim.Frames()) {
        ASSERT_EQ(f[3], DeviceLink::CmdReadBlock);
        reads.push_back((f[4] << 16) | (f[5] << 8) | f[6]);
    }
    std::vector<int> taps;  // outputs 0 and 2, eight pieces each
    for (int o : {0, 2})
        for (int off = 0; off < 1536; off += 192) taps.push_back(2048 + 1536 * o + off);
    EXPECT_EQ(reads, taps);
    EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kDev, 2)].Taps[1], 0x123456);
    EXPECT_EQ(DeviceTables::DeviceSettings[kDev], DeviceTables::SettingsBlock{});
    EXPECT_EQ(DeviceTables::ProgramImages[kDev], DeviceTables::ProgramImage{});
    sim.ClearLog();
    FollowUp(4, 0);  // the taps named before are not read again
    EXPECT_TRUE(sim.Frames().empty());

    sim.SetFault(AmpSim::Fault::DropAtNthFrame, 3);  // a piece of the program read
    sim.ClearLog();
    FollowUp(2, 5);
    EXPECT_EQ(sim.Frames().size(), 3u);
    EXPECT_EQ(DeviceTables::DeviceSettings[kDev], DeviceTables::SettingsBlock{});
    EXPECT_EQ(DeviceTables::ProgramImages[kDev], DeviceTables::ProgramImage{});
    EXPECT_EQ(DeviceTables::DeviceTable[kDev].Connected, 0);
    EXPECT_EQ(DeviceLink::CommDisabled, 0);
    EXPECT_EQ(views.GuiUpdating.last(), false);
}

// Edit window open, same program: only the views of the changed fields are refreshed.
TEST_F(AutoUpdateTest, SameProgramRefreshesOnlyWhatChanged) {
    DeviceTables::DeviceTable[kDev].EditOpen = -1;
    DeviceTables::DeviceSettings[kDev] = PatternSettings(2);
    DeviceTables::ProgramImages[kDev] = PatternProgram();
    auto program = PatternProgram();
    program[DeviceTables::TableByte(P::kOutputNames, 2, 3)] ^= 0x20;  // output 2's name
    PutDeviceState(PatternSettings(2), program);

    FollowUp(2, 0);
    EXPECT_EQ(views.Log, (QStringList{"ShowChannelNames 1"}));
    EXPECT_EQ(DeviceTables::ProgramLists[kDev].ChannelNames[6], "name 6");
    ExpectProgramEqualsDevice();

    views.Log.clear();
    program[P::kAmpGain] ^= 1;
    PutDeviceState(PatternSettings(2), program);
    FollowUp(2, 0);
    EXPECT_EQ(views.Log, (QStringList{"RefreshMeterScales 1"}));
    EXPECT_EQ(DeviceTables::ProgramImages[kDev][P::kAmpGain], program[P::kAmpGain]);
}

// A program recalled on the device while the window shows it: whole take-over, refill, title.
TEST_F(AutoUpdateTest, ProgramChangeRefillsAndRetitles) {
    DeviceTables::DeviceTable[kDev].EditOpen = -1;
    DeviceTables::DeviceTable[kDev].Name = "AMP 1";
    views.Slots.EditChannel[kDev] = 2;
    views.Link = "IP:192.168.0.100";
    auto program = PatternProgram();
    const QByteArray name = "STAGE           ";
    std::copy(name.begin(), name.end(), program.begin());
    auto settings = PatternSettings(3);
    const QByteArray device = "AMP 1           ";
    std::copy(device.begin(), device.end(), settings.begin() + S::kDeviceName);
    PutDeviceState(settings, program);

    FollowUp(2, 0);
    EXPECT_EQ(views.Caption, "AMP 1 - IP:192.168.0.100 - P4: STAGE");
    EXPECT_EQ(views.Log, (QStringList{"RefreshDeviceView 1", "FillEditWindow 1"}));
    ExpectProgramEqualsDevice();
    EXPECT_EQ(DeviceLink::CommDisabled, 0);
}

// The tool's notice flags by what changed on its channel.
TEST_F(AutoUpdateTest, ToolNoticeFlags) {
    struct Case {
        const char* what;
        qint16 aeqDevice, channel;
        std::vector<std::pair<int, quint8>> flips;  // byte, xor mask
        QList<qint16> notices;
    };
    const Case cases[] = {
        {"crossover mode of output 1", 1, 5, {{P::kXoverMode + 1, 1}}, {2}},
        {"FIR bypass of output 1", 1, 5, {{P::kFirBypass, 2}}, {1}},
        {"EQ mode and PEQ bypass", 1, 5, {{P::kOutputEqMode, 2}, {P::kOutputPeqBypass, 2}}, {2}},
        {"input 2 PEQ bypass", 1, 2, {{P::kInputPeqBypass, 4}}, {1}},
        {"input 3 PEQ bypass", 1, 2, {{P::kInputPeqBypass, 8}}, {}},
        {"tool on another device", 2, 5, {{P::kXoverMode + 1, 1}}, {}},
    };
    DeviceTables::DeviceTable[kDev].EditOpen = -1;
    views.Aeq = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        views.Notices.clear();
        views.AeqDev = c.aeqDevice;
        views.AeqCh = c.channel;
        DeviceTables::DeviceSettings[kDev] = PatternSettings(2);
        DeviceTables::ProgramImages[kDev] = DeviceTables::ProgramImage{};
        auto program = DeviceTables::ProgramImage{};
        for (auto [at, mask] : c.flips) program[at] ^= mask;
        PutDeviceState(PatternSettings(2), program);
        FollowUp(2, 0);
        // As vectors: comparing two empty QLists hands memcmp a null pointer.
        EXPECT_EQ(std::vector<qint16>(views.Notices.cbegin(), views.Notices.cend()),
                  std::vector<qint16>(c.notices.begin(), c.notices.end()));
    }
}

// A member whose device group bit is clear gets the group again; one whose bit is set is only
// refreshed in the group window.
TEST_F(AutoUpdateTest, GroupMemberDroppedByTheDevice) {
    struct Case {
        qint16 peqCount;
        quint8 groupBits;
        QStringList log;
        quint8 maskLow, maskHigh;
    };
    const Case cases[] = {
        {3, 0x00, {"conflict 5 0", "gain 2", "mute 2", "band 0", "band 1", "band 2", "peq enable",
                   "mask 1", "group byte 1", "refresh group 2 1"}, 0x07, 0xF0},
        {0, 0x00, {"conflict 5 0", "gain 2", "mute 2", "peq enable", "mask 1", "group byte 1",
                   "refresh group 2 1"}, 0x00, 0xF0},
        {3, 0x02, {"refresh group 2 1"}, 0xFF, 0xFF},
    };
    views.Group = 2;
    views.Member = kDev * 4 + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peqCount * 10 + c.groupBits);
        views.Log.clear();
        views.PeqCount = c.peqCount;
        auto settings = PatternSettings(2);
        settings[S::kDeviceGroupBits] = c.groupBits;
        settings[S::kGroupBandMasks + 1] = 0xFF;      // high byte: bands 8..15
        settings[S::kGroupBandMasks + 4 + 1] = 0xFF;  // low byte: bands 0..7
        PutDeviceState(settings, PatternProgram());
        FollowUp(2, 0);
        EXPECT_EQ(views.Log, c.log);
        const auto& live = DeviceTables::DeviceSettings[kDev];
        EXPECT_EQ(live[S::kGroupBandMasks + 4 + 1], c.maskLow);
        EXPECT_EQ(live[S::kGroupBandMasks + 1], c.maskHigh);  // bits 12..15 kept
        EXPECT_EQ(BitBytes::GetBit(1, live[S::kDeviceGroupBits]), 1);
    }
}

// Settings follow-up: the link switch goes off with its link byte.
TEST_F(AutoUpdateTest, LinkByteCleared) {
    DeviceTables::DeviceTable[kDev].EditOpen = -1;
    DeviceTables::DeviceSettings[kDev] = PatternSettings(2);
    auto live = PatternProgram();
    live[P::kInputLink] = 0x05;
    live[P::kLinkFlag1] = 1;
    DeviceTables::ProgramImages[kDev] = live;
    auto program = live;
    program[P::kInputLink] = 0;
    PutDeviceState(PatternSettings(2), program);
    FollowUp(2, 0);
    EXPECT_TRUE(views.Log.contains("link 0 status 0 OFF"));
    EXPECT_TRUE(views.Log.contains("link 0 enabled 0"));
    EXPECT_EQ(DeviceTables::ProgramLists[kDev].LinkMode[0], 0);
    EXPECT_EQ(DeviceTables::ProgramLists[kDev].LinkMode[1], 0);
}

// Locks turned on at the panel: the user-interface lock button follows only without an
// administrator logged in; the front-panel lock button always follows.
TEST_F(AutoUpdateTest, LockButtonsFollowTheDevice) {
    struct Case { qint16 admin; QStringList log; };
    const QString gui = "lock button 4 80ff " + InstalledText("StrUnLockGUI");
    const QString panel = "lock button 15 80ff " + InstalledText("StrunLockPanel");
    const Case cases[] = {{0, {gui, "lock state 1", panel}}, {1, {panel}}};
    DeviceTables::DeviceTable[kDev].EditOpen = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.admin);
        views.Log.clear();
        DeviceTables::ProgramLists[kDev].AdminState = c.admin;
        DeviceTables::DeviceSettings[kDev] = PatternSettings(2);
        DeviceTables::ProgramImages[kDev] = PatternProgram();
        auto settings = PatternSettings(2);
        settings[S::kUiLock] = 1;
        settings[S::kFrontPanelLock] = 1;
        PutDeviceState(settings, PatternProgram());
        FollowUp(2, 0);
        EXPECT_EQ(views.Log, c.log);
        EXPECT_EQ(DeviceTables::DeviceSettings[kDev][S::kUiLock], 1);
    }
}
