// The edit window's crossover, FIR, high/low-pass, latency, FIR file, AEQ and toolbar handlers
// in the running program, driven by widget events, with the frames the simulator received; the
// latency a FIR from the AEQ tool adds, as the tool's requests reach the bridge handlers.
#include <signal.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <cctype>
#include <functional>

#include "common/widgets/ucbutton.h"
#include "common/widgets/ucupdown.h"
#include "platform/bridge/tests/rawpeer.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/dspmath/frmwarning.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/modinterproc.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/widgets/uccombo.h"

namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;
using ProgramTesting::Hex;

constexpr int kTapsAddress = 2048;  // live taps of output o at 2048 + 1536 x o
constexpr int kTapBytes = 1536;
constexpr int kLowEdgeAddress = 700;  // FIR low band edge of output 1, two bytes

class CrossoverWindowTest : public ProgramTest {
protected:
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
        const QByteArray name = QByteArrayLiteral("SIM").leftJustified(16);
        for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
        for (int o = 0; o < 4; ++o) {
            program[PF::kOutputGainHigh + o] = 2;
            program[PF::kOutputGainLow + o] = 88;
            program[PF::kHighPassFreqLow + o] = 100;
            program[PF::kLowPassFreqHigh + o] = 0x4E;  // 20000 Hz
            program[PF::kLowPassFreqLow + o] = 0x20;
            program[PF::kFirType + o] = 4;
            program[PF::kFirTapCountLow + o] = 1;
        }
    }

    // The simulator's settings and live program become the fixture's (device form); then the
    // program connects, reading them, and EDIT opens the window.
    void ConnectAndEdit() {
        StoreInSimulator(settings, program);
        ListSimulator();
        ConnectThroughToolbar(1);
        ASSERT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
    }

    FrmEditDevice& W() { return app->EditWindow().Window(); }
    ModVar::ProgramImage& Image() { return ModVar::ProgramImages[kSlot]; }

    // The output's channel page from the page bar.
    void ShowOutput(int o) {
        ShowEditPage(qint16(4 + o));
        QApplication::processEvents();
    }

    static void Type(QLineEdit* box, const QString& text) {
        ASSERT_TRUE(UserDriver::Type(box, text));
    }

    // Opens a combo's popup and chooses item i of the main window's menu.
    void Choose(UCCombo* combo, int i) {
        ASSERT_TRUE(UserDriver::Click(combo));
        ASSERT_TRUE(Main().GenericMenuItem[i]->isVisible());
        ASSERT_TRUE(UserDriver::ChooseMenuItem(Main().GenericMenuItem[i]->text()));
    }

    static int Address(const std::vector<quint8>& f) { return (f[4] << 16) | (f[5] << 8) | f[6]; }
    static int Length(const std::vector<quint8>& f) { return (f[7] << 8) | f[8]; }

    ModVar::SettingsBlock settings{};
    ModVar::ProgramImage program{};
};

TEST_F(CrossoverWindowTest, FirPanelTapsWindowAndTheSwitchToFirPlusIir) {
    program[PF::kXoverMode + 0] = 1;  // output 1: FIR+IIR, designed low-pass FIR
    program[PF::kFirType + 0] = 1;
    program[PF::kFirTapCountHigh + 0] = 0;
    program[PF::kFirTapCountLow + 0] = 100;
    program[PF::kFirFreq2 + 0] = 0x03;  // 1000 Hz
    program[PF::kFirFreq2 + 4] = 0xE8;
    program[PF::kFirWindow + 0] = 1;
    program[PF::kFirAttenuation + 0] = 59;
    ConnectAndEdit();
    ShowOutput(0);
    EXPECT_EQ(W().TextTaps->text(), "100");
    EXPECT_EQ(W().TextAtt->text(), "80");
    sim.ClearLog();

    Type(W().TextTaps, "600");
    EXPECT_EQ(Image()[PF::kFirTapCountHigh], 2);
    EXPECT_EQ(Image()[PF::kFirTapCountLow], 0);
    EXPECT_EQ(W().TextTaps->text(), "512");
    const auto frames = DeviceFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(Hex(frames.back()), "F0 46 01 10 00 00 00 00 00 00 00 00 F7");  // load output 1
    EXPECT_EQ(sim.Memory(192 + ModVar::FieldOffsets.FirTapCountHigh, 8)[0], 2);

    Choose(W().UCComboWinType, 4);  // Hamming
    EXPECT_EQ(Image()[PF::kFirWindow], 4);
    EXPECT_EQ(Image()[PF::kFirAttenuation], 32);
    EXPECT_FALSE(W().TextAtt->isEnabled());
    EXPECT_EQ(W().TextAtt->text(), "53");

    ShowOutput(1);  // output 2: IIR+FIR with a file FIR (type 4)
    Choose(W().UCComboXoverMode, 1);
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 1);
    EXPECT_EQ(Image()[PF::kFirType + 1], 3);
    EXPECT_EQ(Image()[PF::kFirTapCountHigh + 1], 2);
    EXPECT_EQ(Image()[PF::kFirTapCountLow + 1], 0);
    const auto& taps = ModVar::FirTaps[ModVar::FirTapIndex(kSlot, 1)].Taps;
    EXPECT_EQ(taps[0], 0x200000);
    EXPECT_TRUE(std::all_of(taps.begin() + 1, taps.end(), [](qint32 t) { return t == 0; }));
    EXPECT_EQ(Hex(sim.Memory(kTapsAddress + kTapBytes, 6)), "20 00 00 00 00 00");
}

TEST_F(CrossoverWindowTest, ModeChangeWritesTheFirThenTheModeThenTheAlignment) {
    program[PF::kFirType + 0] = 1;  // a designed FIR kept by the switch to FIR+IIR
    program[PF::kFirTapCountHigh + 0] = 2;
    program[PF::kFirTapCountLow + 0] = 0;
    program[PF::kFirFreq2 + 0] = 0x03;
    program[PF::kFirFreq2 + 4] = 0xE8;
    program[PF::kFirWindow + 0] = 1;
    program[PF::kFirAttenuation + 0] = 59;
    program[PF::kLatencyLink] = 0x03;  // outputs 1 and 2 aligned
    ConnectAndEdit();
    ShowOutput(0);
    sim.ClearLog();

    Choose(W().UCComboXoverMode, 1);
    const auto frames = DeviceFrames();
    auto mode = std::find_if(frames.begin(), frames.end(),
                             [](const auto& f) { return f[3] == ModRxTx::CmdXoverMode; });
    ASSERT_NE(mode, frames.end());
    EXPECT_EQ(Hex(*mode), "F0 46 01 26 00 01 00 00 00 00 00 00 F7");
    // Before it only block writes, the last ones the 1536 tap bytes of output 1.
    int tapBytes = 0;
    for (auto f = frames.begin(); f != mode; ++f) {
        ASSERT_EQ((*f)[3], ModRxTx::CmdWriteBlock);
        if (Address(*f) >= kTapsAddress && Address(*f) < kTapsAddress + kTapBytes)
            tapBytes += Length(*f);
    }
    EXPECT_EQ(tapBytes, kTapBytes);
    const auto& last = *(mode - 1);
    EXPECT_EQ(Address(last) + Length(last), kTapsAddress + kTapBytes);
    // After it the alignment delays of the latency link, and nothing else.
    ASSERT_NE(mode + 1, frames.end());
    for (auto f = mode + 1; f != frames.end(); ++f) {
        EXPECT_EQ((*f)[3], ModRxTx::CmdDelay);
        EXPECT_EQ((*f)[4], 0x04);
    }
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const auto& f) { return f[3] == ModRxTx::CmdFirLoad; }),
              0);
}

TEST_F(CrossoverWindowTest, ModeChangeStopsWhereTheDeviceStopsAnswering) {
    ConnectAndEdit();
    ShowOutput(0);
    sim.ClearLog();
    // Only the block writes go unanswered: a fully silent amplifier could first be lost to the
    // meter poll, and the change would then be an off-line edit.
    sim.SetFault(AmpSim::Fault::FailCommand, ModRxTx::CmdWriteBlock);
    TestSupport::MessageBoxes().Clear();
    Choose(W().UCComboXoverMode, 1);
    // Checked while the amplifier still fails the writes: once it answers again, the meter poll
    // may bring over what it holds.
    EXPECT_EQ(Image()[PF::kXoverMode], 0);  // the program keeps the mode it knows
    EXPECT_EQ(Image()[PF::kFirType], 4);
    EXPECT_TRUE(FramesOf(ModRxTx::CmdXoverMode).empty());
    sim.SetFault(AmpSim::Fault::None);
}

TEST_F(CrossoverWindowTest, FirBypassAndTheQuestionBeforeACrossoverIsDiscarded) {
    program[PF::kXoverMode + 1] = 1;  // output 2 in FIR+IIR: changing it asks first
    ConnectAndEdit();
    ShowOutput(0);
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().UCBtnFirByp));
    const auto frames = DeviceFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(Hex(frames[0]), "F0 46 01 21 00 01 00 00 00 00 00 00 F7");
    EXPECT_EQ(Image()[PF::kFirBypass], 0x01);
    EXPECT_EQ(W().UCBtnFirByp->Status(), 0);

    ShowOutput(1);
    sim.ClearLog();
    bool asked = false;
    UserDriver::WhenModal([&asked](QWidget* modal) {
        auto* warning = qobject_cast<FrmWarning*>(modal);
        if (!warning) {
            modal->close();
            return;
        }
        asked = true;
        EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[1]));  // No
        if (warning->isVisible()) warning->close();
    });
    Choose(W().UCComboXoverMode, 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 1);
    EXPECT_TRUE(DeviceFrames().empty());
    EXPECT_EQ(ModRxTx::Busy, 0);
}

TEST_F(CrossoverWindowTest, TheLatencyStripShowsEachOutputsNumberOverItsLatencyCell) {
    program[PF::kLatencyLink] = 0x01;  // output 1 aligned
    ConnectAndEdit();
    const UCLatencyLink* strip = W().UCLatencyShow;
    const QColor lit(250, 160, 28), free(100, 100, 100);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QLabel* number = strip->LabelInfoOutLatencyFix[i];
        QLabel* value = strip->LabelInfoOutLatency[i];
        ASSERT_TRUE(UserDriver::Reachable(number));
        ASSERT_TRUE(UserDriver::Reachable(value));
        EXPECT_EQ(UserDriver::ShownText(number), QString::number(i + 1));
        bool isNumber = false;
        UserDriver::ShownText(value).toDouble(&isNumber);
        EXPECT_TRUE(isNumber) << UserDriver::ShownText(value).toStdString();
        // Cells at the pitch of the output columns, each value framed under its number.
        EXPECT_EQ(number->x(), UiLayout::Px(60 + 690 * i));
        EXPECT_TRUE(strip->ShapeInfoOutLatency[i]->geometry().contains(value->geometry()));
        EXPECT_GE(value->y(), number->geometry().bottom());
        EXPECT_EQ(EditDesign::ShapeFill(strip->ShapeInfoOutLatency[i]), i == 0 ? lit : free);
    }
    // A click on the latency of output 3 links it: its cell lights, one byte goes to 1223.
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(strip->LabelInfoOutLatency[2]));
    EXPECT_EQ(Image()[PF::kLatencyLink], 0x05);
    EXPECT_EQ(EditDesign::ShapeFill(strip->ShapeInfoOutLatency[2]), lit);
    const auto frames = DeviceFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(Hex(frames.back()).startsWith("F0 46 01 15 00 04 C7 00 01 05"));
    ASSERT_TRUE(UserDriver::Click(strip->LabelInfoOutLatency[2]));
    EXPECT_EQ(Image()[PF::kLatencyLink], 0x01);
    EXPECT_EQ(EditDesign::ShapeFill(strip->ShapeInfoOutLatency[2]), free);
}

// The AEQ tool's FIR (its impulse 240 samples in, 5 ms) uploaded into output 2 whose FIR is
// bypassed, as the amplifier comes from the factory: it adds nothing, and the FIR panel and the
// latency strip say 0; the tool's Enable FIR switches it on and both show what it adds. The
// tool is played over the bridge by the test, signed in with the token the AEQ button gave it.
TEST_F(CrossoverWindowTest, LatencyOfTheToolsFirShowsOnceItsBlockIsOn) {
    program[PF::kFirBypass] = 0x0F;
    ConnectAndEdit();
    FrmEditDevice& w = W();
    ShowOutput(1);
    // A tool that hands its bridge token back and waits to be ended.
    ModInterproc::ToolExePath = home.filePath("Bin/eqwizard");
    ASSERT_TRUE(QDir(home.path()).mkpath("Bin"));
    {
        QFile tool(ModInterproc::ToolExePath);
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write(
            "#!/bin/sh\nd=$(dirname \"$0\")\n"
            "printf '%s\\n%s\\n' $$ \"$RACKPILOT_BRIDGE_TOKEN\" > \"$d/t.tmp\"\n"
            "mv \"$d/t.tmp\" \"$d/token.txt\"\nexec sleep 60\n");
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ASSERT_TRUE(UserDriver::Click(w.UCButtonAEQ));
    QFile handed(home.filePath("Bin/token.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.exists(); }, 5000));
    ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = handed.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    const pid_t pid = lines[0].toInt();
    ASSERT_GT(pid, 0);
    const auto endTool = qScopeGuard([pid] { kill(pid, SIGKILL); });
    const auto token = Platform::BridgeTokenFromHex(lines[1]);
    ASSERT_TRUE(token);
    auto peer = BridgeTest::RawPeer::ConnectTo(quint16(ModInterproc::BridgePort));
    ASSERT_TRUE(peer);
    peer->Hello(*token, quint8(kSlot));
    ASSERT_TRUE(peer->Next());
    const auto ask = [&](quint64 counter, const QByteArray& request) {
        peer->Write(counter, request);
        const auto answer = peer->Next();
        return answer ? BridgeTest::Hex(answer->Frame) : std::string("no answer");
    };
    const auto latency = [&] {
        return std::pair(w.LabelLatencyFIR[0]->text(),
                         w.UCLatencyShow->LabelInfoOutLatency[1]->text());
    };

    QByteArray taps(kTapBytes, '\0');
    taps[3 * 240] = char(0x20);  // 1.0
    EXPECT_EQ(ask(1, BridgeTest::Bytes({kSlot, 0x46, 34, 0x06, 0x00, 0}) + taps),
              "01 46 22 06 00 01");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(
                             sim.Memory(kTapsAddress + kTapBytes, kTapBytes).data()),
                         kTapBytes),
              taps);
    EXPECT_EQ(latency(), std::pair(QStringLiteral("Latency = 0 ms"), QStringLiteral("0")));

    sim.ClearLog();
    EXPECT_EQ(ask(2, BridgeTest::Bytes({kSlot, 0x46, 31, 0, 0, 0})), "01 46 1F 00 00 00");
    EXPECT_EQ(Hex(DeviceFrames().front()), "F0 46 01 21 01 00 00 00 00 00 00 00 F7");
    EXPECT_EQ(latency(), std::pair(QStringLiteral("Latency = 4.99 ms"), QStringLiteral("5")));
}

TEST_F(CrossoverWindowTest, HighPassEntryMirSlopesAndTheLatencyLink) {
    program[PF::kXoverMode + 2] = 2;  // output 3: MIR
    ConnectAndEdit();
    // The latency link of output 3 from the routing page.
    sim.ClearLog();
    const quint8 before = Image()[PF::kLatencyLink];
    ASSERT_TRUE(UserDriver::Click(W().UCLatencyShow->LabelInfoOutLatency[2]));
    EXPECT_EQ(Image()[PF::kLatencyLink], quint8(before ^ 0x04));
    auto frames = DeviceFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const auto& f) { return f[3] == ModRxTx::CmdWriteBlock; }),
              1);
    EXPECT_TRUE(Hex(frames.back()).startsWith("F0 46 01 15 00 04 C7 00 01 "));
    EXPECT_EQ(frames.back()[9], Image()[PF::kLatencyLink]);  // the payload byte
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_EQ(frames[i][3], ModRxTx::CmdDelay);

    ShowOutput(0);
    sim.ClearLog();
    Type(W().TextHpLp[0], "5");
    EXPECT_EQ(Image()[PF::kHighPassFreqHigh], 0);
    EXPECT_EQ(Image()[PF::kHighPassFreqLow], 20);
    frames = DeviceFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Hex(frames[0]), "F0 46 01 0C 00 00 00 14 00 00 00 00 F7");

    ShowOutput(2);
    ASSERT_TRUE(UserDriver::Click(W().UCComboXpLp[4]));
    std::vector<int> offered;
    for (int i = 0; i < ModMainWin::kGenericMenuItems; ++i)
        if (Main().GenericMenuItem[i]->isVisible()) offered.push_back(i);
    EXPECT_EQ(offered, (std::vector<int>{0, 6, 7, 11, 12}));
    sim.ClearLog();
    // -24 dB/oct BW: one redesign and one load, no IIR
    ASSERT_TRUE(UserDriver::ChooseMenuItem(Main().GenericMenuItem[6]->text()));
    EXPECT_EQ(Image()[PF::kFirHighPassSlope + 2], 6);
    frames = DeviceFrames();
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const auto& f) { return f[3] == ModRxTx::CmdHpLpFilter; }),
              0);
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const auto& f) { return f[3] == ModRxTx::CmdFirLoad && f[4] == 2; }),
              1);
}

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
    EXPECT_EQ(ModVar::FirTaps[ModVar::FirTapIndex(kSlot, 0)].Name, "Long name of ...");
    EXPECT_EQ(ModVar::FirTaps[ModVar::FirTapIndex(kSlot, 0)].Taps[300], 0);
    EXPECT_FALSE(FramesOf(ModRxTx::CmdFirLoad).empty());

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
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, ModLanguage::GetString("StrWrongFile"));
    EXPECT_EQ(Image()[PF::kFirTapCountLow], 0x2C);

    // The tool: a stand-in that writes its arguments beside itself.
    QDir(home.path()).mkpath("Bin");
    ModInterproc::ToolExePath = home.filePath("Bin/eqwizard");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TOOLSTUB_PATH), ModInterproc::ToolExePath));
    ASSERT_TRUE(UserDriver::Click(W().UCButtonAEQ));
    const QString launched = home.filePath("Bin/launch.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(launched); }, 5000));
    QFile f(launched);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromLatin1(f.readAll()).split('\n');
    ASSERT_GE(args.size(), 3);
    EXPECT_EQ(args[0], "2");
    EXPECT_EQ(args[1], QString::number(kSlot));
    EXPECT_EQ(args[2], QString::number(ModInterproc::BridgePort));
    EXPECT_EQ(ModDevice::AeqDevice, kSlot);
    EXPECT_EQ(ModDevice::AeqChannel, 4);

    // The stand-in ends without signing in; once that launch is over, a tool that cannot be
    // started gives the button back at once.
    ASSERT_TRUE(QTest::qWaitFor([] { return !ModInterproc::LaunchUnderWay(); }, 5000));
    QFile::remove(ModInterproc::HandOverPath);
    ModInterproc::ToolExePath = home.filePath("Bin/missing");
    ASSERT_TRUE(UserDriver::Click(W().UCButtonAEQ));
    EXPECT_FALSE(QFile::exists(ModInterproc::HandOverPath));
    EXPECT_EQ(W().UCButtonAEQ->Status(), 0);
}

TEST_F(CrossoverWindowTest, ToolbarDeviceCommands) {
    ConnectAndEdit();
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Press(W().ImageButtonIdentify));
    EXPECT_EQ(W().IdentifyHeld, -1);
    EXPECT_EQ(DeviceFrames().size(), 1u);
    EXPECT_TRUE(Tile(kSlot)->ShapeDevPresence->isVisible());  // the tile marks the device
    ASSERT_TRUE(UserDriver::Release(W().ImageButtonIdentify));
    EXPECT_FALSE(Tile(kSlot)->ShapeDevPresence->isVisible());
    auto frames = DeviceFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Hex(frames[0]), "F0 46 01 23 00 00 00 00 00 00 00 00 F7");
    EXPECT_EQ(W().IdentifyHeld, 0);

    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
    ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
    frames = FramesOf(ModRxTx::CmdStandby);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0][4], 1);
    EXPECT_EQ(frames[1][4], 0);
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kStandby], 0);

    // A whole-device dialog whose subsystem is not there yet says so and sends nothing.
    if (!ModMainWin::Dialogs.ShowCopyChannelDialog) {
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(UserDriver::Click(W().ImageBtn[16]));
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
                  ModLanguage::GetString("StrNotAvailable"));
        EXPECT_TRUE(DeviceFrames().empty());
    }
    EXPECT_EQ(ModRxTx::Busy, 0);
}

TEST_F(CrossoverWindowTest, BackupAndFactoryRecallOnAnOfflineDevice) {
    ConnectAndEdit();
    ListSimulator(2);  // a second amplifier, listed but off-line
    ASSERT_TRUE(UserDriver::Click(Tile(2)->ImageEditDev));
    ASSERT_EQ(ModDevice::CurrentDevice, 2);
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(UserDriver::Click(W().ImageBtn[18]));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              ModLanguage::GetString("StrCantbackupdeviceoffline"));
    EXPECT_EQ(ModDevice::BackupBusy, 0);

    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(W().ImageBtn[14]));
    EXPECT_TRUE(DeviceFrames().empty());
    EXPECT_EQ(ModRxTx::Busy, 0);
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
    FrmEditDevice& w = W();
    const auto click = [](QWidget* c) { return [c] { ASSERT_TRUE(UserDriver::Click(c)); }; };
    const auto type = [](QLineEdit* box, const char* text) {
        return [box, text] { ASSERT_TRUE(UserDriver::Type(box, QString::fromLatin1(text))); };
    };
    const auto stepUp = [](UCUpDown* spinner) {
        return [spinner] {
            const QRectF up = spinner->FaceTwips(1);
            ASSERT_FALSE(up.isEmpty());
            ASSERT_TRUE(UserDriver::Click(
                spinner, QPoint(UiLayout::Px(up.center().x()), UiLayout::Px(up.center().y()))));
        };
    };
    const auto window = [this](int item) { return [this, item] { Choose(W().UCComboWinType, item); }; };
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
    const QString kWrongValue = ModLanguage::GetString("StrWrongValue");
    const Step steps[] = {
        {"type 1 from the low edge", click(w.ImgFirType[1]), {1, 1000, 5000, 100, 59, 1},
         {"1000", "--", "100", "80"}, true, {}},
        {"low edge below the range", type(w.TextLoFreq, "100"), {1, 250, 5000, 100, 59, 1},
         {"250", "--", "100", "80"}, true, {}},
        {"type 2 between both edges", click(w.ImgFirType[2]), {2, 250, 5000, 100, 59, 1},
         {"250", "5000", "100", "80"}, true, {}},
        {"high edge above the range", type(w.TextHiFreq, "25000"), {2, 250, 20000, 100, 59, 1},
         {"250", "20000", "100", "80"}, true, {}},
        // Taken as the low edge: an empty band, which the design refuses.
        {"high edge at the low edge", type(w.TextHiFreq, "200"), {2, 250, 20000, 100, 59, 1},
         {"250", "20000", "100", "80"}, true, kWrongXover},
        {"edge not a number", type(w.TextLoFreq, "-"), {2, 250, 20000, 100, 59, 1},
         {"250", "20000", "100", "80"}, true, kWrongValue},
        {"one more tap", stepUp(w.UCUpDownTaps), {2, 250, 20000, 101, 59, 1},
         {"250", "20000", "101", "80"}, true, {}},
        {"no taps typed", type(w.TextTaps, "0"), {2, 250, 20000, 1, 59, 1},
         {"250", "20000", "1", "80"}, true, {}},
        {"taps beyond the table", type(w.TextTaps, "600"), {2, 250, 20000, 512, 59, 1},
         {"250", "20000", "512", "80"}, true, {}},
        {"one more dB", stepUp(w.UCUpDownAtt), {2, 250, 20000, 512, 60, 1},
         {"250", "20000", "512", "81"}, true, {}},
        {"Hamming", window(4), {2, 250, 20000, 512, 32, 4}, {"250", "20000", "512", "53"}, false, {}},
        {"Kaiser after a fixed window", window(1), {2, 250, 20000, 512, 59, 1},
         {"250", "20000", "512", "80"}, true, {}},
        {"Sinc keeps the attenuation", window(2), {2, 250, 20000, 512, 59, 2},
         {"250", "20000", "512", "80"}, true, {}},
        {"type 3, the first stored tap", click(w.ImgFirType[3]), {3, 250, 20000, 512, 59, 2},
         {"--", "--", "1", "--"}, false, {}},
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
        const auto loads = FramesOf(ModRxTx::CmdFirLoad);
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
        ASSERT_TRUE(UserDriver::Click(W().UCBtnLatency));
        EXPECT_EQ(Image()[PF::kLowLatency], c.bits);
        EXPECT_EQ(W().UCBtnLatency->Status(), c.bits ? 1 : 0);
        for (int o = 2; o < 4; ++o)
            EXPECT_EQ(Image()[PF::kFirLatencyHigh + o] * 256 + Image()[PF::kFirLatencyLow + o],
                      c.latency);
        EXPECT_EQ(W().LabelLatencyFIR[2]->text(),
                  ModLanguage::GetString("StrLatencylc") + " = " + c.caption + " ms");
        EXPECT_TRUE(FramesOf(ModRxTx::CmdHpLpFilter).empty());
        const auto loads = FramesOf(ModRxTx::CmdFirLoad);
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
    Choose(W().UCComboXoverMode, 1);
    ASSERT_EQ(Image()[PF::kFirType], 3);
    ASSERT_FALSE(W().TextLoFreq->isEnabled());
    FrmEditDevice& w = W();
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
        const auto loads = FramesOf(ModRxTx::CmdFirLoad);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(Hex(loads[0]), "F0 46 01 10 00 00 00 00 00 00 00 00 F7");
        // The edges the design used reached the amplifier with it.
        const auto lowEdge = sim.Memory(kLowEdgeAddress, 2);
        EXPECT_EQ(lowEdge[0] * 256 + lowEdge[1], st.low);
    }
}


// The question before a crossover in use is discarded: closed without an answer it keeps the
// mode; with "do not show again" ticked and Yes the mode changes, and a later change on another
// output in use goes ahead without asking.
TEST_F(CrossoverWindowTest, TheCrossoverQuestionClosedAnsweredAndNotAskedAgain) {
    program[PF::kXoverMode + 1] = 1;  // outputs 2 and 3 in FIR+IIR: a change asks first
    program[PF::kXoverMode + 2] = 1;
    ConnectAndEdit();
    ShowOutput(1);
    int asked = 0;
    const auto answer = [&](bool tickAndYes) {
        UserDriver::WhenModal([&asked, tickAndYes](QWidget* modal) {
            auto* warning = qobject_cast<FrmWarning*>(modal);
            ++asked;
            if (warning && tickAndYes) {
                EXPECT_TRUE(UserDriver::Click(warning->Check1));
                EXPECT_EQ(warning->Label1[2]->palette().color(QPalette::WindowText),
                          QColor(250, 160, 28));
                EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[0]));  // Yes
            }
            if (modal->isVisible()) modal->close();
        });
    };
    sim.ClearLog();
    answer(false);
    Choose(W().UCComboXoverMode, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 1);
    EXPECT_TRUE(DeviceFrames().empty());

    answer(true);
    Choose(W().UCComboXoverMode, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 0);
    auto modes = FramesOf(ModRxTx::CmdXoverMode);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(Hex(modes[0]), "F0 46 01 26 01 00 00 00 00 00 00 00 F7");

    ShowOutput(2);
    sim.ClearLog();
    answer(false);  // a question now would count and be closed
    Choose(W().UCComboXoverMode, 2);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Image()[PF::kXoverMode + 2], 2);
    modes = FramesOf(ModRxTx::CmdXoverMode);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(Hex(modes[0]), "F0 46 01 26 02 02 00 00 00 00 00 00 F7");
}


// An output whose mode byte names no crossover mode (taken over from an amplifier): no frame and
// no mode caption are shown, not those of the output shown before; a mode chosen from the list
// is taken without a question.
TEST_F(CrossoverWindowTest, AnUnnamedModeShowsNoCaptionAndTakesAChosenMode) {
    program[PF::kXoverMode + 0] = 2;
    program[PF::kXoverMode + 1] = 5;
    ConnectAndEdit();
    ShowOutput(0);
    EXPECT_EQ(W().UCComboXoverMode->Caption(), ModLanguageStrings::XoverModeNames[2]);
    ShowOutput(1);
    EXPECT_EQ(W().UCComboXoverMode->Caption(), QString());
    for (QWidget* frame : W().FrameXoverMode) EXPECT_FALSE(frame->isVisible());
    sim.ClearLog();
    Choose(W().UCComboXoverMode, 0);
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 0);
    EXPECT_EQ(W().UCComboXoverMode->Caption(), ModLanguageStrings::XoverModeNames[0]);
    EXPECT_TRUE(W().FrameXoverMode[0]->isVisible());
    const auto modes = FramesOf(ModRxTx::CmdXoverMode);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(Hex(modes[0]), "F0 46 01 26 01 00 00 00 00 00 00 00 F7");
}


// An edit of the high/low-pass, the FIR bypass or the latency link that the amplifier does not
// answer: the link reports the loss, and the window shows what the amplifier holds.
struct UnansweredEdit {
    const char* what;
    quint8 command;  // the frame left without an answer
    int offset;      // the image byte the edit changes
    qint16 page;
    std::function<void(FrmEditDevice&, MDIFrmMain&)> edit;
    std::function<QString(FrmEditDevice&)> shown;  // what the control shows
};
void PrintTo(const UnansweredEdit& e, std::ostream* os) { *os << e.what; }

class UnansweredEditTest : public CrossoverWindowTest,
                           public testing::WithParamInterface<UnansweredEdit> {
protected:
    // Where the program block of the program's copy differs from the amplifier's (device order).
    std::vector<int> Drift() {
        std::vector<int> out;
        EXPECT_TRUE(ModVar::PackProgram(kSlot, 0));
        const auto held = sim.Memory(192, ModVar::kProgramBlockSize);
        for (int i = 0; i < ModVar::kProgramBlockSize; ++i)
            if (ModVar::TransferBuf[i] != held[i]) out.push_back(i);
        return out;
    }
};

TEST_P(UnansweredEditTest, TheWindowKeepsWhatTheAmplifierHolds) {
    const UnansweredEdit& c = GetParam();
    program[PF::kXoverMode + 1] = 2;  // output 2: MIR, high-pass slope set
    program[PF::kFirHighPassSlope + 1] = 7;
    program[PF::kXoverMode + 2] = 1;  // output 3: FIR + IIR
    ConnectAndEdit();
    ShowEditPage(c.page);
    const QString shown = c.shown(W());
    const ModVar::ProgramImage before = Image();
    const std::vector<int> drift = Drift();
    sim.SetFault(AmpSim::Fault::FailCommand, c.command);
    TestSupport::MessageBoxes().Clear();
    c.edit(W(), Main());
    // The amplifier answers again at once: found again, the edit's blocks read back from it.
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    // The program's copy is the amplifier's again, at most apart from what the window itself set
    // when it loaded (values outside a control's range at its end).
    const std::vector<int> after = Drift();
    EXPECT_TRUE(std::includes(drift.begin(), drift.end(), after.begin(), after.end()))
        << testing::PrintToString(after);
    // The control shows the change only where the amplifier holds it (a block write it took
    // before the unanswered command).
    EXPECT_EQ(c.shown(W()) == shown, Image()[c.offset] == before[c.offset]);
    sim.SetFault(AmpSim::Fault::None);
}

void ChooseItem(UCCombo* combo, MDIFrmMain& main, int i) {
    ASSERT_TRUE(UserDriver::Click(combo));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(main.GenericMenuItem[i]->text()));
}

const UnansweredEdit kUnansweredEdits[] = {
    {"high-pass typed", ModRxTx::CmdHpLpFilter, PF::kHighPassFreqLow, 4,
     [](FrmEditDevice& w, MDIFrmMain&) { ASSERT_TRUE(UserDriver::Type(w.TextHpLp[0], "250")); },
     [](FrmEditDevice& w) { return w.TextHpLp[0]->text(); }},
    {"low-pass slope chosen", ModRxTx::CmdHpLpFilter, PF::kLowPassSlope, 4,
     [](FrmEditDevice& w, MDIFrmMain& m) { ChooseItem(w.UCComboXpLp[1], m, 3); },
     [](FrmEditDevice& w) { return w.UCComboXpLp[1]->Caption(); }},
    {"FIR bypassed", ModRxTx::CmdFirBypass, PF::kFirBypass, 4,
     [](FrmEditDevice& w, MDIFrmMain&) { ASSERT_TRUE(UserDriver::Click(w.UCBtnFirByp)); },
     [](FrmEditDevice& w) { return QString::number(w.UCBtnFirByp->Status()); }},
    {"low latency switched", ModRxTx::CmdFirLoad, PF::kLowLatency, 5,
     [](FrmEditDevice& w, MDIFrmMain&) { ASSERT_TRUE(UserDriver::Click(w.UCBtnLatency)); },
     [](FrmEditDevice& w) { return QString::number(w.UCBtnLatency->Status()); }},
    {"FIR taps typed", ModRxTx::CmdWriteBlock, PF::kFirTapCountHigh + 2, 6,
     [](FrmEditDevice& w, MDIFrmMain&) { ASSERT_TRUE(UserDriver::Type(w.TextTaps, "256")); },
     [](FrmEditDevice& w) { return w.TextTaps->text(); }},
    {"FIR file loaded", ModRxTx::CmdWriteBlock, PF::kFirTapCountLow, 4,
     [](FrmEditDevice& w, MDIFrmMain&) {
         const QString path = QDir(qEnvironmentVariable("RACKPILOT_HOME")).filePath("Two.txt");
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write("0.5\r\n0.25\r\n");
         f.close();
         TestSupport::FileDialogs().QueueAnswer(path);
         ASSERT_TRUE(UserDriver::Click(w.ImageLoadFIR));
     },
     [](FrmEditDevice& w) { return w.LabelFirTaps->text(); }},
    {"latency link of output 1", ModRxTx::CmdWriteBlock, PF::kLatencyLink, 9,
     [](FrmEditDevice& w, MDIFrmMain&) {
         ASSERT_TRUE(UserDriver::Click(w.UCLatencyShow->LabelInfoOutLatency[0]));
     },
     [](FrmEditDevice& w) {
         return EditDesign::ShapeFill(w.UCLatencyShow->ShapeInfoOutLatency[0]).name();
     }},
};

INSTANTIATE_TEST_SUITE_P(Edits, UnansweredEditTest, testing::ValuesIn(kUnansweredEdits),
                         [](const testing::TestParamInfo<UnansweredEdit>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
