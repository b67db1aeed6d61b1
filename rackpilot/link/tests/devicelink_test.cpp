/*
 * Sends commands through the link layer to a simulated amplifier, over TCP for one slot and over a
 * pseudo terminal for another, and checks the frames, the replies and the state left in the device
 * table. The simulator can be told to stay silent, answer late, cut a reply short or drop the
 * connection, which drives the failure paths. A failed exchange closes the link, clears Connected,
 * updates the tile of a listed slot and may lead to a message shown later from the event loop.
 * Much of the state is global, so the fixture resets it and table-driven tests reconnect before
 * each case.
 */
#include "rackpilot/link/devicelink.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <numeric>
#include <optional>

#include "platform/msgbox.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "rackpilot/link/tests/sharedstatereset.h"
#include "tools/ampsim/simulator.h"

namespace {

using Bytes = std::vector<quint8>;
using AmpSim::Fault;
using AmpSim::Hex;
using namespace DeviceLink;

constexpr qint16 kLanSlot = 1;
constexpr qint16 kSerialSlot = 2;
// A command frame has 13 bytes: F0 46, the bus id, the command, eight parameter bytes and F7.
constexpr char kIdentifyFrame[] = "F0 46 00 00 00 00 00 00 00 00 00 00 F7";

// Notes Busy while each box is up, then answers like the shared recorder.
class BusyWatchingBox : public Platform::MessageBoxService {
public:
    Platform::MsgResult Show(const QString& text, const QString& title, Platform::MsgIcon icon,
                             Platform::MsgButtons buttons) override {
        busyWhileShown.push_back(Busy);
        return TestSupport::MessageBoxes().Show(text, title, icon, buttons);
    }
    std::vector<qint16> busyWhileShown;
};

class DeviceLinkTest : public SlotTableTest {
protected:
    void SetUp() override {
        SlotTableTest::SetUp();
        ASSERT_TRUE(sim.Start(0, "127.0.0.1", true));
        ASSERT_EQ(TcpLink.Init(DeviceTables::kSlotCount), 0);
        // Both resets come before the entries are filled in, so nothing from an earlier test is
        // mixed with the two slots set up here.
        DeviceLink::ResetState();
        ResetSharedState();
        DeviceTables::DeviceTable[kLanSlot] = ConnectedEntry(2, 0);
        DeviceTables::DeviceTable[kSerialSlot] = ConnectedEntry(0, 5);
        // Maps COM port 5, the port of the serial slot, to the simulator's terminal. A port
        // without a mapping cannot be opened, and some tests depend on that.
        qputenv("RACKPILOT_COM_PORTS", "5=" + QByteArray::fromStdString(sim.PtyPath()));
        ConnectLan();
        DeviceSlots::Views = &views;  // the windows the failure message is told in
    }
    void TearDown() override {
        DeviceLink::ResetState();
        SlotTableTest::TearDown();
        // The environment belongs to the whole process, so a mapping left behind would reach later
        // tests.
        qunsetenv("RACKPILOT_COM_PORTS");
    }
    void ConnectLan() {
        // Opens the socket directly and sends no identify, so the frame log starts empty. Tests
        // with several cases call this for each one, because a failure closes the connection and
        // clears Connected. It also ends any fault set before.
        ASSERT_EQ(TcpLink.Connect(kLanSlot, "127.0.0.1", sim.Port(), 2000), 0);
        DeviceTables::DeviceTable[kLanSlot].Connected = -1;
        sim.SetFault(Fault::None);
        sim.ClearLog();
    }
    // A new tile for the slot, made by the stand-in windows the slot operations then drive.
    void InstallTile(qint16 slot) {
        DeviceSlots::Views = &views;
        // Drop followed by Get forces a fresh tile, and the log is cleared last so that it holds
        // only what happens after this point.
        views.Tiles().Drop(slot);
        views.Tiles().Get(slot);
        views.Log.clear();
    }
    // What the tile was told about the connect state.
    QStringList StatusLog() const { return views.Log.filter(QStringLiteral("tile.status")); }
    static QStringList Offline() {
        return {QStringLiteral("tile.status 0 ") + InstalledText("StrOFFLINE")};
    }
    std::size_t Shown() const { return TestSupport::MessageBoxes().Shown().size(); }
    // The frames logged before a locate sent now on the LAN slot: anything sent earlier has
    // surely arrived once its reply is in.
    std::vector<std::string> FramesSettled() {
        // The locate needs a working link, so a connection closed by a failed exchange is opened
        // again. Sending must be allowed too: with CommDisabled set the call would succeed without
        // a frame and the check of the log would fail.
        if (!TcpLink.IsConnected(kLanSlot)) {
            EXPECT_EQ(TcpLink.Connect(kLanSlot, "127.0.0.1", sim.Port(), 2000), 0);
        }
        DeviceTables::DeviceTable[kLanSlot].Connected = -1;
        EXPECT_EQ(SendCommand(kLanSlot, CmdLocate, 0, 0, 0, 0, 0, 0, 0, 0), 0);
        std::vector<std::string> log = sim.FrameLog();
        EXPECT_FALSE(log.empty());
        if (!log.empty()) {
            // The expected frame carries bus id 0, so this helper does not fit a test in which the
            // LAN slot has taken another id.
            EXPECT_EQ(log.back(), "F0 46 00 23 00 00 00 00 00 00 00 00 F7");
            // Removes the locate from the returned copy only. The simulator's own log keeps it
            // until ClearLog.
            log.pop_back();
        }
        return log;
    }
    AmpSim::Simulator sim;
    FakeViews views;
};

TEST_F(DeviceLinkTest, IdentifySetsTheBusIdOfLaterFrames) {
    AmpSim::Identity id;
    id.busId = 7;
    sim.SetIdentity(id);
    // The identify itself goes out with bus id 0. Its reply brings id 7, which the mute that
    // follows carries in its third byte.
    const DeviceReply identify = Exchange(kLanSlot, CmdIdentify, {});
    ASSERT_EQ(identify.Status, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[kLanSlot].BusId, 7);
    ASSERT_EQ(identify.Bytes.size(), 30u);
    EXPECT_EQ(identify.Bytes[4], 0x46);
    EXPECT_EQ(Hex(std::span(identify.Bytes).subspan(6, 6)), "00 1A 2B 3C 4D 5E");
    const DeviceReply mute = Exchange(kLanSlot, CmdMute, {0, 2, 1});
    ASSERT_EQ(mute.Status, 0);
    EXPECT_EQ(sim.FrameLog(),
              (std::vector<std::string>{kIdentifyFrame, "F0 46 07 03 00 02 01 00 00 00 00 00 F7"}));
    // The reply to a plain command repeats the first four bytes of the frame and ends with F7,
    // five bytes in all.
    EXPECT_EQ(Hex(mute.Bytes), "F0 46 07 03 F7");
}

TEST_F(DeviceLinkTest, IdentifyWithWrongByte4FailsAndChangesNothingElse) {
    DeviceTables::DeviceTable[kLanSlot].BusId = 7;
    AmpSim::Identity id;
    id.busId = 9;
    sim.SetIdentity(id);
    InstallTile(kLanSlot);
    sim.SetFault(Fault::WrongByte4);
    // A reply of full length but with a wrong byte 4 is refused without being treated as a lost
    // link: id 9 is not taken over, the slot stays connected and the tile hears nothing. Callers
    // therefore cannot take status -1 to mean that the device has been disconnected.
    const DeviceReply r = Exchange(kLanSlot, CmdIdentify, {});
    EXPECT_EQ(r.Status, -1);
    ASSERT_EQ(r.Bytes.size(), 30u);  // the refused reply is there to see
    EXPECT_NE(r.Bytes[4], 0x46);
    EXPECT_EQ(DeviceTables::DeviceTable[kLanSlot].BusId, 7);
    EXPECT_EQ(DeviceTables::DeviceTable[kLanSlot].Connected, -1);
    EXPECT_TRUE(TcpLink.IsConnected(kLanSlot));
    EXPECT_TRUE(StatusLog().isEmpty());
}

TEST_F(DeviceLinkTest, BlockFramesAreByteExact) {
    DeviceTables::DeviceTable[kLanSlot].BusId = 7;
    ASSERT_EQ(SendWriteBlock(kLanSlot, 0x000123, {}), 0);
    // A write frame is F0 46, bus id, 15, three address bytes, two length bytes, the payload and
    // F7. That is ten bytes around the payload, so 401 bytes of data make a frame of 411, with the
    // length sent as 01 91.
    EXPECT_EQ(sim.FrameLog().back(), "F0 46 07 15 00 01 23 00 00 F7");

    // The largest payload, 401 bytes, at the live program.
    Bytes payload(kMaxWritePayload);
    std::iota(payload.begin(), payload.end(), quint8(3));
    ASSERT_EQ(SendWriteBlock(kLanSlot, 0x0000C0, payload), 0);
    EXPECT_EQ(sim.Frames().back().size(), 411u);
    EXPECT_EQ(Hex(std::span(sim.Frames().back()).first(9)), "F0 46 07 15 00 00 C0 01 91");
    EXPECT_EQ(sim.Memory(192, 401), payload);
    // A forwarded frame's head and payload go out as they stand.
    ASSERT_EQ(Exchange(kLanSlot, CmdWriteBlock, {0, 0, 0xC0, 0, 2}, Bytes{7, 8}).Status, 0);
    EXPECT_EQ(sim.FrameLog().back(), "F0 46 07 15 00 00 C0 00 02 07 08 F7");

    // The longest reply: 2044 bytes read.
    Bytes pattern(2044);
    std::iota(pattern.begin(), pattern.end(), quint8(9));
    sim.SetMemory(0x4000, pattern);
    // 0x07FC is 2044. The reply adds four bytes in front and F7 behind, which makes 2049, the size
    // of kMaxReplySize, so the last byte has index 2048.
    const DeviceReply read = Exchange(kLanSlot, CmdReadBlock, {0x00, 0x40, 0x00, 0x07, 0xFC});
    ASSERT_EQ(read.Status, 0);
    EXPECT_EQ(sim.FrameLog().back(), "F0 46 07 14 00 40 00 07 FC 00 00 00 F7");
    ASSERT_EQ(read.Bytes.size(), kMaxReplySize);
    EXPECT_EQ(Bytes(read.Bytes.begin() + 4, read.Bytes.end() - 1), pattern);
    EXPECT_EQ(read.Bytes[2048], 0xF7);
}

TEST_F(DeviceLinkTest, BlockLengthsBeyondTheLimitsFailBeforeSending) {
    struct Case {
        quint8 cmd, lengthHigh, lengthLow;
        std::size_t payload;
    };
    // The limit for a read applies to the whole reply, data plus 5. For a write, both the payload
    // size and its agreement with the length in the head are checked. 0xFFFF + 5 = 65540 would
    // wrap to 4 in 16 bits and seem to fit, so the sum has to be made in a wider type.
    const Case kCases[] = {{CmdReadBlock, 0x07, 0xFD, 0},     // 2045 + 5 > 2049
                           {CmdReadBlock, 0xFF, 0xFF, 0},     // 65540 does not fit 16 bits
                           {CmdWriteBlock, 0x01, 0x92, 402},  // 402 > 401
                           {CmdWriteBlock, 0x00, 0x05, 4},    // fewer bytes than the head says
                           {CmdWriteBlock, 0x00, 0x03, 4}};   // more bytes than the head says
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.cmd) * 65536 + c.lengthHigh * 256 + c.lengthLow);
        ConnectLan();
        const DeviceReply r =
            Exchange(kLanSlot, c.cmd, {0, 0, 0, c.lengthHigh, c.lengthLow}, Bytes(c.payload, 1));
        EXPECT_EQ(r.Status, -1);
        EXPECT_TRUE(r.Bytes.empty());
        // A refused length counts as a failed exchange, so the slot is disconnected although no
        // frame went out.
        EXPECT_EQ(DeviceTables::DeviceTable[kLanSlot].Connected, 0);
        EXPECT_FALSE(TcpLink.IsConnected(kLanSlot));
    }
    EXPECT_TRUE(FramesSettled().empty());
}

// The message waits for the end of the sequence the exchange was part of, and is shown from the
// event loop, never inside the exchange.
TEST_F(DeviceLinkTest, SilentDeviceFailsAfterTheTimeOut) {
    DeviceTables::DeviceTable[kLanSlot].EditOpen = -1;
    InstallTile(kLanSlot);
    BusyWatchingBox box;
    Platform::SetMessageBoxService(&box);
    Busy = -1;  // a dialog's multi-command sequence is running
    sim.SetFault(Fault::Silent);
    QElapsedTimer clock;
    clock.start();
    const qint16 result = SendCommand(kLanSlot, CmdIdentify, 0, 0, 0, 0, 0, 0, 0, 0);
    const qint64 waitedMs = clock.elapsed();
    EXPECT_EQ(Shown(), 0u);
    // Runs the event loop for a while, so a message that ignored Busy would have time to appear.
    QTest::qWait(200);
    EXPECT_EQ(Shown(), 0u);
    EXPECT_EQ(Busy, -1);
    Busy = 0;  // the sequence ends
    EXPECT_TRUE(QTest::qWaitFor([this] { return Shown() == 1; }, 2000));
    // box is a local object and the service keeps a pointer to it, so the shared recorder is put
    // back before anything can leave the test early. A fatal assertion must not be placed between
    // the two calls.
    Platform::SetMessageBoxService(&TestSupport::MessageBoxes());

    EXPECT_EQ(result, -1);
    EXPECT_GE(waitedMs, 300);  // the identify time-out; the late-reply case bounds it above
    EXPECT_EQ(sim.FrameLog(), std::vector<std::string>{kIdentifyFrame});
    EXPECT_EQ(DeviceTables::DeviceTable[kLanSlot].Connected, 0);
    EXPECT_FALSE(TcpLink.IsConnected(kLanSlot));
    EXPECT_TRUE(sim.WaitForConnectionCount(0, 2000));
    ASSERT_EQ(Shown(), 1u);
    const auto& shown = TestSupport::MessageBoxes().Shown()[0];
    const DeviceEntry& e = DeviceTables::DeviceTable[kLanSlot];
    const QString device =
        e.Name.trimmed().isEmpty() ? e.Address : e.Name.trimmed() + " - " + e.Address;
    // The device is shown as name and address, or as the address alone when the name is blank.
    EXPECT_EQ(shown.Text, InstalledText("StrDeviceLC") + ": " + device + "\r\n" +
                              InstalledText("StrThesystemwillclosethecommunicationwiththisdevice"));
    EXPECT_FALSE(e.Address.isEmpty());  // the message names the amplifier
    EXPECT_EQ(shown.Title, InstalledText("StrCommunicationproblem"));
    EXPECT_EQ(shown.Icon, Platform::MsgIcon::Exclamation);
    // One entry means one box, and its value 0 means that the box came up after the sequence had
    // ended.
    EXPECT_EQ(box.busyWhileShown, std::vector<qint16>{0});
    EXPECT_EQ(StatusLog(), Offline());
}

TEST_F(DeviceLinkTest, LateOrShortRepliesFail) {
    // Longer than the wait for an identify, so the reply comes after the exchange has given up. A
    // short reply fails as well, and its bytes are not handed out.
    sim.SetLateDelayMs(600);
    for (Fault fault : {Fault::Late, Fault::Short}) {
        SCOPED_TRACE(int(fault));
        ConnectLan();
        sim.SetFault(fault);
        const DeviceReply r = Exchange(kLanSlot, CmdIdentify, {});
        EXPECT_EQ(r.Status, -1);
        EXPECT_EQ(DeviceTables::DeviceTable[kLanSlot].Connected, 0);
        EXPECT_TRUE(r.Bytes.empty());
    }
}

TEST_F(DeviceLinkTest, FailureMessageOnlyForAnOpenEditWindowAndTileOnlyWhenListed) {
    struct Case {
        qint16 editOpen;
        bool held;  // the failure message held back
        qint16 listed, busyBefore;
        std::size_t messages;
        bool tileRefreshed;
    };
    // Only -1 counts as an open edit window: a value of 1 gives no message. Message and tile are
    // independent, as the last row shows, where an unlisted slot still gives the message but has
    // no tile updated.
    const Case kCases[] = {{-1, false, -1, 0, 1, true}, {0, false, -1, 0, 0, true},
                           {-1, true, -1, -1, 0, true}, {-1, true, -1, 0, 0, true},
                           {1, false, -1, 0, 0, true},  {-1, false, 0, 0, 1, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.editOpen << " " << c.held << " " << c.listed << " " << c.busyBefore);
        ConnectLan();
        TestSupport::MessageBoxes().Clear();
        InstallTile(kLanSlot);
        DeviceTables::DeviceTable[kLanSlot].EditOpen = c.editOpen;
        DeviceTables::DeviceTable[kLanSlot].Listed = c.listed;
        // The optional makes the hold exist only in the cases that ask for it, and keeps it alive
        // until the end of the pass, after the events have been processed.
        std::optional<ExchangeOutcome::Quiet> quiet;
        if (c.held) quiet.emplace();
        Busy = c.busyBefore;
        sim.SetFault(Fault::DropConnection);  // fails at once, without a time-out
        EXPECT_EQ(SendCommand(kLanSlot, CmdReadMeters, 0, 0, 0, 0, 0, 0, 0, 0), -1);
        EXPECT_EQ(Busy, c.busyBefore);
        // Busy would also delay the message. With it cleared, a count of 0 comes from the hold or
        // from the edit window and not from a sequence still running.
        Busy = 0;
        QCoreApplication::processEvents();  // the message is shown from the event loop
        EXPECT_EQ(Shown(), c.messages);
        EXPECT_EQ(StatusLog(), c.tileRefreshed ? Offline() : QStringList{});
        EXPECT_EQ(DeviceTables::DeviceTable[kLanSlot].Connected, 0);
    }
}

TEST_F(DeviceLinkTest, DisabledOrUnconnectedSlotsSendNothingAndSucceed) {
    struct Case {
        qint16 commDisabled, connected;
    };
    // Either condition is enough to stop sending. The result is still 0, so code that needs an
    // answer must look at Bytes, which is empty, and not at the status alone.
    const Case kCases[] = {{-1, -1}, {-1, 0}, {0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.commDisabled << " " << c.connected);
        CommDisabled = c.commDisabled;
        DeviceTables::DeviceTable[kLanSlot].Connected = c.connected;
        const DeviceReply r = Exchange(kLanSlot, CmdGain, {0, 1, 2, 3});
        EXPECT_EQ(r.Status, 0);
        EXPECT_TRUE(r.Bytes.empty());
        EXPECT_EQ(DeviceTables::DeviceTable[kLanSlot].Connected, c.connected);
    }
    // Sending has to be allowed again before the locate in FramesSettled can go out.
    CommDisabled = 0;
    EXPECT_TRUE(FramesSettled().empty());
    EXPECT_EQ(Shown(), 0u);
}

// A connected slot gets nothing while a NoSend lives; when it ends the flag is what it found
// (nested scopes included) or 0 for one that clears.
TEST_F(DeviceLinkTest, NoSendHoldsSendingOffForItsScope) {
    ConnectLan();
    struct Case {
        qint16 before;
        NoSend::End end;
        qint16 after;
    };
    const Case kCases[] = {{0, NoSend::End::Restore, 0},
                           {-1, NoSend::End::Restore, -1},
                           {-1, NoSend::End::Clear, 0},
                           {0, NoSend::End::Clear, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << int(c.end));
        CommDisabled = c.before;
        {
            const NoSend outer(c.end);
            {
                // The default scope restores, which matters when scopes are nested: one that
                // cleared would allow sending while the outer scope is still open.
                const NoSend inner;
                EXPECT_EQ(CommDisabled, -1);
            }
            EXPECT_EQ(CommDisabled, -1);  // the inner scope put back what it found
            EXPECT_EQ(SendCommand(kLanSlot, CmdGain, 0, 1, 2, 3, 0, 0, 0, 0), 0);
        }
        // With -1 before, Restore leaves sending off after the scope, while Clear turns it on
        // whatever was found.
        EXPECT_EQ(CommDisabled, c.after);
    }
    EXPECT_TRUE(FramesSettled().empty());
    // The log still holds the locate sent by the check above, which would otherwise be counted
    // with the gain command.
    sim.ClearLog();
    CommDisabled = 0;
    EXPECT_EQ(SendCommand(kLanSlot, CmdGain, 0, 1, 2, 3, 0, 0, 0, 0), 0);
    EXPECT_EQ(FramesSettled().size(), 1u);
}

TEST_F(DeviceLinkTest, SerialDeviceAnsweringTheThirdAttempt) {
    // The serial link sends the same frame up to three times. The first two get no answer here,
    // and a success on the third leaves the port open and the slot connected.
    sim.SetFault(Fault::AnswerFromNthFrame, 3);
    EXPECT_EQ(SendCommand(kSerialSlot, CmdIdentify, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(sim.FrameLog(), std::vector<std::string>(3, kIdentifyFrame));
    EXPECT_EQ(DeviceTables::DeviceTable[kSerialSlot].Connected, -1);
    EXPECT_TRUE(SerialLink.IsOpen());
    EXPECT_EQ(DeviceTables::DeviceTable[kSerialSlot].BusId, 1);
}

TEST_F(DeviceLinkTest, SerialPortThatDoesNotOpenFailsAtOnce) {
    DeviceTables::DeviceTable[kSerialSlot].ComPort = 6;  // not mapped to any path
    InstallTile(kSerialSlot);
    // With no port there is nothing to repeat, so the slot goes offline after the failed open and
    // no frame reaches the simulator.
    EXPECT_EQ(SendCommand(kSerialSlot, CmdMute, 0, 0, 1, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(DeviceTables::DeviceTable[kSerialSlot].Connected, 0);
    EXPECT_FALSE(SerialLink.IsOpen());
    EXPECT_EQ(StatusLog(), Offline());
    EXPECT_TRUE(sim.FrameLog().empty());
}

TEST_F(DeviceLinkTest, FindUsbDeviceStopsAtTheAnsweringPort) {
    qputenv("RACKPILOT_COM_PORTS", "3=" + QByteArray::fromStdString(sim.PtyPath()));
    DeviceTables::DeviceTable[0] = DeviceEntry{};
    // The search returns the port and stores it in the entry, but it closes the port and leaves
    // Connected at 0, so connecting remains a separate step. After the identify it sends one more
    // command, 0F, with the bus id 1 it has just learned.
    EXPECT_EQ(FindUsbDevice(0), 3);
    EXPECT_EQ(DeviceTables::DeviceTable[0].ComPort, 3);
    EXPECT_EQ(DeviceTables::DeviceTable[0].Connected, 0);
    EXPECT_FALSE(SerialLink.IsOpen());
    EXPECT_EQ(sim.FrameLog(),
              (std::vector<std::string>{kIdentifyFrame, "F0 46 01 0F 00 00 00 00 00 00 00 00 F7"}));
}

TEST_F(DeviceLinkTest, FindUsbDeviceWithNoneAnsweringTriesEveryPort) {
    // Only COM72, the last port tried, leads anywhere: a device that stays silent.
    qputenv("RACKPILOT_COM_PORTS", "72=" + QByteArray::fromStdString(sim.PtyPath()));
    sim.SetFault(Fault::Silent);
    DeviceTables::DeviceTable[0] = DeviceEntry{};
    // A return of 0 means that no port answered. The silent port gets three attempts, like any
    // serial command, and the search shows no message for it.
    EXPECT_EQ(FindUsbDevice(0), 0);
    EXPECT_EQ(DeviceTables::DeviceTable[0].ComPort, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[0].Connected, 0);
    EXPECT_EQ(sim.FrameLog(), std::vector<std::string>(3, kIdentifyFrame));
    EXPECT_EQ(Shown(), 0u);
}

TEST(DeviceLinkHelpers, GetUsbPortInUseTakesTheHighestConnectedSerialSlot) {
    struct Slot {
        qint16 slot, listed, connected, link, comPort;
    };
    // Only slots 4 and 9 qualify, and the higher slot wins. The three above them each miss one
    // condition: not listed, not connected, or a link other than 0. Ignoring one of these checks
    // would give 13, 14 or 15 instead of 12.
    const Slot kSlots[] = {{4, -1, -1, 0, 7},
                           {9, -1, -1, 0, 12},
                           {10, 0, -1, 0, 13},
                           {11, -1, 0, 0, 14},
                           {12, -1, -1, 2, 15}};
    EXPECT_EQ(GetUsbPortInUse(), 0);
    for (const Slot& s : kSlots) {
        DeviceEntry& e = DeviceTables::DeviceTable[s.slot];
        e.Listed = s.listed;
        e.Connected = s.connected;
        e.Link = s.link;
        e.ComPort = s.comPort;
    }
    EXPECT_EQ(GetUsbPortInUse(), 12);
    // This test has no fixture, so it blanks the entries of the global table itself.
    for (const Slot& s : kSlots) DeviceTables::DeviceTable[s.slot] = DeviceEntry{};
}

TEST(DeviceLinkHelpers, AddStringPairFillsTheFirstEmptyKeyOrGrows) {
    StringPairList list(3);  // index 0 unused
    // Entry 0 has an empty key too, yet it must not be filled, so the search starts at 1. A1 goes
    // to entry 1. With entry 2 then taken, C3 and the second A1 are appended as entries 3 and 4.
    list[0] = {"", "never"};
    AddStringPair(list, "A1", "LAN");
    list[2] = {"B2", "LAN"};
    AddStringPair(list, "C3", "LAN");
    AddStringPair(list, "A1", "LAN");  // duplicates are kept
    const StringPairList expected = {
        {"", "never"}, {"A1", "LAN"}, {"B2", "LAN"}, {"C3", "LAN"}, {"A1", "LAN"}};
    EXPECT_EQ(list, expected);
    StringPairList empty;
    // An empty list first gets its unused entry 0, so the first real pair still lands at index 1.
    AddStringPair(empty, "D4", "LAN");
    EXPECT_EQ(empty, (StringPairList{{}, {"D4", "LAN"}}));
}

}  // namespace
