// The sound of the simulated amplifier: the impulse response of a channel's processing follows
// what its memory holds, by the amplifier's own filter definitions.
#include "tools/ampsim/processing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>

#include "tools/ampsim/devicemap.h"
#include "tools/ampsim/factorystate.h"
#include "tools/ampsim/filters.h"
#include "tools/ampsim/simulator.h"

namespace {

using namespace AmpSim;
using Memory = std::vector<quint8>;
using Response = std::vector<double>;

// The whole live area in the factory state.
Memory Factory() {
    // Bytes outside the program and the tap blocks stay zero, so the settings, master mute among
    // them, start out cleared.
    Memory m(ProcessingMemorySize(), 0);
    const auto program = FactoryProgram();
    std::copy(program.begin(), program.end(), m.begin() + kProgramOffset);
    for (int o = 0; o < 4; ++o) {
        const auto taps = FlatFirTaps();
        std::copy(taps.begin(), taps.end(), m.begin() + Map::FirTaps(o));
    }
    return m;
}

// Evaluates the Fourier sum of h at the single frequency freq and returns its magnitude in dB, so
// a unit impulse gives 0 dB at any frequency. An all-zero response gives minus infinity, so
// silence is checked through Energy instead.
double GainDbAt(const Response& h, double freq) {
    std::complex<double> sum = 0;
    for (std::size_t n = 0; n < h.size(); ++n)
        sum += h[n] * std::polar(1.0, -2 * std::numbers::pi * freq * double(n) / kSampleRate);
    return 20 * std::log10(std::abs(sum));
}

// Compares magnitudes, so an inverted impulse is found too. Of equal peaks the first wins, and an
// empty response gives 0.
std::size_t PeakIndex(const Response& h) {
    std::size_t at = 0;
    for (std::size_t n = 1; n < h.size(); ++n)
        if (std::fabs(h[n]) > std::fabs(h[at])) at = n;
    return at;
}

double Energy(const Response& h) {
    double e = 0;
    for (double v : h) e += v * v;
    return e;
}

// Band k of output o (22 bands per output).
void SetOutputBand(Memory& m, int o, int k, std::array<quint8, 5> band) {
    // A band is spread over five tables, one byte in each: type, frequency high byte, frequency
    // low byte, Q index, gain. The gain byte counts half dB from 30, so 42 is (42 - 30) / 2 = +6
    // dB, and its bit 7 bypasses the band.
    for (int i = 0; i < 5; ++i) m[Map::Table(Map::kOutPeq[i], 22, o, k)] = band[std::size_t(i)];
}
// The flag bytes hold one bit per channel, and bit is the channel's index within its inputs or
// outputs. The casts bring the int result of the shift back to a byte.
void Clear(Memory& m, std::size_t address, int bit) { m[address] &= quint8(~(1 << bit)); }
void Set(Memory& m, std::size_t address, int bit) { m[address] |= quint8(1 << bit); }

TEST(ProcessingTest, TheFactoryStatePassesEveryOutputUnchanged) {
    const Memory m = Factory();
    // Channels 4..7 are the four outputs.
    for (int ch = 4; ch < 8; ++ch) {
        const Response h = ChannelImpulseResponse(m, ch);
        ASSERT_GT(h.size(), 512u);
        EXPECT_NEAR(h[0], 1.0, 1e-12) << ch;
        // With h[0] at 1, a total energy of 1 leaves nothing for the later samples, so the
        // response is a lone unit impulse.
        EXPECT_NEAR(Energy(h), 1.0, 1e-12) << ch;
    }
    // A channel past the last output and a memory too short for the live area both give an empty
    // response.
    EXPECT_TRUE(ChannelImpulseResponse(m, 8).empty());
    EXPECT_TRUE(ChannelImpulseResponse(Memory(100), 4).empty());
}

// Each case changes the factory state of output 2 (or what feeds it) and checks its response
// against the unchanged one.
TEST(ProcessingTest, OutputResponseFollowsItsProgram) {
    const Response flat = ChannelImpulseResponse(Factory(), 5);
    // Being a constant, o can be used in the captureless lambdas below. Index 1 is output 2, which
    // is channel 4 + 1 = 5.
    constexpr int o = 1;
    struct Case {
        const char* what;
        std::function<void(Memory&)> change;
        std::function<void(const Response&)> expect;
    };
    const auto at = [](double f, double db, double tolerance) {
        // Captures by value, because the returned check outlives the parameters of at.
        return [=](const Response& h) { EXPECT_NEAR(GainDbAt(h, f), db, tolerance) << f; };
    };
    const auto silent = [](const Response& h) { EXPECT_EQ(Energy(h), 0.0); };
    const Case cases[] = {
        {"a +6 dB bell at 1 kHz",
         [](Memory& m) {
             SetOutputBand(m, o, 12, {0, 0x03, 0xE8, 16, 42});
             // The factory state has this bypass bit set, so the band would stay without effect if
             // it were not cleared.
             Clear(m, Map::P(Map::kOutputPeqBypass), o);
         },
         [&](const Response& h) {
             at(1000, 6.0, 0.01)(h);
             at(100, 0.0, 0.1)(h);
             at(10000, 0.0, 0.1)(h);
         }},
        {"the same bell with the band bypassed",
         [](Memory& m) {
             SetOutputBand(m, o, 12, {0, 0x03, 0xE8, 16, 42 | 0x80});
             Clear(m, Map::P(Map::kOutputPeqBypass), o);
         },
         at(1000, 0.0, 1e-9)},
        {"the same bell with the output's PEQ bypassed",
         [](Memory& m) {
             SetOutputBand(m, o, 12, {0, 0x03, 0xE8, 16, 42});
         },
         at(1000, 0.0, 1e-9)},
        {"a -9 dB target band, active in the 15 + 7 band mode only with its own bypass off",
         [](Memory& m) {
             // Band 18 lies in the last seven of the 22 bands. 0x07D0 is 2000 Hz and gain byte 12
             // is (12 - 30) / 2 = -9 dB. The output's ordinary PEQ bypass stays set, which shows
             // that the target bands do not depend on it.
             SetOutputBand(m, o, 18, {0, 0x07, 0xD0, 21, 12});
             Set(m, Map::P(Map::kOutputEqMode), o);
             Clear(m, Map::P(Map::kTargetPeqBypass), o);
         },
         at(2000, -9.0, 0.01)},
        {"an input band of the input feeding it",
         [](Memory& m) {
             // Inputs have 12 bands each, so band 4 of input index 1 is element 12 x 1 + 4 = 16 of
             // each table. 0x01F4 is 500 Hz and gain byte 20 is -5 dB.
             for (int i = 0; i < 5; ++i)
                 m[Map::Table(Map::kInPeq[i], 12, 1, 4)] =
                     std::array<quint8, 5>{0, 0x01, 0xF4, 16, 20}[std::size_t(i)];
             Clear(m, Map::P(Map::kInputPeqBypass), 1);  // IN-B feeds output 2
         },
         at(500, -5.0, 0.01)},
        {"output gain -6 dB", [](Memory& m) { m[Map::P(Map::kOutputGainLow) + o] = 88 - 60; },
         [&](const Response& h) { EXPECT_NEAR(h[0], std::pow(10.0, -0.3), 1e-12); }},
        {"fed by (IN-A + IN-B) / 2 with IN-A at -6 dB",
         [](Memory& m) {
             m[Map::P(Map::kOutputSource) + o] = 3;
             // Low byte 88 belongs to the factory gain of 0 dB and a step is 0.1 dB, so 60 steps
             // less is -6 dB. The mean of the inputs is then 0.5 x (1 + 0.501) = 0.751.
             m[Map::P(Map::kInputGainLow)] = 88 - 60;
         },
         [&](const Response& h) { EXPECT_NEAR(h[0], 0.5 * (1 + std::pow(10.0, -0.3)), 1e-12); }},
        {"polarity inverted", [](Memory& m) { Set(m, Map::P(Map::kOutputPolarity), o); },
         [&](const Response& h) {
             // Negating a double is exact and -0.0 equals 0.0, so no tolerance is needed.
             for (std::size_t n = 0; n < 8; ++n) EXPECT_EQ(h[n], -flat[n]);
         }},
        {"muted", [](Memory& m) { Set(m, Map::P(Map::kOutputMute), o); }, silent},
        {"its input muted", [](Memory& m) { Set(m, Map::P(Map::kInputMute), 1); }, silent},
        {"master mute", [](Memory& m) { m[Map::kMasterMute] = 1; }, silent},
        {"2 ms and 5 samples of delay, 1 ms and 3 samples of alignment",
         [](Memory& m) {
             m[Map::P(Map::kDelayLow) + o] = 2;
             m[Map::P(Map::kDelayFine) + o] = 5;
             m[Map::P(Map::kAlignDelayHigh) + o] = 1;
             m[Map::P(Map::kAlignDelayLow) + o] = 3;
         },
         [&](const Response& h) {
             // A millisecond is 48 samples, so the impulse moves to 96 + 5 + 48 + 3 = 152. Whole
             // samples shift it without smearing, hence the peak of 1 below.
             EXPECT_EQ(PeakIndex(h), 96u + 5 + 48 + 3);
             EXPECT_NEAR(h[PeakIndex(h)], 1.0, 1e-12);
         }},
        {"a 24 dB/oct Linkwitz-Riley low pass at 1 kHz",
         [](Memory& m) {
             m[Map::P(Map::kLowPassSlope) + o] = 7;
             m[Map::P(Map::kLowPassFreqHigh) + o] = 0x03;
             m[Map::P(Map::kLowPassFreqLow) + o] = 0xE8;
         },
         [&](const Response& h) {
             // A Linkwitz-Riley corner lies at half amplitude, -6.02 dB, not at the -3 dB of a
             // Butterworth. 4 kHz is two octaves up, so 2 x 24 = 48 dB down.
             at(1000, -6.02, 0.05)(h);
             at(100, 0.0, 0.01)(h);
             at(4000, -48.0, 1.5)(h);
         }},
        {"the low pass in the FIR-crossover mode, which leaves out the IIR sections",
         [](Memory& m) {
             m[Map::P(Map::kLowPassSlope) + o] = 7;
             m[Map::P(Map::kLowPassFreqHigh) + o] = 0x03;
             m[Map::P(Map::kLowPassFreqLow) + o] = 0xE8;
             m[Map::P(Map::kXoverMode) + o] = 2;
         },
         at(1000, 0.0, 1e-9)},
        {"two FIR taps of 0.5 with the FIR active",
         [](Memory& m) {
             Memory taps(1536, 0);
             // A tap is three bytes, high byte first, with 0x200000 as 1.0. Bytes 0 and 3 are the
             // top bytes of the first two taps, and 0x100000 is 0.5.
             taps[0] = taps[3] = 0x10;  // 0.5
             std::copy(taps.begin(), taps.end(), m.begin() + Map::FirTaps(o));
             m[Map::P(Map::kFirTapCountLow) + o] = 2;
             Clear(m, Map::P(Map::kFirBypass), o);
         },
         [&](const Response& h) {
             EXPECT_EQ(h[0], 0.5);
             EXPECT_EQ(h[1], 0.5);
             EXPECT_EQ(h[2], 0.0);
         }},
        {"a FIR of -1.0 that is bypassed",
         [](Memory& m) {
             Memory taps(1536, 0);
             // As a signed 24-bit number 0xE00000 is -0x200000, hence -1.0.
             taps[0] = 0xE0;  // -1.0
             std::copy(taps.begin(), taps.end(), m.begin() + Map::FirTaps(o));
         },
         [&](const Response& h) { EXPECT_EQ(h[0], 1.0); }},
        {"another output changed", [](Memory& m) { Set(m, Map::P(Map::kOutputMute), 0); },
         [&](const Response& h) { EXPECT_EQ(h, flat); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh factory state per case keeps one change from reaching the next.
        Memory m = Factory();
        c.change(m);
        c.expect(ChannelImpulseResponse(m, 4 + o));
    }
}

// The documented filter shapes: a bell shows its gain at its frequency, cuts mirror boosts, the
// slopes fall at their rate.
TEST(FiltersTest, SectionsHaveTheirDocumentedShapes) {
    struct Case {
        const char* what;
        quint8 type;
        double freq, q, gain, at, expected;
    };
    // The shelves are measured far from their corner, where the full gain is reached. The 2nd
    // order low pass gives -3.01 dB although q is 1, so its q has no effect: a Q of 1 would give 0
    // dB at the corner.
    const Case cases[] = {
        {"bell +12 dB", 0, 250, 2.0, 12, 250, 12},
        {"bell -12 dB", 0, 250, 2.0, -12, 250, -12},
        {"bell 0 dB", 0, 250, 2.0, 0, 250, 0},
        {"band pass +3 dB", 13, 3000, 10, 3, 3000, 3},
        {"high pass 1st order", 10, 1000, 1, 0, 1000, -3.01},
        {"low pass 2nd order", 8, 1000, 1, 0, 1000, -3.01},
        {"low shelf VariQ +6 dB, far below", 6, 200, 0.7, 6, 10, 6},
        {"high shelf VariQ -10 dB, far above", 3, 500, 0.7, -10, 10000, -10},
        {"all pass 2nd order", 16, 1000, 1, 0, 900, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(SectionGainDb(BandSection(c.type, c.freq, c.q, c.gain), c.at), c.expected,
                    0.05);
    }
    EXPECT_DOUBLE_EQ(BandQ(0, 16), 1.0);    // Bell: table entry 21
    EXPECT_DOUBLE_EQ(BandQ(14, 10), 14.0);  // notch: index + 4
    EXPECT_DOUBLE_EQ(BandQ(16, 21), 1.0);   // all pass: table entry 21
    EXPECT_DOUBLE_EQ(BandQ(9, 12), 0.7);    // low pass VariQ: 0.1 + 0.05 x index
    // 48 dB/oct Butterworth: four sections, -3 dB at the corner, 48 dB down an octave above.
    const auto sections = SlopeSections(11, true, 1000);
    ASSERT_EQ(sections.size(), 4u);
    double corner = 0, octave = 0;
    for (const Section& s : sections) {
        // Sections run in series, so their gains in dB add up.
        corner += SectionGainDb(s, 1000);
        octave += SectionGainDb(s, 2000);
    }
    EXPECT_NEAR(corner, -3.0, 0.1);
    // An 8th order Butterworth is 10 log10(1 + 2^16) = 48.2 dB down at twice its corner.
    EXPECT_NEAR(octave, -48.2, 0.5);
    EXPECT_TRUE(SlopeSections(15, false, 1000).empty());  // an NXF slope has no IIR sections
}

}  // namespace
