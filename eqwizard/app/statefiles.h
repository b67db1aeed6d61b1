// eqwizard/app/statefiles.h — the file forms of the wizard's session state files in AEQ/Tmp:
// little-endian, no padding, a 16-bit kind tag first. Booleans are 16-bit (-1 true, 0 false).
// Texts: a length-prefixed text is a 16-bit byte count and the UTF-8 bytes (the system's
// code page here); a character-code list is a 16-bit count and one 16-bit UTF-16 code per
// character. Grid rows: dimension count 1, 32-bit count E, 32-bit lower bound 0, E rows (three
// texts, three 16-bit flags), then LastRow, CurrentRow, MaxRow.
//
// Every decoder checks each count against the bytes that remain and against a limit before it
// allocates, and fails (nullopt) on a wrong tag, a short file or bytes left over, so a damaged
// file loads as absent.
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "eqwizard/store/recordbytes.h"
#include "eqwizard/widgets/gridrow.h"

namespace StateFiles {

// Kind tags.
enum Tag : quint16 {
    kIrCutTag = 1, kIrTag = 2, kParamTag = 3, kFirTag = 4, kIirTag = 5, kPostPeqTag = 6,
    kMagnCorrTag = 7, kPhaseCorrTag = 8, kSmoothMagnTag = 9, kSmoothPhaseTag = 10, kPeqTag = 11,
    kDeviceTag = 12, kAsioTag = 14, kExtraTag = 14
};

inline constexpr std::size_t kMaxArray = 32768;      // smoothing bands and target segments
// Asio.tmp's one size, and extra.tmp's largest: the tag and a folder name (at most 255 bytes).
inline constexpr qint64 kAsioFileBytes = 2 + 3 * 2;
inline constexpr qint64 kMaxExtraFileBytes = 2 + 255;
inline constexpr int kBands = 10;

struct DeviceViewRecord {  // 14 bytes
    qint16 PlotView = 2;
    qint16 Reserved1 = 0, Reserved2 = 0;
    qint16 FirLatencySamples = 0;
    std::array<qint16, 2> ShowCorrPoints{};  // magnitude, phase
    qint16 ModelCode = 0;
    bool operator==(const DeviceViewRecord&) const = default;
};
using RecordBytes::AeqModeRecord;
using RecordBytes::FirOptionRecord;
// The records the .aeq file keeps alike.
using RecordBytes::CorrBandRecord;
using RecordBytes::CorrRecord;
using RecordBytes::IirRecord;
using RecordBytes::IrCutRecord;
using RecordBytes::PeqBandRecord;
using RecordBytes::TargetHeaderRecord;

// Whole files (the tag is implied by the kind).
struct IirFile {
    IirRecord Iir;
    qint16 ResetUnused = 0;
};
struct PeqFile {
    TargetHeaderRecord Header;
    std::array<PeqBandRecord, kBands> Bands{};
    eqwizard::GridRows EqRows, SegRows;
    qint16 Modified = 0;
    qint16 PresetIndex = 0;
    QString PresetName;
    std::vector<double> SegStart{0.0}, SegStop{0.0}, SegSlope{0.0};  // equal lengths, 1 or more
};
struct PostPeqFile {
    std::array<PeqBandRecord, kBands> Bands{};
    eqwizard::GridRows Rows;
    qint16 Modified = 0;
    qint16 PresetIndex = 0;
    QString PresetName;
};
struct CorrFile {
    CorrRecord Corr;
    eqwizard::GridRows Rows;
};
struct SmoothFile {
    std::vector<double> Start{0.0}, Stop{0.0}, Octave{0.0};  // equal lengths, 1 or more
    eqwizard::GridRows Rows;
};
struct IrFile {
    std::vector<double> First, Second, Third;  // equal lengths, 1 or more
    QString Name;
};
struct AsioFile {
    qint16 DriverIndex = -1, InputChannel = -1, OutputChannel = -1;
};

using Bytes = std::vector<quint8>;
using In = std::span<const quint8>;

Bytes EncodeDevice(const DeviceViewRecord& r);
Bytes EncodeParam(const AeqModeRecord& r);
Bytes EncodeIrCut(const IrCutRecord& r);
Bytes EncodeFir(const FirOptionRecord& r);
Bytes EncodeIir(const IirFile& f);
// The three arrays must have equal lengths (1 or more); else nothing is encoded (empty result).
Bytes EncodePeq(const PeqFile& f);
Bytes EncodePostPeq(const PostPeqFile& f);
Bytes EncodeCorr(quint16 tag, const CorrFile& f);  // kMagnCorrTag or kPhaseCorrTag
Bytes EncodeSmooth(quint16 tag, const SmoothFile& f);  // kSmoothMagnTag or kSmoothPhaseTag
// Ir.tmp is the binary response file (its version 2 stands as the tag); one point or more.
Bytes EncodeIr(const IrFile& f);
Bytes EncodeAsio(const AsioFile& f);
Bytes EncodeExtra(const QString& sessionName);

std::optional<DeviceViewRecord> DecodeDevice(In bytes);
std::optional<AeqModeRecord> DecodeParam(In bytes);
std::optional<IrCutRecord> DecodeIrCut(In bytes);
std::optional<FirOptionRecord> DecodeFir(In bytes);
std::optional<IirFile> DecodeIir(In bytes);
std::optional<PeqFile> DecodePeq(In bytes);
std::optional<PostPeqFile> DecodePostPeq(In bytes);
std::optional<CorrFile> DecodeCorr(quint16 tag, In bytes);
std::optional<SmoothFile> DecodeSmooth(quint16 tag, In bytes);
std::optional<IrFile> DecodeIr(In bytes);
std::optional<AsioFile> DecodeAsio(In bytes);
// The whole rest after the tag is the name.
std::optional<QString> DecodeExtra(In bytes);

}  // namespace StateFiles

namespace eqwizard {

// What the state files held at start; a missing or damaged file is an empty optional.
struct SavedDesignState {
    std::optional<StateFiles::DeviceViewRecord> Device;
    std::optional<StateFiles::PeqFile> Peq;
    std::optional<StateFiles::PostPeqFile> PostPeq;
    std::optional<StateFiles::SmoothFile> SmoothMagn, SmoothPhase;
    std::optional<StateFiles::IrCutRecord> IrCut;
    std::optional<StateFiles::CorrFile> MagnCorr, PhaseCorr;
    std::optional<StateFiles::FirOptionRecord> Fir;
    std::optional<StateFiles::IirFile> Iir;
    std::optional<StateFiles::AeqModeRecord> Param;
    // Files of their own kind that did not read whole (cut short, damaged, too large): their
    // defaults are used instead. A file of another kind is not counted.
    QStringList Damaged;
};

}  // namespace eqwizard
