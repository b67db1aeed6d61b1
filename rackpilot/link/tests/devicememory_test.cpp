/*
 * Checks the DeviceSlots reads and writes of device memory against a simulated device, reached by
 * TCP on one slot and by a pseudo-terminal serial port on another. The fixture starts the
 * simulator, resets the global tables and connects both slots; a test then plants bytes in
 * simulator memory or in a table, makes a call and compares three things: the frames logged, the
 * memory, and the tables or returned copies. Both slots talk to the same simulator, so memory and
 * log are shared between them. The log and any injected fault persist within a test until cleared,
 * which is why tests reconnect or clear between steps.
 */
#include "rackpilot/link/devicememory.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/device/tapcode.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/memorymap.h"
#include "rackpilot/link/tests/devicestatefixture.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "rackpilot/link/tests/sharedstatereset.h"
#include "tools/ampsim/simulator.h"

namespace {

using Bytes = std::vector<quint8>;
using AmpSim::Fault;
using AmpSim::Hex;
namespace P = DeviceTables::ProgramField;

// These are indexes into the per-slot tables. The link behind the slot decides the write piece
// size: 192 bytes on the LAN slot, 48 on the serial one.
constexpr qint16 kLan = 1;
constexpr qint16 kSerial = 2;
constexpr int kComPort = 5;

// The fixed seed gives the same bytes on each run, so a failure can be repeated. The distribution
// draws int because the standard does not define it for 8-bit types; the cast back loses nothing
// in 0..255.
Bytes RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes out(n);
    for (quint8& b : out) b = quint8(byte(gen));
    return out;
}

// Address (bytes 4..6) and length (7, 8) of a block frame.
qint32 FrameAddress(const Bytes& f) { return f[4] * 65536 + f[5] * 256 + f[6]; }
// High byte first, as in the address: 00 C0 is 192. Read requests and write frames carry both
// fields at the same offsets, so the two helpers serve either kind. Neither checks the size; the
// frame must hold at least 9 bytes.
qint32 FrameLength(const Bytes& f) { return f[7] * 256 + f[8]; }

class DeviceMemoryTest : public SlotTableTest {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore store;
    // The order matters: the simulator must run before its pseudo-terminal path and port can be
    // asked for, TcpLink must be initialised before ConnectLan uses it, and the table entries are
    // filled in after the resets. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override {
        SlotTableTest::SetUp();
        ClearMemoryState();
        store.DeviceHooks = PlotCurves::StoreHooks(store);  // as the program wires it
        ASSERT_TRUE(sim.Start(0, "127.0.0.1", true));
        ASSERT_EQ(DeviceLink::TcpLink.Init(DeviceTables::kSlotCount), 0);
        DeviceLink::ResetState();
        ResetSharedState();
        DeviceTables::DeviceTable[kSerial] = ConnectedEntry(0, kComPort);
        DeviceTables::DeviceTable[kSerial].BusId = 1;  // the simulator's id
        // The variable takes the form "5=<path>", which ties the COM port number in the serial
        // slot's table entry to the simulator's pseudo-terminal.
        qputenv("RACKPILOT_COM_PORTS",
                QByteArray::number(kComPort) + "=" + QByteArray::fromStdString(sim.PtyPath()));
        ConnectLan();
    }
    // The tables, the link state and the environment variable belong to the whole process, so they
    // are cleared here to keep one test from affecting the next. The base class goes last, the
    // reverse of SetUp.
    void TearDown() override {
        DeviceLink::ResetState();
        ResetSharedState();
        qunsetenv("RACKPILOT_COM_PORTS");
        ClearMemoryState();
        SlotTableTest::TearDown();
    }
    // Runs both before and after a test. The FIR curves live in the fixture's store rather than in
    // the device tables, so they are emptied separately, one output at a time.
    void ClearMemoryState() {
        ClearDeviceState();
        for (int s = 0; s < PlotCurves::kSlots; ++s)
            for (int o = 0; o < PlotCurves::kOutputs; ++o) store.Fir(s, o) = {};
    }
    // (Re)opens the LAN slot's link, clears faults and the frame log.
    void ConnectLan() {
        // Closing first lets a test call this again after an injected fault has dropped the link.
        // The table entry is rewritten as well, because a failed exchange leaves Connected at 0
        // and later calls would then send nothing.
        DeviceLink::TcpLink.Close(kLan);
        ASSERT_EQ(DeviceLink::TcpLink.Connect(kLan, "127.0.0.1", sim.Port(), 2000), 0);
        DeviceTables::DeviceTable[kLan] = ConnectedEntry(2, 0);
        DeviceTables::DeviceTable[kLan].BusId = 1;  // the simulator's id
        sim.SetFault(Fault::None);
        sim.ClearLog();
    }
    // Turns a fixed array into a vector so that EXPECT_EQ can compare it with the bytes the
    // simulator returns.
    template <std::size_t N>
    static Bytes AsBytes(const std::array<quint8, N>& a) {
        return Bytes(a.begin(), a.end());
    }
    // Gives the fixed-size view that the unpack functions are called with. It copies nothing and
    // checks nothing: b must hold at least N bytes and outlive the span.
    template <std::size_t N>
    static std::span<const quint8, N> Block(const Bytes& b) {
        return std::span<const quint8, N>(b.data(), N);
    }
    AmpSim::Simulator sim;
};

TEST_F(DeviceMemoryTest, ProgramBlockGoesOutInLinkSizedPieces) {
    struct Case {
        qint16 slot;
        std::size_t frames, frameBytes;
        qint32 piece;
    };
    // The block is 1152 bytes: 1152 / 192 = 6 frames on the LAN slot and 1152 / 48 = 24 on the
    // serial one. A frame is 10 bytes longer than its piece, hence 202 and 58.
    const Case kCases[] = {{kLan, 6, 202, 192}, {kSerial, 24, 58, 48}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.slot);
        const Bytes image = RandomBytes(DeviceTables::kProgramImageSize, c.slot);
        std::ranges::copy(image, DeviceTables::ProgramImages[c.slot].begin());
        // Zeroing the area keeps the bytes written by the LAN case from standing in for a serial
        // write that never arrived.
        sim.SetMemory(192, Bytes(1152, 0));
        sim.ClearLog();

        ASSERT_TRUE(DeviceSlots::WriteProgramBlock(c.slot));
        const auto frames = sim.Frames();
        ASSERT_EQ(frames.size(), c.frames);
        for (std::size_t k = 0; k < frames.size(); ++k) {
            EXPECT_EQ(frames[k].size(), c.frameBytes);
            // The fourth byte tells the direction: 15 for a write, 14 for the read requests tested
            // further down.
            EXPECT_EQ(Hex(std::span(frames[k]).first(4)), "F0 46 01 15");
            EXPECT_EQ(FrameAddress(frames[k]), 192 + c.piece * qint32(k));
            EXPECT_EQ(FrameLength(frames[k]), c.piece);
        }
        // What the device holds unpacks to the image's first 1152 bytes.
        const Bytes written = sim.Memory(192, 1152);
        // The block on the device is in packed form, so it is unpacked before it is compared with
        // the image.
        DeviceTables::ProgramImage unpacked{};
        DeviceTables::UnpackProgram(Block<1152>(written), unpacked);
        EXPECT_TRUE(std::equal(image.begin(), image.begin() + 1152, unpacked.begin()));
    }
    // The LAN pieces' addresses as they appear on the wire.
    ConnectLan();
    // The LAN image set in the loop is still in the table. Addresses rise by 192, which is hex C0:
    // the first is 192 (00 00 C0) and the sixth is 192 + 5 x 192 = 1152 (00 04 80).
    ASSERT_TRUE(DeviceSlots::WriteProgramBlock(kLan));
    std::vector<std::string> addresses;
    for (const Bytes& f : sim.Frames()) addresses.push_back(Hex(std::span(f).subspan(4, 3)));
    EXPECT_EQ(addresses, (std::vector<std::string>{"00 00 C0", "00 01 80", "00 02 40", "00 03 00",
                                                   "00 03 C0", "00 04 80"}));
}

TEST_F(DeviceMemoryTest, WriteBlockPiecesAndRemainder) {
    struct Case {
        qint16 slot;
        qint32 length;
        std::vector<qint32> pieces;
    };
    // Full pieces come first and the remainder last: 100 bytes over serial go out as 48 + 48 + 4,
    // while on the LAN slot they fit in one piece. A zero length succeeds without sending a frame.
    const Case kCases[] = {{kLan, 1536, std::vector<qint32>(8, 192)},
                           {kSerial, 1536, std::vector<qint32>(32, 48)},
                           {kLan, 100, {100}},
                           {kSerial, 100, {48, 48, 4}},
                           {kLan, 0, {}}};
    const Bytes data = RandomBytes(1536, 7);
    // Three different address bytes expose any mix-up in their order. The second LAN piece also
    // carries into the middle byte: 0x012345 + 0xC0 = 0x012405.
    constexpr qint32 kAddress = 0x012345;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.length);
        sim.SetMemory(kAddress, Bytes(1536, 0));
        sim.ClearLog();
        EXPECT_TRUE(DeviceSlots::WriteBlock(c.slot, kAddress, c.length, data));
        std::vector<qint32> lengths;
        // Moves on by the length each frame declares, so a gap or an overlap between pieces shows
        // up as a wrong address.
        qint32 expectedAddress = kAddress;
        for (const Bytes& f : sim.Frames()) {
            lengths.push_back(FrameLength(f));
            EXPECT_EQ(FrameAddress(f), expectedAddress);
            expectedAddress += FrameLength(f);
        }
        EXPECT_EQ(lengths, c.pieces);
        EXPECT_EQ(sim.Memory(kAddress, std::size_t(c.length)),
                  Bytes(data.begin(), data.begin() + c.length));
    }
    // A length beyond the bytes given is refused before anything is sent.
    sim.ClearLog();
    // One byte short is enough for a refusal, since 200 are asked for and 199 given. A negative
    // length and slot 33 are refused in the same way.
    EXPECT_FALSE(DeviceSlots::WriteBlock(kLan, 0, 200, std::span(data).first(199)));
    EXPECT_FALSE(DeviceSlots::WriteBlock(kLan, 0, -1, data));
    EXPECT_FALSE(DeviceSlots::WriteBlock(33, 0, 10, data));
    EXPECT_TRUE(sim.Frames().empty());
}

TEST_F(DeviceMemoryTest, FailedPieceStopsTheWrite) {
    const Bytes image = RandomBytes(DeviceTables::kProgramImageSize, 11);
    std::ranges::copy(image, DeviceTables::ProgramImages[kLan].begin());
    // The third frame is logged but its data is not stored. The log therefore holds 3 frames while
    // memory holds two pieces, 2 x 192 = 384 bytes from address 192. The other four pieces, 768
    // bytes from 576, stay zero.
    sim.SetFault(Fault::DropAtNthFrame, 3);

    EXPECT_FALSE(DeviceSlots::WriteProgramBlock(kLan));
    EXPECT_EQ(sim.Frames().size(), 3u);
    // The failed exchange also marks the slot as disconnected, so later calls on it fail until it
    // is connected again.
    EXPECT_EQ(DeviceTables::DeviceTable[kLan].Connected, 0);
    const auto packed = DeviceTables::PackProgram(DeviceTables::ProgramImages[kLan]);
    EXPECT_EQ(sim.Memory(192, 384), Bytes(packed.begin(), packed.begin() + 384));  // stay written
    EXPECT_EQ(sim.Memory(576, 768), Bytes(768, 0));  // the failed one and those after not
}

TEST_F(DeviceMemoryTest, WriteStoredProgramReportsItsWrite) {
    const Bytes random = RandomBytes(DeviceTables::kProgramImageSize, 12);
    DeviceTables::ProgramImage program{};
    std::ranges::copy(random, program.begin());
    // Stored program n starts at 16384 x (n + 1) + 192, as the addresses in the read test show;
    // for n = 7 that is 131264.
    const qint32 address = DeviceSlots::StoredProgramAddress(7);

    ASSERT_TRUE(DeviceSlots::WriteStoredProgram(kLan, 7, program));
    EXPECT_EQ(FrameAddress(sim.Frames().front()), address);
    EXPECT_EQ(sim.Memory(std::size_t(address), 1152), AsBytes(DeviceTables::PackProgram(program)));

    // Starts again with an empty log, so the count of 2 below covers the failing write alone.
    ConnectLan();
    sim.SetFault(Fault::DropAtNthFrame, 2);
    EXPECT_FALSE(DeviceSlots::WriteStoredProgram(kLan, 8, program));
    EXPECT_EQ(sim.Frames().size(), 2u);
}

TEST_F(DeviceMemoryTest, ReadsAskForTheMappedAddressesInPiecesOf192) {
    sim.SetMemory(91, Bytes{1, 0});  // a firmware version the failed read (0, 0) cannot fake
    struct Case {
        const char* name;
        std::function<bool()> read;
        std::string first;
        std::size_t frames;
    };
    // A read request is 13 bytes: command 14, a three-byte address, a two-byte length, three zeros
    // and F7. FIR channels 4 to 7 stand for outputs 0 to 3, so channel 6 reads output 2. An
    // output's taps take 1536 bytes, which makes 8 requests of 192.
    const Case kCases[] = {
        {"settings", [] { return DeviceSlots::ReadSettingsBlock(kLan); },
         "F0 46 01 14 00 00 00 00 C0 00 00 00 F7", 1},
        {"program", [] { return DeviceSlots::ReadProgramBlock(kLan); },
         "F0 46 01 14 00 00 C0 00 C0 00 00 00 F7", 6},
        {"header 3", [] { return DeviceSlots::ReadStoredProgramName(kLan, 3); },
         "F0 46 01 14 01 00 C0 00 11 00 00 00 F7", 1},
        {"password 3", [] { return DeviceSlots::ReadStoredProgramPwd(kLan, 3).has_value(); },
         "F0 46 01 14 01 04 D0 00 08 00 00 00 F7", 1},  // 65536 + 192 + 1040
        {"stored program 0", [] { return DeviceSlots::ReadStoredProgram(kLan, 0).has_value(); },
         "F0 46 01 14 00 40 C0 00 C0 00 00 00 F7", 6},
        {"live taps of output 2",
         [this] { return DeviceSlots::ReadFirTaps(store.DeviceHooks, kLan, 6); },
         "F0 46 01 14 00 14 00 00 C0 00 00 00 F7", 8},  // 2048 + 1536 x 2
        {"program 49 taps of output 3",
         [] { return DeviceSlots::ReadFirTapsForBackup(kLan, 49, 7).has_value(); },
         "F0 46 01 14 0C 9A 00 00 C0 00 00 00 F7", 8},  // 16384 x 50 + 2048 + 1536 x 3
        {"firmware", [] { return DeviceSlots::ReadFirmwareVersion(kLan)[0] == 1; },
         "F0 46 01 14 00 00 5B 00 02 00 00 00 F7", 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        sim.ClearLog();
        EXPECT_TRUE(c.read());
        const auto frames = sim.Frames();
        ASSERT_EQ(frames.size(), c.frames);
        EXPECT_EQ(Hex(frames[0]), c.first);
        // Single-frame reads skip this loop. Their lengths differ (17, 8 and 2 bytes among them)
        // and are covered by the full text compared above.
        for (std::size_t k = 1; k < frames.size(); ++k) {
            EXPECT_EQ(FrameAddress(frames[k]), FrameAddress(frames[0]) + 192 * qint32(k));
            EXPECT_EQ(FrameLength(frames[k]), 192);
        }
    }
}

TEST_F(DeviceMemoryTest, ReadBackEqualsTheSimulatorMemoryUnpacked) {
    const Bytes settings = RandomBytes(192, 21);
    const Bytes program = RandomBytes(1152, 22);
    sim.SetMemory(0, settings);
    sim.SetMemory(192, program);
    // The expected images, unpacked from the simulator's bytes.
    const DeviceTables::SettingsBlock expectedSettings =
        DeviceTables::UnpackSettings(Block<192>(settings));
    DeviceTables::ProgramImage expectedProgram{};
    DeviceTables::UnpackProgram(Block<1152>(program), expectedProgram);

    ASSERT_TRUE(DeviceSlots::ReadSettingsBlock(kLan));
    ASSERT_TRUE(DeviceSlots::ReadProgramBlock(kLan));
    EXPECT_EQ(DeviceTables::DeviceSettings[kLan], expectedSettings);
    // Only the 1152 bytes that come from the device are compared here. The copy checked further
    // down is compared whole, so any bytes beyond the block must be zero in it.
    EXPECT_TRUE(std::equal(expectedProgram.begin(), expectedProgram.begin() + 1152,
                           DeviceTables::ProgramImages[kLan].begin()));
    // Packing the images again gives the device's bytes.
    EXPECT_EQ(AsBytes(DeviceTables::PackSettings(DeviceTables::DeviceSettings[kLan])), settings);
    EXPECT_EQ(AsBytes(DeviceTables::PackProgram(DeviceTables::ProgramImages[kLan])), program);

    // Returned as copies, the slot untouched; a stored program is returned.
    DeviceTables::DeviceSettings[kLan] = {};
    DeviceTables::ProgramImages[kLan] = {};
    const auto settingsCopy = DeviceSlots::ReadSettingsCopy(kLan);
    const auto programCopy = DeviceSlots::ReadProgramCopy(kLan);
    ASSERT_TRUE(settingsCopy);
    ASSERT_TRUE(programCopy);
    EXPECT_EQ(*settingsCopy, expectedSettings);
    EXPECT_EQ(*programCopy, expectedProgram);
    EXPECT_EQ(DeviceTables::DeviceSettings[kLan], DeviceTables::SettingsBlock{});
    EXPECT_EQ(DeviceTables::ProgramImages[kLan], DeviceTables::ProgramImage{});
    sim.SetMemory(std::size_t(DeviceSlots::StoredProgramAddress(4)), program);
    // Read over the serial slot, so the result is shown not to depend on the link.
    const auto stored = DeviceSlots::ReadStoredProgram(kSerial, 4);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, expectedProgram);
}

TEST_F(DeviceMemoryTest, ProgramMemoryHeaderAndPasswordLandInTheirRecords) {
    // The name fills exactly 16 bytes, padding included, and the flag byte pushed next makes 17,
    // the length that the name read asks for.
    const std::string name = "Bass  Stack \xE9   ";  // kept untrimmed, Windows-1252
    Bytes header(name.begin(), name.end());
    header.push_back(0x81);
    sim.SetMemory(std::size_t(DeviceSlots::StoredProgramAddress(3)), header);
    // Eight bytes: six password characters, then two lock bytes. Like the name, they are stored on
    // the device as they are, without packing.
    sim.SetMemory(std::size_t(DeviceSlots::StoredProgramAddress(3) + P::kProgramPassword),
                  Bytes{'1', '2', '3', '4', '5', '6', 0x10, 0x02});

    ASSERT_TRUE(DeviceSlots::ReadStoredProgramName(kLan, 3));
    const auto stored = DeviceSlots::ReadStoredProgramPwd(kLan, 3);
    ASSERT_TRUE(stored);
    EXPECT_EQ(DeviceTables::ProgramLists[kLan].ProgramNames[3],
              QString::fromUtf8("Bass  Stack \u00e9   "));
    EXPECT_EQ(DeviceTables::ProgramLists[kLan].ProgramFlags[3], 0x81);
    EXPECT_EQ(stored->Pwd, (std::array<quint8, 6>{'1', '2', '3', '4', '5', '6'}));
    EXPECT_EQ(stored->LockBits, (std::array<quint8, 2>{0x10, 0x02}));
    // The name read also reaches the 51st entry.
    sim.ClearLog();
    // Index 50 is valid for names only; stored programs and their passwords end at 49, and index
    // 51 is refused for names too.
    EXPECT_TRUE(DeviceSlots::ReadStoredProgramName(kLan, 50));
    EXPECT_EQ(FrameAddress(sim.Frames().at(0)), 16384 * 51 + 192);
}

TEST_F(DeviceMemoryTest, TapsConvertBothWays) {
    struct Case {
        Bytes device;
        qint32 read;     // the table value a read keeps
        qint32 written;  // a signed table value that goes out as the same bytes
        double coefficient;
    };
    // A tap is three bytes, high byte first, and 2097152 stands for 1.0. A read keeps the unsigned
    // value, and ValueOf applies the sign: E0 00 00 is 14680064, less 16777216 gives -2097152, so
    // -1.0. Table entries may thus hold either form of a negative tap, and both must go out as the
    // same bytes.
    const Case kCases[] = {
        {{0xFF, 0xFF, 0xFF}, 16777215, -1, -1.0 / 2097152},
        {{0xE0, 0x00, 0x00}, 14680064, -2097152, -1.0},
        {{0x20, 0x00, 0x00}, 2097152, 2097152, 1.0},
        {{0x7F, 0xFF, 0xFF}, 8388607, 8388607, 8388607.0 / 2097152},
        {{0x80, 0x00, 0x00}, 8388608, -8388608, -4.0},
    };
    Bytes table;
    for (const Case& c : kCases) table.insert(table.end(), c.device.begin(), c.device.end());
    sim.SetMemory(std::size_t(DeviceSlots::LiveFirTapsAddress(2)), table);
    DeviceTables::ProgramImages[kLan][P::kXoverMode + 2] = 2;  // no curves needed here

    ASSERT_TRUE(DeviceSlots::ReadFirTaps(store.DeviceHooks, kLan, 6));
    auto& record = DeviceTables::FirTaps[DeviceTables::FirTapIndex(kLan, 2)];
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record.Taps[i], kCases[i].read);
        EXPECT_EQ(TapCode::ValueOf(record.Taps[i]), kCases[i].coefficient);
        // Replaces the value read with its signed twin, so the write below starts from the other
        // form.
        record.Taps[i] = kCases[i].written;
    }
    // Overwrites the device's copy; otherwise the comparison after the write would pass even if
    // nothing had been sent.
    sim.SetMemory(std::size_t(DeviceSlots::LiveFirTapsAddress(2)), Bytes(1536, 0x55));
    sim.ClearLog();
    ASSERT_TRUE(DeviceSlots::WriteFirTaps(kLan, 6));
    EXPECT_EQ(sim.Memory(std::size_t(DeviceSlots::LiveFirTapsAddress(2)), table.size()), table);
    // The first 26 characters are nine bytes in hex, the frame up to and including its length.
    EXPECT_EQ(Hex(sim.Frames().front()).substr(0, 26), "F0 46 01 15 00 14 00 00 C0");
    EXPECT_EQ(Hex(TapCode::ToBytes(-2097152)), "E0 00 00");
}

TEST_F(DeviceMemoryTest, ReadFirTapsComputesTheCurvesUnlessTheCrossoverModeIs2) {
    Bytes impulse(1536, 0);
    // Taps are three bytes wide, so byte 30 is the high byte of tap 10, and 20 00 00 is 1.0. A
    // single unit tap only delays the signal, so its magnitude is flat at 0 dB.
    impulse[30] = 0x20;  // tap 10 = 1.0
    sim.SetMemory(std::size_t(DeviceSlots::LiveFirTapsAddress(0)), impulse);
    sim.SetMemory(std::size_t(DeviceSlots::LiveFirTapsAddress(1)), impulse);
    // Only output 1 gets mode 2. Output 0 keeps the cleared mode and so has its curves computed.
    DeviceTables::ProgramImages[kLan][P::kXoverMode + 1] = 2;

    ASSERT_TRUE(DeviceSlots::ReadFirTaps(store.DeviceHooks, kLan, 4));
    ASSERT_TRUE(DeviceSlots::ReadFirTaps(store.DeviceHooks, kLan, 5));
    const auto& curves = store.Fir(kLan, 0);
    ASSERT_EQ(curves.Magnitude.size(), std::size_t(PlotCurves::kPoints));
    ASSERT_EQ(curves.Phase.size(), std::size_t(PlotCurves::kPoints));
    // A step of 97 samples the curves along their whole length without testing each point.
    for (int k = 0; k < PlotCurves::kPoints; k += 97) {
        EXPECT_NEAR(curves.Magnitude[k], 0.0, 1e-4) << k;
        EXPECT_NEAR(curves.Phase[k], 0.0, 1e-3) << k;  // the delay of the peak removed
    }
    // In mode 2 the taps are still stored; only the curves are left out.
    EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kLan, 1)].Taps[10], 2097152);
    EXPECT_TRUE(store.Fir(kLan, 1).Magnitude.empty());
}

TEST_F(DeviceMemoryTest, FailedReadsChangeNoTarget) {
    // Random bytes fill the live area and stored program 0, so a read that wrongly took data would
    // disturb the marker values below.
    sim.SetMemory(0, RandomBytes(16384 * 2, 31));
    // The markers are chosen to be recognisable: a tap of -5 cannot come from a read, which keeps
    // values from 0 to 16777215.
    const auto fill = [] {
        DeviceTables::DeviceSettings[kLan].fill(0xA5);
        DeviceTables::ProgramImages[kLan].fill(0xA5);
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(kLan, 0)].Taps.fill(-5);
        DeviceTables::ProgramLists[kLan].ProgramNames[0] = QStringLiteral("kept");
    };
    const auto unchanged = [] {
        EXPECT_TRUE(std::ranges::all_of(DeviceTables::DeviceSettings[kLan],
                                        [](quint8 b) { return b == 0xA5; }));
        EXPECT_TRUE(std::ranges::all_of(DeviceTables::ProgramImages[kLan],
                                        [](quint8 b) { return b == 0xA5; }));
        EXPECT_TRUE(
            std::ranges::all_of(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kLan, 0)].Taps,
                                [](qint32 t) { return t == -5; }));
        EXPECT_EQ(DeviceTables::ProgramLists[kLan].ProgramNames[0], "kept");
    };
    // True when any read reports success.
    const auto readAll = [this] {
        // The array is filled before any result is looked at, so one success cannot cut the
        // remaining reads short.
        const bool results[] = {
            DeviceSlots::ReadSettingsBlock(kLan),
            DeviceSlots::ReadProgramBlock(kLan),
            DeviceSlots::ReadSettingsCopy(kLan).has_value(),
            DeviceSlots::ReadProgramCopy(kLan).has_value(),
            DeviceSlots::ReadStoredProgram(kLan, 0).has_value(),
            DeviceSlots::ReadFirTaps(store.DeviceHooks, kLan, 4),
            DeviceSlots::ReadStoredProgramName(kLan, 0),
            DeviceSlots::ReadFirmwareVersion(kLan) != std::array<quint8, 2>{0, 0}};
        return std::ranges::any_of(results, [](bool r) { return r; });
    };

    // Not connected, and with sending disabled: nothing goes out and nothing is taken.
    for (qint16 commDisabled : {qint16(0), qint16(-1)}) {
        SCOPED_TRACE(commDisabled);
        DeviceTables::DeviceTable[kLan].Connected = commDisabled ? -1 : 0;
        DeviceLink::CommDisabled = commDisabled;
        fill();
        EXPECT_FALSE(readAll());
        unchanged();
    }
    // Sending must be allowed again before the fault cases, or their reads would stop before
    // reaching the simulator.
    DeviceLink::CommDisabled = 0;
    EXPECT_TRUE(sim.Frames().empty());

    // A stored program whose fourth piece fails: no fifth or sixth read, the copy kept.
    ConnectLan();
    fill();
    sim.SetFault(Fault::DropAtNthFrame, 4);
    EXPECT_FALSE(DeviceSlots::ReadStoredProgram(kLan, 0));
    EXPECT_EQ(sim.Frames().size(), 4u);
    // Every read after the failed exchange fails at once.
    EXPECT_FALSE(readAll());
    EXPECT_EQ(sim.Frames().size(), 4u);
    unchanged();

    // A failed settings read.
    ConnectLan();
    fill();
    // The settings block is a single piece, so the fault has to hit the first frame.
    sim.SetFault(Fault::DropAtNthFrame, 1);
    EXPECT_FALSE(DeviceSlots::ReadSettingsBlock(kLan));
    unchanged();
}

TEST_F(DeviceMemoryTest, FirmwareVersionPair) {
    AmpSim::Identity id;
    id.firmwareHigh = 3;
    id.firmwareLow = 7;
    sim.SetIdentity(id);
    EXPECT_EQ(DeviceSlots::ReadFirmwareVersion(kSerial), (std::array<quint8, 2>{3, 7}));
    // Set after the serial read so that it strikes the LAN read. Failure is reported as the pair
    // 0, 0, which a caller cannot tell from a device that really answers 0, 0.
    sim.SetFault(Fault::DropAtNthFrame, 1);
    EXPECT_EQ(DeviceSlots::ReadFirmwareVersion(kLan), (std::array<quint8, 2>{0, 0}));
}

TEST_F(DeviceMemoryTest, ArgumentsOutOfRangeAreRefusedWithoutSending) {
    // The values lie just outside what is accepted: channels 3 and 8 around 4 to 7, program 50
    // after 49, name 51 after 50, and -1 below the first slot or program.
    const std::function<bool()> kCalls[] = {
        [] { return DeviceSlots::ReadSettingsBlock(33); },
        [] { return DeviceSlots::WriteProgramBlock(-1); },
        [] { return DeviceSlots::ReadProgramBlock(-1); },
        [] { return DeviceSlots::WriteSettingsBlock(33); },
        [] { return DeviceSlots::ReadStoredProgramName(kLan, 51); },
        [] { return DeviceSlots::ReadStoredProgram(kLan, 50).has_value(); },
        [] { return DeviceSlots::WriteStoredProgram(kLan, -1, DeviceTables::ProgramImage{}); },
        [] { return DeviceSlots::ReadStoredProgramPwd(kLan, 50).has_value(); },
        [this] { return DeviceSlots::ReadFirTaps(store.DeviceHooks, kLan, 3); },
        [] { return DeviceSlots::WriteFirTaps(kLan, 8); },
        [] { return DeviceSlots::ReadFirTapsForBackup(kLan, 50, 4).has_value(); },
    };
    for (std::size_t i = 0; i < std::size(kCalls); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(kCalls[i]());
    }
    // These two return nothing, so the test can only show that a bad channel and a null view
    // pointer neither crash nor send.
    DeviceSlots::ComputeFirResponse(store.DeviceHooks, kLan, 8);
    DeviceSlots::ShowFirLatency(nullptr, kLan, 4, 3);
    EXPECT_TRUE(sim.Frames().empty());
    // A refused argument is not a link failure: the slot stays connected.
    EXPECT_EQ(DeviceTables::DeviceTable[kLan].Connected, -1);
}

TEST_F(DeviceMemoryTest, FirPanelCaptions) {
    // Saves the default locale, which is global to the process, so that the last line can put it
    // back for later tests.
    const QLocale locale;
    QLocale::setDefault(QLocale::c());  // "2.08": the user's decimal separator is a point
    FakeViews views;
    auto& image = DeviceTables::ProgramImages[kLan];
    // 2.08 ms follows from 48 samples per millisecond: 100 / 48 = 2.083, shown with two decimals.
    // The bypass value 4 is bit 2, for output 2, and the tap count is 1 x 256 + 44 = 300.
    image[P::kFirLatencyLow + 2] = 100;  // output 2: 100 samples = 2.08 ms
    image[P::kFirBypass] = 4;            // output 2 bypassed
    image[P::kFirTapCountHigh + 2] = 1;
    image[P::kFirTapCountLow + 2] = 44;
    // Sixteen characters with spaces at both ends; the caption and the stored name must lose both.
    // Program names, by contrast, keep their padding.
    const std::string name = " SUB 80         ";
    for (int k = 0; k < 16; ++k)
        image[DeviceTables::TableByte(P::kFirNames, 2, k)] = quint8(name[k]);

    DeviceSlots::ShowFirLatency(&views, kLan, 6, 2);
    DeviceSlots::ShowFirLatency(&views, kLan, 6, 0);
    DeviceSlots::ShowFirTaps(&views, kLan, 6);
    DeviceSlots::ShowFirName(&views, kLan, 6);
    EXPECT_EQ(views.Log,
              (QStringList{"fir.latency 1 2 Latency = 2.08 ms", "fir.latency 1 0 Latency = 0 ms",
                           "fir.taps 1 Taps = 300", "fir.name 1 Name = SUB 80"}));
    // Showing the name also stores the trimmed text in the output's tap record.
    EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kLan, 2)].Name, "SUB 80");
    // The captions are built from the tables alone, without asking the device.
    EXPECT_TRUE(sim.Frames().empty());
    QLocale::setDefault(locale);
}

}  // namespace
