// eqwizard/store/aeqprojectfile.h — the stored AEQ file (.aeq, version 20): one designed
// correction with the impulse response it was designed from, its result curves and every design
// parameter. 62 items in a fixed order, no trailer; little-endian; Integer 16-bit, Long 32-bit,
// Boolean 16-bit (-1 true). A top-level array is a Long upper bound N, then N + 1 values. Names
// are an Integer count and one 16-bit character code each; grid texts an Integer byte count and
// the UTF-8 bytes (as in the session state files).
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "eqwizard/store/aeqdeviceblock.h"
#include "eqwizard/store/recordbytes.h"
#include "eqwizard/widgets/gridrow.h"
#include "eqwizard/engine/aeqresponse.h"

namespace AeqProjectFile {

inline constexpr qint16 kVersion = 20;
inline constexpr int kBands = 10;
// What the items hold at the most; a writer refuses more and a reader takes no more (besides
// the bytes that remain).
// A result curve: the longest the engine gives, the equalized impulse response.
inline constexpr std::size_t kMaxPoints = (std::size_t(1) << 22);
// The impulse response: the response file's (Ir.tmp) and the engine's most points.
inline constexpr std::size_t kMaxIrPoints = Platform::Aeq::kMaxResponsePoints;
// Target segments and smoothing bands: as many as the session state files take.
inline constexpr std::size_t kMaxBandValues = 32768;
// A grid's rows: the live grids have 10, 31 and 40 rows.
inline constexpr std::size_t kMaxRows = 40;
// The encoded device block: zlib never doubles a block.
inline constexpr std::size_t kMaxBlockBytes = 2 * AeqDeviceBlock::kSize;

struct ViewRecord {  // 14 bytes: seven Integers
    std::array<qint16, 7> Words{};
    bool operator==(const ViewRecord&) const = default;
};
// Word of the view record that is -1 when the design's FIR was asked to correct the phase but
// fell back to minimum phase, so it corrects the magnitude only; 0 otherwise (older files hold 0).
inline constexpr std::size_t kPhaseFellBackWord = 1;
// Items 10 to 35: the result curves of the design (phases in radians), for the listen page.
struct ResultCurves {
    std::vector<double> IrCAmpLin;
    double IrCTime0 = 0;
    std::vector<double> IrCMagn, IrCPhaseRad, IrCSMagn, IrCSPhaseRad, TargetMagn, PostEqMagn;
    std::vector<double> AeqAmpLin;
    double AeqTime0 = 0;
    std::vector<double> IrCEqAmpLin;
    double IrCEqTime0 = 0;
    std::vector<double> AeqMagn, IrCEqMagn, IrCSEqMagn, AeqPhaseRad, IrCEqPhaseRad,
        IrCSEqPhaseRad, IrCEqGrpDly, IrCSEqGrpDly;
    std::array<double, 2> DesignTimeOriginal{};
    double UnwrapOrigYMax = 0, UnwrapOrigYMin = 0, GrpDlyOrigYMax = 0, GrpDlyOrigYMin = 0;
};

// Items 36 to 62: the design parameters; the records the session state files keep alike are
// RecordBytes'.
struct DesignState {
    ViewRecord View;
    RecordBytes::AeqModeRecord Mode;
    RecordBytes::IrCutRecord IrCut;
    RecordBytes::FirOptionRecord Fir;
    RecordBytes::IirRecord Iir;
    RecordBytes::TargetHeaderRecord Target;
    std::array<RecordBytes::PeqBandRecord, kBands> TargetBands{};
    eqwizard::GridRows TargetEqRows, TargetSegRows;
    qint16 TargetModified = 0, TargetPreset = 0;
    QString TargetName;
    std::vector<double> SegStart{0.0}, SegStop{0.0}, SegSlope{0.0};  // equal lengths
    std::array<RecordBytes::PeqBandRecord, kBands> PostBands{};
    eqwizard::GridRows PostRows;
    qint16 PostTargetModified = 0, PostPreset = 0;
    QString PostName;
    RecordBytes::CorrRecord MagnCorr;
    eqwizard::GridRows MagnCorrRows;
    RecordBytes::CorrRecord PhaseCorr;
    eqwizard::GridRows PhaseCorrRows;
    std::vector<double> SmoothMagnStart{0.0}, SmoothMagnStop{0.0}, SmoothMagnFraction{0.0};
    eqwizard::GridRows SmoothMagnRows;
    std::vector<double> SmoothPhaseStart{0.0}, SmoothPhaseStop{0.0}, SmoothPhaseFraction{0.0};
    eqwizard::GridRows SmoothPhaseRows;
    qint16 ResetUnusedFilters = 0;
};

struct AeqProject {
    std::vector<quint8> EncodedBlock;                  // items 2, 3
    std::vector<double> IrFreq, IrResp1, IrResp2;      // items 4 to 7, equal lengths
    QString IrName;                                    // items 8, 9
    ResultCurves Curves;                               // items 10 to 35
    DesignState Design;                                // items 36 to 62
};

// The file's bytes; nullopt when the project cannot be written as it stands (an empty block,
// impulse-response or triple arrays of unequal lengths, a count past what the file can hold).
// An empty result curve is written as one value 0.
std::optional<std::vector<quint8>> Encode(const AeqProject& p);

// The largest file Decode takes: every item at its most, texts and names of 32767.
namespace Bound {
inline constexpr qint64 kIrTriple = 4 + 3 * 8 * qint64(kMaxIrPoints);
inline constexpr qint64 kBandTriple = 4 + 3 * 8 * qint64(kMaxBandValues);
inline constexpr qint64 kCurve = 4 + 8 * qint64(kMaxPoints);
inline constexpr qint64 kCodes = 2 + 2 * 32767;
inline constexpr qint64 kGrid = 2 + 4 + 4 + qint64(kMaxRows) * (3 * (2 + 32767) + 3 * 2) + 3 * 2;
inline constexpr qint64 kRecords =
    14 + 16 + 82 + 22 + 24 + 14 + 2 * kBands * 30 + 2 * 262 + 5 * 2;
}  // namespace Bound
inline constexpr qint64 kMaxFileBytes = 2 + 4 + qint64(kMaxBlockBytes) + Bound::kIrTriple +
                                        3 * Bound::kBandTriple + 17 * Bound::kCurve + 9 * 8 +
                                        3 * Bound::kCodes + 7 * Bound::kGrid + Bound::kRecords;

enum class DecodeError { None, WrongVersion, Damaged };
// The most bytes CheckHead looks at: the version, the encoded block and the impulse response's
// upper bound.
inline constexpr qint64 kHeadBytes = 2 + 4 + qint64(kMaxBlockBytes) + 4;
// The file's head (its first kHeadBytes, or all of a shorter file) and size: another version is
// WrongVersion; a head cut short, or a block or impulse-response length past its most or past
// what fileSize holds, is Damaged. A reader needs no more to refuse it before the rest is read.
DecodeError CheckHead(std::span<const quint8> head, qint64 fileSize);
// The project of a whole file. Every count is checked against the bytes that remain before
// anything is allocated; a short, long or inconsistent file is Damaged, another version
// WrongVersion. Nothing is returned unless the whole file read cleanly.
std::optional<AeqProject> Decode(std::span<const quint8> bytes, DecodeError* error = nullptr);

}  // namespace AeqProjectFile
