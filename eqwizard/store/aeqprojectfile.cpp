/*
 * Writes and reads the stored AEQ file as one run of items that only their order tells apart, so
 * the reading functions mirror the writing ones step by step. Encode checks sizes, then writes the
 * block, the impulse response, the curves and the design; Decode takes the same path and succeeds
 * only if no byte is left over. Array lengths travel as upper bounds, the count minus one, and are
 * tested against a limit and the remaining bytes before the values are read. CheckHead applies the
 * first of these tests to the start of a file, so a caller can refuse it early.
 */
#include "eqwizard/store/aeqprojectfile.h"

#include "eqwizard/store/recordbytes.h"
#include "platform/bytes.h"

namespace AeqProjectFile {

namespace {

using Platform::ByteReader;
using Platform::ByteWriter;
using namespace RecordBytes;

// ---- writing ----

// A result curve: Long upper bound and its values; an empty curve as one value 0.
void Curve(ByteWriter& w, const std::vector<double>& v) {
    // An upper bound of 0 already means one value, so an empty curve has no form of its own in the
    // file. It comes back from Decode as a single point of 0, not as an empty curve.
    if (v.empty()) {
        w.I32LE(0);
        w.F64LE(0);
        return;
    }
    w.I32LE(qint32(v.size() - 1));
    Doubles(w, v);
}

// Writes one upper bound for all three arrays, which is why unequal lengths are refused. On false
// it has added nothing itself, but earlier items are already in w, so the caller has to drop the
// whole output.
bool Triple(ByteWriter& w, const std::vector<double>& a, const std::vector<double>& b,
            const std::vector<double>& c, std::size_t most = kMaxBandValues) {
    if (a.empty() || a.size() > most || b.size() != a.size() || c.size() != a.size()) return false;
    w.I32LE(qint32(a.size() - 1));
    Doubles(w, a);
    Doubles(w, b);
    Doubles(w, c);
    return true;
}

// Writes items 36 to 47 in the order the reading Design expects. It reports no failure; the row
// limits of its grids have to be checked by Fits beforehand.
void Design(ByteWriter& w, const DesignState& d) {
    for (qint16 v : d.View.Words) w.I16LE(v);                                    // 36
    AeqMode(w, d.Mode);                                             // 37
    IrCut(w, d.IrCut);                                              // 38
    FirOptions(w, d.Fir);                                           // 39
    IirOptions(w, d.Iir);                                           // 40
    TargetHeader(w, d.Target);                                      // 41
    for (const PeqBandRecord& b : d.TargetBands) PeqBand(w, b);                  // 42
    Rows(w, d.TargetEqRows);                                                     // 43
    Rows(w, d.TargetSegRows);                                                    // 44
    w.I16LE(d.TargetModified);                                                   // 45
    w.I16LE(d.TargetPreset);                                                     // 46
    Codes(w, d.TargetName);                                                      // 47
}

// Has to follow Design on the same writer. Any of its three triples can be refused, which leaves a
// partial design in w for Encode to discard.
bool DesignRest(ByteWriter& w, const DesignState& d) {
    if (!Triple(w, d.SegStart, d.SegStop, d.SegSlope)) return false;             // 48
    for (const PeqBandRecord& b : d.PostBands) PeqBand(w, b);                    // 49
    Rows(w, d.PostRows);                                                         // 50
    w.I16LE(d.PostTargetModified);                                               // 51
    w.I16LE(d.PostPreset);                                                       // 52
    Codes(w, d.PostName);                                                        // 53
    Correction(w, d.MagnCorr);                                                   // 54
    Rows(w, d.MagnCorrRows);                                                     // 55
    Correction(w, d.PhaseCorr);                                                  // 56
    Rows(w, d.PhaseCorrRows);                                                    // 57
    if (!Triple(w, d.SmoothMagnStart, d.SmoothMagnStop, d.SmoothMagnFraction))   // 58
        return false;
    Rows(w, d.SmoothMagnRows);                                                   // 59
    if (!Triple(w, d.SmoothPhaseStart, d.SmoothPhaseStop, d.SmoothPhaseFraction))  // 60
        return false;
    Rows(w, d.SmoothPhaseRows);                                                  // 61
    w.I16LE(d.ResetUnusedFilters);                                               // 62
    return true;
}

// Whether the curves and grids stay within what a reader takes.
bool Fits(const AeqProject& p) {
    // The writing Curve has no limit of its own, while the reading one refuses more than
    // kMaxPoints values. Without this check a project could be saved that can't be loaded again.
    // The triples are not listed here because Triple checks them itself.
    const ResultCurves& c = p.Curves;
    // Names all 17 curves of ResultCurves; a curve added there needs an entry here too.
    for (const auto* v :
         {&c.IrCAmpLin, &c.IrCMagn, &c.IrCPhaseRad, &c.IrCSMagn, &c.IrCSPhaseRad, &c.TargetMagn,
          &c.PostEqMagn, &c.AeqAmpLin, &c.IrCEqAmpLin, &c.AeqMagn, &c.IrCEqMagn, &c.IrCSEqMagn,
          &c.AeqPhaseRad, &c.IrCEqPhaseRad, &c.IrCSEqPhaseRad, &c.IrCEqGrpDly, &c.IrCSEqGrpDly})
        if (v->size() > kMaxPoints) return false;
    const DesignState& d = p.Design;
    for (const auto* g : {&d.TargetEqRows, &d.TargetSegRows, &d.PostRows, &d.MagnCorrRows,
                          &d.PhaseCorrRows, &d.SmoothMagnRows, &d.SmoothPhaseRows})
        if (g->Rows.size() > kMaxRows) return false;
    return true;
}

// ---- reading ----

// A Long upper bound N >= 0, N + 1 no more than most, whose arrays (count of them) fit in what
// remains.
bool Upper(ByteReader& r, std::size_t arrays, std::size_t most, std::size_t& n) {
    qint32 upper = 0;
    // The sign is tested before the cast: -1 as an unsigned number plus 1 wraps to 0 and would
    // pass the limit as an empty array.
    if (!r.I32LE(upper) || upper < 0 || std::size_t(upper) + 1 > most) return false;
    n = std::size_t(upper) + 1;
    // Dividing avoids the overflow that multiplying n could bring. With 240 bytes left and 3
    // arrays, 240 / 8 / 3 = 10, so at most 10 values per array are accepted.
    return r.Remaining() / 8 / arrays >= n;
}

bool Curve(ByteReader& r, std::vector<double>& out) {
    std::size_t n = 0;
    // Upper yields at least 1, so a curve that was read is never empty.
    return Upper(r, 1, kMaxPoints, n) && Doubles(r, n, out);
}

bool Triple(ByteReader& r, std::vector<double>& a, std::vector<double>& b, std::vector<double>& c,
            std::size_t most = kMaxBandValues) {
    std::size_t n = 0;
    // Upper checks the room for all three arrays at once, before the first is read.
    return Upper(r, 3, most, n) && Doubles(r, n, a) && Doubles(r, n, b) && Doubles(r, n, c);
}

bool Curves(ByteReader& r, ResultCurves& c) {
    if (!Curve(r, c.IrCAmpLin) || !r.F64LE(c.IrCTime0)) return false;             // 10, 11
    // The order of the pointers is the order of the items. The time values sit between curves in
    // the file, so the curves can't be read in a single loop.
    for (auto* v : {&c.IrCMagn, &c.IrCPhaseRad, &c.IrCSMagn, &c.IrCSPhaseRad,   // 12..17
                    &c.TargetMagn, &c.PostEqMagn, &c.AeqAmpLin})                // 18
        if (!Curve(r, *v)) return false;
    if (!r.F64LE(c.AeqTime0) || !Curve(r, c.IrCEqAmpLin) || !r.F64LE(c.IrCEqTime0))  // 19..21
        return false;
    for (auto* v : {&c.AeqMagn, &c.IrCEqMagn, &c.IrCSEqMagn, &c.AeqPhaseRad,    // 22..29
                    &c.IrCEqPhaseRad, &c.IrCSEqPhaseRad, &c.IrCEqGrpDly, &c.IrCSEqGrpDly})
        if (!Curve(r, *v)) return false;
    return r.F64LE(c.DesignTimeOriginal[0]) && r.F64LE(c.DesignTimeOriginal[1]) &&  // 30..35
           r.F64LE(c.UnwrapOrigYMax) && r.F64LE(c.UnwrapOrigYMin) &&
           r.F64LE(c.GrpDlyOrigYMax) && r.F64LE(c.GrpDlyOrigYMin);
}

bool Grid(ByteReader& r, eqwizard::GridRows& out) { return Rows(r, out, kMaxRows); }

// Reads in one pass what the writing side splits between Design and DesignRest. The || and &&
// chains run left to right and stop at the first failure, which keeps the items in file order; on
// false, d is partly filled and must not be used.
bool Design(ByteReader& r, DesignState& d) {
    for (qint16& v : d.View.Words)
        if (!r.I16LE(v)) return false;
    if (!AeqMode(r, d.Mode) || !IrCut(r, d.IrCut) ||
        !FirOptions(r, d.Fir) || !IirOptions(r, d.Iir) ||
        !TargetHeader(r, d.Target))
        return false;
    for (PeqBandRecord& b : d.TargetBands)
        if (!PeqBand(r, b)) return false;
    if (!Grid(r, d.TargetEqRows) || !Grid(r, d.TargetSegRows) || !r.I16LE(d.TargetModified) ||
        !r.I16LE(d.TargetPreset) || !Codes(r, d.TargetName) ||
        !Triple(r, d.SegStart, d.SegStop, d.SegSlope))
        return false;
    for (PeqBandRecord& b : d.PostBands)
        if (!PeqBand(r, b)) return false;
    return Grid(r, d.PostRows) && r.I16LE(d.PostTargetModified) && r.I16LE(d.PostPreset) &&
           Codes(r, d.PostName) && Correction(r, d.MagnCorr) && Grid(r, d.MagnCorrRows) &&
           Correction(r, d.PhaseCorr) && Grid(r, d.PhaseCorrRows) &&
           Triple(r, d.SmoothMagnStart, d.SmoothMagnStop, d.SmoothMagnFraction) &&
           Grid(r, d.SmoothMagnRows) &&
           Triple(r, d.SmoothPhaseStart, d.SmoothPhaseStop, d.SmoothPhaseFraction) &&
           Grid(r, d.SmoothPhaseRows) && r.I16LE(d.ResetUnusedFilters);
}

}  // namespace

std::optional<std::vector<quint8>> Encode(const AeqProject& p) {
    // An empty block would be written with an upper bound of -1, which Decode refuses.
    if (p.EncodedBlock.empty() || p.EncodedBlock.size() > kMaxBlockBytes || !Fits(p))
        return std::nullopt;
    ByteWriter w;
    w.I16LE(kVersion);                                       // 1
    w.I32LE(qint32(p.EncodedBlock.size() - 1));              // 2
    w.Put(p.EncodedBlock);                                   // 3
    // The default limit of Triple is meant for bands, so the impulse response passes its own.
    if (!Triple(w, p.IrFreq, p.IrResp1, p.IrResp2, kMaxIrPoints)) return std::nullopt;  // 4..7
    Codes(w, p.IrName);                                      // 8, 9
    const ResultCurves& c = p.Curves;
    Curve(w, c.IrCAmpLin);                                   // 10
    w.F64LE(c.IrCTime0);                                     // 11
    for (const auto* v : {&c.IrCMagn, &c.IrCPhaseRad, &c.IrCSMagn, &c.IrCSPhaseRad,
                          &c.TargetMagn, &c.PostEqMagn, &c.AeqAmpLin})  // 12..18
        Curve(w, *v);
    w.F64LE(c.AeqTime0);                                     // 19
    Curve(w, c.IrCEqAmpLin);                                 // 20
    w.F64LE(c.IrCEqTime0);                                   // 21
    for (const auto* v : {&c.AeqMagn, &c.IrCEqMagn, &c.IrCSEqMagn, &c.AeqPhaseRad,
                          &c.IrCEqPhaseRad, &c.IrCSEqPhaseRad, &c.IrCEqGrpDly,
                          &c.IrCSEqGrpDly})                  // 22..29
        Curve(w, *v);
    for (double v : {c.DesignTimeOriginal[0], c.DesignTimeOriginal[1], c.UnwrapOrigYMax,
                     c.UnwrapOrigYMin, c.GrpDlyOrigYMax, c.GrpDlyOrigYMin})  // 30..35
        w.F64LE(v);
    Design(w, p.Design);                                     // 36..47
    // The bytes written so far are dropped with w, so a caller gets a whole file or nothing.
    if (!DesignRest(w, p.Design)) return std::nullopt;       // 48..62
    return w.Take();
}

DecodeError CheckHead(std::span<const quint8> head, qint64 fileSize) {
    ByteReader r(head);
    qint16 version = 0;
    if (!r.I16LE(version)) return DecodeError::Damaged;
    // Compared before any length is looked at, so a file of another version is not reported as
    // Damaged because its items are laid out differently.
    if (version != kVersion) return DecodeError::WrongVersion;
    // Items 2 to 5: the block's and the impulse response's upper bounds, each within its most
    // and within what the file holds.
    qint32 upper = 0, irUpper = 0;
    // The block is only stepped over; its content is not judged here. With the largest block,
    // 26624 bytes, the second upper bound ends at 2 + 4 + 26624 + 4 = 26634, which is kHeadBytes,
    // so a head of that length reaches it for every accepted block.
    if (!r.I32LE(upper) || upper < 0 || std::size_t(upper) + 1 > kMaxBlockBytes ||
        !r.Skip(std::size_t(upper) + 1) || !r.I32LE(irUpper) || irUpper < 0 ||
        std::size_t(irUpper) + 1 > kMaxIrPoints)
        return DecodeError::Damaged;
    // Adds up the version, the two upper bounds, the block and three arrays of doubles. With 1000
    // block bytes and 8192 points that is 2 + 4 + 1000 + 4 + 196608 = 197618 bytes. The items
    // after these are not counted, so a file that passes can still fail in Decode. The sum is made
    // in 64 bits so that large bounds can't overflow it.
    const qint64 least = 2 + 4 + qint64(upper) + 1 + 4 + 3 * 8 * (qint64(irUpper) + 1);
    return least <= fileSize ? DecodeError::None : DecodeError::Damaged;
}

std::optional<AeqProject> Decode(std::span<const quint8> bytes, DecodeError* error) {
    // Gives every refusal the same exit; error may be null when the caller doesn't need the
    // reason.
    auto fail = [error](DecodeError e) -> std::optional<AeqProject> {
        if (error) *error = e;
        return std::nullopt;
    };
    ByteReader r(bytes);
    qint16 version = 0;
    if (!r.I16LE(version)) return fail(DecodeError::Damaged);
    if (version != kVersion) return fail(DecodeError::WrongVersion);
    // Filled locally, so a failure halfway through discards what was read.
    AeqProject p;
    qint32 upper = 0;
    if (!r.I32LE(upper) || upper < 0 || std::size_t(upper) + 1 > kMaxBlockBytes ||
        std::size_t(upper) + 1 > r.Remaining() || !r.Take(std::size_t(upper) + 1, p.EncodedBlock))
        return fail(DecodeError::Damaged);
    // The chain follows the order in which Encode writes. Bytes left after item 62 count as
    // Damaged, since the format has no trailer.
    if (!Triple(r, p.IrFreq, p.IrResp1, p.IrResp2, kMaxIrPoints) || !Codes(r, p.IrName) ||
        !Curves(r, p.Curves) || !Design(r, p.Design) || r.Remaining() != 0)
        return fail(DecodeError::Damaged);
    if (error) *error = DecodeError::None;
    return p;
}

}  // namespace AeqProjectFile
