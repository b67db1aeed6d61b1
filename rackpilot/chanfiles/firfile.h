// rackpilot/chanfiles/firfile.h — FIR coefficient files of an output: the binary FirFile (.saf)
// and the FirTextFile (.txt, .csv), their decoders, and BlockCommands's load and save commands.
//
// FirFile, little-endian: i16 plain upper bound (3 x taps), i16 encoded upper bound, then the
// BlockCodec form of the plain block: a marker "A" (the output's AEQ flag was set) or "S", then
// each tap as 24-bit two's complement of coefficient x 2^21, most significant byte first.
// FirTextFile: decimal coefficients ("." or "," as decimal point) between separators of one
// layout; a .txt file is always plain lines, a .csv file's layout is detected.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "rackpilot/link/languagetable.h"

struct LanguageTexts;

namespace BlockCommands {

inline constexpr int kMaxFirFileTaps = 512;
// Largest FirFile: its header and the longest encoded block the 16-bit bound allows.
inline constexpr qint64 kMaxFirFileBytes = 4 + 32768;
// Largest FirTextFile taken: 512 values of up to 512 characters with their separators.
inline constexpr qint64 kMaxFirTextFileBytes = 512 * 512;

// Why a decode refused a file; each has its message (StrWrongFile, MsgMaxTaps,
// StrWrongFileFormat).
enum class FirFileError { None, WrongFile, MaxTaps, WrongFormat };

struct FirFileContents {
    FirFileError Error = FirFileError::None;
    std::vector<double> Coefficients;  // at most kMaxFirFileTaps, each strictly inside -4..4
    bool AeqMarker = false;            // FirFile marker "A"
};

enum class FirTextLayout { CommaLines, SemicolonLines, PlainLines, SemicolonList, CommaList };

// The layout of a .csv file from its bytes 0..L-10 (the last nine are never looked at); nothing
// when none matches (also for a file under 10 bytes).
std::optional<FirTextLayout> DetectCsvLayout(std::span<const quint8> bytes);

// Values between the layout's separators: a value is taken when a non-separator byte follows
// separators, and at the end of the file (the last value counts with or without a final
// separator). "." and "," both serve as the decimal point, an exponent may carry a sign or
// not; a value must be a number (WrongFormat) strictly between -4 and 4 whose tap fits 24 bits
// (WrongFile); a 513th value is MaxTaps. A file under 2 bytes is WrongFile.
FirFileContents DecodeFirTextFile(std::span<const quint8> bytes, FirTextLayout layout);

// The head of a FirFile (its first 4 bytes, the two bounds) of fileSize bytes: a negative bound
// or a file under 2 bytes is WrongFile, more than kMaxFirFileTaps taps MaxTaps, a short head or
// a size other than the encoded bound fixes WrongFormat; None when the block may follow.
FirFileError CheckFirFileHead(std::span<const quint8> head, qint64 fileSize);
// A FirFile: its head as CheckFirFileHead takes it, decoded block, marker, floor(plain bound / 3)
// taps. A marker other than "A"/"S" is refused too.
FirFileContents DecodeFirFile(std::span<const quint8> bytes);
// The FirFile of taps (the low 24 bits of each are stored) with the marker; nothing when more
// than kMaxFirFileTaps taps are given or the codec fails.
std::optional<std::vector<quint8>> EncodeFirFile(std::span<const qint32> taps, bool aeqMarker);

// A FIR file read: its coefficients (0..kMaxFirFileTaps) and its title with the extension.
struct LoadedFir {
    std::vector<double> Coefficients;
    QString Title;
};

// Asks for a .txt, .csv or .saf file (filterIndex, the edit window's choice shared with the IR
// import, picks the first filter: 1 text, 2 CSV, 3 FirFile, and becomes the chosen file's type)
// and returns what it holds. An "A" marker
// sets the channel's AEQ flag bit (image byte 1048). Nothing when cancelled or refused, an empty
// file included (with the refusal's message); nothing else changes then, and no file is created
// or deleted. A refusal is told in the language of texts.
std::optional<LoadedFir> LoadFirFile(const QString& userFolder, qint16 device, qint16 channel,
                                     qint16& filterIndex, const LanguageTexts& texts);
// Asks for a .saf file (in userFolder's FIR) and writes the output's taps (tap count of image
// 416/420 + o) to it; the dialog's title and a refused name are in table's language.
void SaveFirFile(const QString& userFolder, qint16 device, qint16 channel,
                 const LanguageTable::Table& table);

}  // namespace BlockCommands
