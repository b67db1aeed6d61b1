// Channel preset files: the block of one channel, the file form, the save, the load and the apply
// step.
#include "rackpilot/chanfiles/chnpreset.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>

#include "common/device/tapcode.h"
#include "platform/blockcodec.h"
#include "platform/bytes.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/outputfir.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/lockrules.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/programs/filestep.h"
#include "rackpilot/programs/programrefresh.h"

namespace ChannelPresets {
namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

// The file stores upper bounds, not sizes: a block of 8192 bytes is written as 8191.
constexpr qint16 kRawUpperBound = DeviceTables::kProgramFileBlockSize - 1;
constexpr int kExportLock = 12;  // program function bit: the program may not leave the device

// One per-channel field of the image: Rows entries of channel e at Base + e + 4 k, or, for Bits,
// bit e of the byte at Base.
struct ChannelField {
    // With Base at the start of a band table, channel 2 and row 7 land on Base + 30. Rows plays no
    // part when Bits is set.
    int Base;
    int Rows;
    bool Bits;
};

// The values that make up one channel, in the order they are copied. The mute bit and the AEQ
// flag have rules of their own.
constexpr ChannelField kInputFields[] = {
    {PF::kInputGainHigh, 1, false},
    {PF::kInputGainLow, 1, false},
    {PF::kInputPolarity, 1, true},
    {PF::kGateThreshold, 1, false},
    {PF::kGateRelease, 1, false},
    {PF::kGateAttack, 1, false},
    {PF::kLoudnessLow, 1, false},
    {PF::kLoudnessHigh, 1, false},
    {PF::kLoudnessSpeed2, 1, false},
    {PF::kLoudnessSpeed, 1, false},
    {PF::kInPeqType, PF::kInPeqBands, false},
    {PF::kInPeqFreqHigh, PF::kInPeqBands, false},
    {PF::kInPeqFreqLow, PF::kInPeqBands, false},
    {PF::kInPeqQ, PF::kInPeqBands, false},
    {PF::kInPeqGain, PF::kInPeqBands, false},
    {PF::kInputPeqBypass, 1, true},
};
// Saving and loading both walk this table: a field left out would be zero in the file and
// untouched on load. For the FIR name, Rows is its length, so the characters of one output lie
// four bytes apart.
constexpr ChannelField kOutputFields[] = {
    {PF::kOutputGainHigh, 1, false},
    {PF::kOutputGainLow, 1, false},
    {PF::kOutputPolarity, 1, true},
    {PF::kDelayHigh, 1, false},
    {PF::kDelayLow, 1, false},
    {PF::kDelayFine, 1, false},
    {PF::kCompThreshold, 1, false},
    {PF::kCompRatio, 1, false},
    {PF::kCompKnee, 1, false},
    {PF::kCompRelease, 1, false},
    {PF::kCompAttack, 1, false},
    {PF::kCompMakeup, 1, false},
    {PF::kCompAuto, 1, false},
    {PF::kPeakThreshold, 1, false},
    {PF::kPeakRelease, 1, false},
    {PF::kPeakAttack, 1, false},
    {PF::kOutputEqMode, 1, true},
    {PF::kOutputPeqBypass, 1, true},
    {PF::kTargetPeqBypass, 1, true},
    {PF::kOutPeqType, PF::kOutPeqBands, false},
    {PF::kOutPeqFreqHigh, PF::kOutPeqBands, false},
    {PF::kOutPeqFreqLow, PF::kOutPeqBands, false},
    {PF::kOutPeqQ, PF::kOutPeqBands, false},
    {PF::kOutPeqGain, PF::kOutPeqBands, false},
    {PF::kXoverMode, 1, false},
    {PF::kAlignDelayHigh, 1, false},
    {PF::kAlignDelayLow, 1, false},
    {PF::kHighPassFreqHigh, 1, false},
    {PF::kHighPassFreqLow, 1, false},
    {PF::kHighPassSlope, 1, false},
    {PF::kLowPassFreqHigh, 1, false},
    {PF::kLowPassFreqLow, 1, false},
    {PF::kLowPassSlope, 1, false},
    {PF::kFirHighPassSlope, 1, false},
    {PF::kFirLowPassSlope, 1, false},
    {PF::kLowLatency, 1, true},
    {PF::kFirBypass, 1, true},
    {PF::kFirTapCountHigh, 1, false},
    {PF::kFirTapCountLow, 1, false},
    {PF::kFirNames, PF::kFirNameLength, false},
    {PF::kFirLatencyHigh, 1, false},
    {PF::kFirLatencyLow, 1, false},
    {PF::kFirType, 1, false},
    {PF::kFirFreq1, 1, false},
    {PF::kFirFreq1 + 4, 1, false},
    {PF::kFirFreq2, 1, false},
    {PF::kFirFreq2 + 4, 1, false},
    {PF::kFirAttenuation, 1, false},
    {PF::kFirWindow, 1, false},
};

void CopyBit(const DeviceTables::ProgramImage& from, int fromBit, DeviceTables::ProgramImage& to,
             int at, int toBit) {
    // Only the one bit changes. The other bits of the byte belong to other channels and must stay.
    BitBytes::SetBit(toBit, BitBytes::GetBit(fromBit, from[at]) == 1 ? 1 : 0, to[at]);
}

// Entry e of every field of from into entry e2 of to.
void CopyFields(std::span<const ChannelField> fields, const DeviceTables::ProgramImage& from, int e,
                DeviceTables::ProgramImage& to, int e2) {
    // e and e2 may differ, since a preset saved from one channel can be loaded into another of the
    // same side. Both count from 0 within the side, so an output is passed as channel - 4.
    for (const ChannelField& f : fields) {
        if (f.Bits) {
            CopyBit(from, e, to, f.Base, e2);
            continue;
        }
        for (int k = 0; k < f.Rows; ++k)
            to[DeviceTables::TableByte(f.Base, e2, k)] =
                from[DeviceTables::TableByte(f.Base, e, k)];
    }
}

void Warn(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
}

// Returns false so that a caller can report and leave in one statement.
bool RefuseLoad(const QString& text, const LanguageTable::Table& table) {
    Warn(text, table.Text("StrCantloadFile"));
    return false;
}

// Inputs and outputs use different extensions. That only guides the file dialog; the side is
// checked from the file's head after reading.
Programs::FileStepRequest PresetRequest(bool save, qint16 channel) {
    return {save,
            channel < 4 ? QStringLiteral("Channel Preset (*.ich)|*.Ich")
                        : QStringLiteral("Channel Preset (*.och)|*.Och"),
            0, QStringLiteral("Preset")};
}

// The hourglass over the whole program while a load runs; back to normal on every way out.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A step went through when it says so and a device that was on line still is.
bool Took(bool ok, qint16 device, bool wasConnected) {
    // A device that was off line from the start is judged by ok alone, so presets can be applied
    // without a connection. One that dropped during the step counts as failed even if the call
    // reported success.
    return ok && (!wasConnected || Programs::IsConnected(device));
}
}  // namespace

// Builds a full-size program file block in which just this channel's values are filled in. The
// settings part and the other channels stay zero, so a loader has to take the one channel named in
// the file's head. An invalid slot or channel gives an empty vector, which the encoder then
// refuses by its size check.
std::vector<quint8> BuildChannelPresetBlock(qint16 d, qint16 channel) {
    if (!DeviceTables::IsValidSlot(d) || channel < 0 || channel > 7) return {};
    const DeviceTables::ProgramImage& live = DeviceTables::ProgramImages[d];
    DeviceTables::ProgramImage only{};
    const bool input = channel < 4;
    const int e = input ? channel : channel - 4;
    CopyFields(input ? std::span<const ChannelField>(kInputFields)
                     : std::span<const ChannelField>(kOutputFields),
               live, e, only, e);
    CopyBit(live, e, only, input ? PF::kInputMute : PF::kOutputMute, e);
    // This byte has one bit for each of the eight channels, so it is indexed by channel and not by
    // e as the mute byte is.
    CopyBit(live, channel, only, PF::kEqToolFlags, channel);

    std::vector<quint8> block(DeviceTables::kProgramFileBlockSize, 0);
    std::ranges::copy(DeviceTables::PackProgram(only),
                      block.begin() + DeviceTables::kSettingsBlockSize);
    // Taps exist for outputs alone. Each takes three bytes, so tap t of output e starts at
    // kFirBlockOffset + kFirBlockStride * e + 3 * t; for an input this area stays zero.
    if (!input) {
        const auto& taps = DeviceTables::FirTaps[DeviceTables::FirTapIndex(d, e)].Taps;
        for (int t = 0; t < DeviceTables::kFirTapCount; ++t) {
            const auto b = TapCode::ToBytes(taps[t]);
            std::copy(b.begin(), b.end(),
                      block.begin() + DeviceTables::kFirBlockOffset +
                          DeviceTables::kFirBlockStride * e + 3 * t);
        }
    }
    return block;
}

// Writes five little-endian 16-bit values (tag, model, channel, encoded bound, plain bound), then
// the encoded block. The reading functions below depend on this order.
std::optional<std::vector<quint8>> EncodeChannelPresetFile(qint16 modelCode, qint16 channel,
                                                           std::span<const quint8> block) {
    if (block.size() != std::size_t(DeviceTables::kProgramFileBlockSize)) return std::nullopt;
    const auto encoded = Platform::BlockCodec().Encode(block);
    // The length goes into a signed 16-bit bound as size - 1, so an empty result would be written
    // as -1 and a much larger one would not fit.
    if (!encoded || encoded->empty() || encoded->size() > 32767) return std::nullopt;
    Platform::ByteWriter w;
    w.I16LE(kChannelPresetTag);
    w.I16LE(modelCode);
    w.I16LE(channel);
    w.I16LE(qint16(encoded->size() - 1));
    w.I16LE(kRawUpperBound);
    w.Put(*encoded);
    return w.Take();
}

// Reads just the first six bytes and judges none of them; comparing tag, model and channel is left
// to the caller. It fails only when the bytes run out.
std::optional<ChannelPresetHeader> DecodeChannelPresetHeader(std::span<const quint8> bytes) {
    Platform::ByteReader r(bytes);
    ChannelPresetHeader h;
    if (!r.I16LE(h.Tag) || !r.I16LE(h.Model) || !r.I16LE(h.Channel)) return std::nullopt;
    return h;
}

std::optional<std::vector<quint8>> DecodeChannelPresetBlock(std::span<const quint8> bytes) {
    // This check has to come before subspan, whose offset may not exceed the length. The six
    // skipped bytes are tag, model and channel.
    if (bytes.size() < std::size_t(kChannelPresetHeaderSize)) return std::nullopt;
    Platform::ByteReader r(bytes.subspan(6));
    // An encoded bound of 99 means 100 bytes follow the two bounds, so the whole file must be 6 +
    // 4 + 100 = 110 bytes long.
    qint16 bound = 0, rawBound = 0;
    std::vector<quint8> encoded;
    // The plain bound is read but not relied on: the block must decode to exactly 8192 bytes.
    // The size is fixed by the encoded bound: nothing may follow the block.
    if (!r.I16LE(bound) || !r.I16LE(rawBound) || bound < 0 ||
        !r.Take(std::size_t(bound) + 1, encoded) || r.Remaining() != 0)
        return std::nullopt;
    auto block = Platform::BlockCodec().Decode(encoded, DeviceTables::kProgramFileBlockSize);
    if (!block || block->size() != std::size_t(DeviceTables::kProgramFileBlockSize))
        return std::nullopt;
    return block;
}

// Copies stored input s into live input t, both 0 to 3. It changes the image and the curves;
// writing the program to the device is left to ApplyChannelPreset.
bool ApplyInputChannelPreset(PlotCurves::CurveStore& curves,
                             const DeviceTables::ProgramImage& stored, qint16 d, qint16 s,
                             qint16 t) {
    if (!DeviceTables::IsValidSlot(d) || s < 0 || s > 3 || t < 0 || t > 3) return false;
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];
    CopyFields(kInputFields, stored, s, image, t);
    // Recall option bit 0 keeps the mute the input has now; otherwise the stored one is taken.
    if (BitBytes::GetBit(0, DeviceTables::DeviceSettings[d][SF::kRecallOptions]) != 1)
        CopyBit(stored, s, image, PF::kInputMute, t);
    // The responses are computed from the image, so this has to follow the copy, and it works on
    // the target channel t.
    for (qint16 b = 0; b < PF::kInPeqBands; ++b) FilterMath::CalcPeqBandResponse(curves, d, t, b);
    CopyBit(stored, s, image, PF::kEqToolFlags, t);
    return true;
}

// Copies stored output s and its taps into live output t, both 4 to 7. The taps go to the device
// before the crossover curves are computed. If that write fails, the image and the tap record are
// put back and false is returned.
bool ApplyOutputChannelPreset(PlotCurves::CurveStore& curves,
                              const DeviceTables::ProgramImage& stored,
                              const DeviceTables::ProgramFirTaps& storedTaps, qint16 d, qint16 s,
                              qint16 t) {
    if (!DeviceTables::IsValidSlot(d) || s < 4 || s > 7 || t < 4 || t > 7) return false;
    const int so = s - 4, to = t - 4;
    DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];
    DeviceTables::FirTapRecord& record = DeviceTables::FirTaps[DeviceTables::FirTapIndex(d, to)];
    // Full copies, taken before the first change, because the mute bit, the fields and the taps
    // are all altered before the device write can fail.
    const DeviceTables::ProgramImage imageBefore = image;
    const DeviceTables::FirTapRecord recordBefore = record;
    const bool wasConnected = Programs::IsConnected(d);

    const quint8 keep = DeviceTables::DeviceSettings[d][SF::kRecallOptions];
    // Bit 3 is tested first and wins: with both bits 2 and 3 set the output ends up muted. Bit 2
    // alone keeps the present mute, and with neither the stored mute is taken.
    if (BitBytes::GetBit(3, keep) == 1)
        BitBytes::SetBit(to, 1, image[PF::kOutputMute]);
    else if (BitBytes::GetBit(2, keep) != 1)
        CopyBit(stored, so, image, PF::kOutputMute, to);
    CopyFields(kOutputFields, stored, so, image, to);
    for (qint16 b = 0; b < PF::kOutPeqBands; ++b) FilterMath::CalcPeqBandResponse(curves, d, t, b);
    record.Taps = storedTaps[so].Taps;

    if (!Took(DeviceSlots::WriteFirTaps(d, t), d, wasConnected)) {
        image = imageBefore;
        record = recordBefore;
        return false;
    }
    {
        // The guard lives until the end of this block, so it covers the response calculations and
        // not the tap write above, which has to reach the device.
        const DeviceLink::NoSend quiet;
        const quint8 mode = image[PF::kXoverMode + to];
        // Mode 2 has a crossover made by the FIR. Modes 0 and 1 need both crossover responses and
        // the FIR response, and for another value nothing is recomputed.
        if (mode == 2) {
            OutputFir::CalcCrossoverFir(curves, d, t);
        } else if (mode == 0 || mode == 1) {
            FilterMath::CalcCrossoverResponse(curves, d, t, 0);
            FilterMath::CalcCrossoverResponse(curves, d, t, 1);
            DeviceSlots::ComputeFirResponse(curves.DeviceHooks, d, t);
        }
    }
    // Uses s and t rather than so and to, as this byte holds all eight channels.
    CopyBit(stored, s, image, PF::kEqToolFlags, t);
    return true;
}

// Checks the export lock, asks for a path, then builds, encodes and writes the block. False covers
// a refusal, a failed save and a cancelled dialog; the last shows no message from here.
bool SaveChannelPreset(const QString& userFolder, qint16 d, qint16 channel,
                       const LanguageTable::Table& table) {
    if (!DeviceTables::IsValidSlot(d) || channel < 0 || channel > 7) return false;
    const LanguageTable::TextOf S{table};
    // As for a program file: only an administrator who may edit the program takes a locked one.
    if (LockRules::IsLockedAny(d, kExportLock) == 1 && LockRules::IsAdminEditAllowed(d) == 0) {
        Warn(S("StrThecurrentprogramcantbeexported"), S("strSavelc"));
        return false;
    }
    const auto chosen = Programs::RunFileStep(userFolder, PresetRequest(true, channel), table);
    if (!chosen) return false;
    // The block is built after the dialog closes, so the file holds the values at that moment, not
    // those from when the button was pressed.
    const auto bytes = EncodeChannelPresetFile(DeviceTables::DeviceTable[d].ModelCode, channel,
                                               BuildChannelPresetBlock(d, channel));
    // A failed encoding and a failed write share one message, with the chosen path on its second
    // line.
    if (!bytes || !Platform::SaveWholeFile(chosen->Path, *bytes)) {
        Warn(S("StrFileNotSaved") + QStringLiteral("\r\n") + chosen->Path, S("strSavelc"));
        return false;
    }
    return true;
}

namespace {
// The apply step: the channel, then the program block and the commit, each only once the one
// before went through; the views follow whatever changed.
bool ApplyChannelPreset(PlotCurves::CurveStore& curves, const DeviceTables::ProgramImage& stored,
                        const DeviceTables::ProgramFirTaps& storedTaps, qint16 d, qint16 s,
                        qint16 t, AutoUpdates::LiveViews& views) {
    const bool wasConnected = Programs::IsConnected(d);
    // Taken before the apply step, which already changes the live image. It is needed if the
    // program write then fails.
    const DeviceTables::ProgramImage imageBefore = DeviceTables::ProgramImages[d];
    const bool applied = t < 4 ? ApplyInputChannelPreset(curves, stored, d, s, t)
                               : ApplyOutputChannelPreset(curves, stored, storedTaps, d, s, t);
    // Nothing has been written as a program yet, so there is no commit and no refresh.
    if (!applied) return false;
    const bool written = Took(DeviceSlots::WriteProgramBlock(d), d, wasConnected);
    if (!written) {
        // The device holds the stored taps it took, not the program that goes with them.
        DeviceTables::ProgramImages[d] = imageBefore;
        // Just outputs have a tap record, and s - 4 would be a negative index for an input preset.
        // The output apply step has already checked that s is 4 to 7.
        if (t >= 4)
            DeviceTables::FirTaps[DeviceTables::FirTapIndex(d, t - 4)].Taps =
                storedTaps[s - 4].Taps;
    }
    // The && keeps the commit from being sent after a failed program write.
    const bool committed = written && Took(DeviceLink::SendCommand(d, DeviceLink::CmdCommitProgram,
                                                                   0, 0, 0, 0, 0, 0, 0, 0) == 0,
                                           d, wasConnected);
    // Runs after a failed write or commit as well, because the image may have been put back or
    // changed by then and the views must show what it holds now.
    Programs::RefreshAfterProgramChange(curves, d, views);
    return committed;
}
}  // namespace

// Loads a preset file into channel t. The path runs from the dialog through the file size, the
// head, the side and the decoded block to the value ranges, and the live image is first touched in
// ApplyChannelPreset. Refusals up to that point therefore leave the channel as it was.
bool LoadChannelPreset(PlotCurves::CurveStore& curves, const QString& userFolder, qint16 d,
                       qint16 t, AutoUpdates::LiveViews& views) {
    if (!DeviceTables::IsValidSlot(d) || t < 0 || t > 7) return false;
    const LanguageTable::Table& table = views.Texts().Table;
    const LanguageTable::TextOf S{table};
    const auto chosen = Programs::RunFileStep(userFolder, PresetRequest(false, t), table);
    if (!chosen) return false;

    // A name typed for a file that is not there reads as an empty file; nothing is created or
    // deleted.
    const QFileInfo info(chosen->Path);
    if (!info.exists() || info.size() == 0 || info.size() > kMaxChannelPresetFileSize)
        return RefuseLoad(S("StrWrongFileFormat"), table);
    // Kind, model and side come from the head; the rest is read only for a preset this channel
    // takes.
    const qint16 model = DeviceTables::DeviceTable[d].ModelCode;
    // For t = 5 the channels 4 to 7 fit. The range test comes first because -1 would otherwise
    // pass as an input and 9 as an output.
    const auto sideFits = [t](qint16 s) { return s >= 0 && s <= 7 && (s <= 3) == (t <= 3); };
    std::optional<ChannelPresetHeader> header;
    const auto bytes =
        Platform::ReadWholeFile(chosen->Path, kMaxChannelPresetFileSize, kChannelPresetHeaderSize,
                                [&header, model, sideFits](std::span<const quint8> head) {
                                    // The head is kept outside the callback, so the checks below
                                    // can still tell a wrong file from a wrong side when the read
                                    // was stopped.
                                    header = DecodeChannelPresetHeader(head);
                                    return header && header->Tag == kChannelPresetTag &&
                                           header->Model == model && sideFits(header->Channel);
                                });
    if (!header || header->Tag != kChannelPresetTag || header->Model != model)
        return RefuseLoad(S("StrWrongFileFormat"), table);
    const qint16 s = header->Channel;
    // A wrong side gets its own message. A channel outside 0 to 7 matches neither test and is
    // refused as a wrong format below.
    if (s >= 0 && s <= 3 && t > 3)
        return RefuseLoad(
            QStringLiteral("The input channel preset can't be loaded to the output channel"),
            table);
    if (s >= 4 && s <= 7 && t < 4)
        return RefuseLoad(
            QStringLiteral("The output channel preset can't be loaded to the input channel"),
            table);
    // bytes can be empty although the head was fine, for instance when reading failed, so it is
    // tested before it is dereferenced.
    const auto block = bytes && sideFits(s) ? DecodeChannelPresetBlock(*bytes) : std::nullopt;
    if (!block) return RefuseLoad(S("StrWrongFileFormat"), table);

    // Just the program part is unpacked. The settings part at the start of the block is skipped,
    // so a preset cannot change device settings.
    DeviceTables::ProgramImage stored{};
    DeviceTables::UnpackProgram(
        std::span<const quint8>(*block)
            .subspan<DeviceTables::kSettingsBlockSize, DeviceTables::kProgramBlockSize>(),
        stored);
    // The channel's values beyond a control's range are applied at its end, as the edit window
    // shows them; the other channels' bytes of the block are never applied.
    if (BlockRanges::BringProgramIntoRange(stored, DeviceTables::DeviceTable[d].ModelCode, s)
            .Refused)
        return RefuseLoad(S("StrFileValueNotShown"), table);

    // Declared outside the inner block so that the normal cursor is back before a message box can
    // open.
    bool done = false;
    {
        const WaitCursor wait;
        done = ApplyChannelPreset(curves, stored, FileBlockTaps(*block), d, s, t, views);
    }
    if (!done) return RefuseLoad(S("StrChannelPresetNotLoaded"), table);
    // Leading spaces are dropped so that the separator looks the same for each name: "  Bass"
    // becomes " - Bass". The title is set only after the commit went through.
    QString title = chosen->Title;
    while (title.startsWith(QLatin1Char(' '))) title.remove(0, 1);
    Programs::SetProgramTitle(d, QStringLiteral(" - ") + title, views);
    return true;
}

}  // namespace ChannelPresets
