/*
 * Builds the factory program block and loads a simulator with the factory state. A local Block
 * starts zeroed, takes the non-zero values at program-relative offsets and then gives up its
 * bytes. LoadFactoryState uses that one program twice, as the recall source and as the live
 * program at kProgramOffset, so both start identical. Flat FIR taps and a few settings bytes are
 * written beside it.
 */
#include "tools/ampsim/factorystate.h"

#include <algorithm>
#include <string>

#include "tools/ampsim/devicemap.h"
#include "tools/ampsim/simulator.h"

namespace AmpSim {
namespace {

using namespace Map;

// Band centres in Hz and Q indexes: the 12 input bands, the 22 output bands.
constexpr int kInputFreq[kInputBands] = {250, 25,   50,   100,  200,   400,
                                         800, 1600, 3200, 6400, 12800, 4000};
constexpr int kOutputFreq[kOutputBands] = {20,   25,   31,   45,    62,    90,   125,  180,
                                           250,  350,  500,  700,   1000,  1400, 2000, 2800,
                                           4000, 5600, 8000, 11300, 16000, 20000};
// Through BandQ, 21 means 1.3 for the bells and 1.15 for the two shelves, and 56 means 10.1.
constexpr quint8 kInputQ = 21, kOutputQ = 56;
// 30 / 2 - 15 = 0. Bit 7 stays clear, so the band's own bypass is off and bypassing is left to the
// per-channel bits.
constexpr quint8 kFlatGain = 30;  // 0 dB
constexpr quint8 kAllBypassed = 0x0F;

// Offsets are relative to the program, without kProgramOffset. They are not range-checked, so
// field plus channel must stay within kProgramSize.
class Block {
public:
    // Fields that FactoryProgram never sets stay 0, such as the crossover slopes, which
    // SlopeSections turns into no sections.
    Block() : m_bytes(kProgramSize, 0) {}
    void Set(std::size_t field, quint8 v) { m_bytes[field] = v; }
    // The same value for the four channels of a one-byte-per-channel field.
    void Each(std::size_t field, quint8 v) { std::fill_n(m_bytes.begin() + field, kChannels, v); }
    void Text(std::size_t field, const std::string& text, std::size_t n) {
        // Pads with spaces and cuts at n, with no terminator: FACTORY PRESET has 14 characters, so
        // two spaces follow.
        for (std::size_t i = 0; i < n; ++i)
            m_bytes[field + i] = i < text.size() ? quint8(text[i]) : quint8(' ');
    }
    // The high and low bytes live in separate tables: 600 is stored as 2 and 88.
    void Word(std::size_t high, std::size_t low, int ch, int value) {
        m_bytes[high + ch] = quint8(value >> 8);
        m_bytes[low + ch] = quint8(value & 0xFF);
    }
    // Band k of channel ch, n bands per channel.
    void Band(const std::size_t (&tables)[5], int n, int ch, int k,
              std::initializer_list<quint8> five) {
        int i = 0;
        // i walks the tables in step with the list, so the order must be type, frequency high,
        // frequency low, Q, gain. Input band 2 of channel 1 has its type at 84 + 12 + 2 = 98.
        for (quint8 v : five) m_bytes[tables[i++] + std::size_t(n * ch + k)] = v;
    }
    // Empties the block, so it has to be the last call.
    std::vector<quint8> Take() { return std::move(m_bytes); }

private:
    std::vector<quint8> m_bytes;
};

}  // namespace

std::vector<quint8> FactoryProgram() {
    Block b;
    b.Text(kName, "FACTORY PRESET", 16);
    const quint8 sources[kChannels] = {0, 1, 4, 5};  // IN-A, IN-B, IN-C, IN-D
    for (int ch = 0; ch < kChannels; ++ch) {
        b.Set(kOutputSource + ch, sources[ch]);
        b.Text(kInputNames + 6 * ch, std::string("CH-") + char('A' + ch), 6);
        b.Text(kOutputNames + 6 * ch, std::string("CH-") + char('1' + ch), 6);
        b.Text(kFirNames + 16 * ch, "FLAT", 16);
        b.Word(kInputGainHigh, kInputGainLow, ch, 600);
        b.Word(kOutputGainHigh, kOutputGainLow, ch, 600);
        b.Word(kHighPassFreqHigh, kHighPassFreqLow, ch, 20);
        b.Word(kLowPassFreqHigh, kLowPassFreqLow, ch, 20000);
        b.Word(kFirTapCountHigh, kFirTapCountLow, ch, 1);
        // Unlike the Word fields, the two bytes sit side by side per output: 3000 is 11, then 184.
        b.Set(kFirFreq1 + 2 * ch, 3000 >> 8);
        b.Set(kFirFreq1 + 2 * ch + 1, 3000 & 0xFF);
        b.Set(kFirFreq2 + 2 * ch, 1000 >> 8);
        b.Set(kFirFreq2 + 2 * ch + 1, 1000 & 0xFF);
        for (int k = 0; k < kInputBands; ++k) {
            const quint8 type = k == 0 ? 6 : (k == 11 ? 3 : 0);  // low and high shelf at the ends
            b.Band(kInPeq, kInputBands, ch, k,
                   {type, quint8(kInputFreq[k] >> 8), quint8(kInputFreq[k] & 0xFF), kInputQ,
                    kFlatGain});
        }
        for (int k = 0; k < kOutputBands; ++k)
            b.Band(kOutPeq, kOutputBands, ch, k,
                   {0, quint8(kOutputFreq[k] >> 8), quint8(kOutputFreq[k] & 0xFF), kOutputQ,
                    kFlatGain});
    }
    b.Each(kFirType, 4);  // taps as stored
    b.Each(kFirAttenuation, 59);
    b.Each(kFirWindow, 1);
    b.Each(kCompAttack, 12);
    b.Each(kCompRelease, 128);
    b.Each(kCompRatio, 30);
    b.Each(kPeakAttack, 9);
    b.Each(kPeakRelease, 137);
    b.Each(kHardLimitAttack, 2);
    for (std::size_t bypass : {kInputPeqBypass, kFirBypass, kOutputPeqBypass, kTargetPeqBypass})
        b.Set(bypass, kAllBypassed);
    // Mixing cells (output b, source a): source 0 feeds outputs 0 and 2, source 1 outputs 1 and 3.
    const quint8 mix[8] = {158, 30, 30, 158, 158, 30, 30, 158};
    for (int i = 0; i < 8; ++i) b.Set(kMixMatrix + i, mix[i]);
    return b.Take();
}

std::vector<quint8> FlatFirTaps() {
    std::vector<quint8> taps(std::size_t(3 * kFirTaps), 0);
    taps[0] = 0x20;  // 2^21: a coefficient of 1.0
    return taps;
}

void LoadFactoryState(Simulator& sim) {
    const std::vector<quint8> program = FactoryProgram();
    sim.SetFactoryProgram(program);
    sim.SetMemory(kProgramOffset, program);
    for (int o = 0; o < kChannels; ++o) sim.SetMemory(FirTaps(o), FlatFirTaps());
    const quint8 network[12] = {192, 168, 0, 100, 255, 255, 255, 0, 192, 168, 0, 1};
    // One write covers address, mask and gateway, as their 4-byte fields at 26, 30 and 34 adjoin.
    sim.SetMemory(kIpAddress, network);
    sim.SetMemory(kLanMode, std::vector<quint8>{1});
    sim.SetMemory(kRecallOptions, std::vector<quint8>{240});
    sim.SetMemory(kNoiseGenerator, std::vector<quint8>{0, 1, 0});  // off, pink
    sim.SetMemory(kStandby, std::vector<quint8>{0});
    sim.SetMemory(kGroupGain, std::vector<quint8>(kChannels, 120));
}

}  // namespace AmpSim
