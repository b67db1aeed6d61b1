// The main window's discovery hooks, from a datagram to the connect dialog.
#include "rackpilot/mainwin/discovery.h"

#include <gtest/gtest.h>

#include <QTest>

#include "platform/udpdiscovery.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/mainwin/tests/announcefixture.h"

namespace {

class InstalledDiscoveryTest : public DiscoveryTest {
protected:
    // The receiver takes its port from RACKPILOT_UDP_PORT, so a port known to be free has to be in
    // the environment before the test starts discovery.
    void SetUp() override {
        DiscoveryTest::SetUp();
        // A port free a moment ago; the receiver binds it on every interface.
        Platform::UdpDiscovery probe;
        // Port 0 lets the system choose a free port. Port() is read while the probe is still
        // bound, and the probe is then stopped so the receiver can bind the same number.
        ASSERT_EQ(probe.Start("127.0.0.1", 0), 0);
        port = probe.Port();
        probe.Stop();
        qputenv("RACKPILOT_UDP_PORT", QByteArray::number(port));
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a variable left behind would reach
        // later tests.
        qunsetenv("RACKPILOT_UDP_PORT");
        DiscoveryTest::TearDown();
    }
    MainWindowState::ServiceHooks services;  // the main window's
    quint16 port = 0;
};

TEST_F(InstalledDiscoveryTest, AnnouncementLeadsToTheConnectDialogForItsSlot) {
    QObject owner;
    SharedWindowState shared;  // the main window's
    const DiscoveryControl control =
        MakeDiscovery(owner, shared, lists, services, curves, language.Table());
    services.CreateDiscovery = control.Create;
    services.StartDiscovery = control.Start;
    services.StopDiscovery = control.Stop;
    struct Seen {
        qint16 device, busy, dialogOpen;
    };
    std::vector<Seen> seen;
    // Busy and ConnectDialogOpen are -1 just while the dialog hook runs and back to 0 afterwards,
    // so they have to be sampled inside the hook.
    services.ShowConnectDialog = [&](qint16 slot) {
        seen.push_back({slot, DeviceLink::Busy, shared.ConnectDialogOpen});
    };
    services.CreateDiscovery();
    services.CreateDiscovery();  // one object only
    ASSERT_EQ(owner.findChildren<Platform::UdpDiscovery*>().size(), 1);
    auto* udp = owner.findChild<Platform::UdpDiscovery*>("UDP");
    EXPECT_FALSE(udp->IsListening());  // idle until started
    services.StartDiscovery();
    ASSERT_TRUE(udp->IsListening());
    EXPECT_EQ(udp->Port(), port);

    // The answer is queued before the datagram goes out, because the question comes up while
    // qWaitFor is running events.
    Boxes().QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(sim.SendAnnouncement("127.0.0.1", port));
    // Waiting with qWaitFor keeps the event loop turning, which the socket needs to deliver the
    // datagram; a blocking sleep would never see it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 5000));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].device, 1);
    EXPECT_EQ(seen[0].busy, -1);
    EXPECT_EQ(seen[0].dialogOpen, -1);
    EXPECT_EQ(DeviceLink::Busy, 0);
    EXPECT_EQ(shared.ConnectDialogOpen, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[1].Listed, -1);

    services.StopDiscovery();
    EXPECT_FALSE(udp->IsListening());
}

}  // namespace
