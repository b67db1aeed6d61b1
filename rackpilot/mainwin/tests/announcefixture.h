// rackpilot/mainwin/tests/announcefixture.h — a cleared slot table with fake windows, the
// device port pointed at a simulator on 127.0.0.1, and the discovery lists emptied.
#pragma once
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "tools/ampsim/simulator.h"

class DiscoveryTest : public SlotTableTest {
protected:
    void SetUp() override {
        SlotTableTest::SetUp();
        ModRxTx::ResetState();
        ModRxTx::LanUdidList.assign(ModVar::kSlotCount, {});
        ModRxTx::RemovedUdidList.assign(ModVar::kSlotCount, {});
        ASSERT_EQ(ModRxTx::TcpLink.Init(ModVar::kSlotCount), 0);
        ModDevice::Views = &views;
        ASSERT_TRUE(sim.Start(0, "127.0.0.1"));
        qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(sim.Port()));
    }
    void TearDown() override {
        qunsetenv("RACKPILOT_DEVICE_PORT");
        ModRxTx::ResetState();
        sim.Stop();
        SlotTableTest::TearDown();
    }
    static Platform::RecordingMessageBox& Boxes() { return TestSupport::MessageBoxes(); }
    static bool InList(const ModRxTx::StringPairList& list, const QString& id) {
        return ModRxTx::HasStringPair(list, id, "LAN");
    }

    FakeViews views;
    AmpSim::Simulator sim;
};
