#include "tools/ampsim/processingcommands.h"

#include <algorithm>

#include "tools/ampsim/devicemap.h"

namespace AmpSim {
namespace {

using namespace Map;

constexpr quint8 kStandbyCmd = 0x01;
constexpr quint8 kMute = 0x03;
constexpr quint8 kGain = 0x04;
constexpr quint8 kPolarity = 0x05;
constexpr quint8 kDelay = 0x06;
constexpr quint8 kPeqBypass = 0x08;
constexpr quint8 kPeqBand = 0x09;
constexpr quint8 kRmsCompressor = 0x0A;
constexpr quint8 kPeakLimiter = 0x0B;
constexpr quint8 kHpLpFilter = 0x0C;
constexpr quint8 kGate = 0x0D;
constexpr quint8 kSpeakerDrive = 0x12;
constexpr quint8 kHardLimiter = 0x13;
constexpr quint8 kSetIpAddress = 0x17;
constexpr quint8 kSetSubnetMask = 0x18;
constexpr quint8 kSetGateway = 0x19;
constexpr quint8 kEqMode = 0x1A;
constexpr quint8 kFirBypassCmd = 0x21;
constexpr quint8 kDlf = 0x22;
constexpr quint8 kPowerSaveA = 0x24;
constexpr quint8 kPowerSaveB = 0x25;
constexpr quint8 kXoverModeCmd = 0x26;
constexpr quint8 kSetAmpGain = 0x27;

class Writer {
public:
    explicit Writer(std::span<quint8> memory) : m(memory) {}
    void Byte(std::size_t address, quint8 value) {
        if (address < m.size()) m[address] = value;
    }
    void Bit(std::size_t address, int bit, quint8 on) {
        if (address >= m.size() || bit < 0 || bit > 7) return;
        m[address] = quint8(on ? m[address] | (1u << bit) : m[address] & ~(1u << bit));
    }
    // The values go to the per-channel fields at bases + ch, in order.
    void Fields(std::initializer_list<std::size_t> bases, int ch, std::span<const quint8> values) {
        std::size_t i = 0;
        for (std::size_t base : bases) {
            if (i == values.size()) break;
            Byte(P(base) + std::size_t(ch), values[i++]);
        }
    }

private:
    std::span<quint8> m;
};

bool IsChannel(quint8 ch) { return ch < kChannels; }

}  // namespace

void ApplyProcessingCommand(std::span<quint8> memory, std::span<const quint8> f) {
    if (f.size() != 13) return;
    Writer w(memory);
    const quint8 cmd = f[3];
    const std::span<const quint8> p = f.subspan(4, 8);  // p[0] is p1
    const quint8 ch = p[1];
    switch (cmd) {
        case kStandbyCmd:
            w.Byte(kStandby, p[0]);
            break;
        case kMute:  // p1 0 input, 1 output, 2 master; p2 channel; p3 the mute bit
            if (p[0] == 2)
                w.Byte(kMasterMute, p[2]);
            else if (p[0] < 2 && IsChannel(ch))
                w.Bit(P(p[0] == 0 ? kInputMute : kOutputMute), ch, p[2] & 1);
            break;
        case kGain:  // p1 0 input, 1 output, 3 makeup (p3 p4 high, low); 4 group gain in p4
            if (!IsChannel(ch)) break;
            if (p[0] == 0)
                w.Fields({kInputGainHigh, kInputGainLow}, ch, p.subspan(2, 2));
            else if (p[0] == 1)
                w.Fields({kOutputGainHigh, kOutputGainLow}, ch, p.subspan(2, 2));
            else if (p[0] == 3)
                w.Fields({kMakeupHigh, kMakeupLow}, ch, p.subspan(2, 2));
            else if (p[0] == 4)
                w.Byte(kGroupGain + ch, p[3]);
            break;
        case kPolarity:
            if (p[0] < 2 && IsChannel(ch))
                w.Bit(P(p[0] == 0 ? kInputPolarity : kOutputPolarity), ch, p[2] & 1);
            break;
        case kDelay:  // p1 1: output delay high, low, fine; p1 4: alignment delay high, low
            if (!IsChannel(ch)) break;
            if (p[0] == 1)
                w.Fields({kDelayHigh, kDelayLow, kDelayFine}, ch, p.subspan(2, 3));
            else if (p[0] == 4)
                w.Fields({kAlignDelayHigh, kAlignDelayLow}, ch, p.subspan(2, 2));
            break;
        case kPeqBypass: {  // p1 0 input PEQ, 1 output PEQ, 2 target PEQ
            constexpr std::size_t kBytes[3] = {kInputPeqBypass, kOutputPeqBypass, kTargetPeqBypass};
            if (p[0] < 3 && IsChannel(ch)) w.Bit(P(kBytes[p[0]]), ch, p[2] & 1);
            break;
        }
        case kPeqBand: {  // p1 0 input, 1 output; p2 channel; p3 band; p4..p8 its five bytes
            const bool input = p[0] == 0;
            const int bands = input ? kInputBands : kOutputBands;
            if (p[0] > 1 || !IsChannel(ch) || p[2] >= bands) break;
            for (int i = 0; i < 5; ++i)
                w.Byte(Table(input ? kInPeq[i] : kOutPeq[i], bands, ch, p[2]), p[3 + i]);
            break;
        }
        case kRmsCompressor:  // p1 output, then attack, release, threshold, ratio, knee, makeup,
                              // auto
            if (IsChannel(p[0]))
                w.Fields({kCompAttack, kCompRelease, kCompThreshold, kCompRatio, kCompKnee,
                          kCompMakeup, kCompAuto},
                         p[0], p.subspan(1, 7));
            break;
        case kPeakLimiter:  // p1 output, attack, release, threshold
            if (IsChannel(p[0]))
                w.Fields({kPeakAttack, kPeakRelease, kPeakThreshold}, p[0], p.subspan(1, 3));
            break;
        case kHardLimiter:  // p1 output, level, attack
            if (IsChannel(p[0]))
                w.Fields({kHardLimitLevel, kHardLimitAttack}, p[0], p.subspan(1, 2));
            break;
        case kGate:  // p1 input, attack, release, threshold
            if (IsChannel(p[0]))
                w.Fields({kGateAttack, kGateRelease, kGateThreshold}, p[0], p.subspan(1, 3));
            break;
        case kDlf:  // p1 input, low boost, high boost, the speed twice (as the program keeps it)
            if (IsChannel(p[0]))
                w.Fields({kDlfLow, kDlfHigh, kDlfSpeed2, kDlfSpeed}, p[0], p.subspan(1, 4));
            break;
        case kHpLpFilter:  // p1 output, p2 0 high pass / 1 low pass, p3 p4 frequency, p5 slope
            if (!IsChannel(p[0]) || p[1] > 1) break;
            if (p[1] == 0)
                w.Fields({kHighPassFreqHigh, kHighPassFreqLow, kHighPassSlope}, p[0],
                         p.subspan(2, 3));
            else
                w.Fields({kLowPassFreqHigh, kLowPassFreqLow, kLowPassSlope}, p[0], p.subspan(2, 3));
            break;
        case kXoverModeCmd:
            if (IsChannel(p[0])) w.Byte(P(kXoverMode) + p[0], p[1]);
            break;
        case kFirBypassCmd:
            if (IsChannel(p[0])) w.Bit(P(kFirBypass), p[0], p[1] & 1);
            break;
        case kEqMode:
            if (IsChannel(p[0])) w.Bit(P(kOutputEqMode), p[0], p[1] & 1);
            break;
        case kSpeakerDrive:  // p1 the pair's first output (0 or 2), p2 both load nibbles
            if (p[0] == 0 || p[0] == 2) w.Byte(P(kOutputModes) + p[0] / 2, p[1]);
            break;
        case kSetAmpGain:
            w.Byte(P(kAmpGain), p[0]);
            break;
        case kPowerSaveA:  // the last two power-save bytes
            w.Byte(kPowerSave + 2, p[0]);
            w.Byte(kPowerSave + 3, p[1]);
            break;
        case kPowerSaveB:  // the first two
            w.Byte(kPowerSave, p[0]);
            w.Byte(kPowerSave + 1, p[1]);
            break;
        case kSetIpAddress:  // the address and the LAN mode in p5
            for (int i = 0; i < 4; ++i) w.Byte(kIpAddress + i, p[i]);
            w.Byte(kLanMode, p[4]);
            break;
        case kSetSubnetMask:
            for (int i = 0; i < 4; ++i) w.Byte(kNetMask + i, p[i]);
            break;
        case kSetGateway:
            for (int i = 0; i < 4; ++i) w.Byte(kGateway + i, p[i]);
            break;
        default:
            break;
    }
}

}  // namespace AmpSim
