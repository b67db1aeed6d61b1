// The edit window's FIR side in the running program: FIR files imported and the AEQ tool
// launched, the FIR design panel's edits reaching both outputs of the pair, the low-latency
// switch, and designed types reached from edges the amplifier left at zero.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <functional>

#include "common/bridge/tests/rawpeer.h"
#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/updownstepper.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/app/tests/crossoverwindowfixture.h"
#include "rackpilot/dspmath/crossoverquestion.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using ProgramTesting::Hex;

TEST_F(CrossoverWindowTest, FirFileImportAndTheAeqLaunch) {
    ConnectAndEdit();
    ShowOutput(0);
    QStringList lines;
    lines << QStringLiteral("-0.000000476837158203125");  // -1 / 2^21
    for (int k = 1; k < 300; ++k) lines << QStringLiteral("0.001");
    const QString good = home.filePath("Long name of a correction.txt");
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join("\r\n") + "\r\n").toLatin1());
    }
    sim.ClearLog();
    TestSupport::FileDialogs().QueueAnswer(good);
    ASSERT_TRUE(UserDriver::Click(W().ImageLoadFIR));
    EXPECT_EQ(Image()[PF::kFirTapCountHigh], 1);
    EXPECT_EQ(Image()[PF::kFirTapCountLow], 0x2C);
    EXPECT_EQ(Image()[PF::kFirType], 4);
    EXPECT_EQ(Hex(sim.Memory(kTapsAddress, 3)), "FF FF FF");
    EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 0)].Name, "Long name of ...");
    EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 0)].Taps[300], 0);
    EXPECT_FALSE(FramesOf(DeviceLink::CmdFirLoad).empty());

    const QString bad = home.filePath("bad.txt");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0.5\r\n5.0\r\n");
    }
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    TestSupport::FileDialogs().QueueAnswer(bad);
    ASSERT_TRUE(UserDriver::Click(W().ImageLoadFIR));
    EXPECT_TRUE(DeviceFrames().empty());
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, InstalledText("StrWrongFile"));
    EXPECT_EQ(Image()[PF::kFirTapCountLow], 0x2C);

    // The tool: a stand-in that writes its arguments beside itself.
    QDir(home.path()).mkpath("Bin");
    Folders().ToolExePath = home.filePath("Bin/eqwizard");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TOOLSTUB_PATH), Folders().ToolExePath));
    ASSERT_TRUE(UserDriver::Click(W().ButtonAEQ));
    const QString launched = home.filePath("Bin/launch.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(launched); }, 5000));
    QFile f(launched);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromLatin1(f.readAll()).split('\n');
    ASSERT_GE(args.size(), 3);
    EXPECT_EQ(args[0], "2");
    EXPECT_EQ(args[1], QString::number(kSlot));
    EXPECT_EQ(args[2], QString::number(Main().Tool.BridgePort));
    EXPECT_EQ(Main().Tool.AeqDevice, kSlot);
    EXPECT_EQ(Main().Tool.AeqChannel, 4);

    // The stand-in ends without signing in; once that launch is over, a tool that cannot be
    // started gives the button back at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Handover::LaunchUnderWay(Main().Tool); }, 5000));
    QFile::remove(Folders().HandOverPath);
    Folders().ToolExePath = home.filePath("Bin/missing");
    ASSERT_TRUE(UserDriver::Click(W().ButtonAEQ));
    EXPECT_FALSE(QFile::exists(Folders().HandOverPath));
    EXPECT_EQ(W().ButtonAEQ->Status(), 0);
}

// The FIR design panel of output 1 (FIR+IIR, stereo pair with output 2) worked as a user does:
// type pictures, typed band edges and taps, the step buttons and the window list. Each accepted
// step designs and loads output 1, then copies the FIR to output 2 and loads it; a refused one
// leaves both outputs and the amplifier as they were.
TEST_F(CrossoverWindowTest, FirDesignPanelEditsReachBothOutputsOfThePair) {
    program[PF::kOutputLink] = 0x0A;  // outputs 1 and 2 a stereo pair
    for (int o = 0; o < 2; ++o) {
        program[PF::kXoverMode + o] = 1;
        program[PF::kFirType + o] = 2;  // band-pass 1000 .. 5000 Hz, 100 taps, Kaiser 80 dB
        program[PF::kFirTapCountLow + o] = 100;
        program[PF::kFirFreq2 + o] = 0x03;
        program[PF::kFirFreq2 + 4 + o] = 0xE8;
        program[PF::kFirFreq1 + o] = 0x13;
        program[PF::kFirFreq1 + 4 + o] = 0x88;
        program[PF::kFirWindow + o] = 1;
        program[PF::kFirAttenuation + o] = 59;
    }
    ConnectAndEdit();
    ShowOutput(0);
    DeviceEditWindow& w = W();
    const auto click = [](QWidget* c) { return [c] { ASSERT_TRUE(UserDriver::Click(c)); }; };
    const auto type = [](QLineEdit* box, const char* text) {
        return [box, text] { ASSERT_TRUE(UserDriver::Type(box, QString::fromLatin1(text))); };
    };
    const auto stepUp = [](UpDownStepper* spinner) {
        return [spinner] {
            const QRectF up = spinner->FaceTwips(1);
            ASSERT_FALSE(up.isEmpty());
            ASSERT_TRUE(UserDriver::Click(
                spinner, QPoint(UiLayout::Px(up.center().x()), UiLayout::Px(up.center().y()))));
        };
    };
    const auto window = [this](int item) {
        return [this, item] { Choose(W().ComboWinType, item); };
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        // FIR type, low edge, high edge, taps, attenuation step, window after the step
        std::array<int, 6> fields;
        // the boxes: low edge, high edge, taps, attenuation; and whether the attenuation is editable
        std::array<const char*, 4> boxes;
        bool attEditable;
        QString message;  // empty: accepted, both outputs loaded
    };
    const QString kWrongXover = QStringLiteral("Wrong XOver paramaters");
    const QString kWrongValue = InstalledText("StrWrongValue");
    const Step steps[] = {
        {"type 1 from the low edge",
         click(w.ImgFirType[1]),
         {1, 1000, 5000, 100, 59, 1},
         {"1000", "--", "100", "80"},
         true,
         {}},
        {"low edge below the range",
         type(w.TextLoFreq, "100"),
         {1, 250, 5000, 100, 59, 1},
         {"250", "--", "100", "80"},
         true,
         {}},
        {"type 2 between both edges",
         click(w.ImgFirType[2]),
         {2, 250, 5000, 100, 59, 1},
         {"250", "5000", "100", "80"},
         true,
         {}},
        {"high edge above the range",
         type(w.TextHiFreq, "25000"),
         {2, 250, 20000, 100, 59, 1},
         {"250", "20000", "100", "80"},
         true,
         {}},
        // Taken as the low edge: an empty band, which the design refuses.
        {"high edge at the low edge",
         type(w.TextHiFreq, "200"),
         {2, 250, 20000, 100, 59, 1},
         {"250", "20000", "100", "80"},
         true,
         kWrongXover},
        {"edge not a number",
         type(w.TextLoFreq, "-"),
         {2, 250, 20000, 100, 59, 1},
         {"250", "20000", "100", "80"},
         true,
         kWrongValue},
        {"one more tap",
         stepUp(w.UpDownTaps),
         {2, 250, 20000, 101, 59, 1},
         {"250", "20000", "101", "80"},
         true,
         {}},
        {"no taps typed",
         type(w.TextTaps, "0"),
         {2, 250, 20000, 1, 59, 1},
         {"250", "20000", "1", "80"},
         true,
         {}},
        {"taps beyond the table",
         type(w.TextTaps, "600"),
         {2, 250, 20000, 512, 59, 1},
         {"250", "20000", "512", "80"},
         true,
         {}},
        {"one more dB",
         stepUp(w.UpDownAtt),
         {2, 250, 20000, 512, 60, 1},
         {"250", "20000", "512", "81"},
         true,
         {}},
        {"Hamming",
         window(4),
         {2, 250, 20000, 512, 32, 4},
         {"250", "20000", "512", "53"},
         false,
         {}},
        {"Kaiser after a fixed window",
         window(1),
         {2, 250, 20000, 512, 59, 1},
         {"250", "20000", "512", "80"},
         true,
         {}},
        {"Sinc keeps the attenuation",
         window(2),
         {2, 250, 20000, 512, 59, 2},
         {"250", "20000", "512", "80"},
         true,
         {}},
        {"type 3, the first stored tap",
         click(w.ImgFirType[3]),
         {3, 250, 20000, 512, 59, 2},
         {"--", "--", "1", "--"},
         false,
         {}},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        const QByteArray tapsBefore = QByteArray(
            reinterpret_cast<const char*>(sim.Memory(kTapsAddress, kTapBytes).data()), kTapBytes);
        st.act();
        for (int o = 0; o < 2; ++o) {
            SCOPED_TRACE(o);
            const auto& img = Image();
            const std::array<int, 6> fields = {
                img[PF::kFirType + o],
                img[PF::kFirFreq2 + o] * 256 + img[PF::kFirFreq2 + 4 + o],
                img[PF::kFirFreq1 + o] * 256 + img[PF::kFirFreq1 + 4 + o],
                img[PF::kFirTapCountHigh + o] * 256 + img[PF::kFirTapCountLow + o],
                img[PF::kFirAttenuation + o],
                img[PF::kFirWindow + o]};
            EXPECT_EQ(fields, st.fields);
        }
        EXPECT_EQ(w.TextLoFreq->text(), st.boxes[0]);
        EXPECT_EQ(w.TextHiFreq->text(), st.boxes[1]);
        EXPECT_EQ(w.TextTaps->text(), st.boxes[2]);
        EXPECT_EQ(w.TextAtt->text(), st.boxes[3]);
        EXPECT_EQ(w.TextAtt->isEnabled(), st.attEditable);
        const auto loads = FramesOf(DeviceLink::CmdFirLoad);
        if (!st.message.isEmpty()) {
            ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, st.message);
            EXPECT_TRUE(DeviceFrames().empty());
            continue;
        }
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_EQ(loads[0][4], 0);  // output 1, then its partner
        EXPECT_EQ(loads[1][4], 1);
        const auto taps = sim.Memory(kTapsAddress, kTapBytes);
        EXPECT_EQ(Hex(sim.Memory(kTapsAddress + kTapBytes, kTapBytes)), Hex(taps));
        EXPECT_NE(QByteArray(reinterpret_cast<const char*>(taps.data()), kTapBytes), tapsBefore)
            << "the amplifier still holds the former FIR";
    }
}

// The MIR low-latency switch of output 3, paired with output 4: both are redesigned with the
// short delay and loaded, no IIR filter is sent, and switching back restores the long delay.
TEST_F(CrossoverWindowTest, TheLowLatencySwitchRedesignsTheMirPair) {
    program[PF::kOutputLink] = 0xA0;  // outputs 3 and 4 a stereo pair
    for (int o = 2; o < 4; ++o) {
        program[PF::kXoverMode + o] = 2;
        program[PF::kFirHighPassSlope + o] = 7;  // -24 dB/oct LR at 1000 Hz
        program[PF::kHighPassFreqHigh + o] = 0x03;
        program[PF::kHighPassFreqLow + o] = 0xE8;
    }
    ConnectAndEdit();
    ShowOutput(2);
    struct Case {
        quint8 bits;
        int latency;  // samples
        const char* caption;
    };
    for (const Case& c : {Case{0x0C, 64, "1.33"}, Case{0x00, 256, "5.32"}}) {
        SCOPED_TRACE(c.latency);
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Click(W().BtnLatency));
        EXPECT_EQ(Image()[PF::kLowLatency], c.bits);
        EXPECT_EQ(W().BtnLatency->Status(), c.bits ? 1 : 0);
        for (int o = 2; o < 4; ++o)
            EXPECT_EQ(Image()[PF::kFirLatencyHigh + o] * 256 + Image()[PF::kFirLatencyLow + o],
                      c.latency);
        EXPECT_EQ(W().LabelLatencyFIR[2]->text(),
                  InstalledText("StrLatencylc") + " = " + c.caption + " ms");
        EXPECT_TRUE(FramesOf(DeviceLink::CmdHpLpFilter).empty());
        const auto loads = FramesOf(DeviceLink::CmdFirLoad);
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_EQ(loads[0][4], 2);
        EXPECT_EQ(loads[1][4], 3);
        EXPECT_EQ(Hex(sim.Memory(kTapsAddress + 3 * kTapBytes, kTapBytes)),
                  Hex(sim.Memory(kTapsAddress + 2 * kTapBytes, kTapBytes)));
    }
}


// An amplifier that never held a FIR design reports both band edges as 0. After the switch to
// FIR+IIR (type 3, the edge boxes disabled) each designed type is accepted with its edge brought
// into the boxes' range, so the user can reach every type and type the edges.
TEST_F(CrossoverWindowTest, DesignedTypesAreReachableFromEdgesTheAmplifierLeftAtZero) {
    ConnectAndEdit();
    ShowOutput(0);
    Choose(W().ComboXoverMode, 1);
    ASSERT_EQ(Image()[PF::kFirType], 3);
    ASSERT_FALSE(W().TextLoFreq->isEnabled());
    DeviceEditWindow& w = W();
    struct Step {
        const char* what;
        std::function<void()> act;
        int type, low, high;
        const char* lowBox;
        const char* highBox;
    };
    const Step steps[] = {
        {"type 1", [&] { ASSERT_TRUE(UserDriver::Click(w.ImgFirType[1])); }, 1, 250, 0, "250", "--"},
        {"low edge typed", [&] { Type(w.TextLoFreq, "1000"); }, 1, 1000, 0, "1000", "--"},
        {"type 0", [&] { ASSERT_TRUE(UserDriver::Click(w.ImgFirType[0])); }, 0, 1000, 250, "--", "250"},
        {"high edge typed", [&] { Type(w.TextHiFreq, "5000"); }, 0, 1000, 5000, "--", "5000"},
        {"type 2", [&] { ASSERT_TRUE(UserDriver::Click(w.ImgFirType[2])); }, 2, 1000, 5000, "1000",
         "5000"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        st.act();
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        EXPECT_EQ(Image()[PF::kFirType], st.type);
        EXPECT_EQ(Image()[PF::kFirFreq2] * 256 + Image()[PF::kFirFreq2 + 4], st.low);
        EXPECT_EQ(Image()[PF::kFirFreq1] * 256 + Image()[PF::kFirFreq1 + 4], st.high);
        EXPECT_EQ(w.TextLoFreq->text(), st.lowBox);
        EXPECT_EQ(w.TextHiFreq->text(), st.highBox);
        const auto loads = FramesOf(DeviceLink::CmdFirLoad);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(Hex(loads[0]), "F0 46 01 10 00 00 00 00 00 00 00 00 F7");
        // The edges the design used reached the amplifier with it.
        const auto lowEdge = sim.Memory(kLowEdgeAddress, 2);
        EXPECT_EQ(lowEdge[0] * 256 + lowEdge[1], st.low);
    }
}

}  // namespace
