// Edit handlers of mute, polarity, gain (with the gain link), gate, loudness filter and delay.
#include <algorithm>
#include <array>

#include "common/widgets/ucbutton.h"
#include "common/widgets/ucupdown.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"
#include "rackpilot/blockcmd/modeditdevice.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modcountry.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"

namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;
using EditHandlers::EditScope;
using EditHandlers::IsLinked;

// Turns clicks and typed values for mute, polarity, gain, gate, loudness filter and delay into
// bytes of the device's image. A handler checks the device slot and the channel, opens an
// EditScope, writes the bytes, then calls the routine that sends them and the one that copies them
// to linked channels; both read what was stored, so the write comes first. Gain differs on linked
// sides, where CalcNewGains moves the channels together and sends each itself. Master mute and the
// delay unit live outside the program image and follow shorter paths.
constexpr int kRawOffset = 420;  // raw gain = index + 420
// Faders work with an index from 0 to this value, while the image holds the raw code with the
// offset added.
constexpr int kMaxGainIndex = BlockRanges::kGainCodeMax - BlockRanges::kGainCodeMin;
constexpr quint8 kNoGroupGain = 120;      // shows 0 dB
constexpr double kFineStep = 0.02083332;  // ms per fine step (one 48 kHz sample)
constexpr double kMaxDelayMs = 40.979;
// Fits the limit in milliseconds: 13.932 / 0.34 is about 40.976, just below 40.979.
constexpr double kMaxDelayMetres = 13.932;
constexpr double kMetresPerMs = 0.34;
constexpr int kMaxWhole = BlockRanges::kDelayWholeMax, kMaxFine = BlockRanges::kDelayFineMax;
constexpr int kMaxStoredWhole = 3024;

qint16 Dev() { return ModDevice::CurrentDevice; }
bool IsInput(qint16 ch) { return ch >= 0 && ch < 4; }
bool IsOutput(qint16 ch) { return ch >= 4 && ch < 8; }
// Returns a reference, so it serves for reading and writing. It checks nothing; the slot must have
// been validated.
quint8& Byte(qint16 d, int offset) { return ModVar::ProgramImages[d][offset]; }

// Inputs and outputs have separate fields: channel 5 is the second output, at kOutputGainHigh + 1.
int GainHighByte(qint16 ch) { return ch < 4 ? PF::kInputGainHigh + ch : PF::kOutputGainHigh + ch - 4; }
int GainLowByte(qint16 ch) { return ch < 4 ? PF::kInputGainLow + ch : PF::kOutputGainLow + ch - 4; }
// Bytes 2 and 8 make 520, which is index 100. A stored code below 420 gives a negative index, so
// CalcNewGains clamps the result.
int GainIndex(qint16 d, qint16 ch) {
    return Byte(d, GainHighByte(ch)) * 256 + Byte(d, GainLowByte(ch)) - kRawOffset;
}

// Toggles the mute bit of channel 0..7, sends it and lets the linked channels follow.
void ToggleChannelMute(qint16 d, qint16 ch) {
    // Expects a checked device and a channel from 0 to 7; the three click handlers see to that.
    quint8& bits = Byte(d, ch < 4 ? PF::kInputMute : PF::kOutputMute);
    const int bit = ch < 4 ? ch : ch - 4;
    ModCommon::SetBit(bit, qint16(1 - ModCommon::GetBit(bit, bits)), bits);
    ModEditDevice::SendMute(d, ch);
    ModEditDevice::ApplyMuteToLinkedChannels(d, ch);
}
}  // namespace

// ---- Mute and polarity ----

void FrmEditDevice::UCBlockInp_MuteClick(qint16 Index) {
    if (!ModVar::IsValidSlot(Dev()) || !IsInput(Index)) return;
    const EditScope scope(*this);
    ToggleChannelMute(Dev(), Index);
}

void FrmEditDevice::UCBlockOut_MuteClick(qint16 Index) {
    if (!ModVar::IsValidSlot(Dev()) || Index < 0 || Index > 3) return;
    const EditScope scope(*this);
    // The output blocks count from 0 but their channels from 4, so block 2 mutes channel 6.
    ToggleChannelMute(Dev(), qint16(Index + 4));
}

// Buttons 0..7 belong to the channels, 8 to the selected channel, and 9 and 10 both switch the
// master mute.
void FrmEditDevice::UCBtnMute_Click(qint16 Index) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || Index < 0 || Index > 10) return;
    const EditScope scope(*this);
    if (Index == 9 || Index == 10) {
        quint8& master = ModVar::DeviceSettings[d][SF::kMasterMute];
        // The master mute is a whole byte in the device settings, not a bit in the image, and it
        // has no linked channels to follow. The flip expects it to be 0 or 1.
        master = quint8(1 - master);
        ModEditDevice::SendMute(d, Index);
        return;
    }
    // Button 8 is replaced by the selected channel, which is then range checked because it may not
    // be a valid one.
    const qint16 ch = Index == 8 ? ModDevice::SelChannel[d] : Index;
    if (ch < 0 || ch > 7) return;
    ToggleChannelMute(d, ch);
}

void FrmEditDevice::UCBtnPolarity_Click() {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d)) return;
    const qint16 s = ModDevice::SelChannel[d];
    if (s < 0 || s > 7) return;
    const EditScope scope(*this);
    quint8& bits = Byte(d, s < 4 ? PF::kInputPolarity : PF::kOutputPolarity);
    const int bit = s < 4 ? s : s - 4;
    // Flips one bit and leaves those of the other three channels on this side alone.
    ModCommon::SetBit(bit, qint16(1 - ModCommon::GetBit(bit, bits)), bits);
    ModEditDevice::SendPolarity(d, s);
    ModEditDevice::ApplyPolarityToLinkedChannels(d, s);
    ModGraph::RefreshChannelPlot(d, s);
}

// ---- Gain ----

void FrmEditDevice::StoreChannelGain(qint16 device, qint16 channel, qint16 index) {
    if (!ModVar::IsValidSlot(device) || channel < 0 || channel > 7) return;
    // Index 100 becomes 520 and is split into 2 and 8. The result lies in a shared buffer and has
    // to be picked up before the next conversion.
    ModCommon::PutBigEndian32(index + kRawOffset, 0);
    Byte(device, GainHighByte(channel)) = ModRxTx::AddrBytes[2];
    Byte(device, GainLowByte(channel)) = ModRxTx::AddrBytes[3];
}

// The path for a channel that is not linked on an active side. Number 8 stands for the selected
// channel.
void FrmEditDevice::SetChannelGain(qint16 device, qint16 channel, qint16 index) {
    if (!ModVar::IsValidSlot(device)) return;
    const qint16 c = channel <= 7 ? channel : ModDevice::SelChannel[device];
    if (c < 0 || c > 7) return;
    StoreChannelGain(device, c, index);
    ModEditDevice::SendGain(device, c);
    ModEditDevice::ApplyGainToLinkedChannels(device, c);
    if (channel == 8) ModGraph::RefreshChannelPlot(device, c);
}

// Moves the linked channels of one side by the same step, so their differences stay, and shortens
// the step when one of them would leave the range. The edited channel must be linked itself,
// otherwise the last loop would pass over it.
void FrmEditDevice::CalcNewGains(qint16 device, qint16 channel, qint16 index) {
    if (!ModVar::IsValidSlot(device)) return;
    const qint16 c = channel <= 7 ? channel : ModDevice::SelChannel[device];
    if (c < 0 || c > 7) return;
    const qint16 c0 = c < 4 ? 0 : 4;
    const auto& modes = ModVar::ProgramLists[device].LinkMode;
    // Stereo pairs are made equal first; the argument (not c) picks the direction, so the
    // channel-page fader (8) copies the lower channel of a pair to the upper one.
    for (qint16 lower : {c0, qint16(c0 + 2)}) {
        // A pair is made equal as soon as one of its two channels has link mode 2.
        if (modes[lower] != 2 && modes[lower + 1] != 2) continue;
        // Channel 5 copies to 4, since it is the upper one of its pair; channel 4 copies to 5.
        const qint16 from = channel == lower + 1 ? qint16(lower + 1) : lower;
        const qint16 to = from == lower ? qint16(lower + 1) : lower;
        Byte(device, GainHighByte(to)) = Byte(device, GainHighByte(from));
        Byte(device, GainLowByte(to)) = Byte(device, GainLowByte(from));
    }
    // A stored code outside the fader's range counts as the end its fader shows, so the step
    // limit below keeps every channel, and the edited one, inside 0..300.
    std::array<int, 4> g{};
    for (int k = 0; k < 4; ++k)
        g[k] = std::clamp(GainIndex(device, qint16(c0 + k)), 0, kMaxGainIndex);
    // Taken after the pairs were made equal. Linked channels at 100, 290 and 50 with the first
    // moved to 120 want a step of 20; the second allows 10 up to 300, so the result is 110, 300
    // and 60.
    int step = index - g[c - c0];
    for (int k = 0; k < 4; ++k) {
        const qint16 ch = qint16(c0 + k);
        // The edited channel sets the step and needs no test. As the other starting values lie
        // inside the range, the two loops below shrink the step towards 0 at most and do not turn
        // its direction.
        if (ch == c || !IsLinked(device, ch)) continue;
        while (g[k] + step > kMaxGainIndex) --step;
        while (g[k] + step < 0) ++step;
    }
    for (int k = 0; k < 4; ++k) {
        const qint16 ch = qint16(c0 + k);
        if (!IsLinked(device, ch)) continue;
        g[k] += step;
        StoreChannelGain(device, ch, qint16(g[k]));
        const quint8 high = Byte(device, GainHighByte(ch)), low = Byte(device, GainLowByte(ch));
        // The edited fader is uploaded too: after a shortened step it has to go back to the value
        // really stored.
        UCGains[ch]->Upload(high, low);
        ModEditDevice::SendGain(device, ch);
        // The fader of the channel page and the plot follow the channel being edited, even if
        // another fader caused the change.
        if (ModDevice::EditChannel[device] == ch) {
            UCGains[8]->Upload(high, low);
            ModGraph::RefreshChannelPlot(device, ch);
        }
    }
}

void FrmEditDevice::UCGains_Change(qint16 Index, quint8 tGainH, quint8 tGainL) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || Index < 0 || Index > 8) return;
    // The two bytes are the fader's index, without the raw offset; StoreChannelGain adds that.
    const qint16 index = qint16(tGainH * 256 + tGainL);
    const EditScope scope(*this);
    // Two conditions have to hold: the channel is linked, and the link flag of its side is 1.
    // Otherwise the channel is changed by SetChannelGain.
    const auto linkedSide = [d](qint16 ch) {
        const int flag = ch < 4 ? PF::kLinkFlag1 : PF::kLinkFlag2;
        return IsLinked(d, ch) && Byte(d, flag) == 1;
    };
    if (Index <= 7) {
        if (linkedSide(Index))
            CalcNewGains(d, Index, index);
        else
            SetChannelGain(d, Index, index);
        return;
    }
    ResetPlotCursor();
    const qint16 s = ModDevice::SelChannel[d];
    if (s < 0 || s > 7) return;
    if (linkedSide(s))
        CalcNewGains(d, 8, index);
    else
        SetChannelGain(d, 8, index);
    // The change came from fader 8, so the channel's own fader is brought to the stored value,
    // which may differ from the one asked for when the link limited it.
    UCGains[s]->Upload(Byte(d, GainHighByte(s)), Byte(d, GainLowByte(s)));
    // Group gain is kept for the four inputs; outputs get the constant, as reading past the inputs
    // would take a foreign byte.
    UCGains[s]->SetStringGroupGain(s < 4 ? ModVar::DeviceSettings[d][SF::kGroupGain + s]
                                         : kNoGroupGain);
}

// ---- Gate and loudness filter (inputs) ----

void FrmEditDevice::UCInpGate_Change(qint16 tThr, qint16 tRel, qint16 tAtk) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsInput(ModDevice::SelChannel[d])) return;
    const qint16 s = ModDevice::SelChannel[d];
    const EditScope scope(*this);
    // Inputs start at channel 0, so the channel number is the offset itself; the output handlers
    // subtract 4.
    Byte(d, PF::kGateThreshold + s) = quint8(tThr);
    Byte(d, PF::kGateRelease + s) = quint8(tRel);
    Byte(d, PF::kGateAttack + s) = quint8(tAtk);
    ModEditDevice::SendGate(d, s);
    ModEditDevice::ApplyGateToLinkedChannels(d, s);
}

void FrmEditDevice::UCInpDLF_Change(qint16 tLoBoost, qint16 tHiBoost, qint16 tRel) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsInput(ModDevice::SelChannel[d])) return;
    const qint16 s = ModDevice::SelChannel[d];
    const EditScope scope(*this);
    Byte(d, PF::kLoudnessLow + s) = quint8(tLoBoost);
    Byte(d, PF::kLoudnessHigh + s) = quint8(tHiBoost);
    // The release value goes into two fields, which have to stay equal.
    Byte(d, PF::kLoudnessSpeed2 + s) = quint8(tRel);
    Byte(d, PF::kLoudnessSpeed + s) = quint8(tRel);
    ModEditDevice::SendDlf(d, s);
    ModEditDevice::ApplyDlfToLinkedChannels(d, s);
}

// ---- Delay (outputs) ----

void FrmEditDevice::UCBtnDelayUnit_Click(qint16 Index) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || Index < 0 || Index > 1) return;
    qint16& unit = ModVar::ProgramLists[d].DelayUnit;
    // Clicking the active unit changes nothing. A new unit affects display and text entry; the
    // stored delay stays and nothing is sent.
    if (unit == Index) return;
    unit = Index;
    UCBtnDelayUnit[0]->eStatus(unit == 0 ? 1 : 0, QStringLiteral("ms"));
    UCBtnDelayUnit[1]->eStatus(unit == 1 ? 1 : 0, QStringLiteral("m"));
    ModEditDevice::ShowDelay(d, ModDevice::SelChannel[d]);
}

void FrmEditDevice::UCUpDownDlyA_Change(qint16, qint16 value) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsOutput(ModDevice::SelChannel[d])) return;
    const qint16 s = ModDevice::SelChannel[d];
    const EditScope scope(*this);
    ModCommon::PutBigEndian32(value, 0);
    // The delay fields count from the first output, so channel 6 uses offset 2.
    Byte(d, PF::kDelayHigh + s - 4) = ModRxTx::AddrBytes[2];
    Byte(d, PF::kDelayLow + s - 4) = ModRxTx::AddrBytes[3];
    // Sends the stored delay of the channel, so the fine part set earlier remains in force.
    ModEditDevice::SendDelay(d, s);
    ModEditDevice::ApplyDelayToLinkedChannels(d, s);
}

void FrmEditDevice::UCUpDownDlyF_Change(qint16, qint16 value) {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d) || !IsOutput(ModDevice::SelChannel[d])) return;
    const qint16 s = ModDevice::SelChannel[d];
    const EditScope scope(*this);
    // The fine part fits into one byte and is stored without the split; the whole part is left
    // alone.
    Byte(d, PF::kDelayFine + s - 4) = quint8(value);
    ModEditDevice::SendDelay(d, s);
    ModEditDevice::ApplyDelayToLinkedChannels(d, s);
}

// A number in milliseconds or metres; a unit behind it is ignored. Every value outside the
// range, a negative one included, is clamped to its limit; the fine part never carries.
void FrmEditDevice::TextDly_Enter() {
    const qint16 d = Dev();
    if (!ModVar::IsValidSlot(d)) return;
    const qint16 s = ModDevice::SelChannel[d];
    QString t = TextDly->text().trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    // Cuts at the first blank: "12.5 ms" leaves "12.5".
    if (blank >= 0) t.truncate(blank);
    const bool comma = ModCountry::DecimalComma == 1;
    // With a decimal comma, a typed point is accepted as well, because it is turned into a comma
    // before parsing.
    if (comma) t.replace(QLatin1Char('.'), QLatin1Char(','));
    // An empty field counts as unreadable and gets the same message as a wrong text.
    const auto x = t.isEmpty() ? std::nullopt
                               : Platform::ParseNumber(t, comma ? QLatin1Char(',') : QLatin1Char('.'),
                                                       false);
    if (!x) {
        Platform::MsgBox(ModLanguage::GetString("StrWrongValue"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, ModLanguage::GetString("StrDELAY"));
        if (!IsOutput(s)) return;
        const int o = s - 4;
        // Limits the stored whole part before it is shown again; 3024 is split into 11 and 208, as
        // 11 * 256 + 208 = 3024.
        if (Byte(d, PF::kDelayHigh + o) * 256 + Byte(d, PF::kDelayLow + o) > kMaxStoredWhole) {
            Byte(d, PF::kDelayHigh + o) = quint8(kMaxStoredWhole >> 8);
            Byte(d, PF::kDelayLow + o) = quint8(kMaxStoredWhole & 255);
        }
        // Puts the stored delay back in place of the unreadable text; nothing is sent.
        ModEditDevice::ShowDelay(d, s);
        return;
    }
    if (!IsOutput(s)) return;
    const EditScope scope(*this);
    double ms = *x;
    // Metres are limited before the conversion: 3.4 m gives 10 ms.
    if (ModVar::ProgramLists[d].DelayUnit == 1) ms = qMin(ms, kMaxDelayMetres) / kMetresPerMs;
    ms = qBound(0.0, ms, kMaxDelayMs);
    const int whole = qBound(0, int(Platform::Int(ms)), kMaxWhole);
    // The rest after the whole milliseconds, counted in fine steps: 10.5 ms leaves 0.5, which is
    // 24 steps.
    const int fine =
        qBound(0, int(Platform::RoundHalfEven((ms - Platform::Int(ms)) / kFineStep)), kMaxFine);
    const int o = s - 4;
    ModCommon::PutBigEndian32(whole, 0);
    Byte(d, PF::kDelayHigh + o) = ModRxTx::AddrBytes[2];
    Byte(d, PF::kDelayLow + o) = ModRxTx::AddrBytes[3];
    Byte(d, PF::kDelayFine + o) = quint8(fine);
    // Both steppers are set to the stored parts, so the next step starts from the typed value.
    UCUpDownDlyA->SetValues(qint16(whole));
    UCUpDownDlyF->SetValues(qint16(fine));
    ModEditDevice::SendDelay(d, s);
    ModEditDevice::ApplyDelayToLinkedChannels(d, s);
}
