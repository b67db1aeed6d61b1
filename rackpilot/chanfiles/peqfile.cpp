// PEQ and target files: the file form, the save, and the load with its band-count questions.
#include "rackpilot/chanfiles/peqfile.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>

#include "platform/bytes.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/blockcmd/peqband.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/programs/filestep.h"

namespace BlockCommands {
namespace {
namespace PF = DeviceTables::ProgramField;

// Moves one channel's equalizer bands between a device's program image and a small binary file.
// Saving gathers the bands, the bypass bit and the AEQ flag from the image, encodes them and
// writes the file. Loading picks and decodes a file, settles the questions of count and type, then
// passes the bands one at a time through ApplyBand and sends the bypass bit after them. Both
// directions work on DeviceTables::ProgramImages, which has to agree with the device, so a send
// that fails puts the old bytes back before the load gives up.
constexpr quint8 kPaddedGain = 0x9E;  // band bypassed at 0 dB
// Sits in the low 7 bits of the gain byte, under the bypass in bit 7, which is how kPaddedGain
// comes to 0x80 + 30 = 0x9E.
constexpr int kZeroDbGain = 30;
constexpr int kTargetBands = 7;
// Target bands live in the same output tables as the PEQ bands: 15 + 7 = 22 ends exactly at the
// last output band. In EQ mode 1 the PEQ keeps to bands 0..14 and leaves these alone.
constexpr int kFirstTargetBand = 15;
constexpr int kEqModeOneBands = 15;
constexpr quint8 kTargetTypes[] = {0, 3, 6, 9, 12};  // Bell and the VariQ shelving and passes

// The order must match the bytes of a PeqFileBand, since one index k runs over both: entry 0 is
// the type, entry 4 the gain. Reordering these tables would put bytes into the wrong table on
// load.
constexpr int kInputTables[5] = {PF::kInPeqType, PF::kInPeqFreqHigh, PF::kInPeqFreqLow, PF::kInPeqQ,
                                 PF::kInPeqGain};
constexpr int kOutputTables[5] = {PF::kOutPeqType, PF::kOutPeqFreqHigh, PF::kOutPeqFreqLow,
                                  PF::kOutPeqQ, PF::kOutPeqGain};

void Warn(const char* textKey, const LanguageTable::Table& table) {
    Platform::MsgBox(table.Text(textKey), Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     table.Text("StrCantloadFile"));
}

// Input and output PEQ share one filter and one file form, so a file saved from an input can be
// picked for an output; that is why LoadPeqBands has to cope with differing band counts.
Programs::FileStepRequest PeqRequest(bool save, qint16 kind) {
    return {save,
            kind == TargetPeq ? QStringLiteral("file Equalizer (*.Trg)|*.trg")
                              : QStringLiteral("file Equalizer (*.Peq)|*.Peq"),
            0, QStringLiteral("Preset")};
}

bool IsInput(qint16 ch) { return ch >= 0 && ch <= 3; }
bool IsOutput(qint16 ch) { return ch >= 4 && ch <= 7; }
// Tables and bypass bytes count from 0 on each side, so channel 5 is entry 1, the second output.
// Callers check the range first, because whatever is not an input is taken for an output here.
int Entry(qint16 ch) { return IsInput(ch) ? ch : ch - 4; }
const int* Tables(qint16 ch) { return IsInput(ch) ? kInputTables : kOutputTables; }

// The five bytes of a band are not adjacent in the image: each comes from its own table, at the
// channel's entry and the band's column.
PeqFileBand ImageBand(qint16 d, qint16 ch, int band) {
    PeqFileBand b{};
    for (int k = 0; k < 5; ++k)
        b[k] =
            DeviceTables::ProgramImages[d][DeviceTables::TableByte(Tables(ch)[k], Entry(ch), band)];
    return b;
}

// The output's PEQ band count by its EQ mode bit.
int OutputBandCount(qint16 d, qint16 ch) {
    return BitBytes::GetBit(Entry(ch), DeviceTables::ProgramImages[d][PF::kOutputEqMode]) == 1
               ? kEqModeOneBands
               : PF::kOutPeqBands;
}

// Gain byte 31 is in use; 30 is not, and neither is 0x80 | 50, since the bypass bit outweighs the
// gain under it.
bool InUse(const PeqFileBand& b) { return (b[4] & 0x80) == 0 && (b[4] & 0x7F) != kZeroDbGain; }

// Writes the band into the image, sends it to the channel and its linked channels and
// recomputes its curve.
void PutImageBand(qint16 d, qint16 ch, int band, const PeqFileBand& b) {
    for (int k = 0; k < 5; ++k)
        DeviceTables::ProgramImages[d][DeviceTables::TableByte(Tables(ch)[k], Entry(ch), band)] =
            b[k];
}

// Writes the band into the image and the device, then its linked channels. A band the device
// did not take goes back to its old bytes in the image: false, and nothing more is sent.
bool ApplyBand(PlotCurves::CurveStore& curves, qint16 d, qint16 ch, int band, PeqFileBand b) {
    // Taken before the image is overwritten, as these bytes are what a failed send has to restore.
    const PeqFileBand old = ImageBand(d, ch, band);
    BlockRanges::LimitPeqBand(b);  // sent as the row will show it (a Q index up to 105 passes)
    // The send calls get a slot, a channel and a band number but no band bytes, so the image must
    // already hold the new band when they run.
    PutImageBand(d, ch, band, b);
    const qint16 sent = IsInput(ch) ? SendInputPeqBand(d, ch, qint16(band))
                                    : SendOutputPeqBand(d, ch, qint16(band));
    if (sent != 0) {
        PutImageBand(d, ch, band, old);
        return false;
    }
    // Linked channels and the response curve follow only once the device has taken the band; a
    // failed send therefore leaves both as they were.
    if (IsInput(ch))
        ApplyInputPeqBandToLinkedChannels(curves, d, ch, qint16(band));
    else
        ApplyOutputPeqBandToLinkedChannels(curves, d, ch, qint16(band));
    FilterMath::CalcPeqBandResponse(curves, d, ch, qint16(band));
    return true;
}

// Refused promises that nothing changed, so the caller can simply stop. LinkFailed may come after
// some bands went through, so the caller must redraw from the image and tell the user.
enum class BandLoad { Done, Refused, LinkFailed };

// n is what the channel takes, c what the file holds. With n = 12 and c = 22 the last line asks
// about loading 12 bands; with n = 22 and c = 12 it names bands 13 to 22, counted from 1 for the
// reader, hence c + 1.
Platform::MsgResult AskBandCount(int n, int c, bool more, const LanguageTable::Table& table) {
    const LanguageTable::TextOf S{table};
    const QString crlf = QStringLiteral("\r\n");
    const QString bands = QStringLiteral(" ") + S("StrMsgLoadPEQ_1");
    QString text = S("StrMsgLoadPEQ_0") + QStringLiteral(" ") + QString::number(n) + bands + crlf +
                   S("StrMsgLoadPEQ_2") + QStringLiteral(" ") + QString::number(c) + bands + crlf;
    if (more)
        text += S("StrMsgLoadPEQ_3") + QStringLiteral(" ") + QString::number(n) + bands +
                QStringLiteral("?");
    else
        text += S("StrMsgLoadPEQ_4") + QStringLiteral(" ") + QString::number(c + 1) +
                QStringLiteral(" ") + S("StrMsgLoadPEQ_5") + QStringLiteral(" ") +
                QString::number(n) + QStringLiteral(" ?");
    return Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::None,
                            S("StrLoadlc"));
}

// Input or output PEQ: false when the user declined the more-bands question (nothing changed).
BandLoad LoadPeqBands(PlotCurves::CurveStore& curves, qint16 d, qint16 ch,
                      const PeqFileContents& file, int n, const LanguageTable::Table& table) {
    const int c = file.Count;
    if (c > n) {
        // Surplus bands that are not in use are dropped without a question. The decoder sized
        // Bands to Count, and c > n here, so begin() + n stays inside the vector.
        const bool used = std::any_of(file.Bands.begin() + n, file.Bands.end(), InUse);
        if (used && AskBandCount(n, c, true, table) != Platform::MsgResult::Yes)
            return BandLoad::Refused;
    }
    bool pad = false;
    // Asked before the first band is written, so both questions are settled while nothing has
    // changed. Unlike above, No does not cancel: the file's c bands still load and the channel's
    // bands from c up keep their settings.
    if (c < n) pad = AskBandCount(n, c, false, table) == Platform::MsgResult::Yes;
    for (int b = 0; b < std::min(c, n); ++b)
        if (!ApplyBand(curves, d, ch, b, file.Bands[std::size_t(b)])) return BandLoad::LinkFailed;
    if (pad) {
        for (int b = c; b < n; ++b) {
            // Starting from the channel's own band keeps its type, frequency and Q; only the gain
            // byte is replaced.
            PeqFileBand band = ImageBand(d, ch, b);
            band[4] = kPaddedGain;
            if (!ApplyBand(curves, d, ch, b, band)) return BandLoad::LinkFailed;
        }
    }
    quint8& bypass =
        DeviceTables::ProgramImages[d][IsInput(ch) ? PF::kInputPeqBypass : PF::kOutputPeqBypass];
    // The byte carries one bit for each channel of this side, so restoring it whole after a failed
    // send brings back exactly the earlier state.
    const quint8 oldBypass = bypass;
    BitBytes::SetBit(Entry(ch), file.Bypass == 1 ? 1 : 0, bypass);
    const qint16 sent = IsInput(ch) ? SendInputPeqBypass(d, ch) : SendOutputPeqBypass(d, ch);
    if (sent != 0) {
        bypass = oldBypass;
        return BandLoad::LinkFailed;
    }
    if (IsInput(ch))
        ApplyInputPeqBypassToLinkedChannels(d, ch);
    else
        ApplyOutputPeqBypassToLinkedChannels(d, ch);
    return BandLoad::Done;
}

// Target bands of an output: false, with a message and nothing changed, for a count above 7 or
// a band type the target section does not take.
BandLoad LoadTargetBands(PlotCurves::CurveStore& curves, qint16 d, qint16 ch,
                         const PeqFileContents& file, const LanguageTable::Table& table) {
    const int c = file.Count;
    if (c > kTargetBands) {
        Warn("StrWrongdatamismatchnumberoffilters", table);
        return BandLoad::Refused;
    }
    // Types get a pass of their own: checked inside the write loop, a bad third band would be
    // found after two had already reached the device.
    for (int n = 0; n < c; ++n) {
        const quint8 type = file.Bands[std::size_t(n)][0];
        if (std::find(std::begin(kTargetTypes), std::end(kTargetTypes), type) ==
            std::end(kTargetTypes)) {
            Warn("StrWrongdatamismatchtypeoffilters", table);
            return BandLoad::Refused;
        }
    }
    // Covers all 7 target bands whatever the file holds, so no band of the former target survives.
    // A file of 5 fills bands 15..19, and 20 and 21 are padded.
    for (int n = 0; n < kTargetBands; ++n) {
        PeqFileBand band;
        if (n < c) {
            band = file.Bands[std::size_t(n)];
        } else {  // a Bell bypassed at 0 dB on the band's own frequency and Q
            band = ImageBand(d, ch, kFirstTargetBand + n);
            band[0] = 0;
            band[4] = kPaddedGain;
        }
        if (!ApplyBand(curves, d, ch, kFirstTargetBand + n, band)) return BandLoad::LinkFailed;
    }
    quint8& bypass = DeviceTables::ProgramImages[d][PF::kTargetPeqBypass];
    const quint8 oldBypass = bypass;
    BitBytes::SetBit(Entry(ch), file.Bypass == 1 ? 1 : 0, bypass);
    if (SendTargetPeqBypass(d, ch) != 0) {
        bypass = oldBypass;
        return BandLoad::LinkFailed;
    }
    ApplyTargetPeqBypassToLinkedChannels(d, ch);
    return BandLoad::Done;
}

// The PEQ editor of the edit window, the plot handles and the channel's plot.
void RefreshAfterLoad(PlotCurves::CurveStore& curves, const ServiceHooks& services,
                      EditViews* views, qint16 d, qint16 ch, quint8 fileBypass) {
    RefreshPlotCursors(services, d, ch);
    if (views) {
        if (IsInput(ch)) {
            views->InpPeqUploadEQByp(fileBypass);
            for (int b = 0; b < PF::kInPeqBands; ++b)
                views->InpPeqUploadSingleFilter(b, ImageBand(d, ch, b));
        } else {
            const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];
            const int o = Entry(ch);
            const qint16 mode = BitBytes::GetBit(o, image[PF::kOutputEqMode]);
            const qint16 peqBypass = BitBytes::GetBit(o, image[PF::kOutputPeqBypass]);
            const qint16 targetBypass = BitBytes::GetBit(o, image[PF::kTargetPeqBypass]);
            // All 22 output bands in one flat array, 5 bytes each, so band 15 starts at byte 75.
            OutputPeqBytes bands{};
            for (int b = 0; b < PF::kOutPeqBands; ++b) {
                const PeqFileBand band = ImageBand(d, ch, b);
                std::copy(band.begin(), band.end(), bands.begin() + 5 * b);
            }
            views->OutPeqUpload(mode, peqBypass, targetBypass, bands);
            // The button shows whether the stage is on, the reverse of the bypass bit: bypass 1
            // gives status 0 and the first of the two names.
            views->ButtonStatus(EditButton::BtnOutPEQByp, 0, qint16(1 - peqBypass),
                                views->Texts().OffOnNames[std::size_t(1 - peqBypass)]);
            views->ButtonStatus(EditButton::BtnOutTargetPEQByp, 0, qint16(1 - targetBypass),
                                views->Texts().OffOnNames[std::size_t(1 - targetBypass)]);
        }
    }
    PlaceAllPlotCursors(services, d, ch);
    RefreshPlotCursors(services, d, ch);
    PlotCurves::RefreshChannelPlot(curves, d, ch);
}
}  // namespace

std::vector<quint8> EncodePeqFile(qint16 tag, qint16 aeqFlag, quint8 bypass,
                                  std::span<const PeqFileBand> bands) {
    Platform::ByteWriter w;
    w.I16LE(tag);
    w.I16LE(aeqFlag);
    w.U8(bypass);
    w.I16LE(qint16(bands.size()));
    for (const PeqFileBand& b : bands) w.Put(b);
    return w.Take();
}

namespace {
bool ReadPeqHead(Platform::ByteReader& r, PeqFileContents& f) {
    return r.I16LE(f.Tag) && r.I16LE(f.AeqFlag) && r.U8(f.Bypass) && r.I16LE(f.Count);
}
}  // namespace

std::optional<qint16> PeqFileHeadTag(std::span<const quint8> head, qint64 fileSize) {
    Platform::ByteReader r(head);
    PeqFileContents f;
    if (!ReadPeqHead(r, f)) return std::nullopt;
    // The size is fixed by the count: nothing may follow the bands.
    const qint64 count = f.Count > 0 ? f.Count : 0;
    // Twelve bands need 7 + 5 x 12 = 67 bytes. A count of 0 or below passes only as a bare 7-byte
    // head, which LoadPeqFile then turns away.
    if (fileSize != kPeqFileHeaderSize + qint64(kPeqBandBytes) * count) return std::nullopt;
    return f.Tag;
}

std::optional<PeqFileContents> DecodePeqFile(std::span<const quint8> bytes) {
    // first() must not be asked for more than the span has, so a file under 7 bytes hands over
    // what there is and is refused as cut short.
    const std::size_t headSize = std::min<std::size_t>(bytes.size(), kPeqFileHeaderSize);
    if (!PeqFileHeadTag(bytes.first(headSize), qint64(bytes.size()))) return std::nullopt;
    Platform::ByteReader r(bytes);
    PeqFileContents f;
    if (!ReadPeqHead(r, f)) return std::nullopt;
    const std::size_t count = f.Count > 0 ? std::size_t(f.Count) : 0;
    // The head check has already tied the count to the real file size, so a false count cannot
    // make this allocate more bands than there are bytes for.
    f.Bands.resize(count);
    for (PeqFileBand& b : f.Bands)
        if (!r.Take(b) || !ValidPeqBand(b)) return std::nullopt;
    return f;
}

bool SavePeqFile(const QString& userFolder, qint16 d, qint16 ch, qint16 kind,
                 const LanguageTable::Table& table) {
    if (!DeviceTables::IsValidSlot(d)) return false;
    if (!(kind == InputPeq && IsInput(ch)) &&
        !((kind == OutputPeq || kind == TargetPeq) && IsOutput(ch)))
        return false;
    const auto chosen = Programs::RunFileStep(userFolder, PeqRequest(true, kind), table);
    if (!chosen) return false;

    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[d];
    const int e = Entry(ch);
    int first = 0, count = PF::kInPeqBands, bypassByte = PF::kInputPeqBypass;
    if (kind == OutputPeq) {
        count = OutputBandCount(d, ch);
        bypassByte = PF::kOutputPeqBypass;
    } else if (kind == TargetPeq) {
        first = kFirstTargetBand;
        count = kTargetBands;
        bypassByte = PF::kTargetPeqBypass;
    }
    std::vector<PeqFileBand> bands;
    for (int b = first; b < first + count; ++b) bands.push_back(ImageBand(d, ch, b));
    // The AEQ flag is found by the full channel number 0..7, the bypass by the entry on its side:
    // for channel 5 that is bit 5 of one and bit 1 of the other.
    const auto bytes = EncodePeqFile(kind == TargetPeq ? kTargetFileTag : kPeqFileTag,
                                     BitBytes::GetBit(ch, image[PF::kEqToolFlags]),
                                     quint8(BitBytes::GetBit(e, image[bypassByte])), bands);
    if (!Platform::SaveWholeFile(chosen->Path, bytes)) {
        Platform::MsgBox(table.Text("StrFileNotSaved") + QStringLiteral("\r\n") + chosen->Path,
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         table.Text("strSavelc"));
        return false;
    }
    return true;
}

bool LoadPeqFile(PlotCurves::CurveStore& curves, const ServiceHooks& services, EditViews* views,
                 const QString& userFolder, qint16 d, qint16 ch, qint16 kind,
                 const LanguageTable::Table& table) {
    if (!DeviceTables::IsValidSlot(d) || ch < 0 || ch > 7) return false;
    const auto chosen = Programs::RunFileStep(userFolder, PeqRequest(false, kind), table);
    if (!chosen) return false;

    // A name typed for a file that is not there reads as an empty file; nothing is created or
    // deleted. A file larger than the format can be is refused from its size, one of another
    // kind or size from its head, before the rest is read.
    const qint16 tag = kind == TargetPeq ? kTargetFileTag : kPeqFileTag;
    // Fetched separately because the check below sees only the head, and the head alone cannot
    // show whether the file's length fits its count.
    const qint64 size = QFileInfo(chosen->Path).size();
    const auto bytes = Platform::ReadWholeFile(
        chosen->Path, kMaxPeqFileSize, kPeqFileHeaderSize,
        [tag, size](std::span<const quint8> head) { return PeqFileHeadTag(head, size) == tag; });
    const auto file = bytes ? DecodePeqFile(*bytes) : std::nullopt;
    if (!file || file->Tag != tag) {
        Warn("StrWrongFileFormat", table);
        return false;
    }
    // A well-formed file without bands is no format error: the load ends here without a message
    // and before any change.
    if (file->Count < 1) return false;

    BandLoad load = BandLoad::Done;
    bool refresh = true;
    if (kind == InputPeq && IsInput(ch))
        load = LoadPeqBands(curves, d, ch, *file, PF::kInPeqBands, table);
    else if (kind == OutputPeq && IsOutput(ch))
        load = LoadPeqBands(curves, d, ch, *file, OutputBandCount(d, ch), table);
    else if (kind == TargetPeq && IsOutput(ch))
        load = LoadTargetBands(curves, d, ch, *file, table);
    else
        refresh = false;
    if (load == BandLoad::Refused) return false;
    if (load == BandLoad::LinkFailed) {
        // The bands the device took before the failure stay; the window shows what it holds.
        const int bypassByte = kind == TargetPeq ? PF::kTargetPeqBypass
                               : IsInput(ch)     ? PF::kInputPeqBypass
                                                 : PF::kOutputPeqBypass;
        // Takes the bypass from the image, not the file: whichever send failed, the file's bypass
        // was not taken by the device.
        RefreshAfterLoad(
            curves, services, views, d, ch,
            quint8(BitBytes::GetBit(Entry(ch), DeviceTables::ProgramImages[d][bypassByte])));
        Warn("StrPeqFileNotLoaded", table);
        return false;
    }
    if (refresh) RefreshAfterLoad(curves, services, views, d, ch, file->Bypass);
    // Comes last, so a refused or broken-off load leaves the flag alone.
    if (file->AeqFlag == 1)
        BitBytes::SetBit(ch, 1, DeviceTables::ProgramImages[d][PF::kEqToolFlags]);
    return true;
}

}  // namespace BlockCommands
