#include "rackpilot/link/devicememory.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/memorymap.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/tests/devicestatefixture.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "tools/ampsim/simulator.h"

namespace {

using Bytes = std::vector<quint8>;
using AmpSim::Fault;
using AmpSim::Hex;
namespace P = ModVar::ProgramField;

constexpr qint16 kLan = 1;
constexpr qint16 kSerial = 2;
constexpr int kComPort = 5;

Bytes RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes out(n);
    for (quint8& b : out) b = quint8(byte(gen));
    return out;
}

// Address (bytes 4..6) and length (7, 8) of a block frame.
qint32 FrameAddress(const Bytes& f) { return f[4] * 65536 + f[5] * 256 + f[6]; }
qint32 FrameLength(const Bytes& f) { return f[7] * 256 + f[8]; }

class DeviceMemoryTest : public SlotTableTest {
protected:
    void SetUp() override {
        SlotTableTest::SetUp();
        ClearMemoryState();
        ModDevice::CurveStore = ModGraph::StoreHooks();  // as the program wires it
        ModVar::InitSettingsLayout();
        ModVar::InitProgramLayout();
        ASSERT_TRUE(sim.Start(0, "127.0.0.1", true));
        ASSERT_EQ(ModRxTx::TcpLink.Init(ModVar::kSlotCount), 0);
        ModRxTx::ResetState();
        ModCommon::ResetState();
        ModRxTx::BusIdTable[kLan] = ModRxTx::BusIdTable[kSerial] = 1;  // the simulator's id
        ModVar::DeviceTable[kSerial] = ConnectedEntry(0, kComPort);
        qputenv("RACKPILOT_COM_PORTS",
                QByteArray::number(kComPort) + "=" + QByteArray::fromStdString(sim.PtyPath()));
        ConnectLan();
    }
    void TearDown() override {
        ModRxTx::ResetState();
        ModCommon::ResetState();
        qunsetenv("RACKPILOT_COM_PORTS");
        ClearMemoryState();
        ModDevice::CurveStore = {};
        SlotTableTest::TearDown();
    }
    static void ClearMemoryState() {
        ClearDeviceState();
        ModVar::StoredPwd = {};
        ModVar::StoredLockByte = {};
        for (auto& c : ModGraph::FirCurveArrays) c = {};
    }
    // (Re)opens the LAN slot's link, clears faults and the frame log.
    void ConnectLan() {
        ModRxTx::TcpLink.Close(kLan);
        ASSERT_EQ(ModRxTx::TcpLink.Connect(kLan, "127.0.0.1", sim.Port(), 2000), 0);
        ModVar::DeviceTable[kLan] = ConnectedEntry(2, 0);
        sim.SetFault(Fault::None);
        sim.ClearLog();
    }
    Bytes Buffer(std::size_t n) const {
        return Bytes(ModVar::TransferBuf.begin(), ModVar::TransferBuf.begin() + n);
    }
    AmpSim::Simulator sim;
};

TEST_F(DeviceMemoryTest, ProgramBlockGoesOutInLinkSizedPieces) {
    struct Case {
        qint16 slot;
        std::size_t frames, frameBytes;
        qint32 piece;
    };
    const Case kCases[] = {{kLan, 6, 202, 192}, {kSerial, 24, 58, 48}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.slot);
        const Bytes image = RandomBytes(ModVar::kProgramImageSize, c.slot);
        std::ranges::copy(image, ModVar::ProgramImages[c.slot].begin());
        sim.SetMemory(192, Bytes(1152, 0));
        sim.ClearLog();
        ModCommon::LastResult = 0;

        ASSERT_TRUE(ModDevice::WriteProgramBlock(c.slot, 0));
        EXPECT_EQ(ModCommon::LastResult, -1);
        const auto frames = sim.Frames();
        ASSERT_EQ(frames.size(), c.frames);
        for (std::size_t k = 0; k < frames.size(); ++k) {
            EXPECT_EQ(frames[k].size(), c.frameBytes);
            EXPECT_EQ(Hex(std::span(frames[k]).first(4)), "F0 46 01 15");
            EXPECT_EQ(FrameAddress(frames[k]), 192 + c.piece * qint32(k));
            EXPECT_EQ(FrameLength(frames[k]), c.piece);
        }
        // What the device holds unpacks to the image's first 1152 bytes.
        const Bytes written = sim.Memory(192, 1152);
        std::ranges::copy(written, ModVar::TransferBuf.begin());
        ASSERT_TRUE(ModVar::UnpackProgram(0, 1));
        EXPECT_TRUE(std::equal(image.begin(), image.begin() + 1152, ModVar::ProgramCopy.begin()));
    }
    // The LAN pieces' addresses as they appear on the wire.
    ConnectLan();
    ASSERT_TRUE(ModDevice::WriteProgramBlock(kLan, 0));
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
    const Case kCases[] = {{kLan, 1536, std::vector<qint32>(8, 192)},
                           {kSerial, 1536, std::vector<qint32>(32, 48)},
                           {kLan, 100, {100}},
                           {kSerial, 100, {48, 48, 4}},
                           {kLan, 0, {}}};
    const Bytes data = RandomBytes(1536, 7);
    constexpr qint32 kAddress = 0x012345;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.length);
        sim.SetMemory(kAddress, Bytes(1536, 0));
        sim.ClearLog();
        EXPECT_TRUE(ModDevice::WriteBlock(c.slot, kAddress, c.length, data));
        std::vector<qint32> lengths;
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
    EXPECT_FALSE(ModDevice::WriteBlock(kLan, 0, 200, std::span(data).first(199)));
    EXPECT_FALSE(ModDevice::WriteBlock(kLan, 0, -1, data));
    EXPECT_FALSE(ModDevice::WriteBlock(33, 0, 10, data));
    EXPECT_TRUE(sim.Frames().empty());
}

TEST_F(DeviceMemoryTest, FailedPieceStopsTheWrite) {
    const Bytes image = RandomBytes(ModVar::kProgramImageSize, 11);
    std::ranges::copy(image, ModVar::ProgramImages[kLan].begin());
    sim.SetFault(Fault::DropAtNthFrame, 3);
    ModCommon::LastResult = -1;

    EXPECT_FALSE(ModDevice::WriteProgramBlock(kLan, 0));
    EXPECT_EQ(ModCommon::LastResult, 0);
    EXPECT_EQ(sim.Frames().size(), 3u);
    EXPECT_EQ(ModVar::DeviceTable[kLan].Connected, 0);
    EXPECT_EQ(sim.Memory(192, 384), Buffer(384));    // the pieces before stay written
    EXPECT_EQ(sim.Memory(576, 768), Bytes(768, 0));  // the failed one and those after not
}

TEST_F(DeviceMemoryTest, WriteStoredProgramReportsItsWrite) {
    const Bytes copy = RandomBytes(ModVar::kProgramImageSize, 12);
    std::ranges::copy(copy, ModVar::ProgramCopy.begin());
    const qint32 address = ModDevice::StoredProgramAddress(7);

    ASSERT_TRUE(ModDevice::WriteStoredProgram(kLan, 7));
    EXPECT_EQ(ModCommon::LastResult, -1);
    EXPECT_EQ(FrameAddress(sim.Frames().front()), address);
    EXPECT_EQ(sim.Memory(std::size_t(address), 1152), Buffer(1152));

    ConnectLan();
    sim.SetFault(Fault::DropAtNthFrame, 2);
    EXPECT_FALSE(ModDevice::WriteStoredProgram(kLan, 8));
    EXPECT_EQ(ModCommon::LastResult, 0);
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
    const Case kCases[] = {
        {"settings", [] { return ModDevice::ReadSettingsBlock(kLan, 0); },
         "F0 46 01 14 00 00 00 00 C0 00 00 00 F7", 1},
        {"program", [] { return ModDevice::ReadProgramBlock(kLan, 0); },
         "F0 46 01 14 00 00 C0 00 C0 00 00 00 F7", 6},
        {"header 3", [] { return ModDevice::ReadStoredProgramName(kLan, 3); },
         "F0 46 01 14 01 00 C0 00 11 00 00 00 F7", 1},
        {"password 3", [] { return ModDevice::ReadStoredProgramPwd(kLan, 3); },
         "F0 46 01 14 01 04 D0 00 08 00 00 00 F7", 1},  // 65536 + 192 + 1040
        {"stored program 0", [] { return ModDevice::ReadStoredProgram(kLan, 0); },
         "F0 46 01 14 00 40 C0 00 C0 00 00 00 F7", 6},
        {"live taps of output 2", [] { return ModDevice::ReadFirTaps(kLan, 6); },
         "F0 46 01 14 00 14 00 00 C0 00 00 00 F7", 8},  // 2048 + 1536 x 2
        {"program 49 taps of output 3", [] { return ModDevice::ReadFirTapsForBackup(kLan, 49, 7); },
         "F0 46 01 14 0C 9A 00 00 C0 00 00 00 F7", 8},  // 16384 x 50 + 2048 + 1536 x 3
        {"firmware", [] { return ModDevice::ReadFirmwareVersion(kLan)[0] == 1; },
         "F0 46 01 14 00 00 5B 00 02 00 00 00 F7", 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        sim.ClearLog();
        ModCommon::LastResult = -1;
        EXPECT_TRUE(c.read());
        EXPECT_EQ(ModCommon::LastResult, 0);
        const auto frames = sim.Frames();
        ASSERT_EQ(frames.size(), c.frames);
        EXPECT_EQ(Hex(frames[0]), c.first);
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
    // The expected images, unpacked from the simulator's bytes into the copies.
    std::ranges::copy(settings, ModVar::TransferBuf.begin());
    ASSERT_TRUE(ModVar::UnpackSettings(0, 1));
    const ModVar::SettingsBlock expectedSettings = ModVar::SettingsCopy;
    std::ranges::copy(program, ModVar::TransferBuf.begin());
    ASSERT_TRUE(ModVar::UnpackProgram(0, 1));
    const ModVar::ProgramImage expectedProgram = ModVar::ProgramCopy;
    ModVar::SettingsCopy = {};
    ModVar::ProgramCopy = {};

    ASSERT_TRUE(ModDevice::ReadSettingsBlock(kLan, 0));
    ASSERT_TRUE(ModDevice::ReadProgramBlock(kLan, 0));
    EXPECT_EQ(ModVar::DeviceSettings[kLan], expectedSettings);
    EXPECT_TRUE(std::equal(expectedProgram.begin(), expectedProgram.begin() + 1152,
                           ModVar::ProgramImages[kLan].begin()));
    // Packing the images again gives the device's bytes.
    ASSERT_TRUE(ModVar::PackSettings(kLan, 0));
    EXPECT_EQ(Buffer(192), settings);
    ASSERT_TRUE(ModVar::PackProgram(kLan, 0));
    EXPECT_EQ(Buffer(1152), program);

    // Into the copies, the slot untouched; a stored program lands in ProgramCopy too.
    ModVar::DeviceSettings[kLan] = {};
    ModVar::ProgramImages[kLan] = {};
    ASSERT_TRUE(ModDevice::ReadSettingsBlock(kLan, 1));
    ASSERT_TRUE(ModDevice::ReadProgramBlock(kLan, 1));
    EXPECT_EQ(ModVar::SettingsCopy, expectedSettings);
    EXPECT_EQ(ModVar::ProgramCopy, expectedProgram);
    EXPECT_EQ(ModVar::DeviceSettings[kLan], ModVar::SettingsBlock{});
    EXPECT_EQ(ModVar::ProgramImages[kLan], ModVar::ProgramImage{});
    ModVar::ProgramCopy = {};
    sim.SetMemory(std::size_t(ModDevice::StoredProgramAddress(4)), program);
    ASSERT_TRUE(ModDevice::ReadStoredProgram(kSerial, 4));
    EXPECT_EQ(ModVar::ProgramCopy, expectedProgram);
}

TEST_F(DeviceMemoryTest, ProgramMemoryHeaderAndPasswordLandInTheirRecords) {
    const std::string name = "Bass  Stack \xE9   ";  // kept untrimmed, Windows-1252
    Bytes header(name.begin(), name.end());
    header.push_back(0x81);
    sim.SetMemory(std::size_t(ModDevice::StoredProgramAddress(3)), header);
    sim.SetMemory(std::size_t(ModDevice::StoredProgramAddress(3) + P::kProgramPassword),
                  Bytes{'1', '2', '3', '4', '5', '6', 0x10, 0x02});

    ASSERT_TRUE(ModDevice::ReadStoredProgramName(kLan, 3));
    ASSERT_TRUE(ModDevice::ReadStoredProgramPwd(kLan, 3));
    EXPECT_EQ(ModVar::ProgramLists[kLan].ProgramNames[3],
              QString::fromUtf8("Bass  Stack \u00e9   "));
    EXPECT_EQ(ModVar::ProgramLists[kLan].ProgramFlags[3], 0x81);
    EXPECT_EQ(ModVar::StoredPwd, (std::array<quint8, 6>{'1', '2', '3', '4', '5', '6'}));
    EXPECT_EQ(ModVar::StoredLockByte, (std::array<quint8, 2>{0x10, 0x02}));
    // The name read also reaches the 51st entry.
    sim.ClearLog();
    EXPECT_TRUE(ModDevice::ReadStoredProgramName(kLan, 50));
    EXPECT_EQ(FrameAddress(sim.Frames().at(0)), 16384 * 51 + 192);
}

TEST_F(DeviceMemoryTest, TapsConvertBothWays) {
    struct Case {
        Bytes device;
        qint32 read;     // the table value a read keeps
        qint32 written;  // a signed table value that goes out as the same bytes
        double coefficient;
    };
    const Case kCases[] = {
        {{0xFF, 0xFF, 0xFF}, 16777215, -1, -1.0 / 2097152},
        {{0xE0, 0x00, 0x00}, 14680064, -2097152, -1.0},
        {{0x20, 0x00, 0x00}, 2097152, 2097152, 1.0},
        {{0x7F, 0xFF, 0xFF}, 8388607, 8388607, 8388607.0 / 2097152},
        {{0x80, 0x00, 0x00}, 8388608, -8388608, -4.0},
    };
    Bytes table;
    for (const Case& c : kCases) table.insert(table.end(), c.device.begin(), c.device.end());
    sim.SetMemory(std::size_t(ModDevice::LiveFirTapsAddress(2)), table);
    ModVar::ProgramImages[kLan][P::kXoverMode + 2] = 2;  // no curves needed here

    ASSERT_TRUE(ModDevice::ReadFirTaps(kLan, 6));
    auto& record = ModVar::FirTaps[ModVar::FirTapIndex(kLan, 2)];
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record.Taps[i], kCases[i].read);
        EXPECT_EQ(ModVar::TapCoefficient(record.Taps[i]), kCases[i].coefficient);
        record.Taps[i] = kCases[i].written;
    }
    sim.SetMemory(std::size_t(ModDevice::LiveFirTapsAddress(2)), Bytes(1536, 0x55));
    sim.ClearLog();
    ASSERT_TRUE(ModDevice::WriteFirTaps(kLan, 6));
    EXPECT_EQ(sim.Memory(std::size_t(ModDevice::LiveFirTapsAddress(2)), table.size()), table);
    EXPECT_EQ(Hex(sim.Frames().front()).substr(0, 26), "F0 46 01 15 00 14 00 00 C0");
    EXPECT_EQ(Hex(ModDevice::TapToDevice(-2097152)), "E0 00 00");
}

TEST_F(DeviceMemoryTest, ReadFirTapsComputesTheCurvesUnlessTheCrossoverModeIs2) {
    Bytes impulse(1536, 0);
    impulse[30] = 0x20;  // tap 10 = 1.0
    sim.SetMemory(std::size_t(ModDevice::LiveFirTapsAddress(0)), impulse);
    sim.SetMemory(std::size_t(ModDevice::LiveFirTapsAddress(1)), impulse);
    ModVar::ProgramImages[kLan][P::kXoverMode + 1] = 2;

    ASSERT_TRUE(ModDevice::ReadFirTaps(kLan, 4));
    ASSERT_TRUE(ModDevice::ReadFirTaps(kLan, 5));
    const auto& curves = ModGraph::FirCurveArrays[kLan];
    ASSERT_EQ(curves.Magnitude.size(), std::size_t(ModGraph::kPoints));
    ASSERT_EQ(curves.Phase.size(), std::size_t(ModGraph::kPoints));
    for (int k = 0; k < ModGraph::kPoints; k += 97) {
        EXPECT_NEAR(curves.Magnitude[k], 0.0, 1e-4) << k;
        EXPECT_NEAR(curves.Phase[k], 0.0, 1e-3) << k;  // the delay of the peak removed
    }
    EXPECT_EQ(ModVar::FirTaps[ModVar::FirTapIndex(kLan, 1)].Taps[10], 2097152);
    EXPECT_TRUE(ModGraph::FirCurveArrays[kLan + ModGraph::kSlots].Magnitude.empty());
}

TEST_F(DeviceMemoryTest, FailedReadsChangeNoTarget) {
    sim.SetMemory(0, RandomBytes(16384 * 2, 31));
    const auto fill = [] {
        ModVar::DeviceSettings[kLan].fill(0xA5);
        ModVar::ProgramImages[kLan].fill(0xA5);
        ModVar::ProgramCopy.fill(0xA5);
        ModVar::FirTaps[ModVar::FirTapIndex(kLan, 0)].Taps.fill(-5);
        ModVar::ProgramLists[kLan].ProgramNames[0] = QStringLiteral("kept");
    };
    const auto unchanged = [] {
        EXPECT_TRUE(
            std::ranges::all_of(ModVar::DeviceSettings[kLan], [](quint8 b) { return b == 0xA5; }));
        EXPECT_TRUE(
            std::ranges::all_of(ModVar::ProgramImages[kLan], [](quint8 b) { return b == 0xA5; }));
        EXPECT_TRUE(std::ranges::all_of(ModVar::ProgramCopy, [](quint8 b) { return b == 0xA5; }));
        EXPECT_TRUE(std::ranges::all_of(ModVar::FirTaps[ModVar::FirTapIndex(kLan, 0)].Taps,
                                        [](qint32 t) { return t == -5; }));
        EXPECT_EQ(ModVar::ProgramLists[kLan].ProgramNames[0], "kept");
    };
    // True when any read reports success.
    const auto readAll = [] {
        const bool results[] = {
            ModDevice::ReadSettingsBlock(kLan, 0),
            ModDevice::ReadProgramBlock(kLan, 0),
            ModDevice::ReadStoredProgram(kLan, 0),
            ModDevice::ReadFirTaps(kLan, 4),
            ModDevice::ReadStoredProgramName(kLan, 0),
            ModDevice::ReadFirmwareVersion(kLan) != std::array<quint8, 2>{0, 0}};
        return std::ranges::any_of(results, [](bool r) { return r; });
    };

    // Not connected, and with sending disabled: nothing goes out and nothing is taken.
    for (qint16 commDisabled : {qint16(0), qint16(-1)}) {
        SCOPED_TRACE(commDisabled);
        ModVar::DeviceTable[kLan].Connected = commDisabled ? -1 : 0;
        ModRxTx::CommDisabled = commDisabled;
        ModRxTx::RxBuffer.fill(0x3C);  // stale data that must not be taken as a reply
        fill();
        EXPECT_FALSE(readAll());
        unchanged();
    }
    ModRxTx::CommDisabled = 0;
    EXPECT_TRUE(sim.Frames().empty());

    // A stored program whose fourth piece fails: no fifth or sixth read, the copy kept.
    ConnectLan();
    fill();
    sim.SetFault(Fault::DropAtNthFrame, 4);
    EXPECT_FALSE(ModDevice::ReadStoredProgram(kLan, 0));
    EXPECT_EQ(sim.Frames().size(), 4u);
    EXPECT_EQ(ModCommon::LastResult, -1);
    // Every read after the failed exchange fails at once.
    EXPECT_FALSE(readAll());
    EXPECT_EQ(sim.Frames().size(), 4u);
    unchanged();

    // A failed settings read.
    ConnectLan();
    fill();
    sim.SetFault(Fault::DropAtNthFrame, 1);
    EXPECT_FALSE(ModDevice::ReadSettingsBlock(kLan, 0));
    unchanged();
}

TEST_F(DeviceMemoryTest, FirmwareVersionPair) {
    AmpSim::Identity id;
    id.firmwareHigh = 3;
    id.firmwareLow = 7;
    sim.SetIdentity(id);
    EXPECT_EQ(ModDevice::ReadFirmwareVersion(kSerial), (std::array<quint8, 2>{3, 7}));
    sim.SetFault(Fault::DropAtNthFrame, 1);
    EXPECT_EQ(ModDevice::ReadFirmwareVersion(kLan), (std::array<quint8, 2>{0, 0}));
}

TEST_F(DeviceMemoryTest, ArgumentsOutOfRangeAreRefusedWithoutSending) {
    const std::function<bool()> kCalls[] = {
        [] { return ModDevice::ReadSettingsBlock(33, 0); },
        [] { return ModDevice::WriteProgramBlock(-1, 0); },
        [] { return ModDevice::ReadStoredProgramName(kLan, 51); },
        [] { return ModDevice::ReadStoredProgram(kLan, 50); },
        [] { return ModDevice::WriteStoredProgram(kLan, -1); },
        [] { return ModDevice::ReadStoredProgramPwd(kLan, 50); },
        [] { return ModDevice::ReadFirTaps(kLan, 3); },
        [] { return ModDevice::WriteFirTaps(kLan, 8); },
        [] { return ModDevice::ReadFirTapsForBackup(kLan, 50, 4); },
    };
    for (std::size_t i = 0; i < std::size(kCalls); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(kCalls[i]());
    }
    ModDevice::ComputeFirResponse(kLan, 8);
    ModDevice::ShowFirLatency(kLan, 4, 3);
    EXPECT_TRUE(sim.Frames().empty());
    EXPECT_EQ(ModVar::DeviceTable[kLan].Connected, -1);
}

TEST_F(DeviceMemoryTest, FirPanelCaptions) {
    const QLocale locale;
    QLocale::setDefault(QLocale::c());  // "2.08": the user's decimal separator is a point
    FakeViews views;
    ModDevice::Views = &views;
    auto& image = ModVar::ProgramImages[kLan];
    image[P::kFirLatencyLow + 2] = 100;  // output 2: 100 samples = 2.08 ms
    image[P::kFirBypass] = 4;            // output 2 bypassed
    image[P::kFirTapCountHigh + 2] = 1;
    image[P::kFirTapCountLow + 2] = 44;
    const std::string name = " SUB 80         ";
    for (int k = 0; k < 16; ++k) image[ModVar::TableByte(P::kFirNames, 2, k)] = quint8(name[k]);

    ModDevice::ShowFirLatency(kLan, 6, 2);
    ModDevice::ShowFirLatency(kLan, 6, 0);
    ModDevice::ShowFirTaps(kLan, 6);
    ModDevice::ShowFirName(kLan, 6);
    EXPECT_EQ(views.Log,
              (QStringList{"fir.latency 1 2 Latency = 2.08 ms", "fir.latency 1 0 Latency = 0 ms",
                           "fir.taps 1 Taps = 300", "fir.name 1 Name = SUB 80"}));
    EXPECT_EQ(ModVar::FirTaps[ModVar::FirTapIndex(kLan, 2)].Name, "SUB 80");
    EXPECT_TRUE(sim.Frames().empty());
    QLocale::setDefault(locale);
}

}  // namespace
