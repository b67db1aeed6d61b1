// rackpilot/editwin/tests/editwinfixture.h — slot 1 listed and connected to the simulator on
// loopback, the edit window host with the window as the block routines' views, and a fixture
// image whose values differ per channel.
#pragma once
#include <gtest/gtest.h>

#include <QLineEdit>
#include <optional>

#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/pagenavigator.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/tests/devicestatefixture.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "rackpilot/link/toolsession.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"
#include "tools/ampsim/simulator.h"

namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

class EditWinTest : public SlotTableTest {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    BlockCommands::ChannelFileHooks channelFiles;  // none filled: the file buttons say so
    PlotDocking::ServiceHooks plotServices;        // none filled: the plot stays where it is
    MainWindowState::ServiceHooks mainServices;    // the main window's in the program
    BlockCommands::ServiceHooks blockServices;     // none filled: no plot editor, no groups
    MainWindowState::DialogHooks dialogs;          // the main window's in the program
    static constexpr qint16 kDev = 1;
    void SetUp() override {
        SlotTableTest::SetUp();
        ClearDeviceState();
        ASSERT_TRUE(sim.Start(0, "127.0.0.1"));
        ASSERT_EQ(DeviceLink::TcpLink.Init(DeviceTables::kSlotCount), 0);
        DeviceLink::Busy = DeviceLink::CommDisabled = 0;
        quiet.emplace();
        ASSERT_EQ(DeviceLink::TcpLink.Connect(kDev, "127.0.0.1", sim.Port(), 2000), 0);
        ListDevice(kDev, 2);
        DeviceTables::DeviceTable[kDev].BusId = 1;
        slotState.EditChannel.fill(9);
        slotState.SelChannel.fill(0);
        host = std::make_unique<EditWindowHost>(std::make_unique<DeviceEditWindow>(
            shared, slotState, folders, locale, tool, curves, channelFiles, plotServices,
            blockServices, mainServices, dialogs, language.Texts));
        sim.ClearLog();
    }
    void TearDown() override {
        host.reset();
        for (int s = 0; s < DeviceTables::kSlotCount; ++s) DeviceLink::TcpLink.Close(s);
        DeviceLink::CommDisabled = 0;
        quiet.reset();
        ClearDeviceState();
        SlotTableTest::TearDown();
    }

    // A listed, connected LAN device of the model, named AMP<slot>, with the fixture image.
    void ListDevice(qint16 slot, qint16 model) {
        const quint16 busId = DeviceTables::DeviceTable[slot].BusId;  // the link stays identified
        DeviceTables::DeviceTable[slot] = ConnectedEntry(2, 0);
        DeviceTables::DeviceTable[slot].BusId = busId;
        DeviceTables::DeviceTable[slot].ModelCode = model;
        DeviceTables::DeviceTable[slot].Name = QStringLiteral("AMP%1").arg(slot);
        curves.SizeDeviceCurves(slot, true);
        FillFixtureImage(slot);
    }

    // Distinct values per channel c (0..7): gain -(c + 1) dB, band 0 of each PEQ at
    // 100 x (c + 1) Hz, mix cells, dynamics, delay (c - 3) ms, names "IN c" / "OUT c".
    static void FillFixtureImage(qint16 slot) {
        DeviceTables::ProgramImage& p = DeviceTables::ProgramImages[slot];
        DeviceTables::SettingsBlock& s = DeviceTables::DeviceSettings[slot];
        s[SF::kCurrentProgram] = 0x82;
        for (int i = 0; i < 16; ++i) p[PF::kName + i] = i < 3 ? quint8("BAR"[i]) : ' ';
        for (int c = 0; c < 4; ++c) {
            const int in = 600 - 10 * (c + 1), out = 600 - 10 * (c + 5);
            p[PF::kInputGainHigh + c] = quint8(in >> 8);
            p[PF::kInputGainLow + c] = quint8(in & 255);
            p[PF::kOutputGainHigh + c] = quint8(out >> 8);
            p[PF::kOutputGainLow + c] = quint8(out & 255);
            s[SF::kGroupGain + c] = 120;
            for (int b = 0; b < 12; ++b) {
                const int f = b == 0 ? 100 * (c + 1) : 1000;
                p[PF::kInPeqType + 4 * b + c] = 0;
                p[PF::kInPeqFreqHigh + 4 * b + c] = quint8(f >> 8);
                p[PF::kInPeqFreqLow + 4 * b + c] = quint8(f & 255);
                p[PF::kInPeqQ + 4 * b + c] = 21;
                p[PF::kInPeqGain + 4 * b + c] = 30;
            }
            for (int b = 0; b < 22; ++b) {
                const int f = b == 0 ? 100 * (c + 5) : 1000;
                p[PF::kOutPeqType + 4 * b + c] = 0;
                p[PF::kOutPeqFreqHigh + 4 * b + c] = quint8(f >> 8);
                p[PF::kOutPeqFreqLow + 4 * b + c] = quint8(f & 255);
                p[PF::kOutPeqQ + 4 * b + c] = 21;
                p[PF::kOutPeqGain + 4 * b + c] = 30;
            }
            p[PF::kMixMatrix + c] = quint8(0x80 | (20 + c));  // row 0: on, -10..-7 dB
            p[PF::kMixMatrix + 4 + c] = quint8(10 + c);       // row 1: off
            p[PF::kDelayHigh + c] = 0;
            p[PF::kDelayLow + c] = quint8(c + 1);
            p[PF::kCompThreshold + c] = quint8(100 + 10 * c);
            p[PF::kCompRatio + c] = quint8(2 + c);
            p[PF::kCompRelease + c] = 10;
            p[PF::kCompAttack + c] = 10;
            p[PF::kPeakThreshold + c] = quint8(110 + 10 * c);
            p[PF::kPeakRelease + c] = 10;
            p[PF::kPeakAttack + c] = 10;
            p[PF::kOutputSource + c] = quint8(c);
            const QByteArray inName = QStringLiteral("IN %1").arg(c).toLatin1().leftJustified(6);
            const QByteArray outName = QStringLiteral("OUT %1").arg(c).toLatin1().leftJustified(6);
            for (int k = 0; k < 6; ++k) {
                p[DeviceTables::TableByte(PF::kInputNames, c, k)] = quint8(inName[k]);
                p[DeviceTables::TableByte(PF::kOutputNames, c, k)] = quint8(outName[k]);
            }
        }
    }

    // The simulator's live settings and program become the slot's images (device form).
    void PutDeviceState(qint16 slot) {
        sim.SetMemory(0, DeviceTables::PackSettings(DeviceTables::DeviceSettings[slot]));
        sim.SetMemory(192, DeviceTables::PackProgram(DeviceTables::ProgramImages[slot]));
    }

    DeviceEditWindow& W() { return host->Window(); }
    void Open(qint16 slot) {
        host->Show(slot);
        DeviceTables::DeviceTable[slot].EditOpen = -1;
    }

    AmpSim::Simulator sim;
    std::optional<ExchangeOutcome::Quiet> quiet;  // the link's own failure messages held back
    SharedWindowState shared;                     // the main window's
    DeviceSlots::SlotState slotState;             // the main window's
    InstallPaths::Folders folders;                // the program's
    LocaleFacts::Facts locale;                    // the program's: a point locale
    ToolSession tool;                             // the main window's
    std::unique_ptr<EditWindowHost> host;
};
