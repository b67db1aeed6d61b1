/*
 * Runs the sequence that follows a connect against a simulated amplifier: reading settings,
 * program, stored program names and filter taps, then bringing grouped channels into line. The
 * fixture fills the simulator's memory, the code under test reads it into the global device
 * tables, and the tests compare both those tables and the logged frames. Group services are
 * replaced by callbacks that write to a list, so the order of calls can be checked. Factory state
 * for a new device, channel names and the recovery after a lost reply are tested with the same
 * slot and curve store.
 */
#include "rackpilot/link/connectsequence.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/lostrecord.h"
#include "rackpilot/link/lostreply.h"
#include "rackpilot/link/memorymap.h"
#include "rackpilot/link/tests/simdevicefixture.h"

namespace {

using AmpSim::Fault;
// Not slot 0, so an index that leaves out the slot reaches other data and shows up.
constexpr qint16 kSlot = 3;

class ConnectSequenceTest : public SimDeviceTest {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore store;
    void SetUp() override {
        // The base fixture comes first because the simulator and the tables used below belong to
        // it. The hooks are made from this test's own store, so curves computed by the code under
        // test can be inspected there.
        SimDeviceTest::SetUp();
        store.Reset();
        store.DeviceHooks = PlotCurves::StoreHooks(store);  // as the program wires it
        AmpSim::Identity id;
        id.modelByte = 0x21;
        id.uniqueId = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
        id.name = "STAGE AMP";
        sim.SetIdentity(id);
        ListLan(kSlot, 2);
    }
    // A group 0 with input 1 of the slot as member; its senders log what they are asked.
    void GroupWithMember(qint16 peqCount) {
        GroupRecord& g = groups.GroupTable[0];
        g.InUse = -1;
        g.PeqCount = peqCount;
        // Members is indexed by slot * 4 + input, so input 1 of slot 3 is entry 13. Flags of this
        // kind use -1 for true.
        g.Members[kSlot * 4 + 1] = -1;
        // Builds a callback that adds its label and its three arguments to calls. The label is
        // kept as a pointer, so it must outlive the callback, as a string literal does.
        auto note = [this](const char* what) {
            return [this, what](qint16 grp, qint16 slot, qint16 ch) {
                calls << QString("%1 %2 %3 %4").arg(what).arg(grp).arg(slot).arg(ch);
            };
        };
        auto& h = groupServices;
        h.SendChannelGain = note("gain");
        h.SendChannelMute = note("mute");
        h.SendChannelPeqEnable = note("peqenable");
        h.ApplyChannelPeqBand = [this](qint16, qint16, qint16, qint16 band) {
            calls << QString("band %1").arg(band);
        };
        h.RefreshGroupList = [this](qint16 grp, qint16 slot) {
            calls << QString("refresh %1 %2").arg(grp).arg(slot);
        };
    }
    QStringList calls;
};

TEST_F(ConnectSequenceTest, ReadAllMakesThe89BlockReadsAndTakesTheDeviceState) {
    Bytes settings(DeviceTables::kSettingsBlockSize);
    // The pattern gives neighbouring bytes different values, so data stored at a shifted offset
    // does not match. The bytes set after it need fixed values: 1 and 2 hold the version, read
    // later as 3.10, and the group byte must be 0.
    for (std::size_t i = 0; i < settings.size(); ++i) settings[i] = quint8(i * 7 + 1);
    settings[1] = 3;
    settings[2] = 10;
    settings[DeviceTables::SettingsField::kDeviceGroupBits] = 0;
    sim.SetMemory(0, settings);
    Bytes program(DeviceTables::kProgramBlockSize);
    for (std::size_t i = 0; i < program.size(); ++i) program[i] = quint8(i * 13 + 5);
    sim.SetMemory(192, program);
    // A stored program header is 17 bytes: 16 of name, padded with blanks, and one flag byte.
    Bytes header = FromHex("50 52 4F 47 20 54 57 4F 20 20 20 20 20 20 20 20 01");  // "PROG TWO"
    sim.SetMemory(DeviceSlots::StoredProgramAddress(1), header);
    Bytes taps(1536);
    for (std::size_t i = 0; i < taps.size(); ++i) taps[i] = quint8(i % 251);
    sim.SetMemory(DeviceSlots::LiveFirTapsAddress(3), taps);

    ConnectLan(kSlot);
    // Drops what the connect itself sent, so the count below covers ReadAllFromDevice alone.
    sim.ClearLog();
    ASSERT_TRUE(DeviceSlots::ReadAllFromDevice(kSlot, groups, groupServices, store.DeviceHooks));

    const auto reads = FramesOf(DeviceLink::CmdReadBlock);
    // 89 = 1 settings read + 6 program reads of 192 bytes (1152 in all) + 50 stored program
    // headers + 32 tap reads. The taps of one output take 1536 bytes, or 8 reads, and there are
    // four outputs. The index ranges below, 0, 1..6, 7..56 and 57..88, follow this order.
    ASSERT_EQ(reads.size(), 89u);
    EXPECT_EQ(FrameAddress(reads[0]), 0);
    EXPECT_EQ(FrameLength(reads[0]), 192);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(FrameAddress(reads[i]), 192 * i);
    for (int p = 0; p < 50; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(FrameAddress(reads[7 + p]), 16384 * (p + 1) + 192);
        EXPECT_EQ(FrameLength(reads[7 + p]), 17);
    }
    for (int i = 0; i < 32; ++i) EXPECT_EQ(FrameAddress(reads[57 + i]), 2048 + 192 * i);
    EXPECT_EQ(sim.Frames().size(), 89u);  // no group member: nothing written

    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot], SimSettings());
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot], SimProgram());
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ProgramNames[1].trimmed(), "PROG TWO");
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ProgramFlags[1], 1);
    // A tap is three bytes, highest first, so tap 1 is made of bytes 3, 4 and 5 of the pattern.
    EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 3)].Taps[1],
              3 * 65536 + 4 * 256 + 5);
    EXPECT_EQ(DeviceTables::FwVersionText[kSlot], "3.10");
}

TEST_F(ConnectSequenceTest, ReadAllStopsAtTheFirstFailedRead) {
    // The settings read fails: the slot keeps everything it had.
    DeviceSlots::InitNewDevice(store.DeviceHooks, kSlot);
    const auto settingsBefore = DeviceTables::DeviceSettings[kSlot];
    const auto programBefore = DeviceTables::ProgramImages[kSlot];
    const auto namesBefore = DeviceTables::ProgramLists[kSlot].ProgramNames;
    // A marker that must survive both failures, as the version text is set only once all blocks
    // have been read.
    DeviceTables::FwVersionText[kSlot] = "old";
    ConnectLan(kSlot);
    sim.SetFault(Fault::DropConnection);
    EXPECT_FALSE(DeviceSlots::ReadAllFromDevice(kSlot, groups, groupServices, store.DeviceHooks));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot], settingsBefore);
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot], programBefore);
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ProgramNames, namesBefore);

    // The taps of output 3 fail (read 82 of 89): no version text, no group step.
    GroupWithMember(0);
    sim.SetFault(Fault::None);
    ConnectLan(kSlot);
    sim.ClearLog();
    // The sum counts 1 settings read, 6 program reads, 50 headers and 24 tap reads for outputs 0
    // to 2. The next frame, number 82, is the first read for output 3.
    sim.SetFault(Fault::DropAtNthFrame, 1 + 6 + 50 + 24 + 1);
    EXPECT_FALSE(DeviceSlots::ReadAllFromDevice(kSlot, groups, groupServices, store.DeviceHooks));
    EXPECT_EQ(DeviceTables::FwVersionText[kSlot], "old");
    EXPECT_TRUE(FramesOf(DeviceLink::CmdWriteBlock).empty());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ConnectSequenceTest, GroupStepHonoursTheDeviceGroupBit) {
    // Bit 1 already set on the device: the member is in conflict and gets nothing.
    Bytes settings(DeviceTables::kSettingsBlockSize, 0);
    settings[DeviceTables::SettingsField::kDeviceGroupBits] = 0x02;
    sim.SetMemory(0, settings);
    GroupWithMember(3);
    ConnectLan(kSlot);
    ASSERT_TRUE(DeviceSlots::ReadAllFromDevice(kSlot, groups, groupServices, store.DeviceHooks));
    EXPECT_EQ(groups.ChannelConflict[kSlot * 4 + 1], -1);
    // A member in conflict gets no gain, mute or band call, but the group list is still refreshed
    // so that the conflict can be shown.
    EXPECT_EQ(calls, QStringList{QString("refresh 0 %1").arg(kSlot)});
    EXPECT_TRUE(FramesOf(DeviceLink::CmdWriteBlock).empty());

    // Bit clear: the bit reaches the device first, then gain, mute, three bands and the masks.
    settings[DeviceTables::SettingsField::kDeviceGroupBits] = 0;
    // In device form each input's mask takes two bytes in a row, so input 1 starts at offset 2 of
    // the masks, at address 84 = 0x54.
    settings[DeviceTables::SettingsField::kGroupBandMasks + 2] =
        0xFF;  // stale mask bits, device form
    settings[DeviceTables::SettingsField::kGroupBandMasks + 3] = 0xFF;
    sim.SetMemory(0, settings);
    calls.clear();
    sim.ClearLog();
    ASSERT_TRUE(DeviceSlots::ReadAllFromDevice(kSlot, groups, groupServices, store.DeviceHooks));
    EXPECT_EQ(groups.ChannelConflict[kSlot * 4 + 1], 0);
    const QString m = QString("0 %1 1").arg(kSlot);
    EXPECT_EQ(calls, (QStringList{"gain " + m, "mute " + m, "band 0", "band 1", "band 2",
                                  "peqenable " + m, QString("refresh 0 %1").arg(kSlot)}));
    const auto writes = FramesOf(DeviceLink::CmdWriteBlock);
    ASSERT_EQ(writes.size(), 2u);
    // The frame holds the three-byte address 00 00 5A, the length 00 01 and the data 02, which is
    // the bit of input 1. It must come before the mask write, as it claims the channel for the
    // group.
    EXPECT_EQ(AmpSim::Hex(writes[0]), "F0 46 01 15 00 00 5A 00 01 02 F7");
    // Mask of input 1, high byte first: bits 8..11 cleared (12..15 untouched), bits 0..2 set.
    EXPECT_EQ(AmpSim::Hex(writes[1]), "F0 46 01 15 00 00 54 00 02 F0 07 F7");
    EXPECT_EQ(sim.Memory(90, 1), Bytes{0x02});
}

TEST_F(ConnectSequenceTest, NewDeviceGetsFactoryStateAndNoTraffic) {
    // Leftovers of an earlier device in the slot, which the factory state has to clear.
    DeviceTables::ChannelIrRecords[kSlot].Loaded[2] = 1;
    DeviceTables::ChannelIrRecords[kSlot].Names[2] = "room.txt";
    DeviceTables::ViewEntries[kSlot][4] = 7;
    DeviceSlots::InitNewDevice(store.DeviceHooks, kSlot);
    for (int p = 0; p < 50; ++p)
        EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ProgramNames[p], "FACTORY PRESET");
    const QStringList expected = {"CH-A", "CH-B", "CH-C", "CH-D", "CH-1", "CH-2", "CH-3", "CH-4"};
    for (qint16 ch = 0; ch < 8; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(DeviceSlots::GetChannelName(kSlot, ch), expected[ch]);
        EXPECT_EQ(store.Channel(kSlot, ch).Magnitude.size(), 8193u);
        if (ch >= 4) {
            EXPECT_EQ(DeviceSlots::GetFirName(kSlot, ch), "FLAT");
        }
    }
    EXPECT_EQ(DeviceSlots::GetDeviceName(kSlot), "Valdor 4-300");
    EXPECT_EQ(DeviceTables::ChannelIrRecords[kSlot], ChannelIrRecord{});
    EXPECT_EQ(DeviceTables::ViewEntries[kSlot][4], 0);
    EXPECT_TRUE(sim.Frames().empty());

    // An unknown model gets the program names only.
    DeviceTables::DeviceTable[kSlot + 1].ModelCode = 9;
    DeviceTables::DeviceSettings[kSlot + 1][5] = 0xAB;
    DeviceSlots::InitNewDevice(store.DeviceHooks, kSlot + 1);
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot + 1].ProgramNames[49], "FACTORY PRESET");
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot + 1][5], 0xAB);
}

TEST_F(ConnectSequenceTest, ChannelNamesArePaddedAndTrimmed) {
    DeviceSlots::SetChannelName(kSlot, "AB", 5);
    // Channels 4 to 7 are the outputs, so channel 5 is column 1 of the output name table at 332.
    // Names have six characters: shorter ones are filled with blanks and longer ones cut. A
    // channel outside 0 to 7 reads as an empty name and writes nothing.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(DeviceTables::ProgramImages[kSlot][DeviceTables::TableByte(332, 1, k)],
                  k == 0   ? 'A'
                  : k == 1 ? 'B'
                           : ' ');
    EXPECT_EQ(DeviceSlots::GetChannelName(kSlot, 5), "AB");
    DeviceSlots::SetChannelName(kSlot, "TOOLONGNAME", 0);
    EXPECT_EQ(DeviceSlots::GetChannelName(kSlot, 0), "TOOLON");
    EXPECT_EQ(DeviceSlots::GetChannelName(kSlot, 8), "");
    const auto before = DeviceTables::ProgramImages[kSlot];
    DeviceSlots::SetChannelName(kSlot, "X", -1);
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot], before);
}

// An exchange left unanswered after it touched output 0's taps: once the amplifier is reached
// again, the taps it holds are read back and their curves computed in the store the settle is
// handed.
TEST_F(ConnectSequenceTest, ALostReplyReadsTheTouchedTapsBackIntoTheCurvesItIsHanded) {
    Bytes half(1536, 0);
    // Tap 10 is bytes 30 to 32, so 0x10 in the first gives 0x100000 = 1048576. That stands for
    // 0.5, so full scale is 2097152. A single tap of 0.5 has the same gain at all frequencies, 20
    // * log10(0.5) = -6.0206 dB, which is what the curve is checked against.
    half[30] = 0x10;  // tap 10 = 0.5
    sim.SetMemory(std::size_t(DeviceSlots::LiveFirTapsAddress(0)), half);
    ConnectLan(kSlot);
    // Taken before the slot is marked as touched and disconnected, since the settle is given the
    // state held before the exchange.
    const DeviceSlots::HeldState before = DeviceSlots::TakeHeldState(kSlot);
    DeviceSlots::TouchedBlocks touched;
    touched.Taps[0] = true;
    DeviceSlots::SetUnansweredBlocks(kSlot, touched);
    DeviceTables::DeviceTable[kSlot].Connected = 0;  // as the failed exchange leaves it

    ASSERT_EQ(DeviceSlots::SettleLostReply(store.DeviceHooks, kSlot, before, false),
              DeviceSlots::Settled::ReadBack);
    EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 0)].Taps[10], 1048576);
    const PlotCurves::CurvePair& fir = store.Fir(kSlot, 0);
    ASSERT_EQ(fir.Magnitude.size(), std::size_t(PlotCurves::kPoints));
    for (int k = 0; k < PlotCurves::kPoints; k += 97) EXPECT_NEAR(fir.Magnitude[k], -6.0206, 1e-3);
    EXPECT_TRUE(store.Fir(kSlot, 1).Magnitude.size() <= 1u);  // only what was touched is read
}

}  // namespace
