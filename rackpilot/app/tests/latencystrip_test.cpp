// The edit window's latency strip in the running program: each output's number over its
// latency cell, and the latency a FIR from the AEQ tool adds once its block is switched on over
// the bridge.
#include <signal.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>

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
#include "rackpilot/mainwin/dialogstate.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using ProgramTesting::Hex;

TEST_F(CrossoverWindowTest, TheLatencyStripShowsEachOutputsNumberOverItsLatencyCell) {
    program[PF::kLatencyLink] = 0x01;  // output 1 aligned
    ConnectAndEdit();
    const LatencyStrip* strip = W().LatencyInfo;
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
    DeviceEditWindow& w = W();
    ShowOutput(1);
    // A tool that hands its bridge token back and waits to be ended.
    Folders().ToolExePath = home.filePath("Bin/eqwizard");
    ASSERT_TRUE(QDir(home.path()).mkpath("Bin"));
    {
        QFile tool(Folders().ToolExePath);
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write(
            "#!/bin/sh\nd=$(dirname \"$0\")\n"
            "printf '%s\\n%s\\n' $$ \"$RACKPILOT_BRIDGE_TOKEN\" > \"$d/t.tmp\"\n"
            "mv \"$d/t.tmp\" \"$d/token.txt\"\nexec sleep 60\n");
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ASSERT_TRUE(UserDriver::Click(w.ButtonAEQ));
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
    auto peer = BridgeTest::RawPeer::ConnectTo(quint16(Main().Tool.BridgePort));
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
                         w.LatencyInfo->LabelInfoOutLatency[1]->text());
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

}  // namespace
