// rackpilot/mainwin/tests/announcefixture.h — a cleared slot table with fake windows, the
// device port pointed at a simulator on 127.0.0.1, and the discovery lists emptied.
#pragma once
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "rackpilot/mainwin/discoverylists.h"
#include "rackpilot/mainwin/mainstate.h"
#include "tools/ampsim/simulator.h"

class DiscoveryTest : public SlotTableTest {
protected:
    void SetUp() override {
        SlotTableTest::SetUp();
        DeviceLink::ResetState();
        lists.LanUdidList.assign(DeviceTables::kSlotCount, {});
        lists.RemovedUdidList.assign(DeviceTables::kSlotCount, {});
        ASSERT_EQ(DeviceLink::TcpLink.Init(DeviceTables::kSlotCount), 0);
        DeviceSlots::Views = &views;
        ASSERT_TRUE(sim.Start(0, "127.0.0.1"));
        qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(sim.Port()));
    }
    void TearDown() override {
        qunsetenv("RACKPILOT_DEVICE_PORT");
        DeviceLink::ResetState();
        sim.Stop();
        SlotTableTest::TearDown();
    }
    static Platform::RecordingMessageBox& Boxes() { return TestSupport::MessageBoxes(); }
    static bool InList(const DeviceLink::StringPairList& list, const QString& id) {
        return DeviceLink::HasStringPair(list, id, "LAN");
    }

    FakeViews views;
    AmpSim::Simulator sim;
    DiscoveryLists lists;  // the main window's lists, handed to the handler under test
    // The main window's curve store hooks, handed to the handler; empty: no store to size.
    const DeviceSlots::CurveStoreHooks curves;
};
