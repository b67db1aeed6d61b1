// The bridge to eqwizard end to end: a loopback peer speaks for the tool, the simulator is the
// amplifier of slot 3.
#include "rackpilot/mainwin/toolbridge.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <thread>

#include "common/bridge/bridgeframe.h"
#include "common/bridge/tests/rawpeer.h"
#include "common/device/devicerecords.h"
#include "common/device/tapcode.h"
#include "platform/blockcodec.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/blockcmd/tests/blockfixture.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "rackpilot/link/tests/sharedstatereset.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/wizardrequests.h"
#include "tools/ampsim/simulator.h"

using BridgeTest::Bytes;
using BridgeTest::Hex;
using BridgeTest::RawPeer;
using namespace Platform;

namespace {

constexpr qint16 kSlot = 3;
constexpr qint16 kChannel = 5;  // output 1

// No windows but the edit window.
class WindowLiveViews : public AutoUpdates::LiveViews {
public:
    explicit WindowLiveViews(BlockCommands::EditViews& window) : m_window(window) {}
    BlockCommands::EditViews* EditWindow() override { return &m_window; }

private:
    BlockCommands::EditViews& m_window;
};

class ToolBridgeTest : public SlotTableTest {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    void SetUp() override {
        SlotTableTest::SetUp();  // DeviceTables and DeviceSlots
        DeviceLink::ResetState();
        ResetSharedState();
        ASSERT_TRUE(sim.Start());
        ASSERT_EQ(DeviceLink::TcpLink.Init(DeviceTables::kSlotCount), 0);
        ASSERT_EQ(DeviceLink::TcpLink.Connect(kSlot, "127.0.0.1", sim.Port(), 2000), 0);
        DeviceTables::DeviceTable[kSlot] = ConnectedEntry(2, 0);
        DeviceTables::DeviceTable[kSlot].EditOpen = -1;
        DeviceTables::DeviceTable[kSlot].BusId = 1;
        quiet.emplace();
        curves.Reset();
        curves.SizeDeviceCurves(kSlot, true);
        curves.ClearPeqCurveCache(kSlot);
        slotState.SelChannel[kSlot] = kChannel;
        slotState.EditChannel[kSlot] = 9;
        views.texts = BuildLanguageTexts(InstalledLanguageTable());
        views.slotState = &slotState;
        session.BridgePort = server.Start(Handover::MaxClients);
        ASSERT_GT(session.BridgePort, 0);
        bridge.AuthorizeTool(kSlot, token);
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        DeviceLink::ResetState();
        ResetSharedState();
        SlotTableTest::TearDown();
    }

    // A peer admitted as the tool of slot 3.
    std::unique_ptr<RawPeer> Tool() {
        auto p = RawPeer::ConnectTo(quint16(session.BridgePort));
        if (!p) return nullptr;
        p->Hello(token, kSlot);
        const auto ack = p->Next();
        EXPECT_TRUE(ack && ack->Counter == kBridgeAnswerFlag);
        EXPECT_TRUE(QTest::qWaitFor([this] { return session.AeqConnected == -1; }, 5000));
        return p;
    }

    // Sends one request and returns the next answer's counter and bytes.
    std::optional<BridgeMessage> Ask(RawPeer& p, quint64 counter, const QByteArray& frame) {
        p.Write(counter, frame);
        return p.Next();
    }

    static QByteArray Request(quint8 cmd, const QByteArray& payload, quint8 param = 0) {
        QByteArray r = Bytes({kSlot, 0x46, cmd, int(payload.size() >> 8),
                              int(payload.size() & 0xFF), param});
        return r + payload;
    }

    static std::vector<std::string> FramesOf(const AmpSim::Simulator& s, quint8 cmd) {
        std::vector<std::string> out;
        for (const auto& f : s.Frames())
            if (f.size() > 3 && f[3] == cmd) out.push_back(Hex(f));
        return out;
    }

    static DeviceTables::ProgramImage& Image() { return DeviceTables::ProgramImages[kSlot]; }

    AmpSim::Simulator sim;
    std::optional<ExchangeOutcome::Quiet> quiet;  // the link's own failure messages held back
    RecordingEditViews views;
    BridgeServer server;
    InstallPaths::Folders folders;  // the program's; the hand-over tests name theirs
    ToolSession session;            // the main window's, which the bridge keeps in step
    DeviceSlots::SlotState slotState;  // the main window's: the channel each slot chose and shows
    BlockCommands::ServiceHooks blockServices;  // the program's; a test fills what it watches
    WindowLiveViews live{views};  // no windows but the edit window the tool was started from
    ToolBridge bridge{server,    session,       folders, curves,
                      slotState, blockServices, live,    views.texts.Table};
    const BridgeToken token = NewBridgeToken();
};

TEST_F(ToolBridgeTest, OnlyTheLaunchedToolWithItsTokenIsServedOncePerCounter) {
    for (const auto& [tok, id] : {std::pair{NewBridgeToken(), quint8(kSlot)},
                                  std::pair{token, quint8(4)}}) {
        auto intruder = RawPeer::ConnectTo(quint16(session.BridgePort));
        ASSERT_TRUE(intruder);
        intruder->Hello(tok, id);
        EXPECT_TRUE(intruder->WaitClosed());
    }
    EXPECT_EQ(session.AeqConnected, 0);

    auto tool = Tool();
    ASSERT_TRUE(tool);
    EXPECT_EQ(session.AeqDevice, kSlot);
    EXPECT_EQ(session.AeqChannel, kChannel);
    const QByteArray ready = Bytes({0x03, 0x46, 0x20, 0x00, 0x00, 0x00});
    auto a = Ask(*tool, 1, ready);
    ASSERT_TRUE(a);
    EXPECT_EQ(Hex(a->Frame), "03 46 20 00 00 01");

    // A repeated counter and a wrong id byte get no answer: the next answer is request 3's.
    tool->Write(1, ready);
    tool->Write(2, Bytes({0x03, 0x45, 0x20, 0x00, 0x00, 0x00}));
    DeviceTables::DeviceTable[kSlot].Connected = 0;
    a = Ask(*tool, 3, ready);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Counter, 3 | kBridgeAnswerFlag);
    EXPECT_EQ(Hex(a->Frame), "03 46 20 00 00 00");
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());

    tool.reset();
    EXPECT_TRUE(QTest::qWaitFor([this] { return session.AeqConnected == 0; }, 5000));
    EXPECT_EQ(session.ClientFlags[kSlot], 0);
}

TEST_F(ToolBridgeTest, ForwardedFramesAreCheckedBeforeAnythingIsSent) {
    auto tool = Tool();
    ASSERT_TRUE(tool);
    const auto forward = [](int cmd, int r) {
        return Bytes({kSlot, 0x46, 13, 0, 13, 0, r >> 8, r & 0xFF, 0xF0, 0x46, 0x07, cmd, 1, 2, 3,
                      4, 5, 6, 7, 8, 0xF7});
    };
    auto a = Ask(*tool, 1, forward(DeviceLink::CmdIdentify, 38));
    ASSERT_TRUE(a);
    ASSERT_EQ(a->Frame.size(), 38u);
    EXPECT_EQ(Hex(std::span(a->Frame).first(8)), "03 46 0D 00 0D 01 00 26");
    ASSERT_EQ(sim.Frames().size(), 1u);
    EXPECT_EQ(Hex(sim.Frames()[0]), "F0 46 00 00 01 02 03 04 05 06 07 08 F7");
    // The simulator's identify reply, asked for again here.
    const std::vector<quint8> deviceReply =
        DeviceLink::Exchange(kSlot, DeviceLink::CmdIdentify, {}).Bytes;
    ASSERT_EQ(deviceReply.size(), 30u);
    EXPECT_EQ(Hex(std::span(a->Frame).subspan(8)), Hex(deviceReply));
    EXPECT_EQ(deviceReply[0], 0xF0);

    struct Case {
        const char* name;
        QByteArray request;
    };
    const Case kRefused[] = {
        {"reply length beyond the device's", forward(DeviceLink::CmdIdentify, 3000)},
        {"reply length below the header", forward(DeviceLink::CmdIdentify, 7)},
        {"a command the tool never forwards", forward(DeviceLink::CmdRecallFactory, 13)},
        {"shorter than its frame", forward(DeviceLink::CmdGate, 13).left(20)},
        {"block write",
         Bytes({kSlot, 0x46, 13, 0, 11, 0, 0, 13, 0xF0, 0x46, 1, 0x15, 0, 0, 0, 0, 1, 0xAA, 0xF7})},
    };
    sim.ClearLog();
    quint64 counter = 2;
    for (const Case& c : kRefused) {
        SCOPED_TRACE(c.name);
        a = Ask(*tool, counter, c.request);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->Counter, counter++ | kBridgeAnswerFlag);
        EXPECT_TRUE(a->Frame.empty());
    }
    EXPECT_TRUE(sim.Frames().empty());
}

TEST_F(ToolBridgeTest, ForwardedBlockWriteLengthsAreCheckedAgainstPayloadAndFrame) {
    const QByteArray head = Bytes({kSlot, 0x46, 13, 0, 11, 0, 0, 13, 0xF0, 0x46, 9, 0x15, 0x00,
                                   0x04, 0xD8, 0x00, 0x01});
    const auto sent = Handover::ForwardDeviceFrame(kSlot, head + Bytes({0x20, 0xF7}));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Status, 0);
    ASSERT_EQ(sim.Frames().size(), 1u);
    EXPECT_EQ(Hex(sim.Frames()[0]), "F0 46 01 15 00 04 D8 00 01 20 F7");

    sim.ClearLog();
    const QByteArray big = Bytes({kSlot, 0x46, 13, 0x01, 0x9C, 0, 0, 5, 0xF0, 0x46, 9, 0x15, 0, 0,
                                  0, 0x01, 0x92}) + QByteArray(402, 1) + Bytes({0xF7});
    const QByteArray overstated = Bytes({kSlot, 0x46, 13, 0, 13, 0, 0, 5, 0xF0, 0x46, 9, 0x15,
                                         0, 0, 0, 0x00, 0x05, 1, 2, 0xF7});
    EXPECT_FALSE(Handover::ForwardDeviceFrame(kSlot, big));
    EXPECT_FALSE(Handover::ForwardDeviceFrame(kSlot, overstated));
    EXPECT_FALSE(Handover::ForwardDeviceFrame(kSlot, head.left(12)));
    EXPECT_TRUE(sim.Frames().empty());
}

TEST_F(ToolBridgeTest, FirTapsLandInTheImageTheTapTableAndTheDevice) {
    auto tool = Tool();
    ASSERT_TRUE(tool);
    QByteArray taps(1536, '\0');
    taps[0] = char(128);
    taps[3] = char(127), taps[4] = char(255), taps[5] = char(255);
    const auto a = Ask(*tool, 1, Request(34, taps));
    ASSERT_TRUE(a);
    EXPECT_EQ(Hex(a->Frame), "03 46 22 06 00 01");
    const auto& rec = DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 1)];
    EXPECT_EQ(rec.Taps[0], 8388608);  // -4.0
    EXPECT_EQ(rec.Taps[1], 8388607);  // just under +4.0
    EXPECT_EQ(rec.Taps[2], 0);
    EXPECT_EQ(rec.Name, "EQWIZARD OUT");
    EXPECT_EQ(Image()[417], 2);
    EXPECT_EQ(Image()[421], 0);
    EXPECT_EQ(Image()[497], 4);
    // Written to the output, loaded there, then the channel marked as the tool's.
    EXPECT_EQ(AmpSim::Hex(sim.Memory(2048 + 1536, 9)), "80 00 00 7F FF FF 00 00 00");
    EXPECT_EQ(FramesOf(sim, DeviceLink::CmdFirLoad),
              std::vector<std::string>{"F0 46 01 10 01 00 00 00 00 00 00 00 F7"});
    const auto writes = FramesOf(sim, DeviceLink::CmdWriteBlock);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), "F0 46 01 15 00 04 D8 00 01 20 F7");  // bit 5: channel 5
}

// The amplifier writes the third tap block of an upload but its answer is lost: rackpilot finds
// the amplifier again, reads the output's taps back and holds what the amplifier holds (the
// upload itself is refused, as one that stopped part-way).
TEST_F(ToolBridgeTest, ATapBlockTakenButNotAnsweredIsReadBackFromTheAmplifier) {
    // The amplifier is found again at its address on the device port.
    struct DevicePort {
        explicit DevicePort(quint16 port) {
            qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(port));
        }
        ~DevicePort() { qunsetenv("RACKPILOT_DEVICE_PORT"); }
    } devicePort(sim.Port());
    auto tool = Tool();
    ASSERT_TRUE(tool);
    QByteArray taps(1536, '\0');
    for (int i = 0; i < 1536; ++i) taps[i] = char(i % 97);
    const int thirdBlock = 2048 + 1536 + 2 * 192;  // output 1's taps 128..191
    // Found on the wire of an answered upload: the frame that writes the third block.
    int n = 0;
    {
        const auto a = Ask(*tool, 1, Request(34, taps));
        ASSERT_TRUE(a);
        const auto frames = sim.Frames();
        for (std::size_t i = 0; i < frames.size() && n == 0; ++i)
            if (frames[i][3] == DeviceLink::CmdWriteBlock &&
                (frames[i][4] << 16 | frames[i][5] << 8 | frames[i][6]) == thirdBlock)
                n = int(i) + 1;
        ASSERT_GT(n, 0);
    }
    const std::vector<quint8> before = sim.Memory(2048 + 1536, 1536);
    for (int i = 0; i < 1536; ++i) taps[i] = char(i % 89);
    sim.ClearLog();
    sim.SetFault(AmpSim::Fault::LoseReplyAtNthFrame, n);
    const auto a = Ask(*tool, 2, Request(34, taps));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->Frame.empty());
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    // The amplifier holds the first three new blocks and the old rest; rackpilot the same.
    const std::vector<quint8> held = sim.Memory(2048 + 1536, 1536);
    EXPECT_EQ(Hex(QByteArray(reinterpret_cast<const char*>(held.data()), 3 * 192)),
              Hex(taps.left(3 * 192)));
    EXPECT_EQ(held[3 * 192], before[3 * 192]);
    const auto& rec = DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 1)];
    for (int t = 0; t < DeviceTables::kFirTapCount; ++t)
        ASSERT_EQ(rec.Taps[t], held[3 * t] << 16 | held[3 * t + 1] << 8 | held[3 * t + 2]) << t;
    // After the lost answer: the identify of the amplifier found again, then the reads.
    const auto frames = sim.Frames();
    ASSERT_GT(frames.size(), std::size_t(n));
    EXPECT_EQ(Hex(frames[n]), "F0 46 00 00 00 00 00 00 00 00 00 00 F7");
    EXPECT_EQ(FramesOf(sim, DeviceLink::CmdFirLoad).size(), 0u);
    std::vector<std::string> tapReads;
    for (const auto& f : FramesOf(sim, DeviceLink::CmdReadBlock))
        if (f.substr(12, 8) >= "00 0E 00" && f.substr(12, 8) < "00 14 00") tapReads.push_back(f);
    EXPECT_EQ(tapReads.size(), 8u);
}

TEST_F(ToolBridgeTest, TapsAreScaledIntoTheTwentyFourBitRange) {
    session.AeqDevice = kSlot;
    struct Case {
        std::vector<double> coefficients;
        std::vector<qint32> taps;  // unsigned 24-bit form
    };
    const Case kCases[] = {
        {{8.0, -2.0}, {8388607, 16777216 - 2097152}},  // halved; +4.0 clamps to the top
        {{3.5, -0.5}, {7340032, 16777216 - 1048576}},  // not scaled
        {{4.0}, {8388607}},
    };
    for (const Case& c : kCases) {
        WizardRequests::StoreAeqFirTaps(curves, &views, kSlot, kChannel,
                                        TapCode::FromValues(c.coefficients));
        const auto& rec = DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 1)];
        for (std::size_t i = 0; i < c.taps.size(); ++i) EXPECT_EQ(rec.Taps[i], c.taps[i]) << i;
    }
}

// Without any wiring of a composition root: the bands go to the amplifier through the block
// routines and show on the edit window.
TEST_F(ToolBridgeTest, PeqBandsAreValidatedAndLimitedToTheOutputsMode) {
    auto tool = Tool();
    ASSERT_TRUE(tool);
    BitBytes::SetBit(1, 1, Image()[524]);  // output 1 in 15 + 7 mode
    QByteArray bands;
    for (int b = 0; b < 22; ++b) bands += Bytes({0, 0x03, 0xE8, 20, 30 + b});  // 1000 Hz bell
    auto a = Ask(*tool, 1, Request(33, bands));
    ASSERT_TRUE(a);
    EXPECT_EQ(Hex(a->Frame), "03 46 21 00 6E 01");
    const auto sent = FramesOf(sim, DeviceLink::CmdPeqBand);
    ASSERT_EQ(sent.size(), 15u);
    EXPECT_EQ(sent.front(), "F0 46 01 09 01 01 00 00 03 E8 14 1E F7");
    EXPECT_EQ(sent.back(), "F0 46 01 09 01 01 0E 00 03 E8 14 2C F7");
    EXPECT_EQ(Image()[879 + 4 * 14 + 1], 44);
    EXPECT_EQ(Image()[879 + 4 * 15 + 1], 0);
    EXPECT_EQ(BitBytes::GetBit(kChannel, Image()[1048]), 1);
    EXPECT_EQ(views.With("OutPeq.UploadSingleFilter").size(), 15);
    EXPECT_EQ(views.With("OutPeq.UploadSingleFilter").back(),
              "OutPeq.UploadSingleFilter 14 00 03 E8 14 2C");

    struct Case {
        const char* name;
        QByteArray band;
    };
    const Case kBad[] = {{"type 17", Bytes({17, 0x03, 0xE8, 20, 30})},
                         {"19 Hz", Bytes({0, 0x00, 19, 20, 30})},
                         {"20001 Hz", Bytes({0, 0x4E, 0x21, 20, 30})},
                         {"Q index 106", Bytes({0, 0x03, 0xE8, 106, 30})},
                         {"gain index 61", Bytes({0, 0x03, 0xE8, 20, 0x80 | 61})}};
    sim.ClearLog();
    const auto before = Image();
    quint64 counter = 2;
    for (const Case& c : kBad) {
        SCOPED_TRACE(c.name);
        a = Ask(*tool, counter++, Request(33, bands.left(5) + c.band));
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->Frame.empty());
    }
    a = Ask(*tool, counter++, Request(33, bands).left(20));  // length field disagrees
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->Frame.empty());
    EXPECT_TRUE(Image() == before);
    EXPECT_TRUE(sim.Frames().empty());
}

// A band the amplifier does not acknowledge is refused like a failed write: the tool is told
// nothing was stored, that band and the later ones keep their old bytes, and the channel is not
// marked as the tool's. The tool tells its user; rackpilot adds no box.
TEST_F(ToolBridgeTest, BandsTheAmplifierDoesNotTakeAreRefused) {
    auto tool = Tool();
    ASSERT_TRUE(tool);
    QByteArray bands;
    for (int b = 0; b < 5; ++b) bands += Bytes({0, 0x03, 0xE8, 20, 30 + b});
    const auto before = Image();
    sim.ClearLog();
    sim.SetFault(AmpSim::Fault::FailNthFrame, 3);
    const auto a = Ask(*tool, 1, Request(33, bands));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->Frame.empty());
    EXPECT_EQ(FramesOf(sim, DeviceLink::CmdPeqBand).size(), 3u);
    EXPECT_TRUE(FramesOf(sim, DeviceLink::CmdWriteBlock).empty());
    const auto gain = [](const DeviceTables::ProgramImage& im, int b) {
        return im[879 + 4 * b + 1];
    };
    EXPECT_EQ(gain(Image(), 0), 30);
    EXPECT_EQ(gain(Image(), 1), 31);
    for (int b = 2; b < 5; ++b) EXPECT_EQ(gain(Image(), b), gain(before, b)) << b;
    EXPECT_EQ(BitBytes::GetBit(kChannel, Image()[1048]), 0);
    // The tool that was told says it; rackpilot adds no box of its own.
    QTest::qWait(300);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

TEST_F(ToolBridgeTest, LockedChannelRefusesEveryChange) {
    auto tool = Tool();
    ASSERT_TRUE(tool);
    DeviceTables::DeviceSettings[kSlot][47] = 0x80;  // function 7 locked, no administrator
    auto a = Ask(*tool, 1, Bytes({kSlot, 0x46, 36, 0, 0, kChannel}));
    ASSERT_TRUE(a);
    EXPECT_EQ(Hex(a->Frame), "03 46 24 00 00 02");
    a = Ask(*tool, 2, Bytes({kSlot, 0x46, 36, 0, 0, 2}));  // inputs are never locked
    EXPECT_EQ(Hex(a->Frame), "03 46 24 00 00 00");

    const auto before = Image();
    const QByteArray kRequests[] = {
        Request(30, {}, 1), Request(31, {}, 1), Request(33, Bytes({0, 0x03, 0xE8, 20, 30})),
        Request(34, QByteArray(1536, 1)),
        Bytes({kSlot, 0x46, 13,  0, 13, 0, 0, 13, 0xF0, 0x46, 1, DeviceLink::CmdGate,
               0,     1,    133, 0, 0,  0, 0, 0,  0xF7})};
    quint64 counter = 3;
    for (const QByteArray& r : kRequests) {
        SCOPED_TRACE(int(quint8(r[2])));
        a = Ask(*tool, counter++, r);
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->Frame.empty());
    }
    EXPECT_TRUE(Image() == before);
    EXPECT_TRUE(sim.Frames().empty());
}

// A refused change must not be echoed as if it had been applied.
TEST_F(ToolBridgeTest, ChangesTheToolGuardRefusesAreAnsweredWithNothing) {
    auto tool = Tool();
    ASSERT_TRUE(tool);
    struct Case {
        const char* why;
        qint16 editOpen, aeqDevice;
    };
    const Case kCases[] = {{"edit window closed", 0, kSlot}, {"tool of another slot", -1, 4}};
    quint64 counter = 1;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        DeviceTables::DeviceTable[kSlot].EditOpen = c.editOpen;
        session.AeqDevice = c.aeqDevice;
        const auto before = Image();
        for (const QByteArray& r :
             {Request(30, {}, 1), Request(31, {}, 1), Request(33, Bytes({0, 0x03, 0xE8, 20, 30})),
              Request(34, QByteArray(1536, 1))}) {
            SCOPED_TRACE(int(quint8(r[2])));
            const auto a = Ask(*tool, counter++, r);
            ASSERT_TRUE(a);
            EXPECT_TRUE(a->Frame.empty());
        }
        EXPECT_TRUE(Image() == before);
    }
    EXPECT_TRUE(sim.Frames().empty());
}

TEST_F(ToolBridgeTest, BypassRequestsAreEchoedAndUnknownCommandsAnsweredWithNothing) {
    auto tool = Tool();
    ASSERT_TRUE(tool);
    QStringList placed;  // the plot editor's band handles placed again
    blockServices.SetAllPosCursor = [&placed](qint16 d, qint16 ch) {
        placed << QStringLiteral("%1 %2").arg(d).arg(ch);
    };
    auto a = Ask(*tool, 1, Request(30, {}, 1));
    ASSERT_TRUE(a);
    EXPECT_EQ(Hex(a->Frame), "03 46 1E 00 00 01");
    EXPECT_EQ(BitBytes::GetBit(1, Image()[525]), 1);
    EXPECT_EQ(FramesOf(sim, DeviceLink::CmdPeqBypass),
              std::vector<std::string>{"F0 46 01 08 01 01 01 00 00 00 00 00 F7"});
    EXPECT_EQ(views.With("BtnOutPEQByp"), QStringList{"BtnOutPEQByp(0).eStatus 0 OFF"});
    EXPECT_EQ(views.With("OutPeq.UploadEQByp"), QStringList{"OutPeq.UploadEQByp 1"});
    EXPECT_EQ(placed, QStringList{"3 5"});

    a = Ask(*tool, 2, Request(30, {}, 0) + char(0));  // 7 bytes
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->Frame.empty());
    EXPECT_EQ(BitBytes::GetBit(1, Image()[525]), 1);

    Image()[378 + 1] = 2;  // crossover mode 2: the FIR bypass changes nothing
    a = Ask(*tool, 3, Request(31, {}, 1));
    EXPECT_EQ(Hex(a->Frame), "03 46 1F 00 00 01");
    EXPECT_EQ(Image()[415], 0);

    // An unknown command gets the empty answer at once; nothing is asked of the user.
    for (quint8 unknown : {quint8(35), quint8(200)}) {
        SCOPED_TRACE(int(unknown));
        a = Ask(*tool, 4 + unknown, Request(unknown, {}));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->Counter, (4 + unknown) | kBridgeAnswerFlag);
        EXPECT_TRUE(a->Frame.empty());
    }
    a = Ask(*tool, 300, Request(32, {}));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Counter, 300 | kBridgeAnswerFlag);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// A bypass is echoed only once the amplifier acknowledged the channel's own frame. Refused, the
// tool gets the empty answer, the bit and the window go back to what the amplifier holds, and
// neither the linked output 0 (link mode 2) nor the latency alignment of outputs 1 and 2 (whose
// own commands would overwrite the bypass frame's result) follows it.
TEST_F(ToolBridgeTest, BypassesTheAmplifierDoesNotTakeAreRefused) {
    auto tool = Tool();
    ASSERT_TRUE(tool);
    struct Case {
        quint8 request;
        bool acknowledged;
        std::vector<std::string> frames;  // on the wire, in order
        QStringList shown;                // what output 1's bypass button showed, in order
    };
    const std::string peqOwn = "F0 46 01 08 01 01 01 00 00 00 00 00 F7";
    const std::string peqLinked = "F0 46 01 08 01 00 01 00 00 00 00 00 F7";
    const std::string firOwn = "F0 46 01 21 01 01 00 00 00 00 00 00 F7";
    const std::string firLinked = "F0 46 01 21 00 01 00 00 00 00 00 00 F7";
    const std::string output2Aligned = "F0 46 01 06 04 02 00 00 00 00 00 00 F7";
    const QString peqOff = "BtnOutPEQByp(0).eStatus 0 OFF";
    const QString firOff = "BtnFirByp(0).eStatus 0 OFF", firOn = "BtnFirByp(0).eStatus 1 ON";
    const Case kCases[] = {{30, true, {peqOwn, peqLinked}, {peqOff}},
                           {30, false, {peqOwn}, {}},
                           {31, true, {firOwn, output2Aligned, firLinked}, {firOff}},
                           {31, false, {firOwn}, {firOff, firOn}}};
    quint64 counter = 1;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.request) << (c.acknowledged ? " taken" : " refused"));
        const int bypassByte = c.request == 31 ? 415 : 525;
        // A refused frame drops the link: every case starts connected again.
        sim.SetFault(AmpSim::Fault::None);
        ASSERT_EQ(DeviceLink::TcpLink.Connect(kSlot, "127.0.0.1", sim.Port(), 2000), 0);
        DeviceTables::DeviceTable[kSlot] = ConnectedEntry(2, 0);
        DeviceTables::DeviceTable[kSlot].BusId = 1;  // the simulator's id
        DeviceTables::DeviceTable[kSlot].EditOpen = -1;
        DeviceTables::ProgramLists[kSlot].LinkMode[4] = 2;
        DeviceTables::ProgramLists[kSlot].LinkMode[5] = 2;
        slotState.EditChannel[kSlot] = kChannel;
        Image()[bypassByte] = 0;
        Image()[1031] = 0x06;   // outputs 1 and 2 latency-linked
        Image()[492 + 1] = 48;  // output 1's FIR: 48 samples
        Image()[1032 + 2] = 1;  // output 2 aligned to it by 1 ms
        Image()[1036 + 2] = 0;
        views.Log.clear();
        const auto before = Image();
        sim.ClearLog();
        if (!c.acknowledged) sim.SetFault(AmpSim::Fault::FailNthFrame, 1);

        const QByteArray request = Request(c.request, {}, 1);
        const auto a = Ask(*tool, counter++, request);
        ASSERT_TRUE(a);
        std::vector<std::string> frames;
        for (const auto& f : sim.Frames()) frames.push_back(Hex(f));
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(views.With(c.request == 31 ? "BtnFirByp" : "BtnOutPEQByp"), c.shown);
        if (c.acknowledged) {
            EXPECT_EQ(Hex(a->Frame), Hex(request));
            EXPECT_EQ(Image()[bypassByte], 0x03);  // output 1 and its linked output 0
        } else {
            EXPECT_TRUE(a->Frame.empty());
            EXPECT_TRUE(Image() == before);
        }
    }
    // The tool tells the user; rackpilot adds nothing.
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

TEST_F(ToolBridgeTest, ChangeNoticeNeedsTheToolsEcho) {
    const Handover::NoticeAnswer none = Handover::NotifyTool(session, kSlot, 1);
    EXPECT_TRUE(none.Accepted);  // no tool: nothing to send
    EXPECT_TRUE(none.Reply.isEmpty());
    auto tool = Tool();
    ASSERT_TRUE(tool);
    struct Case {
        const char* name;
        int echoedCode;
        bool result;
    };
    for (const Case& c : {Case{"echo", 35, true}, Case{"other code", 36, false}}) {
        SCOPED_TRACE(c.name);
        session.ClientFlags[kSlot] = 1;
        std::thread peer([&] {
            const auto m = tool->NextBlocking();
            if (!m) return;
            QByteArray answer(reinterpret_cast<const char*>(m->Frame.data()), 6);
            answer[2] = char(c.echoedCode);
            tool->Write(m->Counter | kBridgeAnswerFlag, answer);
        });
        const Handover::NoticeAnswer answer = Handover::NotifyTool(session, kSlot, 2);
        peer.join();
        EXPECT_EQ(answer.Accepted, c.result);
        EXPECT_EQ(Hex(answer.Reply).substr(0, 8), c.result ? "03 46 23" : "03 46 24");
    }
}

class HandOverTest : public ToolBridgeTest {
protected:
    void SetUp() override {
        ToolBridgeTest::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath("Bin"));
        folders.HandOverPath = dir.path() + "/Bin/bin.ini";
        folders.ToolExePath = dir.path() + "/Bin/eqwizard";
    }
    QTemporaryDir dir;
};

TEST_F(HandOverTest, FileParsesBackFieldByFieldWithoutPasswords) {
    for (int i = 0; i < 192; ++i) DeviceTables::DeviceSettings[kSlot][i] = quint8(i * 7 + 1);
    for (int i = 0; i < 2048; ++i) Image()[i] = quint8(i * 13 + 5);
    DeviceTables::DeviceTable[kSlot].Name = QStringLiteral("AMP 3");
    DeviceTables::ProgramLists[kSlot].ProgramNames[4] = QStringLiteral("SHOW");
    ASSERT_TRUE(Handover::WriteBinIni(session, folders.HandOverPath, kSlot, kChannel, 1));

    QFile f(folders.HandOverPath);
    EXPECT_EQ(f.permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    ByteReader r(std::span(reinterpret_cast<const quint8*>(file.constData()), file.size()));
    qint16 slot = 0, channel = 0, bound = 0, rawBound = 0, language = 0;
    quint8 id = 0;
    qint32 port = 0, hwnd = 0;
    ASSERT_TRUE(r.I16LE(slot) && r.I16LE(channel) && r.U8(id) && r.I32LE(port) && r.I32LE(hwnd));
    EXPECT_EQ(slot, kSlot);
    EXPECT_EQ(channel, kChannel);
    EXPECT_EQ(id, 0x46);
    EXPECT_EQ(port, session.BridgePort);
    EXPECT_EQ(hwnd, 0);  // no window handle is handed over
    DeviceEntry entry;
    ASSERT_TRUE(DecodeDeviceEntry(r, entry));
    EXPECT_EQ(entry.Name, "AMP 3");
    ASSERT_TRUE(r.I16LE(bound) && r.I16LE(rawBound));
    EXPECT_EQ(rawBound, 4095);
    std::vector<quint8> encoded;
    ASSERT_TRUE(r.Take(std::size_t(bound) + 1, encoded));
    const auto raw = BlockCodec().Decode(encoded, 4096);
    ASSERT_TRUE(raw && raw->size() == 4096u);
    ProgramListRecord list;
    ASSERT_TRUE(DecodeProgramListRecord(r, list));
    EXPECT_EQ(list.ProgramNames[4], "SHOW");
    ASSERT_TRUE(r.I16LE(language));
    EXPECT_EQ(language, 1);
    EXPECT_EQ(r.Remaining(), 0u);

    const auto settings = DeviceTables::PackSettings(DeviceTables::DeviceSettings[kSlot]);
    std::vector<quint8> expected(settings.begin(), settings.begin() + 192);
    const auto program = DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot]);
    expected.insert(expected.end(), program.begin(), program.begin() + 1152);
    expected.resize(4096, 0);
    const auto& fo = DeviceTables::FieldOffsets();
    for (int k : {int(fo.AdminPassword), int(fo.UserPassword), 192 + fo.ProgramPassword}) {
        for (int i = 0; i < 6; ++i) {
            EXPECT_NE(expected[std::size_t(k + i)], 0);
            expected[std::size_t(k + i)] = 0;
        }
    }
    EXPECT_EQ(Hex(*raw), Hex(expected));
}

TEST_F(HandOverTest, ToolGetsSlotAndPortAsArgumentsAndTheTokenInItsEnvironment) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(TOOLSTUB_PATH), folders.ToolExePath));
    ASSERT_TRUE(Handover::LaunchTool(session, folders, kSlot, kChannel, 0));
    EXPECT_TRUE(QFile::exists(folders.HandOverPath));
    QFile out(dir.path() + "/Bin/launch.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.exists(); }, 10000));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(out.readAll()).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "2");
    EXPECT_EQ(lines[1], "3");
    EXPECT_EQ(lines[2], QString::number(session.BridgePort));
    const auto launched = BridgeTokenFromHex(lines[3].toLatin1());
    ASSERT_TRUE(launched);

    // That token, and no longer the earlier one, admits the tool of slot 3.
    auto stale = RawPeer::ConnectTo(quint16(session.BridgePort));
    stale->Hello(token, kSlot);
    EXPECT_TRUE(stale->WaitClosed());
    auto tool = RawPeer::ConnectTo(quint16(session.BridgePort));
    tool->Hello(*launched, kSlot);
    const auto ack = tool->Next();
    EXPECT_TRUE(ack && ack->Counter == kBridgeAnswerFlag);
}

}  // namespace
