// FIR coefficient files: decoders, the encoder, and the load and save commands.
#include "rackpilot/chanfiles/firfile.h"

#include <QFileInfo>
#include <algorithm>

#include "common/device/tapcode.h"
#include "platform/blockcodec.h"
#include "platform/bytes.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"
#include "platform/vbnum.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/filenamecheck.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/numbertext.h"

namespace BlockCommands {

namespace {
namespace PF = DeviceTables::ProgramField;

// Both ends are excluded: a text value of 4 or -4 is refused, 3.5 passes.
constexpr double kCoefficientLimit = 4.0;  // values strictly inside -4..4
constexpr std::size_t kExaminedTail = 9;   // the layout detection skips the last nine bytes
constexpr quint8 kCr = 13, kLf = 10;
constexpr quint8 kAeqMarker = 'A', kPlainMarker = 'S';
constexpr int kAeqFlagsByte = 1048;  // bit n: channel n carries a correction from the tool

// A refusal carries only its reason: the list stays empty and the marker false, so values decoded
// before the error never reach the caller.
FirFileContents Refused(FirFileError e) {
    FirFileContents c;
    c.Error = e;
    return c;
}

// Which bytes part two values depends on the layout. A comma separates only in the two comma
// layouts; in the other three it stays in the value text, where the decoder turns it into a
// decimal point.
bool IsSeparator(quint8 b, FirTextLayout layout) {
    switch (layout) {
        case FirTextLayout::CommaLines: return b == ',' || b == kCr || b == kLf;
        case FirTextLayout::SemicolonLines: return b == ';' || b == kCr || b == kLf;
        case FirTextLayout::PlainLines: return b == kCr || b == kLf;
        case FirTextLayout::SemicolonList: return b == ';';
        case FirTextLayout::CommaList: return b == ',';
    }
    return false;
}

// The two layouts in which CR and LF do not separate values. The decoder asks for this at the end
// of the file.
bool IsListLayout(FirTextLayout layout) {
    return layout == FirTextLayout::SemicolonList || layout == FirTextLayout::CommaList;
}

// None returns before the box is shown, so only a real refusal reaches the user. The MaxTaps text
// is a member of texts; the other two are looked up in its table.
void TellLoad(FirFileError e, const LanguageTexts& texts) {
    const LanguageTable::TextOf Text{texts.Table};
    QString text;
    switch (e) {
        case FirFileError::None: return;
        case FirFileError::WrongFile: text = Text("StrWrongFile"); break;
        case FirFileError::MaxTaps:
            text = texts.MsgMaxTaps;
            break;
        case FirFileError::WrongFormat: text = Text("StrWrongFileFormat"); break;
    }
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     Text("StrLoadlc"));
}

void TellSave(const char* text) {
    Platform::MsgBox(QString::fromLatin1(text), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation, QStringLiteral("Save FIR"));
}

// The name the file-name check looks at: the title less its four-character extension.
QString CheckedName(const QString& title) { return title.left(std::max<int>(0, title.size() - 4)); }
}  // namespace

// The tests run from the most specific to the least, and their order matters: a file whose lines
// end in a comma or semicolon also contains CR or LF, so testing for plain lines first would hide
// both of those layouts.
std::optional<FirTextLayout> DetectCsvLayout(std::span<const quint8> bytes) {
    // This must come before the subtraction below, which is unsigned and would wrap for a shorter
    // file.
    if (bytes.size() <= kExaminedTail) return std::nullopt;
    const std::span<const quint8> head = bytes.first(bytes.size() - kExaminedTail);
    // True when the mark stands directly before a CR or LF. Both bytes must lie in the examined
    // head, so a pair that reaches into the skipped tail does not count.
    auto endsLine = [&head](quint8 mark) {
        for (std::size_t i = 0; i + 1 < head.size(); ++i)
            if (head[i] == mark && (head[i + 1] == kCr || head[i + 1] == kLf)) return true;
        return false;
    };
    auto has = [&head](quint8 b) { return std::find(head.begin(), head.end(), b) != head.end(); };
    if (endsLine(',')) return FirTextLayout::CommaLines;
    if (endsLine(';')) return FirTextLayout::SemicolonLines;
    if (has(kCr) || has(kLf)) return FirTextLayout::PlainLines;
    // A semicolon decides before the point does: "0.5;0.25;0.125;1.0" has both in its head and is
    // a SemicolonList.
    if (has(';')) return FirTextLayout::SemicolonList;
    // With no line end and no semicolon seen, a point serves as the decimal mark, which leaves the
    // comma free to separate values.
    if (has('.')) return FirTextLayout::CommaList;
    return std::nullopt;
}

FirFileContents DecodeFirTextFile(std::span<const quint8> bytes, FirTextLayout layout) {
    if (bytes.size() < 2) return Refused(FirFileError::WrongFile);
    const QChar point = QLatin1Char('.');
    FirFileContents out;
    QString value;
    bool afterSeparator = false;
    auto take = [&]() -> FirFileError {
        // Checked before parsing, so a value too many gives MaxTaps even when its text is not a
        // number.
        if (int(out.Coefficients.size()) == kMaxFirFileTaps) return FirFileError::MaxTaps;
        bool ok = false;
        // The range test that follows is written as a negated "inside", so a NaN, for which every
        // comparison is false, would be refused as well.
        const double v = NumberText::ParseNumberText(value, point, &ok);
        if (!ok) return FirFileError::WrongFormat;
        // Strictly inside -4..4, and its tap must fit 24 bits (3.9999999 would round to 2^23).
        if (!(v > -kCoefficientLimit && v < kCoefficientLimit) ||
            Platform::RoundHalfEven(v * TapCode::kUnit) > TapCode::kMax)
            return FirFileError::WrongFile;
        out.Coefficients.push_back(v);
        // The next value is appended to the same string, so it has to start empty.
        value.clear();
        return FirFileError::None;
    };
    for (quint8 b : bytes) {
        if (IsSeparator(b, layout)) {
            afterSeparator = true;
            continue;
        }
        if (afterSeparator) {
            if (const FirFileError e = take(); e != FirFileError::None) return Refused(e);
            afterSeparator = false;
        }
        // Reached only for bytes that do not separate in this layout, so a comma here can only be
        // a decimal mark.
        value += (b == '.' || b == ',') ? point : QChar::fromLatin1(char(b));
    }
    // The text after the last separator is a value too, with or without a final line end.
    if (afterSeparator || IsListLayout(layout) || !value.isEmpty()) {
        if (const FirFileError e = take(); e != FirFileError::None) return Refused(e);
    }
    return out;
}

// Needs no more than the first four bytes and the file's size, so LoadFirFile can refuse a file
// from its head, and DecodeFirFile repeats the same test on the full bytes.
FirFileError CheckFirFileHead(std::span<const quint8> head, qint64 fileSize) {
    if (fileSize < 2) return FirFileError::WrongFile;
    Platform::ByteReader r(head);
    quint16 plainBound = 0, encodedBound = 0;
    if (!r.U16LE(plainBound) || !r.U16LE(encodedBound)) return FirFileError::WrongFormat;
    // The bounds are read unsigned and then taken as signed: a stored 0x8000 or above turns
    // negative and is refused by the next test.
    const qint16 plain = qint16(plainBound), encoded = qint16(encodedBound);
    if (plain < 0 || encoded < 0) return FirFileError::WrongFile;
    // Integer division drops a remainder: a bound of 1538 still gives 512 taps, 1539 gives 513 and
    // is refused.
    if (plain / 3 > kMaxFirFileTaps) return FirFileError::MaxTaps;
    // The size is fixed by the encoded bound: nothing may follow the block.
    if (fileSize != 4 + qint64(encoded) + 1) return FirFileError::WrongFormat;
    return FirFileError::None;
}

FirFileContents DecodeFirFile(std::span<const quint8> bytes) {
    const FirFileError head =
        CheckFirFileHead(bytes.first(std::min<std::size_t>(bytes.size(), 4)), qint64(bytes.size()));
    if (head != FirFileError::None) return Refused(head);
    // The head check has proved that at least four bytes are there and that the bound is not
    // negative, so both reads are in range.
    const int plain = bytes[0] | bytes[1] << 8, taps = plain / 3;
    const std::span<const quint8> block = bytes.subspan(4);
    const auto raw = Platform::BlockCodec().Decode(block, std::size_t(plain) + 1);
    if (!raw || raw->empty()) return Refused(FirFileError::WrongFormat);
    const quint8 marker = (*raw)[0];
    if (marker != kAeqMarker && marker != kPlainMarker) return Refused(FirFileError::WrongFile);
    // The decoded length is tested against the tap count before the loop indexes it. Two taps need
    // 7 bytes: the marker, then bytes 1..3 and 4..6.
    if (raw->size() < 1 + 3 * std::size_t(taps)) return Refused(FirFileError::WrongFormat);
    FirFileContents out;
    out.AeqMarker = marker == kAeqMarker;
    out.Coefficients.reserve(std::size_t(taps));
    for (int k = 0; k < taps; ++k) {
        // The marker takes byte 0, so tap k starts at 1 + 3k. The bytes 10 00 00 (hex) are 2^20
        // and give 0.5; E0 00 00 is -2^21 and gives -1.
        const std::size_t at = 1 + 3 * std::size_t(k);
        out.Coefficients.push_back(TapCode::ValueOf(
            qint32(TapCode::FromBytes({(*raw)[at], (*raw)[at + 1], (*raw)[at + 2]}))));
    }
    return out;
}

// Builds the whole file in memory, header last, because the encoded bound is known only after
// encoding. No taps at all is valid: the plain block is then the marker alone and its bound 0.
std::optional<std::vector<quint8>> EncodeFirFile(std::span<const qint32> taps, bool aeqMarker) {
    if (taps.size() > std::size_t(kMaxFirFileTaps)) return std::nullopt;
    std::vector<quint8> plain;
    plain.reserve(1 + 3 * taps.size());
    plain.push_back(aeqMarker ? kAeqMarker : kPlainMarker);
    for (qint32 t : taps) {
        const TapCode::Bytes b = TapCode::ToBytes(t);
        plain.insert(plain.end(), b.begin(), b.end());
    }
    const auto encoded = Platform::BlockCodec().Encode(plain);
    // 32768 bytes give the bound 32767, the largest that CheckFirFileHead does not read as
    // negative.
    if (!encoded || encoded->size() > 32768) return std::nullopt;
    Platform::ByteWriter w;
    // Both header fields hold length - 1. For 512 taps the plain block has 1537 bytes and the
    // bound is 1536, which is 3 x 512.
    w.U16LE(quint16(plain.size() - 1));
    w.U16LE(quint16(encoded->size() - 1));
    std::vector<quint8> out = w.Take();
    out.insert(out.end(), encoded->begin(), encoded->end());
    return out;
}

// Runs in the order dialog, name check, size limit, read, decode, and touches the program image
// only once the decode has succeeded. The coefficients are handed back to the caller, not stored
// here.
std::optional<LoadedFir> LoadFirFile(const QString& userFolder, qint16 device, qint16 channel,
                                     qint16& filterIndex, const LanguageTexts& texts) {
    if (!DeviceTables::IsValidSlot(device)) return std::nullopt;
    const LanguageTable::TextOf Text{texts.Table};
    static const char* const kFilters[3] = {"FIR (*.txt)", "FIR (*.csv)", "FIR (*.saf)"};
    // The index is clamped to 1..3 and the filter list rotated to start with it: 2 gives csv, saf,
    // txt.
    const int first = std::clamp<int>(filterIndex, 1, 3) - 1;
    QStringList filters;
    for (int i = 0; i < 3; ++i) filters << QString::fromLatin1(kFilters[(first + i) % 3]);
    const QString path = Platform::GetOpenFileName(
        Text("StrLoadlc"), userFolder + QStringLiteral("/FIR"), filters.join(";;"));
    if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
    // An empty file is refused; it is left where it is.
    if (QFileInfo(path).size() == 0) {
        TellLoad(FirFileError::WrongFile, texts);
        return std::nullopt;
    }
    const QString title = QFileInfo(path).fileName();
    if (title.size() < 4 || !CheckFileNameChars(CheckedName(title), false, texts.Table))
        return std::nullopt;
    // The type is taken from the last three characters of the path, whatever filter was chosen in
    // the dialog.
    const QString ext = path.right(3).toUpper();
    // Refused by size before anything is read: no FIR file of ours is larger.
    const qint64 size = QFileInfo(path).size();
    if (ext == QLatin1String("SAF") ? size > kMaxFirFileBytes : size > kMaxFirTextFileBytes) {
        // The size limit depends on the type and so does the reason: an oversized .saf cannot
        // match its 16-bit bound, while oversized text is reported as too many taps.
        TellLoad(ext == QLatin1String("SAF") ? FirFileError::WrongFormat : FirFileError::MaxTaps,
                 texts);
        return std::nullopt;
    }
    // A FirFile is judged from its head before the rest is read.
    FirFileError head = FirFileError::None;
    // The callback stores its verdict in head, which outlives the read, so a refused head can
    // still be told with its own reason below.
    const auto bytes = ext == QLatin1String("SAF")
                           ? Platform::ReadWholeFile(path, kMaxFirFileBytes, 4,
                                                     [&head, size](std::span<const quint8> h) {
                                                         head = CheckFirFileHead(h, size);
                                                         return head == FirFileError::None;
                                                     })
                           : Platform::ReadWholeFile(path, kMaxFirTextFileBytes);
    FirFileContents read;
    if (ext == QLatin1String("TXT")) {
        // Set before decoding, so the remembered filter follows the file's type even when its
        // contents are then refused. An unknown extension leaves it unchanged.
        filterIndex = 1;
        read = bytes ? DecodeFirTextFile(*bytes, FirTextLayout::PlainLines)
                     : Refused(FirFileError::WrongFormat);
    } else if (ext == QLatin1String("CSV")) {
        filterIndex = 2;
        if (!bytes) {
            read = Refused(FirFileError::WrongFormat);
        } else if (bytes->size() < 2) {
            read = Refused(FirFileError::WrongFile);
        } else {
            const auto layout = DetectCsvLayout(*bytes);
            read = layout ? DecodeFirTextFile(*bytes, *layout) : Refused(FirFileError::WrongFile);
        }
    } else if (ext == QLatin1String("SAF")) {
        filterIndex = 3;
        // Without bytes, a refused head gives its own reason; if head is still None, the read
        // itself failed and WrongFormat is reported.
        read = bytes                        ? DecodeFirFile(*bytes)
               : head != FirFileError::None ? Refused(head)
                                            : Refused(FirFileError::WrongFormat);
    } else {
        read = Refused(FirFileError::WrongFile);
    }
    if (read.Error != FirFileError::None) {
        TellLoad(read.Error, texts);
        return std::nullopt;
    }
    // Only an "A" changes the bit: a file marked "S" or a text file leaves it as it was. The slot
    // was checked on entry, so the image index is valid.
    if (read.AeqMarker && channel >= 0 && channel <= 7)
        BitBytes::SetBit(channel, 1, DeviceTables::ProgramImages[device][kAeqFlagsByte]);
    return LoadedFir{std::move(read.Coefficients), title};
}

// Takes count, flag and taps from the tables held in memory and encodes them completely before
// writing, so a refused channel, count or encoding leaves the chosen path untouched.
void SaveFirFile(const QString& userFolder, qint16 device, qint16 channel,
                 const LanguageTable::Table& table) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const LanguageTable::TextOf Text{table};
    const QString path = Platform::GetSaveFileName(
        Text("strSavelc"), userFolder + QStringLiteral("/FIR"), QStringLiteral("FIR (*.saf)"));
    if (path.isEmpty()) return;
    const QString title = QFileInfo(path).fileName();
    if (title.size() < 4 || !CheckFileNameChars(CheckedName(title), true, table)) return;
    if (channel < 4 || channel > 7) {
        TellSave("Can't save file, wrong number of Taps");
        return;
    }
    // Outputs are channels 4..7. The tap count fields and the tap record go by output number 0..3,
    // but the AEQ flag bit goes by channel: channel 5 is output 1 and bit 5.
    const int o = channel - 4;
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    if (image[PF::kFirTapCountHigh + o] >= 128) {
        TellSave("Can't save file, wrong number of Taps");
        return;
    }
    // The count is split over two bytes: high 1 and low 44 make 300.
    const int n = image[PF::kFirTapCountHigh + o] * 256 + image[PF::kFirTapCountLow + o];
    const bool aeq = BitBytes::GetBit(channel, image[kAeqFlagsByte]) == 1;
    // The count comes from the image and may be as large as 32767, so it is compared with the
    // limit before first(n) takes that many taps from the record.
    const auto& record = DeviceTables::FirTaps[DeviceTables::FirTapIndex(device, o)];
    const auto file =
        n <= kMaxFirFileTaps
            ? EncodeFirFile(std::span<const qint32>(record.Taps).first(std::size_t(n)), aeq)
            : std::nullopt;
    // Covers both a count above the limit and a failed encoding; the user sees the same message
    // for either.
    if (!file) {
        TellSave("Can't save file, wrong FIR Coefficients");
        return;
    }
    if (!Platform::SaveWholeFile(path, *file)) TellSave("Can't save file");
}

}  // namespace BlockCommands
