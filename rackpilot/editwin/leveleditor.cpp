// Edit handlers of mute, polarity, gain (with the gain link), gate, loudness filter and delay.
#include "rackpilot/editwin/leveleditor.h"

#include <algorithm>
#include <array>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/numerickeyfilter.h"
#include "common/widgets/updownstepper.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editscope.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/plots/channelplotwindow.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
using EditHandlers::EditScope;
using EditHandlers::IsLinked;

constexpr int kRawOffset = 420;  // raw gain = index + 420
// The span of valid gain indexes, 0 to 300. Faders report indexes, while the image stores raw
// codes that are 420 higher.
constexpr int kMaxGainIndex = BlockRanges::kGainCodeMax - BlockRanges::kGainCodeMin;
constexpr quint8 kNoGroupGain = 120;      // shows 0 dB
constexpr double kFineStep = 0.02083332;  // ms per fine step (one 48 kHz sample)
// A whole part of 40 and 47 fine steps make about 40.979 ms. The metre limit leads to the same
// place: 13.932 / 0.34 is about 40.976 ms, which also rounds to 47 fine steps.
constexpr double kMaxDelayMs = 40.979;
constexpr double kMaxDelayMetres = 13.932;
constexpr double kMetresPerMs = 0.34;
constexpr int kMaxWhole = BlockRanges::kDelayWholeMax, kMaxFine = BlockRanges::kDelayFineMax;
// Bounds the whole part found in the image when a rejected entry is replaced by the stored delay;
// typed values have the smaller limit kMaxWhole.
constexpr int kMaxStoredWhole = 3024;

bool IsInput(qint16 ch) { return ch >= 0 && ch < 4; }
bool IsOutput(qint16 ch) { return ch >= 4 && ch < 8; }
// Returns a reference, so assigning to the result writes the program image directly. The caller
// must have checked the slot.
quint8& Byte(qint16 d, int offset) { return DeviceTables::ProgramImages[d][offset]; }

// High and low gain bytes lie in separate runs, and inputs and outputs have their own, so channel
// 6 is found at kOutputGainHigh + 2.
int GainHighByte(qint16 ch) {
    return ch < 4 ? PF::kInputGainHigh + ch : PF::kOutputGainHigh + ch - 4;
}
int GainLowByte(qint16 ch) { return ch < 4 ? PF::kInputGainLow + ch : PF::kOutputGainLow + ch - 4; }
// Bytes 2 and 88 give 600 - 420 = 180, which is 0 dB. A stored code outside the valid range gives
// an index below 0 or above 300, so callers that calculate with it must clamp.
int GainIndex(qint16 d, qint16 ch) {
    return Byte(d, GainHighByte(ch)) * 256 + Byte(d, GainLowByte(ch)) - kRawOffset;
}

// Toggles the mute bit of channel 0..7, sends it and lets the linked channels follow.
void ToggleChannelMute(const BlockCommands::ServiceHooks& services, BlockCommands::EditViews* views,
                       qint16 d, qint16 ch) {
    // Inputs and outputs have one byte each with a bit per channel: channel 6 is bit 2 of the
    // output byte.
    quint8& bits = Byte(d, ch < 4 ? PF::kInputMute : PF::kOutputMute);
    const int bit = ch < 4 ? ch : ch - 4;
    BitBytes::SetBit(bit, qint16(1 - BitBytes::GetBit(bit, bits)), bits);
    // SendMute receives the channel but not the new state, so the bit has to be stored before this
    // call. The linked channels follow after that.
    BlockCommands::SendMute(services, views, d, ch);
    BlockCommands::ApplyMuteToLinkedChannels(services, views, d, ch);
}
}  // namespace

qint16 LevelEditor::Dev() const { return m_c.Slots.CurrentDevice; }

// ---- Mute and polarity ----

void LevelEditor::BlockInp_MuteClick(qint16 Index) {
    if (!DeviceTables::IsValidSlot(Dev()) || !IsInput(Index)) return;
    // The scope object lives until the handler returns and so spans the whole edit: store, send
    // and the copy to linked channels. The checks come first, so a refused click does not open
    // one.
    const EditScope scope(m_c);
    ToggleChannelMute(m_c.BlockServices, m_c.BlockViews, Dev(), Index);
}

void LevelEditor::BlockOut_MuteClick(qint16 Index) {
    if (!DeviceTables::IsValidSlot(Dev()) || Index < 0 || Index > 3) return;
    const EditScope scope(m_c);
    // Output strips count from 0, while channels run through inputs and outputs, so strip 2 mutes
    // channel 6.
    ToggleChannelMute(m_c.BlockServices, m_c.BlockViews, Dev(), qint16(Index + 4));
}

void LevelEditor::BtnMute_Click(qint16 Index) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || Index < 0 || Index > 10) return;
    const EditScope scope(m_c);
    // Buttons 0 to 7 are the channels, 8 is the selected channel, and 9 and 10 both switch the
    // master mute. The master state is a whole byte in the device settings, not a bit in the
    // program image, and the toggle expects it to be 0 or 1.
    if (Index == 9 || Index == 10) {
        quint8& master = DeviceTables::DeviceSettings[d][SF::kMasterMute];
        master = quint8(1 - master);
        BlockCommands::SendMute(m_c.BlockServices, m_c.BlockViews, d, Index);
        return;
    }
    const qint16 ch = Index == 8 ? m_c.Slots.SelChannel[d] : Index;
    // A selection outside the eight channels has no mute bit, so the click is ignored.
    if (ch < 0 || ch > 7) return;
    ToggleChannelMute(m_c.BlockServices, m_c.BlockViews, d, ch);
}

void LevelEditor::BtnPolarity_Click() {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d)) return;
    const qint16 s = m_c.Slots.SelChannel[d];
    if (s < 0 || s > 7) return;
    const EditScope scope(m_c);
    quint8& bits = Byte(d, s < 4 ? PF::kInputPolarity : PF::kOutputPolarity);
    const int bit = s < 4 ? s : s - 4;
    BitBytes::SetBit(bit, qint16(1 - BitBytes::GetBit(bit, bits)), bits);
    BlockCommands::SendPolarity(m_c.BlockViews, d, s);
    BlockCommands::ApplyPolarityToLinkedChannels(d, s);
    // The plot is redrawn after the linked channels have been updated, so it shows the finished
    // state.
    PlotCurves::RefreshChannelPlot(m_c.Curves, d, s);
}

// ---- Gain ----

void LevelEditor::StoreChannelGain(qint16 device, qint16 channel, qint16 index) {
    if (!DeviceTables::IsValidSlot(device) || channel < 0 || channel > 7) return;
    const auto bytes = BitBytes::BigEndian32(index + kRawOffset);
    Byte(device, GainHighByte(channel)) = bytes[2];
    Byte(device, GainLowByte(channel)) = bytes[3];
}

// Sets one channel to an absolute index, sends it and copies it to linked channels. Channel 8
// stands for the selected channel, and the plot is redrawn in that case alone. The index is not
// clamped here, so it must arrive within 0 to 300.
void LevelEditor::SetChannelGain(qint16 device, qint16 channel, qint16 index) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const qint16 c = channel <= 7 ? channel : m_c.Slots.SelChannel[device];
    if (c < 0 || c > 7) return;
    StoreChannelGain(device, c, index);
    BlockCommands::SendGain(device, c);
    BlockCommands::ApplyGainToLinkedChannels(m_c.BlockViews, device, c);
    if (channel == 8) PlotCurves::RefreshChannelPlot(m_c.Curves, device, c);
}

// Moves all linked channels of one side by the same step, so their differences survive the move.
// Channel 8 again means the selected channel, and index is the wanted position of the edited one.
void LevelEditor::CalcNewGains(qint16 device, qint16 channel, qint16 index) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const qint16 c = channel <= 7 ? channel : m_c.Slots.SelChannel[device];
    if (c < 0 || c > 7) return;
    const qint16 c0 = c < 4 ? 0 : 4;
    const auto& modes = DeviceTables::ProgramLists[device].LinkMode;
    // Stereo pairs are made equal first; the argument (not c) picks the direction, so the
    // channel-page fader (8) copies the lower channel of a pair to the upper one.
    for (qint16 lower : {c0, qint16(c0 + 2)}) {
        // Mode 2 on either channel marks a stereo pair. Both pairs of the side are handled, so a
        // pair without the edited channel is made equal too, with the lower channel as the source.
        if (modes[lower] != 2 && modes[lower + 1] != 2) continue;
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
    // With the edited channel at 200, a linked one at 280 and a wanted index of 290, the step
    // starts at 90. The linked channel allows 20, so the two end at 220 and 300, and the edited
    // fader stops short of where it was pulled.
    int step = index - g[c - c0];
    for (int k = 0; k < 4; ++k) {
        const qint16 ch = qint16(c0 + k);
        // The edited channel is skipped because the wanted index is expected to be in range
        // already. For the others the loops only pull the step towards 0, since every g lies
        // within 0 to 300, so a limit met for one channel still holds after the next.
        if (ch == c || !IsLinked(device, ch)) continue;
        while (g[k] + step > kMaxGainIndex) --step;
        while (g[k] + step < 0) ++step;
    }
    for (int k = 0; k < 4; ++k) {
        const qint16 ch = qint16(c0 + k);
        // Unlinked channels keep their gain. This also covers the edited channel, so callers must
        // come here only when it is linked itself.
        if (!IsLinked(device, ch)) continue;
        g[k] += step;
        StoreChannelGain(device, ch, qint16(g[k]));
        const quint8 high = Byte(device, GainHighByte(ch)), low = Byte(device, GainLowByte(ch));
        // The fader is loaded from the stored bytes, which also corrects the edited fader when the
        // step was cut.
        m_c.GainFaders[ch]->Upload(high, low);
        BlockCommands::SendGain(device, ch);
        // The channel-page fader and the plot show one channel, so they are refreshed just for the
        // channel being edited.
        if (m_c.Slots.EditChannel[device] == ch) {
            m_c.GainFaders[8]->Upload(high, low);
            PlotCurves::RefreshChannelPlot(m_c.Curves, device, ch);
        }
    }
}

void LevelEditor::GainFaders_Change(qint16 Index, quint8 tGainH, quint8 tGainL) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || Index < 0 || Index > 8) return;
    // The two bytes from the fader hold an index, not a raw code: 0 dB arrives as 0 and 180.
    // Upload works the other way and takes the raw code 2 and 88. Mixing up the two shifts the
    // gain by 420 steps.
    const qint16 index = qint16(tGainH * 256 + tGainL);
    const EditScope scope(m_c);
    // A group move needs both the channel's own link and the flag byte of its side set to 1.
    // Otherwise SetChannelGain sets the one channel and leaves linked copies to
    // ApplyGainToLinkedChannels.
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
    m_dock.Plot()->ResetCursorBig();
    const qint16 s = m_c.Slots.SelChannel[d];
    if (s < 0 || s > 7) return;
    // Passing 8 instead of s matters: CalcNewGains then copies lower to upper in a stereo pair,
    // and SetChannelGain redraws the plot.
    if (linkedSide(s))
        CalcNewGains(d, 8, index);
    else
        SetChannelGain(d, 8, index);
    // The channel's own fader must follow the channel-page fader. It is loaded from the image
    // rather than from the arguments, because a group move may have stopped earlier.
    m_c.GainFaders[s]->Upload(Byte(d, GainHighByte(s)), Byte(d, GainLowByte(s)));
    // Inputs have a stored group gain; outputs have none and get the fixed code that shows 0 dB.
    m_c.GainFaders[s]->SetStringGroupGain(
        s < 4 ? DeviceTables::DeviceSettings[d][SF::kGroupGain + s] : kNoGroupGain);
}

// ---- Gate and loudness filter (inputs) ----

void LevelEditor::InpGate_Change(qint16 tThr, qint16 tRel, qint16 tAtk) {
    const qint16 d = Dev();
    // The gate exists for inputs, so the selected channel must be 0 to 3; that number is then used
    // directly as the offset into the three gate fields.
    if (!DeviceTables::IsValidSlot(d) || !IsInput(m_c.Slots.SelChannel[d])) return;
    const qint16 s = m_c.Slots.SelChannel[d];
    const EditScope scope(m_c);
    Byte(d, PF::kGateThreshold + s) = quint8(tThr);
    Byte(d, PF::kGateRelease + s) = quint8(tRel);
    Byte(d, PF::kGateAttack + s) = quint8(tAtk);
    BlockCommands::SendGate(d, s);
    BlockCommands::ApplyGateToLinkedChannels(d, s);
}

void LevelEditor::InpDLF_Change(qint16 tLoBoost, qint16 tHiBoost, qint16 tRel) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || !IsInput(m_c.Slots.SelChannel[d])) return;
    const qint16 s = m_c.Slots.SelChannel[d];
    const EditScope scope(m_c);
    Byte(d, PF::kLoudnessLow + s) = quint8(tLoBoost);
    Byte(d, PF::kLoudnessHigh + s) = quint8(tHiBoost);
    // The panel has one release setting, but the image has two speed bytes, and both must receive
    // it to stay equal.
    Byte(d, PF::kLoudnessSpeed2 + s) = quint8(tRel);
    Byte(d, PF::kLoudnessSpeed + s) = quint8(tRel);
    BlockCommands::SendDlf(d, s);
    BlockCommands::ApplyDlfToLinkedChannels(d, s);
}

// ---- Delay (outputs) ----

void LevelEditor::BtnDelayUnit_Click(qint16 Index) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || Index < 0 || Index > 1) return;
    qint16& unit = DeviceTables::ProgramLists[d].DelayUnit;
    if (unit == Index) return;
    unit = Index;
    m_c.BtnDelayUnit[0]->eStatus(unit == 0 ? 1 : 0, QStringLiteral("ms"));
    m_c.BtnDelayUnit[1]->eStatus(unit == 1 ? 1 : 0, QStringLiteral("m"));
    BlockCommands::ShowDelay(m_c.BlockViews, d, m_c.Slots.SelChannel[d]);
}

void LevelEditor::UpDownDlyA_Change(qint16, qint16 value) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || !IsOutput(m_c.Slots.SelChannel[d])) return;
    const qint16 s = m_c.Slots.SelChannel[d];
    const EditScope scope(m_c);
    // The stepper reports its new absolute value, so the step argument is not needed. Just the
    // whole milliseconds are replaced here; the fine part stays, and UpDownDlyF_Change does the
    // reverse.
    const auto bytes = BitBytes::BigEndian32(value);
    Byte(d, PF::kDelayHigh + s - 4) = bytes[2];
    Byte(d, PF::kDelayLow + s - 4) = bytes[3];
    BlockCommands::SendDelay(m_c.BlockViews, d, s);
    BlockCommands::ApplyDelayToLinkedChannels(d, s);
}

void LevelEditor::UpDownDlyF_Change(qint16, qint16 value) {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d) || !IsOutput(m_c.Slots.SelChannel[d])) return;
    const qint16 s = m_c.Slots.SelChannel[d];
    const EditScope scope(m_c);
    Byte(d, PF::kDelayFine + s - 4) = quint8(value);
    BlockCommands::SendDelay(m_c.BlockViews, d, s);
    BlockCommands::ApplyDelayToLinkedChannels(d, s);
}

// A number in milliseconds or metres; a unit behind it is ignored. Every value outside the
// range, a negative one included, is clamped to its limit; the fine part never carries.
void LevelEditor::TextDly_Enter() {
    const qint16 d = Dev();
    if (!DeviceTables::IsValidSlot(d)) return;
    const qint16 s = m_c.Slots.SelChannel[d];
    QString t = m_c.TextDly->text().trimmed();
    // Cuts at the first blank, so 12.5 ms is read as 12.5. A unit typed without a blank stays in
    // the text and goes to the parser.
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0) t.truncate(blank);
    const bool comma = m_locale.DecimalComma == 1;
    // With a decimal comma a point is accepted as well, because it is turned into a comma before
    // parsing.
    if (comma) t.replace(QLatin1Char('.'), QLatin1Char(','));
    // An empty box counts as a wrong value without asking the parser.
    const auto x =
        t.isEmpty() ? std::nullopt
                    : Platform::ParseNumber(t, comma ? QLatin1Char(',') : QLatin1Char('.'), false);
    if (!x) {
        Platform::MsgBox(m_c.Language.Table.Text("StrWrongValue"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, m_c.Language.Table.Text("StrDELAY"));
        if (!IsOutput(s)) return;
        const int o = s - 4;
        // Before the old delay is shown again, a stored whole part above 3024 is cut to it, as
        // bytes 11 and 208. Nothing is sent on this path.
        if (Byte(d, PF::kDelayHigh + o) * 256 + Byte(d, PF::kDelayLow + o) > kMaxStoredWhole) {
            Byte(d, PF::kDelayHigh + o) = quint8(kMaxStoredWhole >> 8);
            Byte(d, PF::kDelayLow + o) = quint8(kMaxStoredWhole & 255);
        }
        BlockCommands::ShowDelay(m_c.BlockViews, d, s);
        return;
    }
    // For an input a readable number is dropped without a message, since inputs have no delay
    // bytes.
    if (!IsOutput(s)) return;
    const EditScope scope(m_c);
    double ms = *x;
    // Metres are limited first and then converted: 3.4 m gives 10 ms, and 20 m is cut to 13.932 m,
    // about 40.976 ms.
    if (DeviceTables::ProgramLists[d].DelayUnit == 1) ms = qMin(ms, kMaxDelayMetres) / kMetresPerMs;
    ms = qBound(0.0, ms, kMaxDelayMs);
    // The value splits into whole milliseconds and the nearest fine step: 12.5 ms becomes 12 and
    // 0.5 / 0.02083332, rounded to 24. The fraction of 12.995 ms would round to 48, so the upper
    // bound holds it at the last fine step instead of moving on to 13 ms.
    const int whole = qBound(0, int(Platform::Int(ms)), kMaxWhole);
    const int fine =
        qBound(0, int(Platform::RoundHalfEven((ms - Platform::Int(ms)) / kFineStep)), kMaxFine);
    const int o = s - 4;
    const auto bytes = BitBytes::BigEndian32(whole);
    Byte(d, PF::kDelayHigh + o) = bytes[2];
    Byte(d, PF::kDelayLow + o) = bytes[3];
    Byte(d, PF::kDelayFine + o) = quint8(fine);
    // A typed value bypasses the steppers, so they are set to both parts here; their next click
    // then starts from the typed delay.
    m_c.UpDownDlyA->SetValues(qint16(whole));
    m_c.UpDownDlyF->SetValues(qint16(fine));
    BlockCommands::SendDelay(m_c.BlockViews, d, s);
    BlockCommands::ApplyDelayToLinkedChannels(d, s);
}

// The window is the context object of these connections, so Qt drops them when it is destroyed.
// The lambdas hold a pointer to this editor, which must therefore exist for as long as the
// controls can emit.
void LevelEditor::ConnectLevelControls() {
    for (qint16 i = 0; i < 4; ++i) {
        QObject::connect(m_c.BlockInp[i], &InputStrip::MuteClick, m_c.Window,
                         [this, i] { BlockInp_MuteClick(i); });
        QObject::connect(m_c.BlockOut[i], &OutputStrip::MuteClick, m_c.Window,
                         [this, i] { BlockOut_MuteClick(i); });
    }
    // The button's position in the array is the index BtnMute_Click sorts into channel, selected
    // channel or master, so the order of the array matters. The same holds for the gain faders,
    // where position 8 is the channel page.
    for (qint16 i = 0; i < qint16(m_c.BtnMute.size()); ++i)
        QObject::connect(m_c.BtnMute[i], &FlatPushButton::Click, m_c.Window,
                         [this, i] { BtnMute_Click(i); });
    QObject::connect(m_c.BtnPolarity, &FlatPushButton::Click, m_c.Window,
                     [this] { BtnPolarity_Click(); });
    for (qint16 i = 0; i < qint16(m_c.GainFaders.size()); ++i)
        QObject::connect(m_c.GainFaders[i], &GainFader::UpdateGain, m_c.Window,
                         [this, i](quint8 h, quint8 l) { GainFaders_Change(i, h, l); });
    QObject::connect(m_c.InpGate, &NoiseGatePanel::UpdateGate, m_c.Window,
                     [this](qint16 t, qint16 r, qint16 a) { InpGate_Change(t, r, a); });
    QObject::connect(m_c.InpDLF, &LoudnessFilterPanel::UpdateDLF, m_c.Window,
                     [this](qint16 lo, qint16 hi, qint16 r) { InpDLF_Change(lo, hi, r); });
    for (qint16 i = 0; i < 2; ++i)
        QObject::connect(m_c.BtnDelayUnit[i], &FlatPushButton::Click, m_c.Window,
                         [this, i] { BtnDelayUnit_Click(i); });
    QObject::connect(m_c.UpDownDlyA, &UpDownStepper::UpDownClick, m_c.Window,
                     [this](qint16 step, qint16 value) { UpDownDlyA_Change(step, value); });
    QObject::connect(m_c.UpDownDlyF, &UpDownStepper::UpDownClick, m_c.Window,
                     [this](qint16 step, qint16 value) { UpDownDlyF_Change(step, value); });
    // The separator is passed as a function rather than a value, so the filter can ask for the
    // current locale setting whenever it needs it.
    QObject::connect(
        new NumericKeyFilter(m_c.TextDly, true, true,
                             [this] { return LocaleFacts::DecimalSeparator(m_locale); }),
        &NumericKeyFilter::Enter, m_c.Window, [this] { TextDly_Enter(); });
}
