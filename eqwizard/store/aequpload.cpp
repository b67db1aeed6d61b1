/*
 * Sends a correction to one channel of the device over the bridge and tells the user what became
 * of it. UploadFromToolbar asks whether the device is ready, hands over to UploadAeq and shows the
 * outcome. UploadAeq checks the data, asks for the channel's lock state, then writes the FIR taps
 * before the IIR bands. Both writers fill the link's SendBuffer and judge success from its
 * ReceiveBuffer, so one exchange must end before the next begins. The program image follows the
 * device: a band changes there only after its write was confirmed.
 */
#include "eqwizard/store/aequpload.h"

#include <QDebug>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/device/tapcode.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/bridge/wizarddevicelink.h"
#include "eqwizard/engine/aeqpipeline.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/store/uploadedbands.h"
#include "platform/msgbox.h"

namespace CorrectionUpload {

namespace {

namespace EW = eqwizard;

constexpr qint16 kCmdLoadPeqBands = 33;
constexpr qint16 kCmdLoadFirTaps = 34;
constexpr qint16 kCmdQueryDeviceReady = 32;
constexpr qint16 kCmdQueryLockState = 36;
constexpr int kTapsSent = 512;
constexpr int kTapPayload = 3 * kTapsSent;
constexpr quint16 kImageAeqFlag = 1048;
constexpr qint32 kZeroDbCode = 30;
constexpr int kImageInputPeqBypass = 83;    // bit c of input c
constexpr int kImageFirBypass = 415;        // bit o of output o
constexpr int kImageOutputPeqBypass = 525;  // bit o of output o

// Image offsets of the band tables: type, frequency high, frequency low, Q, gain. The tool's
// image is in device order: a table holds its rows for channel 0, then channels 1, 2 and 3.
constexpr int kInputTables[5] = {84, 132, 180, 228, 276};
constexpr int kOutputTables[5] = {527, 615, 703, 791, 879};
constexpr int kInputRows = 12, kOutputRows = 22;

// Channel 1, table 3, band 2 is at 228 + 12 + 2 = 242; channel 5, table 4, band 0 at 879 + 22 =
// 901. Nothing is range-checked here: callers keep the channel in 0..7 and the band within the
// channel's count.
int BandByteAt(qint16 channel, int table, int band) {
    return channel <= 3 ? kInputTables[table] + kInputRows * channel + band
                        : kOutputTables[table] + kOutputRows * (channel - 4) + band;
}

// Highest band index of a channel: 11 for an input, 21 for an output (14 in the 15 + 7 mode).
int BandLimit(const EW::DeviceState& device, qint16 channel) {
    return device.GetPeqBandCount(channel) - 1;
}

// A bit outside 0..7 reads as clear. UploadAeq relies on this when it asks with channel - 4, which
// is negative for an input.
bool ImageBit(const EW::DeviceState& device, int offset, int bit) {
    return bit >= 0 && bit < 8 && ((device.ProgramImage.ByteAt(offset) >> bit) & 1) != 0;
}
bool PeqBypassed(const EW::DeviceState& device, qint16 channel) {
    return channel <= 3 ? ImageBit(device, kImageInputPeqBypass, channel)
                        : ImageBit(device, kImageOutputPeqBypass, channel - 4);
}

bool Send(EW::ToolLink& link, qint16 command, qint32 n, qint16 v) {
    return EW::DeviceLink::SendBridgeCommand(link, quint8(command), n, quint8(v)).has_value();
}

// A write counts only when rackpilot answered that the device is still connected after it.
bool SendWrite(EW::ToolLink& link, qint16 command, qint32 n) {
    // The order of the tests matters: the buffer is looked at only after an answered command, and
    // byte 5 only when it exists.
    return Send(link, command, n, 0) && link.ReceiveBuffer.size() > 5 &&
           quint8(link.ReceiveBuffer[5]) == 1;
}

}  // namespace

std::vector<qint32> UploadTapCodes(std::span<const double> taps) {
    if (!std::ranges::all_of(taps, [](double t) { return std::isfinite(t); })) return {};
    return TapCode::FromValues(taps);
}

// Empty data fail UploadDataValid for every kind, so missing or unfinished results end as Invalid
// in UploadAeq.
UploadData EngineUploadData(const Platform::AeqEngineResults* r) {
    if (!r || !r->AeqReady) return {};
    return {UploadTapCodes(r->AeqFirTaps), r->AeqIirFreq, r->AeqIirGainCode, r->AeqIirQCode};
}

bool UploadDataValid(qint32 kind, const UploadData& d) {
    if (kind < 0 || kind > 2) return false;
    if ((kind == 0 || kind == 2) &&
        std::ranges::none_of(d.FirTaps, [](qint32 c) { return TapCode::Pattern(c) != 0; }))
        return false;
    // Kind 2 has to pass this check as well as the tap check. One index means one section in all
    // three lists, so their lengths must agree.
    if (kind == 1 || kind == 2) {
        if (d.IirFreq.empty() || d.IirGainCode.size() != d.IirFreq.size() ||
            d.IirQCode.size() != d.IirFreq.size())
            return false;
        for (std::size_t i = 0; i < d.IirFreq.size(); ++i)
            if (d.IirFreq[i] < 20 || d.IirFreq[i] > 20000 || d.IirQCode[i] < 0 ||
                d.IirQCode[i] > 100 || d.IirGainCode[i] < 0 || d.IirGainCode[i] > 60)
                return false;
    }
    return true;
}

std::vector<quint8> FirTapPayload(std::span<const qint32> codes) {
    // Zeroed first, so a short set needs no padding step: 100 codes fill bytes 0 to 299 and the
    // other 1236 stay zero.
    std::vector<quint8> out(kTapPayload, 0);
    const std::size_t n = std::min<std::size_t>(codes.size(), kTapsSent);
    for (std::size_t j = 0; j < n; ++j)
        std::ranges::copy(TapCode::ToBytes(codes[j]), out.begin() + 3 * j);
    return out;
}

bool SendFirTaps(EW::ToolLink& link, std::span<const qint32> codes) {
    const std::vector<quint8> payload = FirTapPayload(codes);
    std::copy(payload.begin(), payload.end(), link.SendBuffer.begin());
    return SendWrite(link, kCmdLoadFirTaps, kTapPayload);
}

// Builds one run of bands from band 0 up: first the designed ones, then as many of the following
// ones as must be rewritten. No band number is sent, a band's place in the run is its index, so
// bands lying in between are sent too, with the values the image holds.
bool SendIirBands(EW::ToolLink& link, EW::DeviceState& device, const QString& aeqFolder,
                  qint16 channel, const std::vector<qint32>& freq,
                  const std::vector<qint32>& gainCode, const std::vector<qint32>& qCode,
                  bool resetUnused, int* bytesSent, IirBandsReport* report) {
    if (bytesSent) *bytesSent = 0;
    IirBandsReport own;
    IirBandsReport& r = report ? *report : own;
    r = {};
    if (channel < 0 || channel > 7) return false;
    auto& image = device.ProgramImage;
    const int limit = BandLimit(device, channel);
    // The shortest list and the band count both limit the design: 15 sections for an input with 12
    // bands give 12.
    int designed = std::min({int(freq.size()), int(gainCode.size()), int(qCode.size()), limit + 1});
    // Sections that are all 0 dB are a design that found nothing to correct.
    r.NoHelp = std::all_of(gainCode.begin(), gainCode.begin() + designed,
                           [](qint32 g) { return g == kZeroDbCode; });
    // Empty lists end here too, because all_of holds for no elements.
    if (r.NoHelp) designed = 0;
    // Band bytes in table order; the image takes them only after rackpilot confirmed.
    std::vector<PeqBandBytes> bands;
    for (int i = 0; i < designed; ++i) {
        // 1000 Hz is 0x03E8 and goes out as 3 and 232.
        const quint32 f = quint32(freq[std::size_t(i)]) & 0xFFFF;
        bands.push_back({0, quint8(f >> 8), quint8(f), quint8(qCode[std::size_t(i)]),
                         quint8(gainCode[std::size_t(i)])});
    }
    // Copied before the remaining bands are added: the record may name only designed bands, or a
    // later upload would take bands set by hand for this tool's own.
    const std::vector<PeqBandBytes> ours(bands);
    const QString id = device.DeviceInfo.UniqueId;
    const std::vector<PeqBandBytes> earlier = UploadedBands(aeqFolder, id, channel);
    std::vector<PeqBandBytes> rest;  // bands past the design, up to the last one switched off
    for (int i = designed; i <= limit; ++i) {
        PeqBandBytes b{};
        for (int t = 0; t < 5; ++t) b[std::size_t(t)] = image.ByteAt(BandByteAt(channel, t, i));
        const bool active = BandActive(b);
        // All five bytes must match the record. A band retuned since then differs in one of them
        // and counts as set by hand.
        const bool fromEarlier =
            active && std::size_t(i) < earlier.size() && b == earlier[std::size_t(i)];
        rest.push_back(b);
        // With resetUnused the remaining bands are switched off without being listed, so both
        // lists of the report stay empty.
        if (resetUnused || fromEarlier) {
            // Gain code 36 becomes 164; the lower bits keep the gain.
            rest.back()[4] |= 0x80;  // band bypass
            if (fromEarlier && !resetUnused) r.EarlierOff.push_back(i);
        } else if (active) {
            r.KeptActive.push_back(i);
        }
    }
    // Ends the run at the last band switched off. With 5 designed bands and band 8 the last one
    // off, 8 - 5 + 1 = 4 bands follow, 5 to 8, and bands from 9 up are not sent.
    if (!resetUnused)
        rest.resize(r.EarlierOff.empty() ? 0 : std::size_t(r.EarlierOff.back() - designed + 1));
    bands.insert(bands.end(), rest.begin(), rest.end());
    if (bands.empty()) return true;
    int at = 0;
    for (const auto& b : bands)
        for (quint8 v : b) link.SendBuffer[std::size_t(at++)] = v;
    if (!SendWrite(link, kCmdLoadPeqBands, at)) {
        // Without a confirmation no band may be reported as switched off.
        r.EarlierOff.clear();
        return false;
    }
    for (int i = 0; i < int(bands.size()); ++i)
        for (int t = 0; t < 5; ++t)
            image.SetByte(BandByteAt(channel, t, i), bands[std::size_t(i)][std::size_t(t)]);
    // The device holds the bands by now, so a record that cannot be written is only logged and the
    // upload still succeeds.
    if (!id.isEmpty() && !RecordUploadedBands(aeqFolder, id, channel, ours))
        qWarning().noquote() << "Could not keep the record of the uploaded PEQ bands";
    if (bytesSent) *bytesSent = at;
    return true;
}

// Connected takes -1 for true and 0 for false, so test it against 0 and not for 1.
bool QueryDeviceReady(EW::ToolLink& link, EW::DeviceState& device) {
    const std::optional<quint8> ready =
        EW::DeviceLink::SendBridgeCommand(link, kCmdQueryDeviceReady, 0, 0);
    // Unanswered, the device counts as not connected.
    device.DeviceInfo.Connected = ready && *ready != 0 ? -1 : 0;
    return ready && *ready != 0;
}

UploadOutcome UploadAeq(EW::ToolLink& link, EW::DeviceState& device, const QString& aeqFolder,
                        qint16 channel, qint32 kind, const UploadData& data, bool resetUnused,
                        const std::function<bool()>& confirmFirOverwrite) {
    UploadOutcome out;
    const bool wantsFir = kind == 0 || kind == 2;
    const bool sendsFir = wantsFir && device.FirBlockTest(channel) != 255;
    const bool sendsIir = kind == 1 || kind == 2;
    // Set before any early return, so the outcome carries it whatever the result. A FIR-only
    // upload to such a channel that passes the checks below ends as Done with nothing sent.
    out.FirSkipped = wantsFir && !sendsFir;

    if (!UploadDataValid(kind, data)) {
        out.Result = UploadResult::Invalid;
        return out;
    }
    // A query that fails counts as locked: nothing is sent to a channel of unknown state.
    const std::optional<quint8> lock =
        EW::DeviceLink::SendBridgeCommand(link, kCmdQueryLockState, 0, quint8(channel));
    if (!lock || *lock != 0) {
        out.Result = UploadResult::Locked;
        return out;
    }
    if (sendsFir) {
        if (device.OutputIsFirXover(channel)) {
            // A missing callback counts as No.
            if (!confirmFirOverwrite || !confirmFirOverwrite()) {
                out.Result = UploadResult::Declined;
                return out;
            }
        }
        if (!SendFirTaps(link, data.FirTaps)) {
            out.Result = UploadResult::Failed;
            return out;
        }
        out.FirSent = true;
    }
    if (sendsIir) {
        if (!SendIirBands(link, device, aeqFolder, channel, data.IirFreq, data.IirGainCode,
                          data.IirQCode, resetUnused, nullptr, &out.Iir)) {
            // FirSent can already be true here. The taps are then in the device, but the flag byte
            // below is not set.
            out.Result = UploadResult::Failed;
            return out;
        }
        out.IirSent = !out.Iir.NoHelp;
    } else if (out.FirSent) {
        // A FIR correction replaces an earlier one of this tool's in the PEQ too; bands set by
        // hand are not this upload's business.
        if (!SendIirBands(link, device, aeqFolder, channel, {}, {}, {}, false, nullptr, &out.Iir)) {
            out.Result = UploadResult::Failed;
            return out;
        }
        // The empty lists made NoHelp true, which would bring up a message about an IIR design
        // nobody asked for.
        out.Iir.NoHelp = false;
        out.Iir.KeptActive.clear();
    }
    if (out.FirSent || out.IirSent) device.ProgramImage.SetByte(kImageAeqFlag, 1);
    out.FirBypassed = out.FirSent && ImageBit(device, kImageFirBypass, channel - 4);
    out.IirBypassed = out.IirSent && PeqBypassed(device, channel);
    return out;
}

UploadOutcome UploadFromToolbar(EW::ToolLink& link, EW::DeviceState& device,
                                const QString& aeqFolder, qint16 channel, qint32 kind,
                                const UploadData& data, bool resetUnused, bool listenPage,
                                bool& designInDevice,
                                const std::function<bool()>& confirmFirOverwrite,
                                const EW::LanguageTable& language) {
    UploadOutcome out;
    if (!QueryDeviceReady(link, device)) {
        out.Result = UploadResult::NotReady;
    } else {
        out = UploadAeq(link, device, aeqFolder, channel, kind, data, resetUnused,
                        confirmFirOverwrite);
        // The flag is only raised here, never lowered; an upload that ends as Done with nothing
        // sent leaves it as it was.
        if (out.Result == UploadResult::Done && (out.FirSent || out.IirSent)) designInDevice = true;
    }
    ShowUploadOutcome(out, listenPage, language);
    return out;
}

void ShowUploadOutcome(const UploadOutcome& out, bool listenPage,
                       const EW::LanguageTable& language) {
    const auto text = [&language](const char* key) {
        return language.GetLangText(QString::fromLatin1(key));
    };
    using Platform::MsgIcon;
    auto box = [&text](const char* key, MsgIcon icon) {
        Platform::MsgBox(text(key), Platform::MsgButtons::Ok, icon, text("StrSTORE"));
    };
    switch (out.Result) {
    case UploadResult::NotReady: box("StrMsgBox_0", MsgIcon::Exclamation); return;
    case UploadResult::Locked: box("StrMsgBox_23", MsgIcon::Exclamation); return;
    case UploadResult::Declined: return;
    case UploadResult::Invalid: box("StrUploadNoResult", MsgIcon::Exclamation); return;
    case UploadResult::Failed: box("StrUploadFailed", MsgIcon::Exclamation); return;
    case UploadResult::Done: break;
    }
    // One message: what was stored, then what happened to the channel's other bands.
    QStringList lines;
    bool warn = false;
    const bool sent = out.FirSent || out.IirSent;
    // The branches exclude one another. FIR + IIR with the FIR part skipped and sections all 0 dB
    // gives StrFirNotSent here and StrIirNoHelpPart below; an IIR-only upload of such sections
    // gives StrIirNoHelpNothingSent and no StrIirNoHelpPart.
    if (out.FirSkipped) {
        lines << text(out.IirSent ? "StrFirSkippedIirSent" : "StrFirNotSent");
        warn = true;
    } else if (!sent && out.Iir.NoHelp) {
        lines << text("StrIirNoHelpNothingSent");
    } else if (!listenPage && !out.Bypassed()) {
        lines << text("StrMsgBox_24");
    }
    if (out.Iir.NoHelp && (sent || out.FirSkipped)) lines << text("StrIirNoHelpPart");
    const auto bandList = [](const std::vector<int>& bands) {
        QStringList n;
        // Bands count from 0 in the code and from 1 for the user.
        for (int b : bands) n << QString::number(b + 1);
        return n.join(QStringLiteral(", "));
    };
    if (!out.Iir.EarlierOff.empty())
        lines << text("StrEarlierBandsOff") + QLatin1Char(' ') + bandList(out.Iir.EarlierOff);
    if (!out.Iir.KeptActive.empty()) {
        lines << text("StrBandsKeptActive") + QLatin1Char(' ') + bandList(out.Iir.KeptActive);
        warn = true;
    }
    // Empty after a plain success on the listen page, or when the bypass message is all there is
    // to say.
    if (!lines.isEmpty())
        Platform::MsgBox(lines.join(QLatin1Char('\n')), Platform::MsgButtons::Ok,
                         warn ? MsgIcon::Exclamation : MsgIcon::Information, text("StrSTORE"));
    // Stored is not in effect: say which block is bypassed and where it is switched on.
    if (out.Bypassed()) {
        QStringList blocks;
        if (out.FirBypassed) blocks << QStringLiteral("FIR");
        if (out.IirBypassed) blocks << QStringLiteral("IIR");
        Platform::MsgBox(
            text("StrStoredBypassed") + QLatin1Char(' ') + blocks.join(QStringLiteral(", ")),
            Platform::MsgButtons::Ok, MsgIcon::Exclamation, text("StrSTORE"));
    }
}

}  // namespace CorrectionUpload
