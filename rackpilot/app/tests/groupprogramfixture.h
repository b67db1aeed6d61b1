// rackpilot/app/tests/groupprogramfixture.h — channel groups through the whole program with two
// simulated amplifiers (slots 2 and 5): both connected, groups made as a session brings them,
// group windows shown, tiles connected through the connect dialog, meter ticks stepped by hand.
#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/mainwin/mainstate.h"

class GroupProgramTest : public TwoDeviceTest {
protected:
    static constexpr qint16 kSlotA = 2;  // sim, 127.0.0.1
    static constexpr qint16 kSlotB = 5;  // sim2, 127.0.0.2
    static constexpr int kSettings = 0, kLive = 192;
    static constexpr std::size_t kDragMoves = 8;  // UserDriver::Drag moves in eight steps

    // A frame's first 12 bytes: the whole of a command frame (F0 46 id cmd p1..p8), the head of a
    // block write (address, length, then its payload and F7).
    static QString Head(const std::vector<quint8>& f) {
        return ProgramTesting::Hex(
            std::vector<quint8>(f.begin(), f.begin() + std::min<std::size_t>(f.size(), 12)));
    }

    // Frames other than the meter polls, as heads.
    static std::vector<QString> Commands(const AmpSim::Simulator& s) {
        std::vector<QString> out;
        for (const auto& f : ProgramTesting::DeviceFrames(s)) out.push_back(Head(f));
        return out;
    }

    // Both amplifiers listed and connected in read mode: the images hold their memory.
    void ConnectBoth() {
        ListAt(kSlotA, sim, "127.0.0.1");
        ListAt(kSlotB, sim2, "127.0.0.2");
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlotA].Connected, -1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlotB].Connected, -1);
        sim.ClearLog();
        sim2.ClearLog();
    }

    // Group g in use with the members given (slot, input), as a session or project brings it.
    using Members = std::vector<std::pair<qint16, qint16>>;
    void MakeGroup(qint16 g, const Members& members, qint16 peqCount = 0) {
        GroupRecord& r = Main().Groups.GroupTable[g];
        r.Name = QStringLiteral("G%1").arg(g);
        r.InUse = -1;
        r.PeqCount = peqCount;
        for (auto [s, i] : members) {
            r.Members[s * 4 + i] = -1;
            r.ChannelWords[s + 33 * i] = -1;
        }
    }

    GroupWindow* ShowWindow(qint16 g) {
        app->MainWindow().GroupServices.ShowGroupWindow(g);
        GroupWindow* w = app->GroupWindows().Existing(g);
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // The tile's connect label, then the connect dialog in mode 1 (read the amplifier) or 0 (load
    // the program's settings into it).
    void ConnectTile(qint16 slot, int mode) {
        bool opened = false;
        UserDriver::WhenModal([&opened, mode](QWidget* modal) {
            auto* dialog = qobject_cast<ConnectDialog*>(modal);
            opened = dialog != nullptr;
            if (!dialog) return;
            EXPECT_TRUE(UserDriver::Click(dialog->OptionModeConnect[mode]));
            EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
        });
        ASSERT_TRUE(UserDriver::Click(Tile(slot)->LabelConnect));
        EXPECT_TRUE(opened);
    }

    void Tick(int n = 4) {
        for (int k = 0; k < n; ++k) app->MainWindow().Services.MeterTick();
    }
};
