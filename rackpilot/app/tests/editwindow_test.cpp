// The device edit window in the running program: the tile's EDIT opens it against the
// simulator, and the meter tick and the change follow-up reach it.
#include "common/widgets/uilayout.h"
#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/meters/channelmeter.h"
#include "rackpilot/meters/meterface.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

class EditWindowProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
    }

    // The simulator's settings and live program become these (device form).
    void PutDeviceState(const DeviceTables::SettingsBlock& s, const DeviceTables::ProgramImage& p) {
        StoreInSimulator(s, p);
    }

    // Program 3 named BAR, input c at -(c + 1) dB.
    void SeedDevice() {
        settings[SF::kCurrentProgram] = 0x82;
        const QByteArray name = QByteArrayLiteral("SIM AMPLIFIER").leftJustified(16);
        for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
        const QByteArray prog = QByteArrayLiteral("BAR").leftJustified(16);
        for (int i = 0; i < 16; ++i) program[PF::kName + i] = quint8(prog[i]);
        for (int c = 0; c < 4; ++c) {
            const int code = 600 - 10 * (c + 1);
            program[PF::kInputGainHigh + c] = quint8(code >> 8);
            program[PF::kInputGainLow + c] = quint8(code & 255);
            program[PF::kOutputGainHigh + c] = 2;
            program[PF::kOutputGainLow + c] = 88;
        }
        PutDeviceState(settings, program);
    }

    DeviceEditWindow& W() { return app->EditWindow().Window(); }

    void ClickPage(qint16 page) {
        const QRectF area = W().PageBar->Button(page).ClickArea;
        ASSERT_TRUE(UserDriver::Click(
            W().PageBar, QPoint(UiLayout::Px(area.center().x()), UiLayout::Px(area.center().y()))));
    }

    DeviceTables::SettingsBlock settings{};
    DeviceTables::ProgramImage program{};
};
}  // namespace

TEST_F(EditWindowProgramTest, EditOnATileOpensTheWindowAndNothingReachesTheDevice) {
    SeedDevice();
    ListSimulator();
    ConnectThroughToolbar(1);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    ListSimulator(2);  // a second amplifier, listed but off-line
    sim.ClearLog();

    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
    ASSERT_TRUE(app->EditWindow().IsOpen());
    EXPECT_EQ(W().windowTitle(), "SIM AMPLIFIER - IP:127.0.0.1 - P3: BAR");
    EXPECT_EQ(Main().Slots().EditChannel[kSlot], 9);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].EditOpen, -1);
    EXPECT_EQ(W().GainFaders[2]->ValueBox(0)->text(), "-3");

    ASSERT_TRUE(UserDriver::Click(W().BlockInp[1]->LabelBlockTitle(0)));
    EXPECT_EQ(Main().Slots().EditChannel[kSlot], 1);
    EXPECT_EQ(W().GainFaders[8]->ValueBox(0)->text(), "-2");
    for (qint16 page : {8, 5, 9}) {
        ClickPage(page);
        EXPECT_EQ(Main().Slots().EditChannel[kSlot], page);
    }
    ASSERT_TRUE(UserDriver::Click(Tile(2)->ImageEditDev));  // re-target
    EXPECT_EQ(Main().Slots().CurrentDevice, 2);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].EditOpen, 0);
    W().close();
    EXPECT_FALSE(app->EditWindow().IsOpen());
    EXPECT_EQ(DeviceTables::DeviceTable[2].EditOpen, 0);
    EXPECT_TRUE(DeviceFrames().empty());
}

TEST_F(EditWindowProgramTest, MetersAndDeviceSideChangesReachTheOpenWindow) {
    SeedDevice();
    ListSimulator();
    ConnectThroughToolbar(1);
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
    ClickPage(8);
    ASSERT_EQ(Main().Slots().EditChannel[kSlot], 8);

    std::vector<quint8> status(50, 0);
    status[0] = 48 + 6;  // input A, point 0: +6 dB
    sim.SetMeterStatus(status);
    const auto& segments = W().LevelMeters[0]->Face().Segments;
    EXPECT_TRUE(QTest::qWaitFor([&] { return segments[2] == MeterScale::kGreen; }, 3000));
    EXPECT_EQ(segments[1], MeterScale::kOff);

    program[PF::kInputGainHigh + 2] = 2;  // input C to +5 dB on the amplifier
    program[PF::kInputGainLow + 2] = 138;
    PutDeviceState(settings, program);
    sim.ClearLog();
    status[48] = 0x06;  // settings and program changed
    sim.SetMeterStatus(status);
    const auto blockRead = [this] {
        for (const auto& f : sim.Frames())
            if (f.size() > 3 && f[3] == DeviceLink::CmdReadBlock) return true;
        return false;
    };
    // The tick that reads the flag reads the blocks back and takes them over at once.
    ASSERT_TRUE(QTest::qWaitFor(blockRead, 3000));
    status[48] = 0;
    sim.SetMeterStatus(status);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return W().GainFaders[2]->ValueBox(0)->text() == "5"; }, 250));
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kInputGainLow + 2], 138);
}

// New FIR taps loaded on the amplifier alone (status byte 48 bit 2, byte 49 naming the output)
// are read into the program, and nothing else is read or taken over.
TEST_F(EditWindowProgramTest, TapsTheAmplifierReportsAsNewAreReadWithoutTheBlocks) {
    SeedDevice();
    ListSimulator();
    ConnectThroughToolbar(1);
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
    ClickPage(5);
    const std::vector<quint8> tap{0x0A, 0xBC, 0xDE};
    sim.SetMemory(2048 + 1536 + 3 * 7, tap);  // tap 7 of output 1 (channel 5)
    sim.ClearLog();
    std::vector<quint8> status(50, 0);
    status[48] = 0x04;
    status[49] = 0x02;
    sim.SetMeterStatus(status);
    const auto& taps = DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 1)].Taps;
    ASSERT_TRUE(QTest::qWaitFor([&] { return taps[7] == 0x0ABCDE; }, 3000));
    status[48] = status[49] = 0;
    sim.SetMeterStatus(status);
    std::vector<int> reads;
    for (const auto& f : DeviceFrames()) {
        ASSERT_EQ(f[3], DeviceLink::CmdReadBlock);
        reads.push_back((f[4] << 16) | (f[5] << 8) | f[6]);
    }
    reads.resize(std::min<std::size_t>(reads.size(), 8));  // a later tick may read them again
    EXPECT_EQ(reads, (std::vector<int>{3584, 3776, 3968, 4160, 4352, 4544, 4736, 4928}));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
}

TEST_F(EditWindowProgramTest, EveryToolbarPictureIsDrawnWithTheProgramsFonts) {
    SeedDevice();
    ListSimulator();
    ConnectThroughToolbar(1);
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
    ASSERT_TRUE(app->EditWindow().IsOpen());
    std::vector<QLabel*> pictures{W().ImageButtonIdentify, W().ImageStandby};
    for (QLabel* b : W().ToolbarImages)
        if (b && b->isVisible()) pictures.push_back(b);
    for (QLabel* p : pictures) {
        SCOPED_TRACE(UserDriver::Describe(p).toStdString());
        EXPECT_TRUE(UserDriver::Reachable(p));
        EXPECT_TRUE(ProgramTesting::DrawnWithoutMissingGlyphs(p));
    }
}

// The level page draws the amplifier's report: the output meters carry their own scale in the
// chosen unit, levels light their segments, the raw clip and limit bits light the lamps, the
// protection and temperature marks follow; a short meter reply takes the device off-line and
// leaves every meter at rest.
// An output page draws the report of its own output: the three meter points, the clip lamp, the
// limit lamp lit by the compressor, the limiter or the hard limiter of that output alone, and
// the gain reduction of both dynamics blocks.
TEST_F(EditWindowProgramTest, AnOutputPageDrawsItsOwnOutputsMeterAndGainReduction) {
    SeedDevice();
    ListSimulator();
    ConnectThroughToolbar(1);
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
    ClickPage(5);  // output 2
    const MeterScale::MeterFace& face = W().MeterPanel->Face();
    const Dynamics::GainReductionMeter* cmp = W().OutRmsCmp->Meter();
    const Dynamics::GainReductionMeter* lim = W().OutPeakLimiter->Meter();

    std::vector<quint8> status(50, 48);  // every point at 0 dB
    std::fill(status.begin() + 24, status.begin() + 32, quint8(120));  // no reduction
    status[24] = 0x80 | 100;     // output 1's compressor: not this page's
    status[13] = 48 + 3;         // output 2, point 0: +3 dB
    status[17] = (48 - 3) | 64;  // point 1: -3 dB and clipping
    status[21] = 48 - 20;        // point 2: -20 dB
    status[25] = 120 - 9;        // compressor: 4.5 dB of reduction, lamp off
    status[29] = 0x80 | 100;     // limiter: 10 dB, lamp on
    sim.SetMeterStatus(status);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lim->Readout() == "-10"; }, 3000));
    EXPECT_EQ(cmp->Readout(), "-4.5");
    EXPECT_EQ(cmp->BarHeight(), 193);  // 4.5 of 45 dB of 1930 twips
    EXPECT_EQ(cmp->Lamp(), 0);
    EXPECT_EQ(lim->Lamp(), 4);
    EXPECT_EQ(face.Red, MeterScale::kRed);
    EXPECT_EQ(face.Yellow, MeterScale::kYellow);
    const auto firstLit = [&face](int bar) {
        int j = 0;
        while (j < 13 && face.Segments[bar * 13 + j] == MeterScale::kOff) ++j;
        return j;
    };
    EXPECT_EQ(firstLit(0), 3);   // +3 dB lights the +3 mark and below
    EXPECT_EQ(firstLit(1), 5);   // -3 dB
    EXPECT_EQ(firstLit(2), 10);  // -20 dB lights -24 and below

    struct Case {
        const char* what;
        quint8 hardLimiters;  // bit o: output o's hard limiter
        QColor yellow;
    };
    const Case kCases[] = {{"output 1's hard limiter", 0x01, MeterScale::kOff},
                           {"output 2's hard limiter", 0x02, MeterScale::kYellow}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        status[29] = 120;
        status[32] = c.hardLimiters;
        sim.SetMeterStatus(status);
        EXPECT_TRUE(QTest::qWaitFor([&] { return lim->Readout() == "0"; }, 3000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return face.Yellow == c.yellow; }, 3000));
    }
}

TEST_F(EditWindowProgramTest, TheLevelPageDrawsTheReportAndFallsIdleOnAShortReply) {
    SeedDevice();
    ListSimulator();
    ConnectThroughToolbar(1);
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
    ClickPage(8);
    const MeterScale::MeterFace& in = W().LevelMeters[0]->Face();
    const MeterScale::MeterFace& out = W().LevelMeters[4]->Face();
    EXPECT_EQ(in.ScaleCaptions[2], "+12");
    EXPECT_EQ(out.ScaleCaptions[2], "+33");  // 0 dB gain setting: the top mark is +33 dBu
    EXPECT_EQ(out.ScaleCaptions[14], "-15");
    EXPECT_EQ(out.ScaleCaptions[0], "Limit");
    EXPECT_EQ(out.ScaleCaptions[1], "Over");
    EXPECT_EQ(out.ScaleCaptions[15], "dBu");

    std::vector<quint8> status(50, 0);
    status[0] = 63;                 // input A at +15 dB
    status[20] = 48 + 6 + 64 + 128;  // output 1, last point: +6 dB, clip and limit bits
    status[33] = 128 + 45;          // temperature 1; bit 7 is not part of it
    status[37] = 0x02;              // output 2 protected
    sim.SetMeterStatus(status);
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.Segments[2] != MeterScale::kOff; }, 3000));
    EXPECT_EQ(out.Segments[1], MeterScale::kOff);
    EXPECT_EQ(out.Segments[2], MeterScale::kGreen);
    EXPECT_EQ(out.Segments[12], MeterScale::kGreen);
    EXPECT_EQ(out.Red, MeterScale::kRed);
    EXPECT_EQ(out.Yellow, MeterScale::kYellow);
    EXPECT_EQ(in.Segments[0], MeterScale::kOrange);
    EXPECT_EQ(in.Segments[12], MeterScale::kGreen);
    EXPECT_EQ(W().LabelTemp[0]->text(), "45");
    EXPECT_EQ(EditDesign::ShapeFill(W().ShapeProtect[1]), QColor(255, 0, 0));
    EXPECT_EQ(EditDesign::ShapeFill(W().ShapeProtect[0]), QColor(64, 64, 64));

    ASSERT_TRUE(UserDriver::Click(Main().ImageBtnUnit));
    ASSERT_TRUE(UserDriver::ChooseMenuItem("Output units: Watt"));
    EXPECT_EQ(out.ScaleCaptions[15], "W @8Ohm");
    EXPECT_EQ(in.ScaleCaptions[15], "dBu");

    TestSupport::MessageBoxes().Clear();
    sim.SetFault(AmpSim::Fault::Short);
    ASSERT_TRUE(
        QTest::qWaitFor([] { return DeviceTables::DeviceTable[kSlot].Connected == 0; }, 12000));
    QSignalSpy ticks(&Main().TimerVuMeter, &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&ticks] { return ticks.count() >= 2; }, 3000));
    EXPECT_TRUE(std::all_of(out.Segments.begin(), out.Segments.end(),
                            [](const QColor& c) { return c == MeterScale::kOff; }));
    EXPECT_EQ(out.Red, MeterScale::kOff);
    EXPECT_EQ(out.Yellow, MeterScale::kOff);
    EXPECT_EQ(W().LabelTemp[0]->text(), "25");
    EXPECT_EQ(EditDesign::ShapeFill(W().ShapeProtect[1]), QColor(64, 64, 64));
    EXPECT_EQ(W().LabelStatusEdit->text(), InstalledText("StrOFFLINE"));
    EXPECT_EQ(Tile(kSlot)->LabelConnect->text(), "OFF-LINE");
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
}
