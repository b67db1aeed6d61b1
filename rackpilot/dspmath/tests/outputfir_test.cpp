/*
 * Runs the FIR calculation of an amplifier output against a simulated device and compares the
 * places where the result lands: the program image with its tap record, the memory of the
 * simulator and the plotted curve. A test puts its inputs into the global tables of one slot,
 * calls CalcOutputFir or CalcCrossoverFir, then reads back the frames the simulator logged. The
 * calls take channels 4 to 7 while tables and addresses count outputs 0 to 3, so channel 5 goes
 * with o = 1. Image, records and log outlive a call, so loops over cases clear or refill what the
 * case before left.
 */
#include "rackpilot/dspmath/outputfir.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/device/tapcode.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/tests/fakeviews.h"
#include "rackpilot/link/tests/linktestutil.h"
#include "tools/ampsim/simulator.h"

namespace {

namespace F = DeviceTables::ProgramField;
constexpr qint16 kSlot = 1;

// A tap is a signed 24-bit number with 1.0 at 0x200000, so -0.5 is -0x100000, stored as 0xF00000.
// Ties go to the even neighbour: 1.5 and 2.5 steps both give 2, and -1.5 steps gives -2, which is
// 0xFFFFFE. The last case lies just under 4.0, near the top of the positive range.
TEST(OutputFirTaps, QuantisationRoundsHalvesToEvenInTwentyFourBits) {
    const double lsb = 1.0 / TapCode::kUnit;
    const struct {
        double c;
        qint32 tap;
    } kCases[] = {
        {-0.5, 0xF00000},       {0.25, 0x080000},       {1.0, 0x200000},     {0.0, 0},
        {0.5 * lsb, 0},         {1.5 * lsb, 2},         {2.5 * lsb, 2},      {-0.5 * lsb, 0},
        {-1.5 * lsb, 0xFFFFFE}, {-1.0 * lsb, 0xFFFFFF}, {3.999999, 0x7FFFFE}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(qint32(TapCode::Pattern(TapCode::FromValue(c.c))), c.tap);
        EXPECT_DOUBLE_EQ(TapCode::ValueOf(c.tap),
                         std::round(c.c * TapCode::kUnit) == 0
                             ? 0.0
                             : TapCode::ValueOf(c.tap));
    }
    // The way back has to extend the sign from bit 23; read as a plain positive number, 0xF00000
    // would come out as 7.5.
    EXPECT_DOUBLE_EQ(TapCode::ValueOf(
                         qint32(TapCode::Pattern(TapCode::FromValue(-0.5)))),
                     -0.5);
}

// One amplifier on the simulator in slot 1, the plot grid built and the slot's curves sized.
class MirFirTest : public testing::Test {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    // The order matters: the simulator must run before its port can be used, and the link is
    // initialised before it connects. The curves are sized after the reset, which would otherwise
    // undo it.
    void SetUp() override {
        ASSERT_TRUE(sim.Start());
        ASSERT_EQ(DeviceLink::TcpLink.Init(DeviceTables::kSlotCount), 0);
        ASSERT_EQ(DeviceLink::TcpLink.Connect(kSlot, "127.0.0.1", sim.Port(), 2000), 0);
        DeviceTables::DeviceTable[kSlot] = ConnectedEntry(2, 0);
        DeviceTables::DeviceTable[kSlot].BusId = 1;
        DeviceLink::CommDisabled = 0;
        curves.Reset();
        curves.SizeDeviceCurves(kSlot, true);
        curves.DeviceHooks = PlotCurves::StoreHooks(curves);  // as the program wires it
        Img() = {};
        for (int o = 0; o < 4; ++o) Record(o) = {};
        TestSupport::MessageBoxes().Clear();
        // Cleared last, so that frames sent while connecting are not counted as writes of the code
        // under test.
        sim.ClearLog();
    }
    // The device table, image and tap records are globals shared by the tests, so they are emptied
    // here and not left to the fixture's destruction.
    void TearDown() override {
        DeviceLink::TcpLink.Close(kSlot);
        DeviceTables::DeviceTable[kSlot] = DeviceEntry{};
        Img() = {};
        for (int o = 0; o < 4; ++o) Record(o) = {};
        curves.Reset();
    }

    static DeviceTables::ProgramImage& Img() { return DeviceTables::ProgramImages[kSlot]; }
    static DeviceTables::FirTapRecord& Record(int o) {
        return DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, o)];
    }
    // The image keeps the two halves of a word at separate places, so both indexes are passed. For
    // example 1000 is stored as 3 and 232.
    static void SetWord(int high, int low, int value) {
        Img()[high] = quint8(value >> 8);
        Img()[low] = quint8(value & 0xFF);
    }
    // Block-write addresses of the logged frames, in order, and whether any other command came.
    std::vector<int> WriteAddresses(bool& other) const {
        std::vector<int> out;
        other = false;
        for (const auto& f : sim.Frames()) {
            // The length is tested first, so the command and address bytes are read only from
            // frames long enough to hold them.
            if (f.size() < 10 || f[3] != DeviceLink::CmdWriteBlock) {
                other = true;
                continue;
            }
            // The address is three bytes, most significant first: 0, 14, 0 is 3584, where the taps
            // of output 1 begin.
            out.push_back(f[4] * 65536 + f[5] * 256 + f[6]);
        }
        return out;
    }

    // Block-write addresses of the 1536 tap bytes of output o in 192-byte pieces.
    static std::vector<int> TapPieces(int o) {
        std::vector<int> out;
        // Eight pieces of 192 bytes make up the 512 taps of 3 bytes, and a piece holds 64 whole
        // taps. For output 1 the pieces start at 3584 and end with the one at 4928.
        for (int k = 0; k < 8; ++k) out.push_back(2048 + 1536 * o + 192 * k);
        return out;
    }
    static std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // The tap record as the amplifier holds it: 3 bytes each, most significant first.
    std::vector<quint8> DeviceTaps(int o) const { return sim.Memory(2048 + 1536 * o, 1536); }
    // The narrowing casts keep the low 8 bits of each shifted value, so 0x123456 becomes 0x12,
    // 0x34, 0x56, the layout that DeviceTaps returns.
    static std::vector<quint8> RecordBytes(int o) {
        std::vector<quint8> out;
        for (qint32 t : Record(o).Taps) {
            out.push_back(quint8(t >> 16));
            out.push_back(quint8(t >> 8));
            out.push_back(quint8(t));
        }
        return out;
    }

    AmpSim::Simulator sim;
};

TEST_F(MirFirTest, WindowedDesignWritesItsFieldsInOrderAndNoLoad) {
    const int o = 1;  // output 5
    Img()[F::kFirType + o] = 0;
    SetWord(F::kFirTapCountHigh + o, F::kFirTapCountLow + o, 101);
    SetWord(F::kFirFreq1 + o, F::kFirFreq1 + 4 + o, 1000);  // high band edge
    SetWord(F::kFirFreq2 + o, F::kFirFreq2 + 4 + o, 300);
    Img()[F::kFirAttenuation + o] = 19;  // 40 dB
    Img()[F::kFirWindow + o] = 1;
    Record(o).Name = QStringLiteral("LP 1K");
    // A nonzero filling shows that the design clears the taps beyond its own length; with zeros
    // here the check from tap 101 on would say nothing.
    Record(o).Taps.fill(0x123456);

    ASSERT_TRUE(OutputFir::CalcOutputFir(curves, nullptr, kSlot, 5));
    bool other = false;
    // The order is part of the expectation, not just the set of addresses. Name slots are 16 bytes
    // apart, the edge frequencies 2 bytes and the single-byte fields 1 byte, hence the different
    // steps for the same output.
    EXPECT_EQ(
        WriteAddresses(other),
        Join({616 + 16, 608, 688 + 1, 692 + 2, 700 + 2, 708 + 1, 712 + 1, 680}, TapPieces(o)));
    EXPECT_EQ(DeviceTaps(o), RecordBytes(o));
    EXPECT_FALSE(other);  // in particular no FIR load
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());

    // The amplifier holds what the image holds.
    EXPECT_EQ(sim.Memory(632, 16), std::vector<quint8>({'L', 'P', ' ', '1', 'K', ' ', ' ', ' ', ' ',
                                                        ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
    // A block on the device lies 192 above its place in the image: 608 against 416 here, and 680
    // against 488 for the latency below.
    EXPECT_EQ(sim.Memory(608, 8), std::vector<quint8>(Img().begin() + 416, Img().begin() + 424));
    // On the device the two bytes of a frequency are adjacent, high byte first, unlike the image,
    // where they are four apart: 0x03E8 is 1000 and 0x012C below is 300.
    EXPECT_EQ(sim.Memory(694, 2), (std::vector<quint8>{0x03, 0xE8}));
    EXPECT_EQ(sim.Memory(702, 2), (std::vector<quint8>{0x01, 0x2C}));
    EXPECT_EQ(sim.Memory(709, 1), std::vector<quint8>{19});
    EXPECT_EQ(sim.Memory(713, 1), std::vector<quint8>{1});
    // Latency: the middle tap of 101; the name in the image's interleaved characters.
    EXPECT_EQ(Img()[F::kFirLatencyHigh + o] * 256 + Img()[F::kFirLatencyLow + o], 50);
    EXPECT_EQ(sim.Memory(680, 8), std::vector<quint8>(Img().begin() + 488, Img().begin() + 496));
    // Character n of the name sits at o + 4 * n, so the four names are woven together, while the
    // device holds each as 16 consecutive bytes.
    EXPECT_EQ(Img()[F::kFirNames + o + 4 * 1], 'P');
    EXPECT_EQ(Img()[F::kFirNames + o + 4 * 15], ' ');
    // 101 designed taps, the rest zero; the curve is a low-pass at 1 kHz.
    EXPECT_NE(Record(o).Taps[50], 0);
    for (int i = 101; i < 512; ++i) ASSERT_EQ(Record(o).Taps[i], 0) << i;
    const auto& curve = curves.Fir(kSlot, o);
    // The 8193 points run from 0 Hz to 24 kHz in steps of about 2.93 Hz, so point 34 is 99.6 Hz
    // and point 2048 is 6000 Hz.
    EXPECT_NEAR(curve.Magnitude[34], 0.0, 0.5);  // 100 Hz
    EXPECT_LT(curve.Magnitude[2048], -30.0);     // 6 kHz
}

// With stored taps the calculation only trims the record to the kept length, finds the latency and
// sends the result. A count of 0 is accepted for type 3, which keeps one tap, although it is an
// error for type 0.
TEST_F(MirFirTest, StoredTapTypesKeepTheirTapsAndSendNoEdges) {
    const struct {
        int type, count, kept;
    } kCases[] = {{4, 300, 300}, {3, 0, 1}};  // type 3 ignores the count field
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        sim.ClearLog();
        const int o = 2;
        Img()[F::kFirType + o] = quint8(c.type);
        SetWord(F::kFirTapCountHigh + o, F::kFirTapCountLow + o, c.count);
        // The values differ from tap to tap, so a shifted or swapped tap would show. Tap 7 is by
        // far the largest and marks where the latency is expected.
        for (int i = 0; i < 512; ++i) Record(o).Taps[i] = i == 7 ? 0x100000 : 0x000100 + i;
        Record(o).Name = QStringLiteral("MEASURED");
        ASSERT_TRUE(OutputFir::CalcOutputFir(curves, nullptr, kSlot, 6));
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(Record(o).Taps[i], i < c.kept ? (i == 7 ? 0x100000 : 0x100 + i) : 0) << i;
        bool other = false;
        // Nothing goes to 692, 700, 708 or 712, the edge, attenuation and window fields that a
        // windowed design sends.
        EXPECT_EQ(WriteAddresses(other), Join({616 + 32, 608, 688 + 2, 680}, TapPieces(o)));
        const std::vector<quint8> onDevice = DeviceTaps(o);
        EXPECT_EQ(onDevice, RecordBytes(o));
        // The cleared tail must reach the device too: with 300 taps kept, bytes 900 to 1535 are
        // zero, and with one tap kept, bytes 3 to 1535.
        EXPECT_EQ(std::vector<quint8>(onDevice.begin() + 3 * c.kept, onDevice.end()),
                  std::vector<quint8>(1536 - 3 * c.kept, 0));
        // For type 4 the latency is the index of the largest tap, 7. For type 3 that tap has been
        // cleared, and tap 0 alone remains.
        EXPECT_EQ(Img()[F::kFirLatencyLow + o], c.type == 4 ? 7 : 0);
    }
}

// The cases sit just outside the limits: 0 and 513 taps where 512 fit, and a name of 17 characters
// where 16 fit. A failed call must leave image, taps and device as they were, since a partial
// update would let them drift apart.
TEST_F(MirFirTest, InvalidCountNameOrDesignIsReportedBeforeAnyWrite) {
    const struct {
        int type, count;
        QString name;
        int highEdge;
        const char* message;
    } kCases[] = {{0, 0, "OK", 1000, "tap count"},
                  {4, 513, "OK", 1000, "tap count"},
                  {0, 64, "SEVENTEEN LETTERS", 1000, "FIR name"},
                  {0, 64, QString::fromUtf8("中文"), 1000, "FIR name"},
                  {0, 64, "OK", 0, "Wrong XOver paramaters"},
                  {7, 64, "OK", 1000, "Wrong XOver paramaters"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        TestSupport::MessageBoxes().Clear();
        sim.ClearLog();
        Img() = {};
        Img()[F::kFirType] = quint8(c.type);
        SetWord(F::kFirTapCountHigh, F::kFirTapCountLow, c.count);
        SetWord(F::kFirFreq1, F::kFirFreq1 + 4, c.highEdge);
        Record(0).Taps.fill(5);
        Record(0).Name = c.name;
        const DeviceTables::ProgramImage before = Img();
        EXPECT_FALSE(OutputFir::CalcOutputFir(curves, nullptr, kSlot, 4));
        // This one has to stop the test on failure, because the next line reads the first message.
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains(c.message));
        EXPECT_TRUE(sim.Frames().empty());
        EXPECT_EQ(Img(), before);
        EXPECT_EQ(Record(0).Taps[300], 5);
    }
}

TEST_F(MirFirTest, CrossoverFirTracksTheIirSumAndWritesItsFields) {
    const int o = 0;
    Img()[F::kXoverMode + o] = 2;
    Img()[F::kFirHighPassSlope + o] = 7;  // -24 dB/oct LR on both sides at 1 kHz
    Img()[F::kFirLowPassSlope + o] = 7;
    SetWord(F::kHighPassFreqHigh + o, F::kHighPassFreqLow + o, 1000);
    SetWord(F::kLowPassFreqHigh + o, F::kLowPassFreqLow + o, 1000);
    ASSERT_TRUE(OutputFir::CalcCrossoverFir(curves, kSlot, 4));

    bool other = false;
    // The latency block at 680 comes first here, while CalcOutputFir sends it just before the
    // taps.
    EXPECT_EQ(WriteAddresses(other), Join({680, 606, 578, 590}, TapPieces(o)));
    EXPECT_EQ(DeviceTaps(o), RecordBytes(o));
    EXPECT_FALSE(other);
    const int latency = Img()[F::kFirLatencyHigh + o] * 256 + Img()[F::kFirLatencyLow + o];
    EXPECT_GT(latency, 0);
    EXPECT_EQ(sim.Memory(680, 8), std::vector<quint8>(Img().begin() + 488, Img().begin() + 496));
    EXPECT_EQ(sim.Memory(590, 16), std::vector<quint8>(Img().begin() + 398, Img().begin() + 414));
    int taps = 0;
    for (qint32 t : Record(o).Taps) taps += t != 0;
    EXPECT_GT(taps, 100);  // a real design, not an impulse
    // The FIR curve stays within 1 dB of the IIR sum at 1 kHz (point 341 = 999 Hz).
    const auto& fir = curves.Fir(kSlot, 0);
    const auto& hp = curves.Crossover(kSlot, 0);
    const auto& lp = curves.Crossover(kSlot, 1);
    // The two filters work in series, so their dB values add. A Linkwitz-Riley filter is about 6
    // dB down at its corner, which puts the sum, and the FIR curve, near -12 dB.
    EXPECT_NEAR(fir.Magnitude[341], hp.Magnitude[341] + lp.Magnitude[341], 1.0);
    EXPECT_LT(hp.Magnitude[341], -5.0);  // the IIR curves are really there
}

TEST_F(MirFirTest, NoDesignGivesAUnitImpulseWithLatencyZero) {
    // Codes 0/0, and a code the engine designs nothing for.
    for (const quint8 code : {quint8(0), quint8(13)}) {
        SCOPED_TRACE(int(code));
        sim.ClearLog();
        Img()[F::kFirHighPassSlope + 3] = code;
        Img()[F::kFirLowPassSlope + 3] = 0;
        // The stale latency of 300 has both bytes nonzero (1 and 44), so the zeros checked later
        // show that both were rewritten.
        SetWord(F::kFirLatencyHigh + 3, F::kFirLatencyLow + 3, 300);
        Record(3).Taps.fill(9);
        ASSERT_TRUE(OutputFir::CalcCrossoverFir(curves, kSlot, 7));
        EXPECT_EQ(Record(3).Taps[0], 0x200000);
        // The unit tap 0x200000 is sent as 0x20, 0, 0; the fourth byte already belongs to tap 1.
        EXPECT_EQ(sim.Memory(2048 + 1536 * 3, 4), (std::vector<quint8>{0x20, 0x00, 0x00, 0x00}));
        for (int i = 1; i < 512; ++i) ASSERT_EQ(Record(3).Taps[i], 0);
        EXPECT_EQ(Img()[F::kFirLatencyHigh + 3], 0);
        EXPECT_EQ(Img()[F::kFirLatencyLow + 3], 0);
        // The latency block holds the four high bytes and then the four low bytes, so output 3
        // uses 683 and 687.
        EXPECT_EQ(sim.Memory(680 + 3, 1), std::vector<quint8>{0});
        EXPECT_EQ(sim.Memory(684 + 3, 1), std::vector<quint8>{0});
        const auto& fir = curves.Fir(kSlot, 3);
        for (int i : {1, 341, 8000}) {
            EXPECT_NEAR(fir.Magnitude[i], 0.0, 1e-6);
            EXPECT_NEAR(fir.Phase[i], 0.0, 1e-6);
        }
    }
}

// The first case meets the three conditions: mode 1, the calculated channel on show, and EditOpen
// at -1. The others each break one of them and must log no label, though the calculation itself
// still succeeds.
TEST_F(MirFirTest, LatencyLabelOnlyForTheShownOutputInFirPlusIirMode) {
    FakeViews views;
    const struct {
        quint8 mode;
        qint16 shown, editOpen;
        bool label;
    } kCases[] = {{1, 4, -1, true}, {0, 4, -1, false}, {1, 5, -1, false}, {1, 4, 0, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.shown << " " << c.editOpen);
        views.Log.clear();
        Img()[F::kXoverMode] = c.mode;
        Img()[F::kFirType] = 3;
        Record(0).Taps[0] = 0x200000;
        views.Slots().EditChannel[kSlot] = c.shown;
        DeviceTables::DeviceTable[kSlot].EditOpen = c.editOpen;
        ASSERT_TRUE(OutputFir::CalcOutputFir(curves, &views, kSlot, 4));
        EXPECT_EQ(views.Log.filter("fir.latency 1 1").size(), c.label ? 1 : 0)
            << views.Log.join('|').toStdString();
    }
}

// Slots 33 and -1 lie outside the table, and channels 3 and 8 are the neighbours of the valid
// outputs 4 to 7. Rejection must come before any table is indexed or any frame is sent.
TEST_F(MirFirTest, OutOfRangeArgumentsChangeNothing) {
    EXPECT_FALSE(OutputFir::CalcOutputFir(curves, nullptr, 33, 4));
    EXPECT_FALSE(OutputFir::CalcOutputFir(curves, nullptr, kSlot, 3));
    EXPECT_FALSE(OutputFir::CalcCrossoverFir(curves, -1, 4));
    EXPECT_FALSE(OutputFir::CalcCrossoverFir(curves, kSlot, 8));
    EXPECT_TRUE(sim.Frames().empty());
}

}  // namespace
