/*
 * Turns a memory image of the amplifier into the impulse response of one channel. A unit impulse
 * runs through the input chain of each source the output draws on, the weighted results are
 * summed, and the output chain then works on that sum in place. A read-only view of the memory
 * goes down through the helpers, and each stage fetches its own parameters from it when it runs,
 * so no state is kept between calls. The buffer is sized once at the start, and every stage keeps
 * that length.
 */
#include "tools/ampsim/processing.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "tools/ampsim/devicemap.h"
#include "tools/ampsim/filters.h"

namespace AmpSim {
namespace {

using namespace Map;

constexpr std::size_t kTail = 16384;      // room for the filters' ring-out after the delays
constexpr std::size_t kMaxDelay = 48000;  // one second, far beyond what the delays hold
constexpr int kSamplesPerMs = 48;
// Taps carry 21 fraction bits: 0x200000 is 1.0, and 24 signed bits reach from -4.0 to just under
// 4.0.
constexpr double kTapScale = 2097152.0;  // 2^21

struct Source {
    int input;
    double weight;
};

// Indexes the memory without bounds checks; the size test in ChannelImpulseResponse() must come
// first.
class Reader {
public:
    explicit Reader(std::span<const quint8> memory) : m(memory) {}
    quint8 Byte(std::size_t address) const { return m[address]; }
    bool Bit(std::size_t address, int bit) const { return (m[address] >> bit) & 1; }
    // Joins two per-channel bytes kept in separate fields: high 2 and low 88 give 600.
    int Word(std::size_t high, std::size_t low, int ch) const {
        return m[P(high) + ch] * 256 + m[P(low) + ch];
    }

private:
    std::span<const quint8> m;
};

// Gain words: 600 is 0 dB, 0.1 dB per step.
double GainFactor(int word) { return std::pow(10.0, ((word - 420) * 0.1 - 18.0) / 20.0); }

// Selectors 4 to 7 repeat 0 to 3 for inputs 2 and 3. A pair is added either at full weight, where
// equal signals double, or at half weight, where they keep their level. An unknown selector has no
// sources, so the output is silent.
std::vector<Source> Sources(quint8 selector) {
    switch (selector) {
        case 0:
            return {{0, 1.0}};
        case 1:
            return {{1, 1.0}};
        case 2:
            return {{0, 1.0}, {1, 1.0}};
        case 3:
            return {{0, 0.5}, {1, 0.5}};
        case 4:
            return {{2, 1.0}};
        case 5:
            return {{3, 1.0}};
        case 6:
            return {{2, 1.0}, {3, 1.0}};
        case 7:
            return {{2, 0.5}, {3, 0.5}};
        default:
            return {};
    }
}

// Band k of channel ch of a bank of n bands per channel (tables kInPeq or kOutPeq).
void RunBand(const Reader& r, const std::size_t (&tables)[5], int n, int ch, int k,
             std::vector<double>& x) {
    // The five tables hold, in order, type, frequency high, frequency low, Q index and gain byte.
    const auto at = [&](int i) { return r.Byte(Table(tables[i], n, ch, k)); };
    const quint8 gainByte = at(4);
    if (gainByte & 0x80) return;  // the band is bypassed
    const double freq = at(1) * 256.0 + at(2);
    // Sections need a frequency above zero and below half the sample rate; a band outside that
    // leaves x untouched.
    if (freq < 1.0 || freq >= kSampleRate / 2) return;
    const quint8 type = at(0);
    // The low seven bits are half-dB steps from -15 dB: 30 is 0 dB, 36 is +3 dB.
    RunSection(BandSection(type, freq, BandQ(type, at(3)), (gainByte & 0x7F) / 2.0 - 15.0), x);
}

void Scale(std::vector<double>& x, double factor) {
    for (double& v : x) v *= factor;
}

void InputChain(const Reader& r, int in, std::vector<double>& x) {
    if (r.Bit(P(kInputMute), in)) return Scale(x, 0.0);
    const double polarity = r.Bit(P(kInputPolarity), in) ? -1.0 : 1.0;
    Scale(x, polarity * GainFactor(r.Word(kInputGainHigh, kInputGainLow, in)));
    // The bypass skips only the bands; gain and polarity have already been applied.
    if (r.Bit(P(kInputPeqBypass), in)) return;
    for (int k = 0; k < kInputBands; ++k) RunBand(r, kInPeq, kInputBands, in, k, x);
}

// Shifts right within the same length: {1,2,3,4} by 1 rotates to {4,1,2,3}, then the wrapped
// sample is zeroed, giving {0,1,2,3}. What passes the end is lost.
void Delay(std::vector<double>& x, std::size_t samples) {
    samples = std::min(samples, x.size());
    std::rotate(x.rbegin(), x.rbegin() + std::ptrdiff_t(samples), x.rend());
    std::fill_n(x.begin(), samples, 0.0);
}

// Both delays are whole milliseconds plus single samples: 10 ms and 5 samples give 485, an
// alignment of 2 ms and 7 samples adds 103, in all 588. The cap also bounds the buffer that
// ChannelImpulseResponse() allocates.
std::size_t DelaySamples(const Reader& r, int o) {
    const std::size_t delay =
        std::size_t(kSamplesPerMs) * r.Word(kDelayHigh, kDelayLow, o) + r.Byte(P(kDelayFine) + o);
    const std::size_t align =
        std::size_t(kSamplesPerMs) * r.Byte(P(kAlignDelayHigh) + o) + r.Byte(P(kAlignDelayLow) + o);
    return std::min(delay + align, kMaxDelay);
}

void Fir(const Reader& r, int o, std::vector<double>& x) {
    int count = r.Word(kFirTapCountHigh, kFirTapCountLow, o);
    // An unset or oversized count falls back to the full table, so the loop can't read past this
    // output's taps.
    if (count <= 0 || count > kFirTaps) count = kFirTaps;
    std::vector<double> taps(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::size_t at = FirTaps(o) + std::size_t(3 * i);
        // The most significant byte comes first: 20 00 00 is 1.0, and FF FF FF becomes -1 before
        // scaling.
        qint32 v = (r.Byte(at) << 16) | (r.Byte(at + 1) << 8) | r.Byte(at + 2);
        if (v & 0x800000) v -= 0x1000000;  // 24-bit two's complement
        taps[std::size_t(i)] = v / kTapScale;
    }
    // The convolution needs a separate result, since later samples still read the unfiltered x.
    std::vector<double> y(x.size(), 0.0);
    for (std::size_t n = 0; n < x.size(); ++n) {
        // Skipping zeros saves a full pass over the taps for each sample of leading delay.
        if (x[n] == 0.0) continue;
        const std::size_t m = std::min(taps.size(), x.size() - n);
        for (std::size_t i = 0; i < m; ++i) y[n + i] += x[n] * taps[i];
    }
    x = std::move(y);
}

void Crossover(const Reader& r, int o, std::vector<double>& x) {
    const double hp = r.Word(kHighPassFreqHigh, kHighPassFreqLow, o);
    const double lp = r.Word(kLowPassFreqHigh, kLowPassFreqLow, o);
    for (auto [slope, freq, low] : {std::tuple{r.Byte(P(kHighPassSlope) + o), hp, false},
                                    std::tuple{r.Byte(P(kLowPassSlope) + o), lp, true}}) {
        // A side with an unusable frequency is left out; the other side still runs.
        if (freq < 1.0 || freq >= kSampleRate / 2) continue;
        for (const Section& s : SlopeSections(slope, low, freq)) RunSection(s, x);
    }
}

void OutputChain(const Reader& r, int o, std::vector<double>& x) {
    if (r.Byte(kMasterMute) != 0 || r.Bit(P(kOutputMute), o)) return Scale(x, 0.0);
    const double polarity = r.Bit(P(kOutputPolarity), o) ? -1.0 : 1.0;
    Scale(x, polarity * GainFactor(r.Word(kOutputGainHigh, kOutputGainLow, o)));
    Delay(x, DelaySamples(r, o));
    // 22 PEQ bands, or 15 PEQ bands and 7 target bands with a bypass of their own.
    const bool target = r.Bit(P(kOutputEqMode), o);
    const int peqBands = target ? 15 : kOutputBands;
    if (!r.Bit(P(kOutputPeqBypass), o))
        for (int k = 0; k < peqBands; ++k) RunBand(r, kOutPeq, kOutputBands, o, k, x);
    // Target bands sit in the same table after the first 15, so k carries on and the stride stays
    // kOutputBands.
    if (target && !r.Bit(P(kTargetPeqBypass), o))
        for (int k = peqBands; k < kOutputBands; ++k) RunBand(r, kOutPeq, kOutputBands, o, k, x);
    switch (r.Byte(P(kXoverMode) + o)) {
        case 0:  // IIR crossover, then the FIR unless bypassed
            Crossover(r, o, x);
            if (!r.Bit(P(kFirBypass), o)) Fir(r, o, x);
            break;
        case 1:  // FIR and IIR crossover, the FIR always on
            Crossover(r, o, x);
            Fir(r, o, x);
            break;
        case 2:  // the crossover is the FIR
            Fir(r, o, x);
            break;
        // Any other mode passes the signal with neither crossover nor FIR.
        default:
            break;
    }
}

std::vector<double> Impulse(std::size_t length) {
    std::vector<double> x(length, 0.0);
    x[0] = 1.0;
    return x;
}

std::vector<double> OutputResponse(const Reader& r, int o, int onlyInput, std::size_t length) {
    std::vector<double> sum(length, 0.0);
    for (const Source& s : Sources(r.Byte(P(kOutputSource) + o))) {
        // A negative onlyInput takes every source.
        if (onlyInput >= 0 && s.input != onlyInput) continue;
        std::vector<double> x = Impulse(length);
        InputChain(r, s.input, x);
        for (std::size_t i = 0; i < length; ++i) sum[i] += s.weight * x[i];
    }
    // The chain is linear, so one pass over the sum equals a pass per source.
    OutputChain(r, o, sum);
    return sum;
}

}  // namespace

std::size_t ProcessingMemorySize() { return kTapsOffset + kTapsSize; }

std::vector<double> ChannelImpulseResponse(std::span<const quint8> memory, int channel) {
    if (channel < 0 || channel > 7 || memory.size() < ProcessingMemorySize()) return {};
    const Reader r(memory);
    // Room for the delay, the whole FIR and the ring-out, so the shift in Delay() doesn't push the
    // response off the end.
    const auto length = [&](int o) { return DelaySamples(r, o) + kFirTaps + kTail; };
    if (channel >= kChannels) {
        const int o = channel - kChannels;
        return OutputResponse(r, o, -1, length(o));
    }
    // The search stops at the first output that draws on the input, even if that output is muted
    // and a later one is not.
    for (int o = 0; o < kChannels; ++o) {
        const auto sources = Sources(r.Byte(P(kOutputSource) + o));
        if (std::any_of(sources.begin(), sources.end(),
                        [channel](const Source& s) { return s.input == channel; }))
            return OutputResponse(r, o, channel, length(o));
    }
    // No output is involved here, so the length needs no delay.
    std::vector<double> x = Impulse(kFirTaps + kTail);
    InputChain(r, channel, x);
    return x;
}

}  // namespace AmpSim
