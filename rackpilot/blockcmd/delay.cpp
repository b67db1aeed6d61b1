// Output delay and the latency alignment of the outputs in the latency link.
#include <optional>

#include "platform/msgbox.h"
#include "platform/vbnum.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blockpattern.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;

constexpr double kMsPerSample = 0.02083332;  // one sample at 48 kHz, as the device counts it
constexpr int kSamplesPerMs = 48;
constexpr int kMaxAlignment = 912;  // 19 ms
constexpr int kOutputs = 4;
constexpr quint8 kOutputDelayBlock = 1;
constexpr quint8 kAlignmentBlock = 4;
constexpr std::array<int, 3> kDelayBytes = {PF::kDelayHigh, PF::kDelayLow, PF::kDelayFine};

struct Delay {
    int Whole;  // milliseconds
    int Fine;   // samples
};
Delay OutputDelay(qint16 device, int o) {
    const auto& image = Image(device);
    return {image[PF::kDelayHigh + o] * 256 + image[PF::kDelayLow + o], image[PF::kDelayFine + o]};
}

// Milliseconds, or the distance in metres (unit word 1), cut to three decimals. Counted in
// whole samples, so the text is the delay the amplifier holds: 7 ms and 24 samples is 7.5, not
// the 7.499 a rounded sample length would give.
QString DelayText(qint16 device, int o) {
    const Delay d = OutputDelay(device, o);
    // Thousandths of the shown unit per millisecond: 1000 (ms) or 340 (mm, sound at 340 m/s).
    const qint64 thousandthsPerMs = DeviceTables::ProgramLists[device].DelayUnit == 1 ? 340 : 1000;
    const qint64 samples = qint64(d.Whole) * kSamplesPerMs + d.Fine;
    return Platform::NumberToText(double(samples * thousandthsPerMs / kSamplesPerMs) / 1000.0);
}

qint16 SendOutputDelay(qint16 device, qint16 channel) {
    const int o = OutputIndex(channel);
    const auto& image = Image(device);
    return Send(device, DeviceLink::CmdDelay,
                {kOutputDelayBlock, quint8(o), image[PF::kDelayHigh + o], image[PF::kDelayLow + o],
                 image[PF::kDelayFine + o]});
}

// The whole milliseconds must fit the up-down's 16-bit value; a delay that does not is
// reported as a wrong value and not shown. False then.
bool ShowDelayControls(EditViews* views, qint16 device, qint16 channel, const Delay& d) {
    const std::optional<qint16> whole = Platform::ToInt16(d.Whole);
    if (!whole) {
        const LanguageTable::Table& table = DeviceSlots::ShownTable();
        Platform::MsgBox(table.Text("StrWrongValue"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, table.Text("StrDELAY"));
        return false;
    }
    OnWindow(views, [&](EditViews& v) {
        v.UpDownValue(EditUpDown::UpDownDlyA, *whole);
        v.UpDownValue(EditUpDown::UpDownDlyF, qint16(d.Fine));
    });
    ShowDelay(views, device, channel);
    return true;
}

// Latency of output o in samples by its crossover mode.
int OutputLatency(const DeviceTables::ProgramImage& image, int o) {
    const int fir = image[PF::kFirLatencyHigh + o] * 256 + image[PF::kFirLatencyLow + o];
    switch (image[PF::kXoverMode + o]) {
        case 0:
            return BitBytes::GetBit(o, image[PF::kFirBypass]) == 1 ? 0 : fir;
        case 1:
            return fir;
        case 2:
            return image[PF::kFirHighPassSlope + o] == 0 && image[PF::kFirLowPassSlope + o] == 0
                       ? 0
                       : fir;
        default:
            return 0;
    }
}

QString LatencyText(int samples) {
    return Platform::NumberToText(Platform::RoundHalfEven(samples * kMsPerSample, 3));
}
}  // namespace

void ShowDelay(EditViews* views, qint16 device, qint16 channel) {
    if (!IsSlot(device) || !IsOutput(channel)) return;
    const QString text = DelayText(device, OutputIndex(channel));
    OnWindow(views, [&](EditViews& v) { v.DelayText(text); });
}

qint16 SendDelay(EditViews* views, qint16 device, qint16 channel) {
    if (!IsSlot(device) || !IsOutput(channel)) return -1;
    // A delay the controls cannot hold is reported instead of sent.
    if (!ShowDelayControls(views, device, channel, OutputDelay(device, OutputIndex(channel))))
        return -1;
    return SendOutputDelay(device, channel);
}

void ApplyDelayToLinkedChannels(qint16 device, qint16 channel) {
    if (!IsOutput(channel)) return;
    ApplyBlockToLinked(device, channel, kDelayBytes, 0,
                       [&](qint16 k) { SendOutputDelay(device, k); });
}

void SyncDelayFromDevice(EditViews* views, qint16 device,
                         const DeviceTables::ProgramImage& received, qint16 channel) {
    if (!SyncAllowed(device) || !IsOutput(channel)) return;
    const int o = OutputIndex(channel);
    if (TakeOverBlock(device, received, o, kDelayBytes) && IsShown(views, device, channel))
        ShowDelayControls(views, device, channel, OutputDelay(device, o));
}

void UpdateLatencyAlignment(EditViews* views, qint16 device) {
    if (!IsSlot(device)) return;
    auto& image = Image(device);
    const quint8 linkBits = image[PF::kLatencyLink];
    auto linked = [&](int o) { return BitBytes::GetBit(o, linkBits) == 1; };

    std::array<int, kOutputs> latency{};
    int common = 0, count = 0;
    for (int o = 0; o < kOutputs; ++o) {
        latency[o] = OutputLatency(image, o);
        if (!linked(o)) continue;
        ++count;
        common = std::max(common, latency[o]);
    }
    if (count < 2) common = 0;

    std::array<int, kOutputs> alignment{};
    std::array<QString, kOutputs> text;
    std::array<bool, kOutputs> store{};
    const bool sending = DeviceLink::CommDisabled == 0;
    for (int o = 0; o < kOutputs; ++o) {
        const bool aligned = linked(o) && common > 0;
        alignment[o] = aligned ? common - latency[o] : 0;
        text[o] = LatencyText(aligned ? common : latency[o]);
        const int stored =
            kSamplesPerMs * image[PF::kAlignDelayHigh + o] + image[PF::kAlignDelayLow + o];
        store[o] = sending && stored != std::clamp(alignment[o], 0, kMaxAlignment);
    }
    // An alignment beyond the limit is reported when its clamped value is about to be stored,
    // so once per change and not at every call.
    for (int o = 0; o < kOutputs; ++o) {
        if (alignment[o] <= kMaxAlignment || !store[o]) continue;
        const LanguageTable::Table& table = DeviceSlots::ShownTable();
        Platform::MsgBox(table.Text("StrMsgAlignDelay") + QStringLiteral(" 19 ms"),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         table.Text("StrLantencyLinkLC"));
    }
    for (int o = 0; o < kOutputs; ++o) {
        if (store[o]) {
            const int a = std::clamp(alignment[o], 0, kMaxAlignment);
            image[PF::kAlignDelayHigh + o] = quint8(a / kSamplesPerMs);
            image[PF::kAlignDelayLow + o] = quint8(a % kSamplesPerMs);
            Send(device, DeviceLink::CmdDelay,
                 {kAlignmentBlock, quint8(o), image[PF::kAlignDelayHigh + o],
                  image[PF::kAlignDelayLow + o]});
        }
        OnWindow(views,
                 [&](EditViews& v) { v.LatencyShow(o, text[o], qint16(linked(o) ? 1 : 0)); });
    }
}

}  // namespace BlockCommands
