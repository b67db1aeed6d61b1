/*
 * Tests the FIR design, the impulse response analysis and the system data loading of DspEngine.
 * The design tests read the taps back through DesignedTaps and evaluate them at a few frequencies,
 * so they check how the filter behaves. The engine keeps its last result between calls: refused
 * designs and failed loads must leave it as it was, while a refused response must clear it.
 */
#include "rackpilot/dspmath/dspengine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "platform/testsupport/hostilefile.h"
#include "rackpilot/dspmath/xoverslopes.h"

namespace {

using Platform::DspEngine;
namespace W = Platform::FirWindow;

constexpr double kFs = 48000.0;

// Evaluates the taps directly at one frequency, so hz need not fall on a transform grid. Phase is
// counted from tap 0: a symmetric filter centred on tap d shows the full lag of d samples.
std::complex<double> ResponseAt(const std::vector<double>& taps, double hz) {
    std::complex<double> sum = 0.0;
    const double w = 2.0 * std::numbers::pi * hz / kFs;
    for (std::size_t i = 0; i < taps.size(); ++i) sum += taps[i] * std::polar(1.0, -w * double(i));
    return sum;
}
double Db(const std::vector<double>& taps, double hz) {
    return 20.0 * std::log10(std::abs(ResponseAt(taps, hz)));
}

TEST(DspEngineWindowedFir, TypesPassAndStopWhereTheirEdgesSay) {
    struct Case {
        qint32 type;
        double edge1, edge2, passHz, stopHz;
    };
    // Type 0 passes below edge1, type 1 above it and type 2 between the edges; the band pass is
    // probed once below and once above its band.
    const Case kCases[] = {{0, 1000, 20000, 200, 4000},
                           {1, 1000, 20000, 5000, 200},
                           {2, 500, 5000, 1500, 100},
                           {2, 500, 5000, 1500, 15000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        DspEngine e;
        ASSERT_EQ(e.DesignWindowedFir(511, c.type, c.edge1, c.edge2, W::Blackman, 60), 0);
        const auto& h = e.DesignedTaps();
        ASSERT_EQ(h.size(), 511u);
        EXPECT_NEAR(Db(h, c.passHz), 0.0, 0.1);
        EXPECT_LT(Db(h, c.stopHz), -60.0);
        // Linear phase: symmetric taps, peak in the middle.
        EXPECT_NEAR(h[10], h[500], 1e-12);
        EXPECT_EQ(std::max_element(h.begin(), h.end(),
                                   [](double a, double b) { return std::abs(a) < std::abs(b); }) -
                      h.begin(),
                  255);
    }
}

TEST(DspEngineWindowedFir, EveryWindowAndTheKaiserAttenuation) {
    DspEngine e;
    for (qint32 w = 0; w < W::kCount; ++w) {
        SCOPED_TRACE(w);
        ASSERT_EQ(e.DesignWindowedFir(512, 0, 2000, 20000, w, 40), 0);
        const auto& h = e.DesignedTaps();
        EXPECT_NEAR(Db(h, 100), 0.0, 0.5);
        EXPECT_LT(Db(h, 8000), -15.0);
    }
    // Only the attenuation differs between the two designs. Asking for 60 dB more must bring more
    // than 30 dB at 6000 Hz, which shows that the argument reaches the Kaiser window.
    ASSERT_EQ(e.DesignWindowedFir(301, 0, 2000, 20000, W::Kaiser, 30), 0);
    const double shallow = Db(e.DesignedTaps(), 6000);
    ASSERT_EQ(e.DesignWindowedFir(301, 0, 2000, 20000, W::Kaiser, 90), 0);
    EXPECT_LT(Db(e.DesignedTaps(), 6000), shallow - 30.0);
    ASSERT_EQ(e.DesignWindowedFir(1, 0, 2000, 20000, W::Hanning, 21), 0);  // one tap: 1.0
    EXPECT_EQ(e.DesignedTaps(), std::vector<double>{1.0});
}

TEST(DspEngineWindowedFir, BadArgumentsFailAndKeepThePreviousTaps) {
    DspEngine e;
    ASSERT_EQ(e.DesignWindowedFir(64, 0, 1000, 20000, W::Hamming, 21), 0);
    const std::vector<double> before = e.DesignedTaps();
    struct Case {
        qint32 taps, type;
        double e1, e2;
        qint32 window;
        double att;
    };
    // Edges fail at 0, at half the 48000 Hz rate and in reverse order. NaN needs rows of its own,
    // as every ordered comparison with it is false and a plain range test can let it through.
    const Case kCases[] = {
        {0, 0, 1000, 20000, 0, 21},   {513, 0, 1000, 20000, 0, 21}, {64, 3, 1000, 20000, 0, 21},
        {64, -1, 1000, 20000, 0, 21}, {64, 0, 0, 0, 0, 21},         {64, 1, 24000, 20000, 0, 21},
        {64, 2, 5000, 1000, 0, 21},   {64, 2, 1000, 24000, 0, 21},  {64, 0, 1000, 20000, 11, 21},
        {64, 0, NAN, 20000, 0, 21},   {64, 0, 1000, 20000, 1, NAN}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.taps << " " << c.type << " " << c.e1 << " " << c.e2);
        EXPECT_EQ(e.DesignWindowedFir(c.taps, c.type, c.e1, c.e2, c.window, c.att), -1);
        EXPECT_EQ(e.DesignedTaps(), before);
    }
}

std::complex<double> Iir(qint32 code, bool lowPass, double freq, double hz) {
    return Platform::SlopeResponse(code, lowPass, freq, kFs, 2.0 * std::numbers::pi * hz / kFs);
}

TEST(DspEngineCrossoverFir, IirCodesGetTheirPhaseUndone) {
    DspEngine e;
    // The return value is the delay in samples, here the requested centre of 256, and the filter
    // gets 2 x 256 = 512 taps.
    const qint32 d = e.DesignCrossoverFir(256, 7, 1000, 1.0, 7, 1000, 1.0, 0, kFs);
    ASSERT_EQ(d, 256);
    const auto& h = e.DesignedTaps();
    ASSERT_EQ(h.size(), 512u);
    for (double hz : {300.0, 700.0, 1000.0, 1500.0, 3000.0}) {
        SCOPED_TRACE(hz);
        const std::complex<double> fir = ResponseAt(h, hz);
        EXPECT_NEAR(20 * std::log10(std::abs(fir)), 0.0, 0.5);  // an all-pass
        // IIR sections in series with the FIR: the delay of d samples and no other phase.
        const std::complex<double> total = fir * Iir(7, false, 1000, hz) * Iir(7, true, 1000, hz) *
                                           std::polar(1.0, 2 * std::numbers::pi * hz * d / kFs);
        // At 1000 Hz a delay of 256 samples is 256 / 48 = 5.33 turns; the polar factor above takes
        // them out, so the angle left over is the phase error.
        EXPECT_NEAR(std::arg(total), 0.0, 0.1);
    }
}

TEST(DspEngineCrossoverFir, SteepCodesCutWithTheirAttenuation) {
    struct Case {
        qint32 hp, lp;
        double hpFreq, lpFreq, passHz, stopHz;
        qint32 lowLatency, delay;
    };
    // With lowLatency -1 the same low-pass comes back with a delay of 64 samples, 1.33 ms at 48000
    // Hz, in place of 256 samples, 5.33 ms.
    const Case kCases[] = {{0, 18, 1000, 1000, 400, 2500, 0, 256},   // -55 dB low-pass
                           {22, 0, 2000, 2000, 5000, 800, 0, 256},   // <-75 dB high-pass
                           {15, 15, 1000, 8000, 3000, 300, 0, 256},  // band pass
                           {0, 18, 1000, 1000, 400, 2500, -1, 64}};  // minimum phase
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.hp << "/" << c.lp << " ll " << c.lowLatency);
        DspEngine e;
        // The larger of the two attenuations sets the limit, so a row with code 0 on one side is
        // judged by the other side.
        const double att = std::max(Platform::SteepSlopeAttenuationDb(c.hp),
                                    Platform::SteepSlopeAttenuationDb(c.lp));
        ASSERT_EQ(
            e.DesignCrossoverFir(256, c.hp, c.hpFreq, 1.0, c.lp, c.lpFreq, 1.0, c.lowLatency, kFs),
            c.delay);
        const auto& h = e.DesignedTaps();
        EXPECT_NEAR(Db(h, c.passHz), 0.0, 0.2);
        EXPECT_LT(Db(h, c.stopHz), -att + 3.0);
        // When both sides are in use, the corner checked is the low-pass one, 8000 Hz in the
        // band-pass row.
        EXPECT_NEAR(Db(h, c.lp ? c.lpFreq : c.hpFreq), -6.0, 1.5);
    }
}

TEST(DspEngineCrossoverFir, NothingToDesignGivesZero) {
    DspEngine e;
    // Here 0 means that nothing was designed, unlike DesignWindowedFir, where 0 is success. One
    // side alone is a real design: this call has only a high-pass and returns 256.
    ASSERT_EQ(e.DesignCrossoverFir(256, 2, 100, 1.0, 0, 0, 1.0, 0, kFs), 256);
    const std::vector<double> before = e.DesignedTaps();
    struct Case {
        qint32 centre, hp;
        double hpFreq;
        qint32 lp;
        double lpFreq, fs;
    };
    const Case kCases[] = {
        {256, 0, 100, 0, 100, kFs}, {256, 13, 100, 14, 100, kFs}, {256, 23, 100, 0, 0, kFs},
        {256, 7, 0, 0, 0, kFs},     {256, 0, 0, 7, 24000, kFs},   {257, 7, 100, 0, 0, kFs},
        {0, 7, 100, 0, 0, kFs},     {256, 7, 100, 0, 0, 0.0},     {256, 18, NAN, 0, 0, kFs}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.centre << " " << c.hp << " " << c.lp);
        EXPECT_EQ(e.DesignCrossoverFir(c.centre, c.hp, c.hpFreq, 1.0, c.lp, c.lpFreq, 1.0, 0, c.fs),
                  0);
        EXPECT_EQ(e.DesignedTaps(), before);
    }
}

TEST(DspEngineResponse, ImpulsesAndRefusals) {
    DspEngine e;
    // The ten samples are fewer than the 16 transform points, which give 16 / 2 + 1 = 9 results,
    // 3000 Hz apart. An impulse of 0.5 at sample 2 has a flat -6.02 dB and a phase of -k x pi / 4
    // at point k.
    std::vector<double> impulse(10, 0.0);
    impulse[2] = 0.5;
    ASSERT_EQ(e.ComputeResponse(impulse, 16, 48000), 0);
    ASSERT_EQ(e.ResponseMagnitude().size(), 9u);
    EXPECT_DOUBLE_EQ(e.ResponseFrequency()[8], 24000.0);
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_NEAR(e.ResponseMagnitude()[k], 20 * std::log10(0.5), 1e-9);
        const double expected =
            std::remainder(-2.0 * std::numbers::pi * 2.0 * k / 16.0, 2.0 * std::numbers::pi);
        // The difference is folded before the check, because at k = 4 the phase is half a turn and
        // pi and -pi are both right.
        EXPECT_NEAR(std::remainder(e.ResponsePhase()[k] - expected, 2 * std::numbers::pi), 0.0,
                    1e-9);
    }
    const std::vector<double> bad = {1.0, NAN};
    // 12 points would hold the ten samples but are no power of two, and 8 points are too few for
    // them; then come a zero rate, a NaN sample and no samples.
    for (auto [samples, n, fs] : {std::tuple{impulse, 12, 48000.0}, std::tuple{impulse, 8, 48000.0},
                                  std::tuple{impulse, 16, 0.0}, std::tuple{bad, 16, 48000.0},
                                  std::tuple{std::vector<double>{}, 16, 48000.0}}) {
        EXPECT_EQ(e.ComputeResponse(samples, n, fs), -1);
        EXPECT_TRUE(e.ResponseMagnitude().empty());
    }
}

}  // namespace

namespace {

// A file that is not ours is refused from its head, and one larger than the most taken from its
// size, before the rest is read (a sparse file stands for a large one at no cost of disk).
TEST(DspEngineTest, LoadsOnlyOurSystemDataFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sysdata.bin");
    // The ASSERT leaves only this lambda, which returns void; after a failed open the test body
    // goes on.
    auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Eight magic bytes, then version 1 in two bytes, low byte first. Next come the table count
    // and, for each table, a two-byte number, a four-byte length and the data: 0100 0700 03000000
    // AABBCC is one table, number 7, with three bytes. fromHex skips the spaces.
    const QByteArray header = QByteArray("RPSYSDAT") + QByteArray::fromHex("0100");
    // A file of exactly 64 x 1024 x 1024 = 67108864 bytes is still judged by its head and gives 2;
    // one byte more gives 1, even behind a good header.
    constexpr qint64 kMost = 64 << 20;
    struct Case {
        const char* name;
        QByteArray bytes;
        qint32 result;
        qint64 sparseSize = -1;  // the bytes, then a hole up to this size
    };
    const Case kCases[] = {
        {"no tables", header + QByteArray::fromHex("0000"), 0},
        {"one table", header + QByteArray::fromHex("0100 0700 03000000 AABBCC"), 0},
        {"foreign magic", QByteArray("XXSYSDAT") + QByteArray::fromHex("0100 0000"), 2},
        {"other version", QByteArray("RPSYSDAT") + QByteArray::fromHex("0200 0000"), 2},
        {"table beyond the end", header + QByteArray::fromHex("0100 0700 04000000 AABBCC"), 2},
        {"trailing bytes", header + QByteArray::fromHex("0000 00"), 2},
        {"empty", QByteArray(), 2},
        {"other version, the most taken", QByteArray("RPSYSDAT") + QByteArray::fromHex("0200"), 2,
         kMost},
        {"one byte beyond the most", header, 1, kMost + 1},
        {"1 GB", header, 1, qint64(1) << 30},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.sparseSize < 0)
            write(c.bytes);
        else
            ASSERT_TRUE(TestSupport::WriteSparseFile(path, c.bytes, c.sparseSize));
        Platform::DspEngine e;
        const qint64 readBefore = TestSupport::BytesReadSoFar();
        EXPECT_EQ(e.LoadSysData(path), c.result);
        EXPECT_LT(TestSupport::BytesReadSoFar() - readBefore, 4096);
    }
    Platform::DspEngine e;
    write(header + QByteArray::fromHex("0100 0700 03000000 AABBCC"));
    ASSERT_EQ(e.LoadSysData(path), 0);
    EXPECT_EQ(e.SysTables().at(7), (std::vector<quint8>{0xAA, 0xBB, 0xCC}));
    // A missing file gives 1, as an oversized one does; refused content gives 2.
    EXPECT_EQ(e.LoadSysData(dir.filePath("missing.bin")), 1);
    EXPECT_EQ(e.SysTables().size(), 1u);  // a failed load keeps what was loaded
}

}  // namespace
