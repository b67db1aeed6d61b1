// The open window follows the meter poll and the device change follow-up.
#include <QTimer>

#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/editwin/editliveviews.h"
#include "rackpilot/editwin/tests/editwinfixture.h"
#include "rackpilot/mainwin/autoupdates.h"
#include "rackpilot/mainwin/meterpoll.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/meters/channelmeter.h"
#include "rackpilot/meters/meterface.h"

namespace {
// Checks that the open edit window follows the meter poll. The fixture attaches an EditLiveViews
// to the window; two tests load status bytes into the simulated device, call the poll's timer
// function directly and read back segment colours or a fader's text. The scale test reopens the
// window for each unit and gain instead, with the output unit set by hand in this view.
class UnitViews : public AutoUpdates::LiveViews {
public:
    qint16 OutputUnit() override { return Unit; }
    qint16 Unit = 5;
};

class EditLiveTest : public EditWinTest {
protected:
    void SetUp() override {
        EditWinTest::SetUp();
        live = std::make_unique<EditLiveViews>(rest, W());
        W().Live = live.get();
    }
    void TearDown() override {
        // The window lets go of the views before they are destroyed, so W().Live never points at a
        // dead object while the base class takes the rest down.
        W().Live = nullptr;
        live.reset();
        EditWinTest::TearDown();
    }
    void MeterStatus(std::vector<quint8> status) {
        status.resize(50, 0);
        sim.SetMeterStatus(status);
    }
    QStringList Labels(const MeterScale::MeterFace& face) {
        QStringList out;
        for (int j = 2; j <= 14; ++j) out << face.ScaleCaptions[j].trimmed();
        return out;
    }

    UnitViews rest;
    std::unique_ptr<EditLiveViews> live;
};
}  // namespace

TEST_F(EditLiveTest, MetersFollowTheMeterBytesOfTheShownPage) {
    slotState.EditChannel[kDev] = 8;
    Open(kDev);
    // A meter byte is the level plus 48: 54 is +6 dB on input A, and 60 in byte 20 is +12 dB on
    // output 1.
    MeterStatus({54, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 48 + 12});
    MeterPoll::TimerVuMeter_Timer(curves, blockServices, *live);
    const auto& in = W().LevelMeters[0]->Face().Segments;  // +6 dB: positions 2..12 lit
    EXPECT_EQ(in[1], MeterScale::kOff);
    EXPECT_EQ(in[2], MeterScale::kGreen);
    EXPECT_EQ(W().LevelMeters[4]->Face().Segments[0], MeterScale::kOrange);  // +12 on output 1

    W().Pages().ChangePages(kDev, 1);  // input B: three meter points of byte 4k + 1
    // Channel 1 reads bytes 1, 5 and 9: 48 is 0 dB, 12 is -36 dB, and 112 has the clip bit 64 set.
    // Each point owns 13 segments, so point 1 starts at index 13.
    MeterStatus({0, 48, 0, 0, 0, 48 - 36, 0, 0, 0, 64 + 48, 0, 0});
    MeterPoll::TimerVuMeter_Timer(curves, blockServices, *live);
    const auto& points = W().MeterPanel->Face().Segments;
    EXPECT_EQ(points[4], MeterScale::kGreen);  // point 0 at 0 dB
    EXPECT_EQ(points[3], MeterScale::kOff);
    EXPECT_EQ(points[13 + 12], MeterScale::kGreen);  // point 1 at -36 dB: bottom only
    EXPECT_EQ(points[13 + 11], MeterScale::kOff);
    EXPECT_EQ(W().MeterPanel->Face().Red, MeterScale::kRed);  // clip bit of point 2
}

TEST_F(EditLiveTest, OutputScalesFollowModelGainAndUnit) {
    struct Case {
        quint8 ampGain;
        qint16 unit;
        const char* labels;
    };
    // The first two rows are one scale in two units: +35 dB over 0.775 V is 43.6. In the third, a
    // 3 dB step halves the figure, 237 to 119.
    const Case kCases[] = {{0x00, 5, "+35 +32 +29 +26 +23 +20 +17 +14 +11 +5 -1 -7 -13"},
                           {0x00, 2, "43.6 30.8 21.8 15.5 10.9 7.8 5.5 3.9 2.8 1.4 0.7 0.4 0.2"},
                           {0x01, 3, "--- --- 237 119 59.6 29.9 15 7.5 3.76 0.94 0.24 0.06 0.01"}};
    ListDevice(kDev, 0);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.labels);
        DeviceTables::ProgramImages[kDev][PF::kAmpGain] = c.ampGain;
        rest.Unit = c.unit;
        Open(kDev);
        EXPECT_EQ(Labels(W().LevelMeters[4]->Face()).join(' '), c.labels);
    }
}

TEST_F(EditLiveTest, AChangeOnTheAmplifierShowsWithinTwoTicks) {
    slotState.EditChannel[kDev] = 8;
    Open(kDev);
    const DeviceTables::ProgramImage shown = DeviceTables::ProgramImages[kDev];
    // 650 is 2 * 256 + 138, split over the high and low byte. Once PutDeviceState has passed the
    // change to the simulated amplifier, the saved image is restored, so the window's own tables
    // still hold the old gain.
    DeviceTables::ProgramImages[kDev][PF::kInputGainHigh + 2] = 2;  // input C at +5 dB (code 650)
    DeviceTables::ProgramImages[kDev][PF::kInputGainLow + 2] = 138;
    PutDeviceState(kDev);
    DeviceTables::ProgramImages[kDev] = shown;
    ASSERT_EQ(W().GainFaders[2]->ValueBox(0)->text(), "-3");
    std::vector<quint8> flagged(50, 0);
    flagged[48] = 0x06;  // settings and program changed
    MeterStatus(flagged);
    for (int tick = 0; tick < 2 && W().GainFaders[2]->ValueBox(0)->text() != "5"; ++tick) {
        MeterPoll::TimerVuMeter_Timer(curves, blockServices, *live);
        MeterStatus({});
    }
    EXPECT_EQ(W().GainFaders[2]->ValueBox(0)->text(), "5");
    EXPECT_EQ(DeviceTables::ProgramImages[kDev][PF::kInputGainLow + 2], 138);
}
