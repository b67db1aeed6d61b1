/*
 * Checks how AudioDeviceList presents the simulated interface: when it is offered, where it stands
 * in the list, which channels it reports, and how driver indices outside the list are answered. No
 * sound hardware is needed, since real devices may only add entries before the simulated one.
 */
#include "platform/audio/audiodevicelist.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(AudioDeviceListTest, SimulatedInterfaceIsOfferedOnlyWhenTheSettingAsks) {
    // The variable belongs to the whole process, so it is put back at the end for later tests. The
    // checks between are EXPECT, not ASSERT, so a failed one does not skip that.
    const QByteArray saved = qgetenv("RACKPILOT_SIMULATED_AUDIO");
    for (const char* value : {"", "0", "yes"}) {
        SCOPED_TRACE(value);
        qputenv("RACKPILOT_SIMULATED_AUDIO", value);
        EXPECT_FALSE(SimulatedAudioOffered());
        EXPECT_FALSE(
            AudioDeviceList().GetDriverNames().contains(AudioDeviceList::SimulatedDriverName()));
    }
    qunsetenv("RACKPILOT_SIMULATED_AUDIO");
    EXPECT_FALSE(SimulatedAudioOffered());
    qputenv("RACKPILOT_SIMULATED_AUDIO", "1");
    EXPECT_TRUE(SimulatedAudioOffered());
    EXPECT_EQ(AudioDeviceList().GetDriverNames().last(), AudioDeviceList::SimulatedDriverName());
    qputenv("RACKPILOT_SIMULATED_AUDIO", saved);
}

TEST(AudioDeviceListTest, SimulatedInterfaceIsTheLastEntryWithItsChannels) {
    AudioDeviceList list(true);
    const QStringList names = list.GetDriverNames();
    // An empty list would make sim -1 and names.last() invalid, so the test ends here.
    ASSERT_FALSE(names.isEmpty());
    const qint32 sim = qint32(names.size() - 1);
    EXPECT_EQ(names.last(), AudioDeviceList::SimulatedDriverName());
    EXPECT_TRUE(list.OpenDriver(sim));
    EXPECT_EQ(list.GetInputCount(sim), 2);
    EXPECT_EQ(list.GetOutputCount(sim), 2);
    EXPECT_EQ(list.GetInputNames(sim), (QStringList{"Input 1", "Input 2"}));
    EXPECT_EQ(list.GetOutputNames(sim), (QStringList{"Output 1", "Output 2"}));
    EXPECT_FALSE(list.ShowControlPanel(sim));

    // Unequal counts show that inputs and outputs are reported separately: without outputs the
    // driver does not open, yet its 4 inputs are still counted. The index sim stays valid across
    // SetSimulation.
    SimulatedInterfaceConfig noOutputs = DefaultSimulation();
    noOutputs.Outputs = 0;
    noOutputs.Inputs = 4;
    list.SetSimulation(noOutputs);
    EXPECT_FALSE(list.OpenDriver(sim));
    EXPECT_EQ(list.GetOutputCount(sim), 0);
    EXPECT_TRUE(list.GetOutputNames(sim).isEmpty());
    EXPECT_EQ(list.GetInputCount(sim), 4);
}

TEST(AudioDeviceListTest, DriversOutOfRangeHaveNothing) {
    AudioDeviceList list;
    // Below the range, the first index past the end, and far beyond it.
    for (const qint32 driver : {qint32(-1), qint32(list.GetDriverNames().size()), qint32(1000)}) {
        SCOPED_TRACE(driver);
        EXPECT_FALSE(list.OpenDriver(driver));
        EXPECT_EQ(list.GetInputCount(driver), 0);
        EXPECT_EQ(list.GetOutputCount(driver), 0);
        EXPECT_TRUE(list.GetInputNames(driver).isEmpty());
        EXPECT_TRUE(list.GetOutputNames(driver).isEmpty());
        QString error;
        EXPECT_EQ(list.OpenStream(
                      driver, 0, 0, [](const float*, float*, std::size_t) {}, error),
                  nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
    // A refused open must not leave a stream counted as open.
    EXPECT_EQ(list.OpenStreamCount(), 0);
}
