// The running program against a sender whose device port accepts and never answers, while a
// real (simulated) amplifier announces itself at the same time.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "platform/udpdiscovery.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/mainwin/discovery.h"
#include "rackpilot/mainwin/toolbridge.h"
#include "rackpilot/mainwin/tests/mainwinfixture.h"
#include "tools/ampsim/simulator.h"

namespace {

using Platform::MsgResult;
using TestSupport::MessageBoxes;

class SilentSenderTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        AmpSim::Simulator* sims[] = {&device, &silent};
        const std::string hosts[] = {"127.0.0.1", "127.0.0.2"};
        const quint16 devicePort = AmpSim::StartOnCommonPort(sims, hosts);
        ASSERT_NE(devicePort, 0);
        silent.SetIdentity({1, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66}, 0x20, "SILENT"});
        silent.SetFault(AmpSim::Fault::Silent);
        qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(devicePort));
        // A port free a moment ago; the program binds it on every interface.
        Platform::UdpDiscovery probe;
        ASSERT_EQ(probe.Start("127.0.0.1", 0), 0);
        udpPort = probe.Port();
        probe.Stop();
        qputenv("RACKPILOT_UDP_PORT", QByteArray::number(udpPort));
    }
    void TearDown() override {
        Stop();
        device.Stop();
        silent.Stop();
        qunsetenv("RACKPILOT_UDP_PORT");
        qunsetenv("RACKPILOT_DEVICE_PORT");
        MainWindowTest::TearDown();
    }

    AmpSim::Simulator device;
    AmpSim::Simulator silent;
    quint16 udpPort = 0;
};

TEST_F(SilentSenderTest, IsProbedOnceAndNeverFreezesTheWindowOrHidesARealDevice) {
    // The discovery wiring of the program's start.
    AnnounceServices announce;
    announce.InitNewDevice = [this](qint16 slot) {
        DeviceSlots::InitNewDevice(main->Curves.DeviceHooks, slot);
    };
    main = NewMain();
    announce.AeqConnected = [this] { return main->Tool.AeqConnected == -1; };
    const DiscoveryControl control =
        MakeDiscovery(*main, main->Shared(), main->Discovery, main->Services,
                      main->Curves.DeviceHooks, main->Language.Table(), announce);
    main->Services.CreateDiscovery = control.Create;
    main->Services.StartDiscovery = control.Start;
    main->Services.StopDiscovery = control.Stop;
    main->EndProgram = [this](int code) { ended.push_back(code); };
    splash = std::make_unique<SplashWindow>(main.get(), folders, locale);
    splash->EndProgram = [this](int code) { ended.push_back(code); };
    ASSERT_TRUE(splash->Form_Load());
    splash->SplashTimer_Timer();
    ASSERT_TRUE(ended.empty());
    main->TimerDiscovery_Timer();
    auto* udp = main->findChild<Platform::UdpDiscovery*>("UDP");
    ASSERT_TRUE(udp && udp->IsListening());
    QSignalSpy handled(udp, &Platform::UdpDiscovery::DeviceAnnounce);  // after the handler

    // The silent sender's probe waits; the real device announces meanwhile.
    MessageBoxes().QueueAnswer(MsgResult::No);
    ASSERT_TRUE(silent.SendAnnouncement("127.0.0.1", udpPort));
    ASSERT_TRUE(device.SendAnnouncement("127.0.0.1", udpPort));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.count() == 2; }, 15000));
    // The probes run beside the window: the real device's reply comes while the silent
    // sender's probe still waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MessageBoxes().Shown().empty(); }, 15000));
    EXPECT_EQ(silent.FrameLog().size(), 1u);
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(MessageBoxes().Shown()[0].Text.contains("SIM AMPLIFIER"));
    EXPECT_EQ(DeviceTables::DeviceTable[1].Address, "127.0.0.1");
    EXPECT_EQ(DeviceTables::DeviceTable[1].Listed, -1);
    ASSERT_NE(Tile(1), nullptr);

    // Every later announcement of the silent sender is dealt with at once, without a probe.
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        QElapsedTimer sent;
        sent.start();
        ASSERT_TRUE(silent.SendAnnouncement("127.0.0.1", udpPort));
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled.count() == 2 + i; }, 5000));
        EXPECT_LT(sent.elapsed(), 1500);  // no wait for a reply (a probe waits seconds)
    }
    EXPECT_EQ(silent.FrameLog().size(), 1u);
    EXPECT_EQ(DeviceTables::DeviceTable[2].Listed, 0);
    EXPECT_EQ(MessageBoxes().Shown().size(), 1u);
}

}  // namespace
