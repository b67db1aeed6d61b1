// Links that go bad under a user: many amplifiers polled while one stops answering, a USB
// cable pulled from an amplifier being edited, the device table full, announcements that are
// damaged or come from a known amplifier at a new address.
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>

#include "platform/udpdiscovery.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/tests/installedlanguage.h"

namespace {

using Platform::MsgResult;
using TestSupport::MessageBoxes;

std::size_t MeterReads(const AmpSim::Simulator& s) {
    const auto all = s.Frames();
    return std::size_t(std::count_if(all.begin(), all.end(), [](const auto& f) {
        return f.size() > 3 && f[3] == DeviceLink::CmdReadMeters;
    }));
}

class BadLinksTest : public ProgramTest {
protected:
    QString Online(bool on) { return Texts().OnlineNames[on ? 1 : 0]; }
    // The program listens for announcements once its discovery timer has fired.
    Platform::UdpDiscovery* Listening() {
        Platform::UdpDiscovery* udp = nullptr;
        const bool ok = QTest::qWaitFor(
            [&] {
                udp = Main().findChild<Platform::UdpDiscovery*>(QStringLiteral("UDP"));
                return udp && udp->IsListening();
            },
            5000);
        return ok ? udp : nullptr;
    }
    // The tile's connect label, the connect dialog confirmed reading the amplifier.
    void ConnectFromTile(qint16 slot) {
        ASSERT_TRUE(UserDriver::ClickIntoDialog(Tile(slot)->LabelConnect, [](QWidget* modal) {
            auto* dialog = qobject_cast<ConnectDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(UserDriver::Click(dialog->OptionModeConnect[1]));
            EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
        }));
    }
    // Slots from..32 listed as LAN amplifiers at addresses nobody answers on.
    void FillTableFrom(qint16 from) {
        for (qint16 d = from; d < DeviceTables::kSlotCount; ++d) {
            DeviceEntry& e = DeviceTables::DeviceTable[d];
            e.Listed = -1;
            e.Link = 2;
            e.Address = QStringLiteral("127.0.1.%1").arg(d);
            e.Name = QStringLiteral("AMP %1").arg(d);
            TileGrid::AssignFreeCell(d);
            DeviceSlots::ShowDeviceTile(d);
        }
    }
};

// Four amplifiers connected: each is polled. The third stops answering: it is named once, its
// tile goes off line, it is asked nothing more, and the others are still polled. Once it
// answers again, its tile connects it and it is polled again.
TEST_F(BadLinksTest, AnAmplifierThatStopsAnsweringIsNamedOnceAndConnectsAgainFromItsTile) {
    std::array<AmpSim::Simulator, 3> more;
    for (int k = 0; k < 3; ++k) {
        AmpSim::Identity id;
        id.busId = quint8(2 + k);
        id.uniqueId[5] = quint8(0x60 + k);
        id.name = "AMP " + std::to_string(2 + k);
        more[k].SetIdentity(id);
        more[k].SetUncountedCommand(DeviceLink::CmdReadMeters);
        const std::string host = "127.0.0." + std::to_string(2 + k);
        ASSERT_TRUE(more[k].Start(sim.Port(), host));
    }
    std::array<AmpSim::Simulator*, 4> sims{&sim, &more[0], &more[1], &more[2]};
    ListSimulator(1);
    for (int k = 0; k < 3; ++k)
        ASSERT_NO_FATAL_FAILURE(ListAt(qint16(2 + k), more[k], more[k].Host().c_str()));
    ConnectThroughToolbar();
    for (qint16 d = 1; d <= 4; ++d) ASSERT_EQ(DeviceTables::DeviceTable[d].Connected, -1) << d;
    FillTableFrom(5);  // the table full besides: nothing else answers
    MessageBoxes().Clear();

    const auto allPolled = [&](std::initializer_list<int> which) {
        std::vector<std::size_t> before;
        for (int k : which) before.push_back(MeterReads(*sims[k]));
        return QTest::qWaitFor(
            [&] {
                std::size_t i = 0;
                for (int k : which)
                    if (MeterReads(*sims[k]) < before[i++] + 3) return false;
                return true;
            },
            5000);
    };
    ASSERT_TRUE(allPolled({0, 1, 2, 3}));

    more[1].SetFault(AmpSim::Fault::Silent);  // slot 3
    ASSERT_TRUE(QTest::qWaitFor([] { return DeviceTables::DeviceTable[3].Connected == 0; }, 12000));
    EXPECT_EQ(UserDriver::ShownText(Tile(3)->BtnConnect), Online(false));
    const std::size_t asked = more[1].Frames().size();
    EXPECT_TRUE(allPolled({0, 1, 3}));
    EXPECT_EQ(more[1].Frames().size(), asked);
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(MessageBoxes().Shown()[0].Text.contains("127.0.0.3"))
        << MessageBoxes().Shown()[0].Text.toStdString();
    for (qint16 d : {1, 2, 4}) {
        EXPECT_EQ(DeviceTables::DeviceTable[d].Connected, -1) << d;
        EXPECT_EQ(UserDriver::ShownText(Tile(d)->BtnConnect), Online(true)) << d;
    }

    more[1].SetFault(AmpSim::Fault::None);
    ASSERT_NO_FATAL_FAILURE(ConnectFromTile(3));
    EXPECT_EQ(DeviceTables::DeviceTable[3].Connected, -1);
    EXPECT_EQ(UserDriver::ShownText(Tile(3)->BtnConnect), Online(true));
    EXPECT_TRUE(allPolled({0, 1, 2, 3}));
    EXPECT_EQ(MessageBoxes().Shown().size(), 1u);
}

// Two amplifiers connected; the first drops its link during the meter poll, with or without its
// edit window open. Its message, a real box, names it; while the box waits for OK, the second
// amplifier is polled at the meter rate and its tile follows a change made on it, and no second
// box comes up.
class FailureMessageTest : public BadLinksTest, public testing::WithParamInterface<bool> {};

TEST_P(FailureMessageTest, WhileAFailureMessageIsUpTheOtherAmplifierIsStillWatched) {
    const bool editOpen = GetParam();
    AmpSim::Identity id2;
    id2.busId = 2;
    id2.uniqueId[5] = 0x62;
    id2.name = "AMP 2";
    AmpSim::Simulator sim2(id2);
    sim2.SetUncountedCommand(DeviceLink::CmdReadMeters);
    ASSERT_TRUE(sim2.Start(sim.Port(), "127.0.0.2"));
    ListSimulator(1);
    ASSERT_NO_FATAL_FAILURE(ListAt(2, sim2, "127.0.0.2"));
    ConnectThroughToolbar();
    ASSERT_EQ(DeviceTables::DeviceTable[1].Connected, -1);
    ASSERT_EQ(DeviceTables::DeviceTable[2].Connected, -1);
    if (editOpen) {
        ASSERT_NO_FATAL_FAILURE(OpenEditWindow(1));
    }
    ASSERT_EQ(Tile(2)->BtnMasterMute->Status(), 0);
    const TestSupport::RealDialogs realBoxes;

    int boxes = 0;
    std::size_t readsWhileShown = 0;
    QString text;
    UserDriver::WhenModal([&](QWidget* modal) {
        ++boxes;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
        // Master mute switched on at the second amplifier: its change flags bring it in.
        DeviceTables::SettingsBlock muted{};
        muted[DeviceTables::SettingsField::kMasterMute] = 1;
        StoreInSimulator(sim2, muted, DeviceTables::ProgramImage{});
        std::vector<quint8> status(50, 0);
        status[48] = 0x06;
        sim2.SetMeterStatus(status);
        const std::size_t before = MeterReads(sim2);
        QTest::qWait(1000);
        readsWhileShown = MeterReads(sim2) - before;
        EXPECT_TRUE(QTest::qWaitFor([&] { return Tile(2)->BtnMasterMute->Status() == 1; }, 3000));
        sim2.SetMeterStatus(std::vector<quint8>(50, 0));
        EXPECT_EQ(QApplication::activeModalWidget(), modal);  // no box over it
        EXPECT_TRUE(UserDriver::AnswerDialog(modal, QStringLiteral("OK")));
    });
    sim.SetFault(AmpSim::Fault::DropConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes == 1; }, 5000));
    // A second box would come up within a few ticks.
    UserDriver::WhenModal([&](QWidget* modal) {
        ++boxes;
        modal->close();
    });
    QTest::qWait(500);
    UserDriver::CancelWaits();
    EXPECT_EQ(boxes, 1);
    EXPECT_GE(readsWhileShown, 5u);  // ten a second
    EXPECT_EQ(text, DeviceSlots::DeviceLine(1, InstalledLanguageTable()) +
                        InstalledText("StrThesystemwillclosethecommunicationwiththisdevice"));
    EXPECT_TRUE(text.contains("127.0.0.1")) << text.toStdString();
    EXPECT_EQ(DeviceTables::DeviceTable[1].Connected, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[2].Connected, -1);
}
INSTANTIATE_TEST_SUITE_P(EditWindow, FailureMessageTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Open" : "Closed"; });

// Replies that go wrong while a tile connects its amplifier: an identify reply of the wrong
// maker, replies a byte short, a block read never answered. Each is named once with the step it
// broke, the tile stays off line, the link is let go, and nothing of the amplifier is taken in.
TEST_F(BadLinksTest, AConnectWhoseRepliesGoWrongIsNamedOnceAndTakesNothingIn) {
    struct Case {
        const char* name;
        AmpSim::Fault fault;
        int n;
        const char* step;  // the message key naming what failed
    };
    const Case kCases[] = {
        {"wrong maker byte", AmpSim::Fault::WrongByte4, 0, "StrDevicenotfound"},
        {"short replies", AmpSim::Fault::Short, 0, "StrDevicenotfound"},
        {"block read unanswered", AmpSim::Fault::FailCommand, DeviceLink::CmdReadBlock,
         "StrReadcurrentsettingsfromDevice"},
    };
    ListSimulator();
    const DeviceTables::SettingsBlock settings = DeviceTables::DeviceSettings[kSlot];
    const DeviceTables::ProgramImage program = DeviceTables::ProgramImages[kSlot];
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MessageBoxes().Clear();
        sim.SetFault(c.fault, c.n);
        ASSERT_NO_FATAL_FAILURE(ConnectFromTile(kSlot));
        EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
        EXPECT_EQ(UserDriver::ShownText(Tile(kSlot)->BtnConnect), Online(false));
        ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
        const QString text = MessageBoxes().Shown()[0].Text;
        EXPECT_TRUE(text.contains("127.0.0.1")) << text.toStdString();
        EXPECT_TRUE(text.contains(InstalledText(c.step))) << text.toStdString();
        EXPECT_TRUE(DeviceTables::DeviceSettings[kSlot] == settings);
        EXPECT_TRUE(DeviceTables::ProgramImages[kSlot] == program);
        EXPECT_TRUE(sim.WaitForConnectionCount(0, 2000));
        sim.SetFault(AmpSim::Fault::None);
    }
    MessageBoxes().Clear();
    ASSERT_NO_FATAL_FAILURE(ConnectFromTile(kSlot));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_TRUE(MessageBoxes().Shown().empty());
}

// With 32 amplifiers listed, ADD says the list is full and opens nothing.
TEST_F(BadLinksTest, AddingAThirtyThirdAmplifierIsRefusedWithAMessage) {
    FillTableFrom(1);
    bool opened = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        opened = true;
        modal->close();
    });
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[4]));  // ADD
    UserDriver::CancelWaits();
    EXPECT_FALSE(opened);
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown()[0].Text,
              InstalledText("StrCantaddnewDevicemaxdevicenumberreached"));
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d)
        EXPECT_EQ(DeviceTables::DeviceTable[d].Address, QStringLiteral("127.0.1.%1").arg(d));
}

// Datagrams that are no announcement, each sent on the program's discovery port: nothing is
// asked, probed or listed. The announcement that follows is asked about once, however often it
// comes while its question is open.
TEST_F(BadLinksTest, DamagedAnnouncementsAreIgnoredAndARepeatedOneIsAskedOnce) {
    Platform::UdpDiscovery* udp = Listening();
    ASSERT_NE(udp, nullptr);
    const std::vector<quint8> good = AmpSim::AnnouncePacket(sim.GetIdentity());
    auto with = [&](auto change) {
        std::vector<quint8> p = good;
        change(p);
        return p;
    };
    const std::vector<std::vector<quint8>> damaged = {
        {},
        {0x46},
        std::vector<quint8>(good.begin(), good.end() - 1),
        with([](auto& p) { p.push_back(0); }),
        with([](auto& p) { p[25] ^= 1; }),
        with([](auto& p) {
            p[0] = 0x47;
            p[25] = quint8(p[25] + 1);
        }),
        with([](auto& p) { p.resize(8000, 0x46); }),
    };
    for (const auto& d : damaged) ASSERT_TRUE(sim.SendDatagram(d, "127.0.0.1", udp->Port()));
    // Let them all arrive and be dealt with.
    QTest::qWait(300);
    EXPECT_TRUE(sim.Frames().empty());
    EXPECT_TRUE(MessageBoxes().Shown().empty());
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d)
        EXPECT_EQ(DeviceTables::DeviceTable[d].Listed, 0);

    MessageBoxes().QueueAnswer(MsgResult::No);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
    ASSERT_TRUE(QTest::qWaitFor([] { return DeviceTables::DeviceTable[1].Listed == -1; }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(MessageBoxes().Shown().size(), 1u);
    for (qint16 d = 2; d < DeviceTables::kSlotCount; ++d)
        EXPECT_EQ(DeviceTables::DeviceTable[d].Listed, 0);
}

// A USB amplifier being edited loses its cable: it is named once, its tile and the edit window
// show it off line, and edits go nowhere without a further message. Plugged in again (its port
// comes back under another device path), its tile connects it and edits reach it again.
TEST_F(BadLinksTest, AUsbCablePulledMidEditIsNamedOnceAndTheAmplifierConnectsAgain) {
    AmpSim::Simulator serial;
    ASSERT_NO_FATAL_FAILURE(ListOnUsb(serial, 0x00));
    ConnectThroughToolbar();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    OpenEditWindow();
    ShowEditPage(8);
    DeviceEditWindow& w = app->EditWindow().Window();
    const auto gainFrames = [&serial] {
        std::vector<std::string> out;
        for (const auto& f : serial.Frames())
            if (f.size() > 3 && f[3] == DeviceLink::CmdGain) out.push_back(AmpSim::Hex(f));
        return out;
    };
    ASSERT_TRUE(UserDriver::Type(w.GainFaders[1]->ValueBox(0), "3"));
    ASSERT_EQ(gainFrames().size(), 1u);
    MessageBoxes().Clear();

    serial.Stop();  // the cable pulled: the port is gone
    ASSERT_TRUE(
        QTest::qWaitFor([] { return DeviceTables::DeviceTable[kSlot].Connected == 0; }, 20000));
    EXPECT_EQ(UserDriver::ShownText(Tile(kSlot)->BtnConnect), Online(false));
    EXPECT_FALSE(DeviceLink::SerialLink.IsOpen());
    ASSERT_TRUE(UserDriver::Type(w.GainFaders[1]->ValueBox(0), "-2"));
    QTest::qWait(500);
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown()[0].Title, InstalledText("StrCommunicationproblem"));

    ASSERT_TRUE(serial.Start(0, "127.0.0.1", true));
    qputenv("RACKPILOT_COM_PORTS", "3=" + QByteArray::fromStdString(serial.PtyPath()));
    serial.ClearLog();
    ASSERT_NO_FATAL_FAILURE(ConnectFromTile(kSlot));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_EQ(UserDriver::ShownText(Tile(kSlot)->BtnConnect), Online(true));
    ASSERT_TRUE(UserDriver::Type(w.GainFaders[1]->ValueBox(0), "4"));
    EXPECT_EQ(gainFrames().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown().size(), 1u);
    qunsetenv("RACKPILOT_COM_PORTS");
    DeviceLink::SerialLink.Close();
}

// A listed amplifier the user has dealt with announces itself from a new address: its entry and
// tile follow without a question, and its tile connects it there.
TEST_F(BadLinksTest, AKnownAmplifierAtANewAddressIsFollowedAndConnectsThere) {
    AmpSim::Simulator moved(sim.GetIdentity());
    ASSERT_TRUE(moved.Start(sim.Port(), "127.0.0.2"));
    ListSimulator();
    DeviceTables::DeviceTable[kSlot].UniqueId = QStringLiteral("001A2B3C4D5E");
    DeviceLink::AddStringPair(Main().Discovery.LanUdidList, QStringLiteral("001A2B3C4D5E"),
                              QStringLiteral("LAN"));
    sim.Stop();  // gone from its old address
    Platform::UdpDiscovery* udp = Listening();
    ASSERT_NE(udp, nullptr);
    ASSERT_TRUE(moved.SendAnnouncement("127.0.0.1", udp->Port()));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return DeviceTables::DeviceTable[kSlot].Address == "127.0.0.2"; }, 10000));
    EXPECT_EQ(UserDriver::ShownText(Tile(kSlot)->BtnIpUSB), "127.0.0.2");
    EXPECT_TRUE(MessageBoxes().Shown().empty());
    for (qint16 d = 2; d < DeviceTables::kSlotCount; ++d)
        EXPECT_EQ(DeviceTables::DeviceTable[d].Listed, 0);

    ASSERT_NO_FATAL_FAILURE(ConnectFromTile(kSlot));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_TRUE(MessageBoxes().Shown().empty());
}

}  // namespace
