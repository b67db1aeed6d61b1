// Meter poll: one meter read per connected device per tick, decoding, idle records.
#include <QTimer>

#include "rackpilot/mainwin/tests/livefixture.h"

using MeterPollTest = LiveTest;

// Ten ticks: one exact meter frame per tick to the connected device, none to a listed one that
// is not connected, whose meters show the idle record.
TEST_F(MeterPollTest, TenTicksPollOnlyConnectedDevices) {
    DeviceEntry listed;
    listed.Listed = -1;
    listed.EditOpen = -1;
    DeviceTables::DeviceTable[2] = listed;
    views.Slots.EditChannel[2] = 8;
    for (int t = 0; t < 10; ++t) MeterPoll::TimerVuMeter_Timer(curves, blockServices, views);
    const auto frames = sim.Frames();
    ASSERT_EQ(frames.size(), 10u);
    for (const auto& f : frames) EXPECT_EQ(ToHex(f), "F0 46 01 1B 00 00 00 00 00 00 00 00 F7");
    EXPECT_TRUE(views.Meters.contains("lvl 2 0 -48 0 0"));
    EXPECT_TRUE(views.Meters.contains("lvl 2 7 -48 0 0"));
    EXPECT_TRUE(views.Meters.contains("temp 3 25"));
}

TEST_F(MeterPollTest, ConnectDialogSkipsTheTick) {
    views.DialogOpen = -1;
    MeterPoll::TimerVuMeter_Timer(curves, blockServices, views);
    EXPECT_TRUE(sim.Frames().empty());
}

// A level byte 0x3C is +12 dB; clip and limit come from bits 6 and 7 of any of the three points.
TEST_F(MeterPollTest, LevelsAndFlagsDecode) {
    std::vector<quint8> status(50, 0);
    status[1] = 0x3C;              // input 1, point 0
    status[1 + 8] = 0x40 | 0x30;   // point 2: clip, level 0
    status[13] = 0x3C | 0x80;      // output 1, point 0: bit 7 ignored for outputs
    status[25] = 0x80 | 100;       // compressor of output 1 acting, -10 dB
    sim.SetMeterStatus(status);
    DeviceTables::DeviceTable[kDev].EditOpen = -1;
    views.Slots.EditChannel[kDev] = 1;
    MeterPoll::TimerVuMeter_Timer(curves, blockServices, views);
    EXPECT_EQ(views.Meters.mid(0, 3), (QStringList{"chn 1 1 0 12 1 0", "chn 1 1 1 -48 1 0",
                                                   "chn 1 1 2 0 1 0"}));
    views.Meters.clear();
    views.Slots.EditChannel[kDev] = 5;
    MeterPoll::TimerVuMeter_Timer(curves, blockServices, views);
    EXPECT_EQ(views.Meters, (QStringList{"chn 1 5 0 12 0 1", "chn 1 5 1 -48 0 1",
                                         "chn 1 5 2 -48 0 1", "comp -10 4"}));
}

// A device that stops answering shows idle values in the same tick and is not polled again.
TEST_F(MeterPollTest, FailedExchangeGoesIdleAndOffline) {
    std::vector<quint8> status(50, 0x3C);
    sim.SetMeterStatus(status);
    DeviceTables::DeviceTable[kDev].EditOpen = -1;
    views.Slots.EditChannel[kDev] = 8;
    sim.SetFault(AmpSim::Fault::DropAtNthFrame, 1);
    MeterPoll::TimerVuMeter_Timer(curves, blockServices, views);
    EXPECT_EQ(DeviceTables::DeviceTable[kDev].Connected, 0);
    EXPECT_TRUE(views.Meters.contains("lvl 1 0 -48 0 0"));
    sim.SetFault(AmpSim::Fault::None);
    sim.ClearLog();
    MeterPoll::TimerVuMeter_Timer(curves, blockServices, views);
    EXPECT_TRUE(sim.Frames().empty());
}

TEST(MeterPollMath, GroupBarWidths) {
    struct Case { int db; qint32 width; };
    const Case cases[] = {{-63, -1}, {-50, -1}, {-49, 7}, {-35, 105}, {-20, 240}, {-5, 375},
                          {-2, 420}, {-1, 435}, {0, 465}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        EXPECT_EQ(MeterPoll::GroupBarWidth(c.db), c.width);
    }
}

// Scale codes: a load the model's meters do not keep (4 ohms on every model) counts as 8 ohms;
// kept line modes read in volts.
TEST_F(MeterPollTest, OutputScaleCodes) {
    struct Case { qint16 model; quint8 load; qint16 unit, code; };
    const Case cases[] = {{0, 3, 3, 4}, {0, 4, 3, 4}, {1, 4, 3, 6}, {0, 1, 5, 2}, {0, 1, 3, 2},
                          {3, 2, 5, 5}, {8, 2, 3, 4}, {8, 1, 3, 2}, {6, 1, 3, 4}, {6, 4, 3, 6},
                          {6, 0, 5, 5}, {1, 3, 5, 5}, {0, 0, 2, 2}, {0, 0, 4, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model * 100 + c.load * 10 + c.unit);
        DeviceTables::DeviceTable[kDev].ModelCode = c.model;
        DeviceTables::ProgramImages[kDev][DeviceTables::ProgramField::kOutputModes] =
            c.load;  // output 0
        EXPECT_EQ(MeterPoll::OutputScaleCode(kDev, 4, c.unit), c.code);
    }
}

TEST_F(MeterPollTest, SetOutScaleOnlyForTheOpenWindow) {
    DeviceTables::DeviceTable[kDev].ModelCode = 1;  // its meters know 2 ohms
    DeviceTables::ProgramImages[kDev][DeviceTables::ProgramField::kOutputModes + 1] =
        0x04;  // output 2: 2 Ohm
    views.Unit = 3;
    MeterPoll::SetOutScale(views, kDev);
    EXPECT_TRUE(views.Meters.isEmpty());
    DeviceTables::DeviceTable[kDev].EditOpen = -1;
    views.Slots.EditChannel[kDev] = 6;
    MeterPoll::SetOutScale(views, kDev);
    EXPECT_EQ(views.Meters, (QStringList{"level scale 1 4 4", "level scale 1 5 4",
                                         "level scale 1 6 6", "level scale 1 7 4",
                                         "channel scale 1 6 6", "units 1 6"}));
}

// The timer restarts after the tick's work, so the next tick is one interval after it.
TEST_F(MeterPollTest, TickRestartsItsTimer) {
    QTimer timer;
    timer.setInterval(5000);
    MeterPoll::TimerVuMeter_Timer(curves, blockServices, views, &timer);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), MeterPoll::kMeterIntervalMs);
}
