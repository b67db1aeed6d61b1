// Announcement checks, the model probe and the reconciliation with the device table.
#include "rackpilot/mainwin/udpannounce.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <numeric>

#include "platform/udpdiscovery.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/announcepacket.h"
#include "rackpilot/mainwin/tests/announcefixture.h"

namespace {

using Platform::MsgResult;

// The explicit size keeps zero bytes inside the packet, and QByteArray takes its own copy, so the
// result outlives a temporary vector.
QByteArray Bytes(const std::vector<quint8>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// Stores the low byte of the sum of bytes 0..24 in byte 25. It works on its own copy and needs at
// least 26 bytes. A packet changed elsewhere thus gets a matching sum again, so a rejection can
// only come from the other change.
std::vector<quint8> WithChecksum(std::vector<quint8> p) {
    p[25] = quint8(std::accumulate(p.begin(), p.begin() + 25, 0u));
    return p;
}

// The tests below read the model byte as two parts: 0x83 gives model code 8 and variant 3, 0x21
// gives 2 and 1.
AmpSim::Identity Id(quint8 modelByte, const std::string& name = "STAGE AMP") {
    AmpSim::Identity id;
    id.modelByte = modelByte;
    id.name = name;
    return id;
}

const QString kSimId = "001A2B3C4D5E";  // the simulator's default unique id

QString Title() { return "LAN " + InstalledText("StrDeviceDiscovery"); }
// The caller passes the closing bracket with its punctuation in `end`, because the question that
// goes on after the identity needs ")," where the others need ").".
QString Identity(const QString& name, const QString& host, const QString& end) {
    return InstalledText("StrFoundlc") + " " + name + "@" + host + " (UDID:" + kSimId + end;
}

TEST(AnnouncePacketTest, AcceptsOnlyTheExactLengthMarkerAndChecksum) {
    const auto good = AmpSim::AnnouncePacket(Id(0));
    auto marker = good;
    marker[0] = 0x47;
    auto badSum = good;
    // The cast wraps 0xFF round to 0, so the stored sum differs from the right one whatever that
    // was.
    badSum[25] = quint8(badSum[25] + 1);
    auto longer = good;
    // The first 26 bytes remain a valid packet, so only the length can cause the rejection.
    longer.push_back(0);
    // Bytes 0..24 summing to 0x1234: only the low byte counts.
    std::vector<quint8> big(26, 0);
    // Byte 0 has to hold the accepted marker, or both 0x1234 cases would fail for that reason and
    // show nothing about the sum.
    big[0] = 0x46;
    std::fill(big.begin() + 1, big.begin() + 19, 0xFF);  // 0x46 + 18 * 0xFF = 0x1234
    struct Case {
        const char* what;
        std::vector<quint8> bytes;
        bool accepted;
    };
    // The lambdas set byte 25 on copies of `big`, once to the low and once to the high byte of the
    // sum. The empty case requires the length to be tested before any byte is read.
    const Case kCases[] = {
        {"good", good, true},
        {"25 bytes", std::vector<quint8>(good.begin(), good.end() - 1), false},
        {"27 bytes", longer, false},
        {"byte 0 = 0x47", WithChecksum(marker), false},
        {"wrong checksum", badSum, false},
        {"sum 0x1234, byte 25 = 0x34", [&] { auto b = big; b[25] = 0x34; return b; }(), true},
        {"sum 0x1234, byte 25 = 0x12", [&] { auto b = big; b[25] = 0x12; return b; }(), false},
        {"empty", {}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeAnnouncePacket(c.bytes).has_value(), c.accepted);
    }
}

// Each id byte becomes two upper-case hex digits with leading zeros kept, so 0x0A gives "0A" and
// 0x00 gives "00". Names lose the padding at their end but nothing at their start.
TEST(AnnouncePacketTest, UniqueIdDigitsAndNameTrimming) {
    struct Case {
        std::string name;  // 16 bytes at most
        QString shown;
    };
    // The name with a zero byte needs its length of 3 spelled out, since a plain literal would end
    // at "A". The markup case shows that decoding escapes nothing.
    const Case kCases[] = {
        {"STAGE", "STAGE"},
        {"", ""},
        {"  LEFT", "  LEFT"},                                  // leading blanks stay
        {std::string("A\0B", 3), QString("A") + QChar(0) + "B"},  // a zero byte is a character
        {"<b>Amp</b>", "<b>Amp</b>"},
        {"Caf\xE9", QString::fromUtf8("Café")},                // Windows-1252
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        AmpSim::Identity id = Id(0, c.name);
        id.uniqueId = {0x01, 0x0A, 0xFF, 0x00, 0x10, 0xAB};
        const auto p = DecodeAnnouncePacket(AmpSim::AnnouncePacket(id));
        // A fatal check, because the lines after it dereference the optional.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->UniqueId, "010AFF0010AB");
        EXPECT_EQ(p->Name, c.shown);
    }
}

// Drives the handler with recorded callbacks in place of dialogs: what it asks the main window to
// do ends up in `log`, in call order, as "init 1" or "connect 1".
class AnnounceTest : public DiscoveryTest {
protected:
    void SetUp() override {
        // The base goes first because the handler is built on its lists, curves and language
        // table.
        DiscoveryTest::SetUp();
        AnnounceServices s;
        s.ShowConnectDialog = [this](qint16 slot) { log << QString("connect %1").arg(slot); };
        s.InitNewDevice = [this](qint16 slot) { log << QString("init %1").arg(slot); };
        // Read at each call, so a test can change `aeqConnected` after the handler has been built.
        s.AeqConnected = [this] { return aeqConnected; };
        handler = std::make_unique<UdpAnnounce>(lists, curves, language.Table(), s);
        // Time stands still at 0 unless a test moves `nowMs`, so nothing that depends on this
        // clock expires by chance.
        handler->SetClock([this] { return nowMs; });
    }
    // One announcement, dealt with to its end (the probe's result included).
    void Announce(const QString& host = "127.0.0.1", bool reachable = true) {
        // The packet carries the simulator's present identity, so SetIdentity has to come first.
        // The host is a separate argument and need not be where the simulator listens.
        handler->UDP_DeviceAnnounce(host, Bytes(AmpSim::AnnouncePacket(sim.GetIdentity())),
                                    reachable);
        // The wait keeps the event loop running so that the probe can finish. A failure here
        // returns from this helper only; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !handler->ProbeRunning(); }, 10000));
    }
    static DeviceEntry& Slot(int s) { return DeviceTables::DeviceTable[s]; }
    // Fills in a LAN entry without touching Connected, Variant, Name or TileCell, which a test
    // sets itself where it needs them. Leaving out the id gives an entry whose device is not yet
    // known.
    static void List(int s, const QString& address, qint16 model, const QString& id = {}) {
        DeviceEntry& e = Slot(s);
        e.Listed = -1;
        e.Link = 2;
        e.Address = address;
        e.ModelCode = model;
        e.UniqueId = id;
    }
    QStringList log;
    bool aeqConnected = false;
    qint64 nowMs = 0;
    // Declared last and so destroyed first, while the members its callbacks refer to still exist.
    std::unique_ptr<UdpAnnounce> handler;
};

TEST_F(AnnounceTest, IgnoredAnnouncementsNeverProbe) {
    const auto good = AmpSim::AnnouncePacket(sim.GetIdentity());
    auto marker = good;
    marker[0] = 0x47;
    auto badSum = good;
    // Flipping one bit makes the sum wrong whatever its value was.
    badSum[25] ^= 0x01;
    struct Case {
        const char* what;
        std::vector<quint8> bytes;
        qint16 busy;
        bool aeq;
    };
    // The last two cases carry a good packet and set one condition each, so the state alone must
    // stop the handling.
    const Case kCases[] = {
        {"25 bytes", std::vector<quint8>(good.begin(), good.end() - 1), 0, false},
        {"27 bytes", [&] { auto b = good; b.push_back(0x20); return b; }(), 0, false},
        {"byte 0 = 0x47", WithChecksum(marker), 0, false},
        {"wrong checksum", badSum, 0, false},
        {"busy", good, -1, false},
        {"eqwizard connected", good, 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Both conditions are set on every pass so that none carries over from the case before;
        // the last case also leaves Busy at 0.
        DeviceLink::Busy = c.busy;
        aeqConnected = c.aeq;
        handler->UDP_DeviceAnnounce("127.0.0.1", Bytes(c.bytes), true);
        EXPECT_TRUE(sim.Frames().empty());
        EXPECT_EQ(Slot(1).Listed, 0);
        EXPECT_TRUE(Boxes().Shown().empty());
        EXPECT_TRUE(log.isEmpty());
    }
}

// Goes the whole way from a real datagram through the probe to the table, the tile and the
// question, then sends a second announcement to the same slot.
TEST_F(AnnounceTest, NewDeviceFromADatagramIsProbedListedAndAskedOnce) {
    sim.SetIdentity(Id(0x83, "STAGE AMP"));
    Platform::UdpDiscovery udp;
    // Port 0 lets the system choose a free port, which Port() then reports to the sender.
    ASSERT_EQ(udp.Start("127.0.0.1", 0), 0);
    QObject::connect(&udp, &Platform::UdpDiscovery::DeviceAnnounce,
                     [this](const QString& h, const QByteArray& m, bool r) {
                         handler->UDP_DeviceAnnounce(h, m, r);
                     });
    // Queued before sending, because the question comes up while the announcement is being
    // handled.
    Boxes().QueueAnswer(MsgResult::No);
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp.Port()));
    ASSERT_TRUE(QTest::qWaitFor([] { return DeviceTables::DeviceTable[1].Listed == -1; }, 5000));

    EXPECT_EQ(sim.FrameLog(), std::vector<std::string>{"F0 46 00 EF 00 00 00 00 00 00 00 00 F7"});
    const DeviceEntry& e = Slot(1);
    EXPECT_EQ(e.ModelCode, 8);
    EXPECT_EQ(e.Variant, 3);
    EXPECT_EQ(e.UniqueId, kSimId);
    EXPECT_EQ(e.Name, "STAGE AMP       ");  // padded by the name write-back
    EXPECT_EQ(e.Address, "127.0.0.1");
    EXPECT_EQ(e.Link, 2);
    EXPECT_EQ(e.SlotIndex, 1);
    EXPECT_EQ(e.Connected, 0);
    // The 9 characters come back without the 7 blanks that fill the table's name up to 16.
    EXPECT_EQ(DeviceSlots::GetDeviceName(1), "STAGE AMP");
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown()[0].Text, Identity("STAGE AMP", "127.0.0.1", ").") + "\r\n" +
                                           InstalledText("StrDoyouwanttoconnect"));
    EXPECT_EQ(Boxes().Shown()[0].Title, Title());
    EXPECT_EQ(Boxes().Shown()[0].Buttons, Platform::MsgButtons::YesNo);
    // The answer No leaves the slot listed and initialised but opens no connect dialog.
    EXPECT_EQ(log, QStringList{"init 1"});
    EXPECT_EQ(e.TileCell, 0);  // the first free cell
    EXPECT_TRUE(views.Log.contains("create 1"));
    // After No the id is remembered; the tests that answer Yes expect it to be absent.
    EXPECT_TRUE(InList(lists.LanUdidList, kSimId));

    // The next announcement refreshes the name silently.
    sim.SetIdentity(Id(0x83, "RENAMED"));
    // Emptied so that the name entry checked below can only come from the second announcement.
    views.Log.clear();
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp.Port()));
    ASSERT_TRUE(
        QTest::qWaitFor([] { return DeviceTables::DeviceTable[1].Name == "RENAMED"; }, 5000));
    EXPECT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_TRUE(views.Log.contains("tile.name RENAMED"));
    // Still the single "init 1": a refresh must not initialise the slot again.
    EXPECT_EQ(log.size(), 1);
}

TEST_F(AnnounceTest, ProbeRepliesAndFailuresThatEndTheHandling) {
    // Short limits let the cases without a full reply end well inside the wait in Announce.
    handler->SetProbeTimeouts(500, 200);
    struct Case {
        const char* what;
        quint8 modelByte;
        AmpSim::Fault fault;
    };
    // The first two get a complete reply and are turned down for its model byte: 0x38 has bit 3
    // set, 0x95 has 9 in its upper half. The other two never deliver a usable reply.
    const Case kCases[] = {{"flag bit 3", 0x38, AmpSim::Fault::None},
                           {"model 9", 0x95, AmpSim::Fault::None},
                           {"no reply", 0x00, AmpSim::Fault::Silent},
                           {"short reply", 0x00, AmpSim::Fault::Short}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        sim.SetIdentity(Id(c.modelByte));
        sim.SetFault(c.fault);
        // Without this the frame count below would include the probes of earlier cases.
        sim.ClearLog();
        nowMs += ProbeAdmission::kMaxHoldMs;  // the failures of the cases before hold nothing
        Announce();
        EXPECT_EQ(sim.Frames().size(), 1u);  // probed
        EXPECT_EQ(Slot(1).Listed, 0);
        EXPECT_TRUE(Boxes().Shown().empty());
        // A failed probe must not leave its connection open.
        EXPECT_FALSE(DeviceLink::TcpLink.IsConnected(0));
    }
}

TEST_F(AnnounceTest, YesToANewDeviceOpensTheConnectDialog) {
    sim.SetIdentity(Id(0x21));
    Boxes().QueueAnswer(MsgResult::Yes);
    Announce();
    EXPECT_EQ(Slot(1).ModelCode, 2);
    EXPECT_EQ(Slot(1).Variant, 1);
    // Only the last entry is compared, since a new device's slot is initialised before the dialog
    // is opened.
    EXPECT_EQ(log.last(), "connect 1");
    EXPECT_FALSE(InList(lists.LanUdidList, kSimId));
}

TEST_F(AnnounceTest, UnreachableDeviceIsToldOnceThenAddedWithModelZero) {
    sim.SetIdentity(Id(0x83, "FAR AMP"));
    // The answers are used in order: Ok for the notice, No for the question whether to connect.
    Boxes().QueueAnswer(MsgResult::Ok);
    Boxes().QueueAnswer(MsgResult::No);
    Announce("10.1.2.3", false);
    EXPECT_TRUE(sim.Frames().empty());  // not probed
    ASSERT_EQ(Boxes().Shown().size(), 2u);
    const auto& m1 = Boxes().Shown()[0];
    EXPECT_EQ(m1.Text, Identity("FAR AMP", "10.1.2.3", ").") + "\r\n" +
                           InstalledText("StrThedeviceisUNREACHABLE") + "\r\n" +
                           InstalledText("StrPleasecheckyournetworksettings") + ".");
    EXPECT_EQ(m1.Icon, Platform::MsgIcon::Information);
    EXPECT_EQ(m1.Buttons, Platform::MsgButtons::Ok);
    // The simulator's 0x83 is not seen without a probe, so model and variant stay 0 until the
    // device can be reached.
    EXPECT_EQ(Slot(1).ModelCode, 0);
    EXPECT_EQ(Slot(1).Variant, 0);
    EXPECT_EQ(Slot(1).Listed, -1);

    Announce("10.1.2.4", false);  // silent refresh of the address
    EXPECT_EQ(Boxes().Shown().size(), 2u);
    EXPECT_EQ(Slot(1).Address, "10.1.2.4");

    // Reachable at last: the probe's model and variant replace the placeholder, silently, so
    // that the connect's model check can pass.
    Announce("127.0.0.1", true);
    EXPECT_EQ(Boxes().Shown().size(), 2u);
    EXPECT_EQ(Slot(1).Address, "127.0.0.1");
    EXPECT_EQ(Slot(1).ModelCode, 8);
    EXPECT_EQ(Slot(1).Variant, 3);
    // The entry was found by its unique id despite two changes of address, so no second slot was
    // filled.
    EXPECT_EQ(Slot(2).Listed, 0);
}

// The connected entry has the announced id but another address. The announcement is dropped whole:
// no notice, and the address in use is not overwritten.
TEST_F(AnnounceTest, NoUnreachableNoticeWhileConnectedOnALanSlot) {
    List(6, "10.9.9.9", 0, kSimId);
    Slot(6).Connected = -1;
    Announce("10.1.2.3", false);
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_EQ(Slot(6).Address, "10.9.9.9");
    EXPECT_EQ(Slot(1).Listed, 0);
}

TEST_F(AnnounceTest, ListedDeviceNotDealtWithIsAskedToContinue) {
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(int(answer));
        // The first pass leaves the id in LanUdidList, which would suppress the question in the
        // second, so tables, lists, views and boxes are all set up afresh.
        Reset();
        lists.LanUdidList.assign(DeviceTables::kSlotCount, {});
        DeviceSlots::Views = &views;
        log.clear();
        Boxes().Clear();
        List(4, "10.0.0.9", 0, kSimId);
        // Differs from the announced name, so that the entry's name shows which source was used:
        // the announced one after Yes, the stored one after No.
        DeviceSlots::StoreDeviceName(4, "STORED NAME");
        sim.SetIdentity(Id(0x51, "ANNOUNCED"));
        Boxes().QueueAnswer(answer);
        Announce();
        ASSERT_EQ(Boxes().Shown().size(), 1u);
        EXPECT_EQ(Boxes().Shown()[0].Text, Identity("ANNOUNCED", "127.0.0.1", "),") + "\r\n" +
                                               InstalledText("Strdoyouwanttocontinue"));
        const DeviceEntry& e = Slot(4);
        // Address, model and variant are brought up to date whichever answer is given.
        EXPECT_EQ(e.Address, "127.0.0.1");
        EXPECT_EQ(e.ModelCode, 5);
        EXPECT_EQ(e.Variant, 1);
        if (answer == MsgResult::Yes) {
            EXPECT_EQ(e.Name, "ANNOUNCED");
            EXPECT_EQ(log, QStringList{"connect 4"});
            EXPECT_FALSE(InList(lists.LanUdidList, kSimId));
        } else {
            EXPECT_EQ(e.Name.trimmed(), "STORED NAME");  // the name kept in the device
            EXPECT_TRUE(log.isEmpty());
            EXPECT_TRUE(InList(lists.LanUdidList, kSimId));
        }
    }
}

// The ids differ, so it is the address alone that matches the connected slot. Comparing the whole
// entry catches a change to any field that takes part in the comparison, and the repeats show that
// later announcements do not connect either.
TEST_F(AnnounceTest, ConnectedDeviceAtTheAddressIsIgnoredWithoutAProbe) {
    List(3, "127.0.0.1", 0, "FFFFFFFFFFFF");
    Slot(3).Connected = -1;
    const DeviceEntry before = Slot(3);
    for (int i = 0; i < 3; ++i) Announce();
    EXPECT_EQ(sim.ConnectionCount(), 0);
    EXPECT_TRUE(sim.Frames().empty());
    EXPECT_EQ(Slot(3), before);
    EXPECT_EQ(Slot(1).Listed, 0);
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(AnnounceTest, HandAddedEntryAtTheAddressIsTakenOverWithItsTile) {
    sim.SetIdentity(Id(0x80, "TAKEN"));
    // No id and model 8, the same as the probe will report from 0x80, so the entry can pass for
    // the announced device.
    List(2, "127.0.0.1", 8);
    // Not the first free cell, so a tile placed anew would show up as a changed number.
    Slot(2).TileCell = 5;
    DeviceSlots::ShowDeviceTile(2);
    // A marker byte that would be lost if the slot's image were initialised again.
    DeviceTables::ProgramImages[2][100] = 0x5A;
    // Drops what showing the tile has just recorded, so that a "create" found later would come
    // from the takeover.
    views.Log.clear();
    Boxes().QueueAnswer(MsgResult::No);
    Announce();
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_TRUE(Boxes().Shown()[0].Text.endsWith(InstalledText("StrDoyouwanttoconnect")));
    const DeviceEntry& e = Slot(2);
    EXPECT_EQ(e.UniqueId, kSimId);
    EXPECT_EQ(e.Name.trimmed(), "TAKEN");
    EXPECT_EQ(e.TileCell, 5);
    // Joined first, because contains on the list would only find an entry that is exactly
    // "create".
    EXPECT_FALSE(views.Log.join(',').contains("create"));
    EXPECT_EQ(DeviceTables::ProgramImages[2][100], 0x5A);
    EXPECT_TRUE(log.isEmpty());  // no new image
    EXPECT_EQ(Slot(1).Listed, 0);
    EXPECT_TRUE(InList(lists.LanUdidList, kSimId));
}

TEST_F(AnnounceTest, OtherModelAtTheAddressNoIgnoresTheDeviceForTheRun) {
    sim.SetIdentity(Id(0x10, "NEWCOMER"));
    // Model 3 with a foreign id against a probed model 1: unlike a hand-added entry of the same
    // model, this one can only be replaced, and only after asking.
    List(2, "127.0.0.1", 3, "AAAAAAAAAAAA");
    Boxes().QueueAnswer(MsgResult::No);
    Announce();
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    const QString oldModel = QString::fromLatin1(DeviceTables::ModelNames[3].data());
    EXPECT_EQ(Boxes().Shown()[0].Text,
              Identity("NEWCOMER", "127.0.0.1", ").") + "\r\n" +
                  InstalledText("StrthesameIPisalreadyusedby") + " " + oldModel + "\r\n" +
                  InstalledText("StrDoyouwanttoremovethe") + " " + oldModel + " " +
                  InstalledText("Strandinsertthe") + " NEWCOMER");
    EXPECT_TRUE(InList(lists.LanUdidList, kSimId));
    EXPECT_TRUE(InList(lists.RemovedUdidList, kSimId));
    // No answer is queued this time; the remembered No must keep the question from coming up
    // again.
    Announce();
    EXPECT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Slot(2).UniqueId, "AAAAAAAAAAAA");
    EXPECT_EQ(Slot(1).Listed, 0);
}

TEST_F(AnnounceTest, FullTableIgnoresNewDevicesButAReplacedOneGetsTheFreedSlot) {
    // Slots count from 1, and none of these addresses or empty ids matches the simulator, so it is
    // a new device with no slot left.
    for (int s = 1; s < DeviceTables::kSlotCount; ++s) List(s, QString("10.0.0.%1").arg(s), 0);
    Announce();
    EXPECT_TRUE(Boxes().Shown().empty());

    sim.SetIdentity(Id(0x10, "REPLACER"));
    // Overwrites one full slot with an entry at the simulator's address. The device ignored a
    // moment ago must be considered again, so being turned away by a full table may not be
    // remembered.
    List(7, "127.0.0.1", 3, "AAAAAAAAAAAA");
    Boxes().QueueAnswer(MsgResult::Yes);
    Boxes().QueueAnswer(MsgResult::Yes);
    Announce();
    ASSERT_EQ(Boxes().Shown().size(), 2u);
    // Written out because this second question starts with the name, without the "found" words
    // that Identity puts in front.
    EXPECT_EQ(Boxes().Shown()[1].Text, "REPLACER@127.0.0.1 (UDID:" + kSimId + ").\r\n" +
                                           InstalledText("StrDoyouwanttoconnect"));
    EXPECT_EQ(Slot(7).UniqueId, kSimId);
    EXPECT_EQ(Slot(7).ModelCode, 1);
    EXPECT_EQ(log.last(), "connect 7");
}

// Answers the first question after delivering another announcement from inside it, as a
// datagram arriving while the question's modal loop runs would.
class ReenteringBoxes : public Platform::MessageBoxService {
public:
    std::function<void()> Inside;
    int Count = 0;
    Platform::MsgResult Show(const QString&, const QString&, Platform::MsgIcon,
                             Platform::MsgButtons) override {
        // Only the first question delivers the inner announcement, so there is no endless nesting,
        // while Count would still show a second question.
        if (++Count == 1 && Inside) Inside();
        return Platform::MsgResult::No;
    }
};

TEST_F(AnnounceTest, AnAnnouncementDuringAnOpenQuestionIsDropped) {
    ReenteringBoxes boxes;
    boxes.Inside = [this] { Announce(); };
    Platform::SetMessageBoxService(&boxes);
    Announce();
    // Put back before `boxes` goes out of scope, or the service pointer would dangle. A failed
    // wait inside Announce does not skip this line, as it returns from the helper alone.
    Platform::SetMessageBoxService(&TestSupport::MessageBoxes());
    EXPECT_EQ(boxes.Count, 1);
    EXPECT_EQ(sim.Frames().size(), 1u);  // the inner one was not even probed
    // The outer announcement still runs to its end after the inner one was dropped, and fills one
    // slot only.
    EXPECT_EQ(Slot(1).Listed, -1);
    EXPECT_EQ(Slot(2).Listed, 0);
}

}  // namespace
