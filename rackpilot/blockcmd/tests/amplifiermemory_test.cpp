// What the amplifier makes of the senders' commands: every edit lands where a read of its
// program or settings finds it, so after every kind of edit on every channel the amplifier holds
// the program's own image; stored, overwritten and recalled, the program comes back whole.
#include <QStringList>

#include "rackpilot/blockcmd/tests/blockfixture.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/memorymap.h"

namespace {
using namespace BlockCommands;
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

class AmplifierMemoryTest : public BlockTest {
protected:
    // Offsets where two blocks differ, for a readable failure.
    template <std::size_t N>
    static QStringList Differences(const std::array<quint8, N>& got,
                                   const std::array<quint8, N>& want, std::size_t count) {
        QStringList out;
        for (std::size_t i = 0; i < count; ++i)
            if (got[i] != want[i])
                out << QStringLiteral("%1: %2 not %3").arg(i).arg(got[i]).arg(want[i]);
        return out;
    }

    // New values for count bytes from offset; only the low four bits of a byte of channel bits.
    void Scribble(int offset, int count, bool channelBits = false) {
        for (int i = 0; i < count; ++i) {
            seed = seed * 1103515245u + 12345u;
            const auto v = quint8(seed >> 16);
            Image()[offset + i] = channelBits ? quint8(v & 0x0F) : v;
        }
    }

    static constexpr qint16 kLimiterFlag = 1;  // the hard limiter and makeup are sent
    quint32 seed = 7;
};

TEST_F(AmplifierMemoryTest, EveryEditIsReadBackAsSentAndAStoredProgramIsRecalledWhole) {
    // The amplifier starts with the factory program and default settings, written whole, with
    // two outputs whose FIR latencies differ in the latency link, so the alignment is sent too.
    ASSERT_TRUE(DeviceSlots::LoadFactoryPreset(kDevice, 0));
    ASSERT_TRUE(DeviceSlots::LoadDefaultSettings(kDevice, 0));
    Image()[PF::kLatencyLink] = 0x03;
    Image()[PF::kFirLatencyLow] = 200;
    Image()[PF::kFirLatencyLow + 1] = 50;
    ASSERT_TRUE(DeviceSlots::WriteSettingsBlock(kDevice));
    ASSERT_TRUE(DeviceSlots::WriteProgramBlock(kDevice));

    // Every value a processing command carries gets a new value and is sent.
    for (int bits : {PF::kInputMute, PF::kInputPolarity, PF::kInputPeqBypass, PF::kOutputMute,
                     PF::kOutputPolarity, PF::kOutputEqMode, PF::kOutputPeqBypass,
                     PF::kTargetPeqBypass, PF::kInputSource})
        Scribble(bits, 1, true);
    for (int field :
         {PF::kInputGainHigh,  PF::kInputGainLow,    PF::kGateThreshold,    PF::kGateAttack,
          PF::kGateRelease,    PF::kLoudnessLow,     PF::kLoudnessHigh,     PF::kLoudnessSpeed,
          PF::kLoudnessSpeed2, PF::kOutputGainHigh,  PF::kOutputGainLow,    PF::kDelayLow,
          PF::kDelayFine,      PF::kHighPassSlope,   PF::kHighPassFreqHigh, PF::kHighPassFreqLow,
          PF::kLowPassSlope,   PF::kLowPassFreqHigh, PF::kLowPassFreqLow,   PF::kMakeupHigh,
          PF::kMakeupLow,      PF::kOutputSource})
        Scribble(field, 4);
    Scribble(PF::kInPeqType, 5 * 48);
    Scribble(PF::kOutPeqType, 5 * 88);
    Scribble(PF::kMixMatrix, 8);
    Scribble(PF::kCompThreshold, 4 * 7 + 4 * 3 + 4 * 2);  // compressor, limiter, hard limiter
    Scribble(PF::kOutputModes, 2);
    for (int o = 0; o < 4; ++o) Image()[PF::kXoverMode + o] = quint8(o % 2);  // IIR filters sent
    Image()[PF::kFirBypass] = 0x0C;
    Settings()[SF::kMasterMute] = 1;
    Settings()[SF::kStandby] = 0;
    Settings()[SF::kNoiseGenerator + 2] = 9;

    for (qint16 in = 0; in < 4; ++in) {
        SendMute(services, &views, kDevice, in);
        SendPolarity(&views, kDevice, in);
        SendGain(kDevice, in);
        SendGate(kDevice, in);
        SendDlf(kDevice, in);
        SendInputPeqBypass(kDevice, in);
        SendInputSource(kDevice, in);
        for (qint16 band = 0; band < 12; ++band) SendInputPeqBand(kDevice, in, band);
    }
    for (qint16 ch = 4; ch < 8; ++ch) {
        SendMute(services, &views, kDevice, ch);
        SendPolarity(&views, kDevice, ch);
        SendGain(kDevice, ch);
        SendDelay(&views, kDevice, ch);
        SendEqMode(kDevice, ch);
        SendOutputPeqBypass(kDevice, ch);
        SendTargetPeqBypass(kDevice, ch);
        for (qint16 band = 0; band < 22; ++band) SendOutputPeqBand(kDevice, ch, band);
        SendCompressor(kDevice, ch);
        SendPeakLimiter(kDevice, ch);
        SendHardLimiter(kDevice, ch, kLimiterFlag);
        SendMakeup(kDevice, ch, kLimiterFlag);
        SendHpLp(&views, kDevice, ch, 0);
        SendHpLp(&views, kDevice, ch, 1);
        SendFirBypass(&views, kDevice, ch);  // and the latency alignment
        SendSpeakerDrive(kDevice, qint16(ch - 4));
    }
    for (qint16 a = 0; a < 2; ++a)
        for (qint16 b = 0; b < 4; ++b) SendRoutingPoint(kDevice, a, b);
    SendOutputSources(kDevice);
    Image()[PF::kXoverMode + 2] = 2;
    for (qint16 ch = 4; ch < 8; ++ch) SendCrossoverMode(kDevice, ch);
    SendMute(services, &views, kDevice, 9);  // master mute
    SendStandby(kDevice);
    SendNoiseGenerator(kDevice);
    EXPECT_TRUE(Boxes().empty());
    bool aligned = false;
    for (const auto& f : sim.Frames()) aligned = aligned || (f[3] == 0x06 && f[4] == 4);
    EXPECT_TRUE(aligned);

    const DeviceTables::ProgramImage edited = Image();
    const auto program = DeviceSlots::ReadProgramCopy(kDevice);
    ASSERT_TRUE(program);
    EXPECT_EQ(Differences(*program, edited, DeviceTables::kProgramBlockSize), QStringList());
    const auto settings = DeviceSlots::ReadSettingsCopy(kDevice);
    ASSERT_TRUE(settings);
    EXPECT_EQ(Differences(*settings, Settings(), DeviceTables::kSettingsBlockSize), QStringList());

    // Stored with its taps as program 8, overwritten by the factory program and other taps,
    // recalled: the amplifier holds the edited program and its taps again.
    const std::vector<quint8> taps = sim.Memory(DeviceSlots::LiveFirTapsAddress(1), 1536);
    std::vector<quint8> ramp(1536);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = quint8(i);
    sim.SetMemory(DeviceSlots::LiveFirTapsAddress(1), ramp);
    ASSERT_EQ(DeviceLink::SendCommand(kDevice, DeviceLink::CmdStoreProgram, 7, 0, 0, 0, 0, 0, 0, 0),
              0);
    ASSERT_TRUE(DeviceSlots::WriteProgramBlock(kDevice, DeviceSlots::FactoryPreset(kDevice, 0)));
    sim.SetMemory(DeviceSlots::LiveFirTapsAddress(1), taps);
    ASSERT_EQ(
        DeviceLink::SendCommand(kDevice, DeviceLink::CmdRecallProgram, 7, 0, 0, 0, 0, 0, 0, 0), 0);
    const auto recalled = DeviceSlots::ReadProgramCopy(kDevice);
    ASSERT_TRUE(recalled);
    EXPECT_EQ(Differences(*recalled, edited, DeviceTables::kProgramBlockSize), QStringList());
    EXPECT_EQ(sim.Memory(DeviceSlots::LiveFirTapsAddress(1), 1536), ramp);
}

}  // namespace
