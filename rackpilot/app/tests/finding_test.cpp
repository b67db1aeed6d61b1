// Finding amplifiers as a user does, and the program's end while a model probe still waits.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <array>
#include <string>

#include "platform/udpdiscovery.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/adddevicedialog.h"

namespace {

using Platform::MsgResult;
using TestSupport::MessageBoxes;

class FindingTest : public ProgramTest {
protected:
    // The next connect offer answered as a user does: YES to the question, then the dialog's
    // connect choice and OK; offered says whether the dialog came.
    void AcceptConnectOffer(bool& offered) {
        UserDriver::WhenModal([&offered](QWidget* modal) {
            auto* dialog = qobject_cast<ConnectDialog*>(modal);
            offered = dialog != nullptr;
            if (!dialog) return;
            EXPECT_TRUE(UserDriver::Click(dialog->OptionModeConnect[1]));
            EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
        });
        MessageBoxes().QueueAnswer(MsgResult::Yes);  // "Do you want to connect"
    }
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
    // FIND, the range 127.0.0.1 .. 127.0.0.<last> typed and OK: false on a PC without network,
    // where no range can be set.
    bool SearchLoopback(const char* last = "1") {
        bool searched = false;
        EXPECT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[3], [&](QWidget* dialog) {
            auto* tcp = dialog->findChild<QCheckBox*>("LinkCheckTcpIp");
            ASSERT_NE(tcp, nullptr);
            if (!tcp->isChecked()) return;
            const auto box = [dialog](int i) {
                return dialog->findChild<QLineEdit*>(QStringLiteral("TextSeveralIP_%1").arg(i));
            };
            const std::pair<int, const char*> typed[] = {
                {0, "127"}, {1, "0"}, {2, "0"}, {3, "1"}, {7, last}};
            for (const auto& [i, text] : typed) ASSERT_TRUE(UserDriver::Type(box(i), text, false));
            EXPECT_EQ(box(4)->text(), "127");
            ASSERT_TRUE(UserDriver::AnswerDialog(dialog, InstalledText("StrOK")));
            searched = true;
            // The dialog closes itself once the answering amplifiers have been identified.
            EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 15000));
        }));
        return searched;
    }
    // The close button of the window's frame: the window system asks the window to close.
    static void CloseFromItsFrame(QWidget* w) {
        ASSERT_NE(w->windowHandle(), nullptr);
        w->windowHandle()->close();
    }
};

// The simulator's identity as the tile and the device table show it after it was found.
void ExpectFound(const AmpSim::Simulator& sim, qint16 slot) {
    const DeviceEntry& e = DeviceTables::DeviceTable[slot];
    EXPECT_EQ(e.Listed, -1);
    EXPECT_EQ(e.Connected, 0);
    EXPECT_EQ(e.Address, "127.0.0.1");
    EXPECT_EQ(e.Link, 2);
    EXPECT_EQ(e.ModelCode, qint16(sim.GetIdentity().modelByte >> 4));
}

TEST_F(FindingTest, AnAnnouncedAmplifierIsOfferedListedAndConnectedOnYes) {
    Platform::UdpDiscovery* udp = Listening();
    ASSERT_NE(udp, nullptr);
    bool connectOffered = false;
    AcceptConnectOffer(connectOffered);
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return connectOffered && !QApplication::activeModalWidget(); }, 10000));
    ASSERT_FALSE(MessageBoxes().Shown().empty());
    EXPECT_TRUE(MessageBoxes().Shown()[0].Text.contains("SIM AMPLIFIER@127.0.0.1"))
        << MessageBoxes().Shown()[0].Text.toStdString();
    const auto frames = sim.FrameLog();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], "F0 46 00 EF 00 00 00 00 00 00 00 00 F7");  // the model probe
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    ASSERT_NE(Tile(kSlot), nullptr);
    EXPECT_TRUE(UserDriver::Reachable(Tile(kSlot)->ImageEditDev));
}

// A stream of senders that never answer the model probe (new addresses all the time: some accept
// the connection and stay silent, the others refuse it) keeps no amplifier announcing itself
// among them from being offered for connection: many more of them than a minute's worth of
// probes came first, and they go on meanwhile.
TEST_F(FindingTest, SilentSendersNeverKeepAnAnnouncedAmplifierFromBeingOffered) {
    Platform::UdpDiscovery* udp = Listening();
    ASSERT_NE(udp, nullptr);
    std::array<AmpSim::Simulator, 12> hanging;
    for (std::size_t i = 0; i < hanging.size(); ++i) {
        ASSERT_TRUE(hanging[i].Start(sim.Port(), "127.0.0." + std::to_string(10 + i)));
        hanging[i].SetFault(AmpSim::Fault::Silent);
        hanging[i].SetIdentity({1, {0x11, 0x22, 0x33, 0x44, 0x55, quint8(i)}, 0x20, "SILENT"});
    }
    int next = 0;  // senders 127.0.0.10 .. 127.0.0.249, the first twelve the hanging ones
    const auto silentAnnounces = [&] {
        const int i = next++ % 240;
        if (i < int(hanging.size()))
            return hanging[std::size_t(i)].SendAnnouncement("127.0.0.1", udp->Port());
        const auto packet = AmpSim::AnnouncePacket(
            {1, {0x22, 0x33, 0x44, 0x55, 0x66, quint8(i)}, 0x20, "REFUSING"});
        return AmpSim::SendDatagramFrom("127.0.0." + std::to_string(10 + i), packet, "127.0.0.1",
                                        udp->Port());
    };
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(silentAnnounces());
        QTest::qWait(20);
    }

    bool connectOffered = false;
    AcceptConnectOffer(connectOffered);
    QTimer stream, amplifier;
    QObject::connect(&stream, &QTimer::timeout, [&] { silentAnnounces(); });
    QObject::connect(&amplifier, &QTimer::timeout,
                     [&] { sim.SendAnnouncement("127.0.0.1", udp->Port()); });
    stream.start(50);
    amplifier.start(1000);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
    const bool offered = QTest::qWaitFor([&] { return connectOffered; }, 5000);
    const qint64 took = clock.elapsed();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 10000));
    stream.stop();
    amplifier.stop();
    EXPECT_TRUE(offered) << "not offered within " << took << " ms";
    ASSERT_FALSE(MessageBoxes().Shown().empty());
    EXPECT_TRUE(MessageBoxes().Shown()[0].Text.contains("SIM AMPLIFIER@127.0.0.1"))
        << MessageBoxes().Shown()[0].Text.toStdString();
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    for (qint16 d = 2; d < DeviceTables::kSlotCount; ++d)
        EXPECT_EQ(DeviceTables::DeviceTable[d].Listed, 0);
}

TEST_F(FindingTest, ATypedAddressListsTheAmplifierWhichThenConnects) {
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[4], [this](QWidget* modal) {  // ADD
        auto* dialog = qobject_cast<AddDeviceDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The model list: another model first, then the amplifier's own.
        const auto model = [](int code) {
            const std::string_view n = DeviceTables::ModelNames[std::size_t(code)];
            return QString::fromLatin1(n.data(), qsizetype(n.size()));
        };
        for (int code : {8, 0}) {
            ASSERT_TRUE(UserDriver::Click(dialog->LabelDeviceSelected));
            ASSERT_TRUE(UserDriver::ChooseMenuItem(model(code)));
            EXPECT_EQ(dialog->LabelDeviceSelectedFix->text(), model(code));
            EXPECT_EQ(Main().AddDevice.Model, code);
            // The name is drawn whole inside the box's frame, centred in its height.
            const QLabel* name = dialog->LabelDeviceSelectedFix;
            const QRect box = dialog->LabelDeviceSelected->rect();
            EXPECT_GE(name->geometry().left(), box.left() + 3);
            EXPECT_LE(name->geometry().right(), box.right() - 3);
            EXPECT_GE(name->width(), name->sizeHint().width());
            EXPECT_LE(std::abs(name->geometry().center().y() - box.center().y()), 1);
        }
        ASSERT_TRUE(UserDriver::Click(dialog->LinkOptions[2]));  // TCP/IP
        const char* const octets[4] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(UserDriver::Type(dialog->TextSeveralIP[i], octets[i], false));
        ASSERT_TRUE(UserDriver::Click(dialog->LabelButton[0]));  // ADD
    }));
    ASSERT_NE(Tile(kSlot), nullptr);
    ExpectFound(sim, kSlot);
    EXPECT_TRUE(sim.Frames().empty());  // listed, nothing sent yet
    EXPECT_TRUE(MessageBoxes().Shown().empty());

    ConnectThroughToolbar();
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_FALSE(FramesOf(DeviceLink::CmdIdentify).empty());
}

TEST_F(FindingTest, TheSearchFindsTheAmplifierInTheTypedRangeAndListsIt) {
    if (!SearchLoopback()) GTEST_SKIP() << "no network on this PC: the search range cannot be set";
    ASSERT_NE(Tile(kSlot), nullptr);
    ExpectFound(sim, kSlot);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].UniqueId, "001A2B3C4D5E");
    // Identified, then released again.
    const auto frames = sim.FrameLog();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], "F0 46 00 00 00 00 00 00 00 00 00 00 F7");
    EXPECT_EQ(frames[1].substr(9, 2), "0F");
    EXPECT_TRUE(MessageBoxes().Shown().empty());
}

// An amplifier reporting a model code the program has no layout for is not listed: it would
// be connected and edited with the channels of no model.
TEST_F(FindingTest, TheSearchLeavesOutAnAmplifierOfAnUnknownModel) {
    AmpSim::Identity id = sim.GetIdentity();
    id.modelByte = 0xC1;  // model 12, variant 1
    sim.SetIdentity(id);
    if (!SearchLoopback()) GTEST_SKIP() << "no network on this PC: the search range cannot be set";
    EXPECT_EQ(Tile(kSlot), nullptr);
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d)
        EXPECT_EQ(DeviceTables::DeviceTable[d].Listed, 0);
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown()[0].Text, InstalledText("StrNonewDevicesfound"));
}

// A listed amplifier that has moved to another address is found there by the search: its own
// tile follows it, and no second tile stands for the same amplifier.
TEST_F(FindingTest, TheSearchMovesAListedAmplifierFoundAtANewAddressInsteadOfListingItTwice) {
    AmpSim::Simulator moved(sim.GetIdentity());
    ASSERT_TRUE(moved.Start(sim.Port(), "127.0.0.2"));
    ListSimulator();
    DeviceTables::DeviceTable[kSlot].UniqueId = QStringLiteral("001A2B3C4D5E");
    sim.Stop();
    if (!SearchLoopback("2"))
        GTEST_SKIP() << "no network on this PC: the search range cannot be set";
    EXPECT_EQ(moved.FrameLog().size(), 2u);  // identified and released
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Address, "127.0.0.2");
    EXPECT_EQ(UserDriver::ShownText(Tile(kSlot)->BtnIpUSB), "127.0.0.2");
    for (qint16 d = 2; d < DeviceTables::kSlotCount; ++d)
        EXPECT_EQ(DeviceTables::DeviceTable[d].Listed, 0);

    ConnectThroughToolbar();
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
}

TEST_F(FindingTest, AnAmplifierFoundWithEveryDeviceSlotTakenIsReportedAsNotAdded) {
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) {
        DeviceEntry& e = DeviceTables::DeviceTable[d];
        e.Listed = -1;
        e.Link = 2;
        e.Address = QStringLiteral("10.0.0.%1").arg(d);
        e.Name = QStringLiteral("AMP %1").arg(d);
        TileGrid::AssignFreeCell(d);
        DeviceSlots::ShowDeviceTile(d);
    }
    if (!SearchLoopback()) GTEST_SKIP() << "no network on this PC: the search range cannot be set";
    EXPECT_EQ(sim.FrameLog().size(), 2u);  // found and released
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown()[0].Text,
              InstalledText("StrCantaddnewDevicemaxdevicenumberreached"));
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d)
        EXPECT_EQ(DeviceTables::DeviceTable[d].Address, QStringLiteral("10.0.0.%1").arg(d));
}

TEST_F(FindingTest, ClosingWhileAModelProbeWaitsEndsTheProbeAtOnce) {
    Platform::UdpDiscovery* udp = Listening();
    ASSERT_NE(udp, nullptr);
    sim.SetFault(AmpSim::Fault::Silent);  // accepts the probe's connection, never answers
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sim.Frames().empty(); }, 5000));
    EXPECT_EQ(ProgramTesting::Hex(sim.Frames()[0]), "F0 46 00 EF 00 00 00 00 00 00 00 00 F7");
    ASSERT_EQ(sim.ConnectionCount(), 1);  // the probe waits for its reply (4 s)

    MessageBoxes().QueueAnswer(MsgResult::Yes);  // "are you sure"
    CloseFromItsFrame(&Main());
    EXPECT_EQ(ended, std::vector<int>{0});
    // Discovery stopped on the way out: the probe is gone before the program itself.
    EXPECT_TRUE(sim.WaitForConnectionCount(0, 1000));

    // main() returns: the program goes while nothing of the probe is left to outlive it.
    QElapsedTimer clock;
    clock.start();
    app.reset();
    splash.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(sim.ConnectionCount(), 0);
    EXPECT_EQ(sim.Frames().size(), 1u);
}

TEST_F(FindingTest, TheExitQuestionKeepsTheProgramOnNoAndReleasesAndSavesOnYes) {
    ListSimulator();
    ConnectThroughToolbar();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    sim.ClearLog();
    const QString session = home.filePath("tmpPrj.prj");
    QFile::remove(session);

    MessageBoxes().QueueAnswer(MsgResult::No);
    CloseFromItsFrame(&Main());
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(DeviceLink::Busy, 0);
    EXPECT_TRUE(FramesOf(DeviceLink::CmdRelease).empty());

    MessageBoxes().QueueAnswer(MsgResult::Yes);
    CloseFromItsFrame(&Main());
    EXPECT_EQ(ended, std::vector<int>{0});
    ASSERT_EQ(FramesOf(DeviceLink::CmdRelease).size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(session));
    EXPECT_EQ(MessageBoxes().Shown().size(), 2u);  // the two questions, no error
}

TEST_F(FindingTest, AProbeStillWaitingWhenTheProgramGoesIsJoinedNotLeftRunning) {
    // The program torn down without the close question (a session ended from outside).
    Platform::UdpDiscovery* udp = Listening();
    ASSERT_NE(udp, nullptr);
    sim.SetFault(AmpSim::Fault::Silent);
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sim.Frames().empty(); }, 5000));
    ASSERT_EQ(sim.ConnectionCount(), 1);
    QElapsedTimer clock;
    clock.start();
    app.reset();
    splash.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(sim.WaitForConnectionCount(0, 200));
}

}  // namespace

namespace {

// The accent colour of the tile's picture: one per picture, as the user tells them apart.
QString PictureAccent(DeviceTileWidget* tile) {
    const QImage shown = tile->ImageDevice->grab().toImage();
    return shown.pixelColor(int(shown.width() * 0.15), shown.height() / 2).name();
}

// A listed amplifier that announces itself as another model: its tile's picture follows, both
// when the user is asked about it and when it was known already.
TEST_F(FindingTest, AListedAmplifierAnnouncedAsAnotherModelShowsThatModelsPicture) {
    const QString kPictureOf[3] = {"#faa01c", "#50aafa", "#a0dc5a"};
    const auto becomeModel = [&](quint8 modelByte) {
        AmpSim::Identity id = sim.GetIdentity();
        id.modelByte = modelByte;
        sim.SetIdentity(id);
    };
    const auto announceAs = [&](quint8 modelByte) {
        becomeModel(modelByte);
        Platform::UdpDiscovery* udp = Listening();
        ASSERT_NE(udp, nullptr);
        ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", udp->Port()));
        const qint16 model = qint16(modelByte >> 4);
        ASSERT_TRUE(QTest::qWaitFor(
            [model] { return DeviceTables::DeviceTable[kSlot].ModelCode == model; }, 10000));
    };
    becomeModel(0x80);
    ASSERT_NO_FATAL_FAILURE(ListSimulator());
    DeviceTables::DeviceTable[kSlot].UniqueId = QStringLiteral("001A2B3C4D5E");
    ASSERT_EQ(PictureAccent(Tile(kSlot)), kPictureOf[0]);

    MessageBoxes().QueueAnswer(MsgResult::No);  // "Do you want to continue"
    ASSERT_NO_FATAL_FAILURE(announceAs(0x10));
    EXPECT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(PictureAccent(Tile(kSlot)), kPictureOf[1]);

    ASSERT_NO_FATAL_FAILURE(announceAs(0x20));  // known now: nothing is asked
    EXPECT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(PictureAccent(Tile(kSlot)), kPictureOf[2]);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
}

TEST_F(FindingTest, AnAddressTypedWithTheWrongModelIsRefusedWhenItsTileConnects) {
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[4], [](QWidget* modal) {  // ADD
        auto* dialog = qobject_cast<AddDeviceDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        const std::string_view other = DeviceTables::ModelNames[8];  // not the amplifier's model
        ASSERT_TRUE(UserDriver::Click(dialog->LabelDeviceSelected));
        ASSERT_TRUE(
            UserDriver::ChooseMenuItem(QString::fromLatin1(other.data(), qsizetype(other.size()))));
        ASSERT_TRUE(UserDriver::Click(dialog->LinkOptions[2]));
        const char* const octets[4] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(UserDriver::Type(dialog->TextSeveralIP[i], octets[i], false));
        ASSERT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
    }));
    ASSERT_NE(Tile(kSlot), nullptr);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].ModelCode, 8);

    ASSERT_TRUE(UserDriver::ClickIntoDialog(Tile(kSlot)->LabelConnect, [](QWidget* modal) {
        auto* dialog = qobject_cast<ConnectDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(UserDriver::Click(dialog->OptionModeConnect[1]));
        EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
    }));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    ASSERT_FALSE(MessageBoxes().Shown().empty());
    EXPECT_EQ(MessageBoxes().Shown().back().Text, InstalledText("StrDevicemismatch"));
    // Identified, then let go: nothing was read or written.
    EXPECT_EQ(FramesOf(DeviceLink::CmdIdentify).size(), 1u);
    EXPECT_TRUE(FramesOf(DeviceLink::CmdReadBlock).empty());
    EXPECT_TRUE(QTest::qWaitFor([this] { return sim.ConnectionCount() == 0; }, 2000));
}

}  // namespace

namespace {

// The search range as a user types it, key by key. A field left empty is refused at OK and
// nothing is searched; the last field gives way to the first only once its typing is done, so
// 127.0.0.10 .. 127.0.0.50 is searched as typed (on the way to 50 the field reads 5).
TEST_F(FindingTest, TheSearchRefusesAnIncompleteRangeAndSearchesTheRangeAsTyped) {
    AmpSim::Simulator other;  // a second amplifier, at 127.0.0.20
    ASSERT_TRUE(other.Start(sim.Port(), "127.0.0.20"));
    bool searched = false;
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[3], [&](QWidget* dialog) {
        auto* tcp = dialog->findChild<QCheckBox*>("LinkCheckTcpIp");
        ASSERT_NE(tcp, nullptr);
        if (!tcp->isChecked()) return;
        const auto box = [dialog](int i) {
            return dialog->findChild<QLineEdit*>(QStringLiteral("TextSeveralIP_%1").arg(i));
        };
        // The last field first: the first field gives way when typed above it.
        const std::pair<int, const char*> typed[] = {
            {0, "127"}, {1, "0"}, {2, "0"}, {7, "200"}, {3, "10"}, {7, "50"}};
        for (const auto& [i, text] : typed) ASSERT_TRUE(UserDriver::Type(box(i), text, false));
        EXPECT_EQ(box(7)->text(), "50");
        for (int i : {2, 7}) {
            SCOPED_TRACE(i);
            const QString kept = box(i)->text();
            ASSERT_TRUE(UserDriver::Type(box(i), "x", false));
            EXPECT_EQ(box(i)->text(), "");
            MessageBoxes().Clear();
            ASSERT_TRUE(UserDriver::AnswerDialog(dialog, InstalledText("StrOK")));
            ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
            EXPECT_EQ(MessageBoxes().Shown()[0].Text, InstalledText("StrWrongIP"));
            EXPECT_TRUE(dialog->isVisible());
            ASSERT_TRUE(UserDriver::Type(box(i), kept, false));
        }
        EXPECT_TRUE(other.Frames().empty());
        ASSERT_TRUE(UserDriver::AnswerDialog(dialog, InstalledText("StrOK")));
        searched = true;
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 15000));
    }));
    if (!searched) GTEST_SKIP() << "no network on this PC: the search range cannot be set";
    EXPECT_EQ(app->SearchRange()[3], 10);
    EXPECT_EQ(app->SearchRange()[7], 50);
    ASSERT_NE(Tile(kSlot), nullptr);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Address, "127.0.0.20");
    EXPECT_EQ(other.FrameLog().size(), 2u);  // identified and released
    EXPECT_TRUE(sim.Frames().empty());
}

// The add dialog's address as a user types it: each field is held to its range while typed, a
// field left empty, an address already listed and a second USB device are refused with the
// dialog left open and nothing added; "010" is read as 10.
TEST_F(FindingTest, TheAddDialogRefusesBadAndTakenAddressesAndASecondUsbDevice) {
    ListSimulator();
    DeviceEntry& usb = DeviceTables::DeviceTable[2];
    usb.Listed = -1;
    usb.Link = 0;
    usb.Address = QStringLiteral("USB");
    usb.ModelCode = 8;
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[4], [](QWidget* modal) {
        auto* dialog = qobject_cast<AddDeviceDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        struct Case {
            int link;                  // the option clicked: 0 USB, 2 TCP/IP
            QStringList octets;        // typed into the four fields
            QStringList shown;         // what the fields then show
            const char* refusal;       // the message key; nullptr: added
        };
        const Case kCases[] = {
            {2, {"127", "x", "0", "1"}, {"127", "", "0", "1"}, "StrInvalidIPaddress"},
            {2, {"127", "0", "0", "1"}, {"127", "0", "0", "1"}, "StrDevicewithIPaddressalreadyadded"},
            {0, {}, {}, "StrDevicewithUSBisalreadyqdded"},
            {2, {"0", "300", "010", "255"}, {"1", "255", "010", "254"}, nullptr},
        };
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.octets.join('.').toStdString());
            ASSERT_TRUE(UserDriver::Click(dialog->LinkOptions[c.link]));
            for (int i = 0; i < c.octets.size(); ++i) {
                ASSERT_TRUE(UserDriver::Type(dialog->TextSeveralIP[i], c.octets[i], false));
                EXPECT_EQ(dialog->TextSeveralIP[i]->text(), c.shown[i]);
            }
            MessageBoxes().Clear();
            ASSERT_TRUE(UserDriver::Click(dialog->LabelButton[0]));  // ADD
            if (!c.refusal) break;
            ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
            EXPECT_EQ(MessageBoxes().Shown()[0].Text, InstalledText(c.refusal));
            EXPECT_TRUE(dialog->isVisible());
            for (qint16 d = 3; d < DeviceTables::kSlotCount; ++d)
                EXPECT_EQ(DeviceTables::DeviceTable[d].Listed, 0);
        }
    }));
    EXPECT_TRUE(MessageBoxes().Shown().empty());
    ASSERT_NE(Tile(3), nullptr);
    EXPECT_EQ(DeviceTables::DeviceTable[3].Address, "1.255.10.254");
    EXPECT_EQ(UserDriver::ShownText(Tile(3)->BtnIpUSB), "1.255.10.254");
    EXPECT_TRUE(sim.Frames().empty());
}

// The close and cancel buttons of the front door's dialogs, each after an edit: the dialog goes,
// nothing is listed, connected or changed, nothing reaches the amplifier and nothing is said.
TEST_F(FindingTest, EachFrontDoorDialogsCloseButtonChangesNothing) {
    ListSimulator();
    const DeviceEntry listed = DeviceTables::DeviceTable[kSlot];
    struct Case {
        const char* name;
        QWidget* opener;
        const char* closeKey;
        QString typed;  // typed into the dialog's first address box before closing
    };
    const Case kCases[] = {
        {"connect", Main().ImageButton[5], "StrCANCEL", QString()},
        {"add device", Main().ImageButton[4], "StrCLOSE", QStringLiteral("10")},
        {"search", Main().ImageButton[3], "StrCLOSE", QStringLiteral("10")},
        {"change link", Tile(kSlot)->BtnIpUSB, "StrCLOSE", QStringLiteral("10")},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        bool closed = false;
        ASSERT_TRUE(UserDriver::ClickIntoDialog(c.opener, [&](QWidget* dialog) {
            if (!c.typed.isEmpty()) {
                const auto boxes = dialog->findChildren<QLineEdit*>();
                auto first = std::find_if(boxes.begin(), boxes.end(), [](QLineEdit* b) {
                    return b->isVisible() && b->isEnabled() && !b->isReadOnly();
                });
                if (first != boxes.end()) {
                    EXPECT_TRUE(UserDriver::Type(*first, c.typed, false));
                }
            }
            ASSERT_TRUE(UserDriver::AnswerDialog(dialog, InstalledText(c.closeKey)));
            closed = QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 2000);
        }));
        EXPECT_TRUE(closed);
        EXPECT_EQ(DeviceTables::DeviceTable[kSlot], listed);
        for (qint16 d = 2; d < DeviceTables::kSlotCount; ++d)
            EXPECT_EQ(DeviceTables::DeviceTable[d].Listed, 0);
        EXPECT_TRUE(sim.Frames().empty());
        EXPECT_TRUE(MessageBoxes().Shown().empty());
    }
}

}  // namespace
