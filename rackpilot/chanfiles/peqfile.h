// rackpilot/chanfiles/peqfile.h — PEQ files (.Peq: input PEQ or output PEQ) and target files
// (.trg: the 7 target bands of an output), saved from one channel and loaded into another.
//
// File, little-endian: i16 tag (129 PEQ, 128 target), i16 AEQ flag 0/1, u8 bypass 0/1, i16 count,
// then count bands of 5 bytes (type, frequency high, low, Q index, gain index with the band's
// bypass in bit 7).
#pragma once
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "rackpilot/link/languagetable.h"

namespace PlotCurves {
class CurveStore;
}

namespace BlockCommands {

class EditViews;
struct ServiceHooks;

enum PeqFileKind : qint16 { InputPeq = 0, OutputPeq = 1, TargetPeq = 2 };

inline constexpr qint16 kPeqFileTag = 129;
inline constexpr qint16 kTargetFileTag = 128;
inline constexpr int kPeqFileHeaderSize = 7;
// The most bands the 16-bit count holds; a larger file is not read.
inline constexpr qint64 kMaxPeqFileSize = kPeqFileHeaderSize + 5 * 32767;

using PeqFileBand = std::array<quint8, 5>;

struct PeqFileContents {
    qint16 Tag = 0;
    qint16 AeqFlag = 0;
    quint8 Bypass = 0;
    qint16 Count = 0;                // as the file declares it
    std::vector<PeqFileBand> Bands;  // Count bands when Count > 0, else none
};

std::vector<quint8> EncodePeqFile(qint16 tag, qint16 aeqFlag, quint8 bypass,
                                  std::span<const PeqFileBand> bands);
// The tag of a file of fileSize bytes from its head (the first kPeqFileHeaderSize bytes);
// nullopt when the head is cut short or the size differs from what its count holds (none for a
// count below 1).
std::optional<qint16> PeqFileHeadTag(std::span<const quint8> head, qint64 fileSize);
// nullopt when PeqFileHeadTag refuses the file or a band fails ValidPeqBand.
std::optional<PeqFileContents> DecodePeqFile(std::span<const quint8> bytes);

// Asks for a file (under userFolder) and writes the channel's set of the kind (input PEQ of an
// input, output PEQ or target bands of an output) into it. Sends nothing. False when cancelled,
// when the kind does not fit the channel, or when not written (the user is told, in table's
// language).
bool SavePeqFile(const QString& userFolder, qint16 device, qint16 channel, qint16 kind,
                 const LanguageTable::Table& table);
// Asks for a file and loads it into the channel: a PEQ file into an input (12 bands) or an
// output (22 bands, or 15 in EQ mode 1), asking when the band counts differ; a target file into
// the target bands 15..21 of an output after its count and band types are checked. Each band and
// the bypass bit are sent as they are written, the editor and plot refreshed, then the file's
// AEQ flag is set in the image. Every refusal comes before the first change. curves: the main
// window's, where the bands' curves are kept; services: the plot editor's handles are placed
// through them; views: the edit window whose PEQ editor shows the bands (nullptr: none).
// Questions and refusals are in table's language.
bool LoadPeqFile(PlotCurves::CurveStore& curves, const ServiceHooks& services, EditViews* views,
                 const QString& userFolder, qint16 device, qint16 channel, qint16 kind,
                 const LanguageTable::Table& table);

}  // namespace BlockCommands
