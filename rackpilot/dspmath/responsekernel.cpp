// The response kernels. Each loop body is written once (always inlined) and compiled three
// times: for the baseline CPU, for x86-64-v3 (AVX2 + FMA) and for x86-64-v4 (AVX-512); the best
// build the CPU supports is picked at first use. The loops run over points innermost, in blocks
// that stay in the first-level cache.
#include "rackpilot/dspmath/responsekernel.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>

// Forced inlining is what makes the three builds differ: a body pulled into a wrapper with a
// target attribute is compiled for that target. Left as an ordinary function, it would be compiled
// once for the baseline and merely called from the vector wrappers.
#define RK_INLINE inline __attribute__((always_inline))
// Asks for the loop to be vectorised: GCC's no-overlap promise, Clang's vectorise hint.
#if defined(__clang__)
#define RK_IVDEP _Pragma("clang loop vectorize(enable)")
#else
#define RK_IVDEP _Pragma("GCC ivdep")
#endif

namespace ResponseKernel {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2.0 * std::numbers::pi;
// Compared against squared magnitudes, which spares a square root at each point.
constexpr double kFloorPower = kFloorAmplitude * kFloorAmplitude;
constexpr double kDbPerNeper = 10.0 / std::numbers::ln10;  // 10 log10(q) = kDbPerNeper ln(q)
// Points per block. MultiplyBody touches five product arrays and four angle arrays, so a block
// takes 9 x 256 x 8 bytes = 18 KiB; a larger block soon spills out of a 32 KiB cache.
constexpr std::size_t kBlock = 256;

// The grid shared by all kernels, as cosines and sines of w and 2w. BuildAngles fills it and must
// run first: the section loops are bounded by its size, so an empty grid yields no points.
GridAngles g_angles;

// ln x for positive normal x: x = m 2^e with m in [sqrt(1/2), sqrt(2)), then
// ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172, by its series to s^19.
RK_INLINE double LnBody(double x) {
    // Replacing the exponent field by 1023 leaves the mantissa as m in [1, 2). A zero, subnormal,
    // infinite or negative x breaks this split, so callers clamp first.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    // The exponent as a double without an integer conversion: 2^52 + e in the mantissa.
    double e = std::bit_cast<double>((bits >> 52) | 0x4330000000000000ull) -
               (4503599627370496.0 + 1023.0);
    // Halving the upper part of the range centres m on 1 and keeps s small. For x = 1.5: m becomes
    // 0.75 and e becomes 1, s = -0.25 / 1.75 = -0.1429, and ln 2 - 0.2877 = 0.4055.
    const bool high = m > std::numbers::sqrt2;
    const double half = m * 0.5, next = e + 1.0;  // both taken, then selected: no branch
    m = high ? half : m;
    e = high ? next : e;
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    // Horner form of atanh(s) / s in z = s^2. The first term left out, 2 s^21 / 21, is below 1e-17
    // at the largest |s|, so more terms would not change the result.
    double p = 1.0 / 19.0;
    p = p * z + 1.0 / 17.0;
    p = p * z + 1.0 / 15.0;
    p = p * z + 1.0 / 13.0;
    p = p * z + 1.0 / 11.0;
    p = p * z + 1.0 / 9.0;
    p = p * z + 1.0 / 7.0;
    p = p * z + 1.0 / 5.0;
    p = p * z + 1.0 / 3.0;
    p = p * z + 1.0;
    return e * std::numbers::ln2 + 2.0 * s * p;
}

// atan2 folded to t = min / max in [0, 1], then to |u| <= tan(pi / 8) by
// atan t = pi / 4 + atan((t - 1) / (t + 1)), then the series of atan u to u^31. (0, 0) gives 0;
// (0, x < 0) gives pi.
RK_INLINE double Atan2Body(double y, double x) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    // A steep point has its axes swapped so that the quotient stays at or below 1; the swap is
    // undone below by pi / 2 - r.
    const bool steep = ay > ax;
    const double lo = steep ? ax : ay;
    const double hi = steep ? ay : ax;
    // One division: u = t, or (t - 1) / (t + 1) = (lo - hi) / (lo + hi) above tan(pi / 8).
    const bool upper = lo > 0.41421356237309503 * hi;
    const double num = upper ? lo - hi : lo;
    const double den = upper ? lo + hi : (hi > 0.0 ? hi : 1.0);  // (0, 0) gives 0
    const double u = num / den;
    const double z = u * u;
    // Alternating series of atan(u) / u in z. At |u| = tan(pi / 8) the first omitted term, u^33 /
    // 33, is about 7e-15 rad.
    double p = -1.0 / 31.0;
    p = p * z + 1.0 / 29.0;
    p = p * z - 1.0 / 27.0;
    p = p * z + 1.0 / 25.0;
    p = p * z - 1.0 / 23.0;
    p = p * z + 1.0 / 21.0;
    p = p * z - 1.0 / 19.0;
    p = p * z + 1.0 / 17.0;
    p = p * z - 1.0 / 15.0;
    p = p * z + 1.0 / 13.0;
    p = p * z - 1.0 / 11.0;
    p = p * z + 1.0 / 9.0;
    p = p * z - 1.0 / 7.0;
    p = p * z + 1.0 / 5.0;
    p = p * z - 1.0 / 3.0;
    p = p * z + 1.0;
    // The folds are undone in reverse order: eighth turn, diagonal, left half plane, lower half
    // plane. For y = 1, x = -1: u = 0, r = pi / 4, mirrored to 3 pi / 4. Swapping two of these
    // steps gives wrong quadrants.
    double r = (upper ? kPi / 4.0 : 0.0) + u * p;
    const double flipped = kPi / 2.0 - r;
    r = steep ? flipped : r;
    const double mirrored = kPi - r;
    r = x < 0.0 ? mirrored : r;
    const double negated = -r;
    // The test is on value, not on the sign bit: y = -0.0 with x < 0 gives +pi, where std::atan2
    // gives -pi. A tiny negative y can still round to -pi.
    return y < 0.0 ? negated : r;
}

// Brings a power ratio into the range LnBody needs. Zero becomes DBL_MIN, about -3076.5 dB, and
// infinity becomes DBL_MAX. The first comparison is written so that a NaN fails it and takes
// DBL_MIN.
RK_INLINE double Clamp(double q) {
    q = q > DBL_MIN ? q : DBL_MIN;  // NaN too
    return q < DBL_MAX ? q : DBL_MAX;
}

// A section in the form the loops use. Section holds its feedback terms with the opposite sign, so
// Fb1 = 0.5 stands for the denominator 1 - 0.5 z^-1 and is negated here once instead of at each
// point.
struct Coefs {
    double b0, b1, b2, a1, a2;  // denominator 1 + a1 z^-1 + a2 z^-2
    explicit Coefs(const Section& s) : b0(s.B0), b1(s.B1), b2(s.B2), a1(-s.Fb1), a2(-s.Fb2) {}
};

// Numerator and denominator of one section at one point, z^-1 = cos w - j sin w.
struct Eval {
    // Real and imaginary parts, numerator first. They are kept apart so that the division can wait
    // until the end of a cascade.
    double nr, ni, dr, di;
};
// c1, s1 are the cosine and sine of w, and c2, s2 those of 2w. The imaginary parts are negative
// because the powers of z are negative.
RK_INLINE Eval Evaluate(const Coefs& c, double c1, double s1, double c2, double s2) {
    return {c.b0 + c.b1 * c1 + c.b2 * c2, -(c.b1 * s1 + c.b2 * s2), 1.0 + c.a1 * c1 + c.a2 * c2,
            -(c.a1 * s1 + c.a2 * s2)};
}
// True where the section's gain is at or below kFloorAmplitude, or where its denominator vanishes.
// Multiplying the limit by dd avoids a division by zero; the second test is needed because nn > 0
// with dd = 0 passes the first. The single | evaluates both sides and keeps the loop free of
// branches.
RK_INLINE bool AtFloor(const Eval& v) {
    const double nn = v.nr * v.nr + v.ni * v.ni;
    const double dd = v.dr * v.dr + v.di * v.di;
    return (nn <= kFloorPower * dd) | (dd == 0.0);
}

// Multiplies the sections into the running numerator and denominator of each point. No level or
// phase is formed here, so a cascade costs one logarithm and one arctangent per point, in
// FinishBody, however many sections it has.
RK_INLINE void MultiplyBody(Product& p, std::span<const Section> sections) {
    const GridAngles& g = g_angles;
    const std::size_t n = std::min(p.Size(), g.Size());
    double* __restrict nrA = p.Nr.data();
    double* __restrict niA = p.Ni.data();
    double* __restrict drA = p.Dr.data();
    double* __restrict diA = p.Di.data();
    double* __restrict fl = p.Floor.data();
    const double* __restrict c1A = g.Cos1.data();
    const double* __restrict s1A = g.Sin1.data();
    const double* __restrict c2A = g.Cos2.data();
    const double* __restrict s2A = g.Sin2.data();
    // Each block takes all sections before the next block starts, so its data is loaded into the
    // cache once rather than once per section.
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t stop = std::min(n, start + kBlock);
        for (const Section& section : sections) {
            const Coefs c(section);
RK_IVDEP
            for (std::size_t k = start; k < stop; ++k) {
                const Eval v = Evaluate(c, c1A[k], s1A[k], c2A[k], s2A[k]);
                // Old values are copied first because both parts of a complex product need both
                // old parts.
                const double nr = nrA[k], ni = niA[k], dr = drA[k], di = diA[k];
                nrA[k] = nr * v.nr - ni * v.ni;
                niA[k] = nr * v.ni + ni * v.nr;
                drA[k] = dr * v.dr - di * v.di;
                diA[k] = dr * v.di + di * v.dr;
                // The flag only ever goes up here: one section at the floor marks the point
                // whatever the other sections do.
                fl[k] = AtFloor(v) ? 1.0 : fl[k];
            }
        }
    }
}

// Swaps one section of a finished product by multiplying with new / old, so the cost does not
// depend on the length of the cascade. Points where the quotient or the floor flag cannot be
// settled this way are marked in redo.
RK_INLINE void ReplaceBody(Product& p, const Section& oldSection, const Section& newSection,
                           double* __restrict redo) {
    const GridAngles& g = g_angles;
    const std::size_t n = std::min(p.Size(), g.Size());
    const Coefs o(oldSection), c(newSection);
    double* __restrict nrA = p.Nr.data();
    double* __restrict niA = p.Ni.data();
    double* __restrict drA = p.Dr.data();
    double* __restrict diA = p.Di.data();
    const double* __restrict fl = p.Floor.data();
    const double* __restrict c1A = g.Cos1.data();
    const double* __restrict s1A = g.Sin1.data();
    const double* __restrict c2A = g.Cos2.data();
    const double* __restrict s2A = g.Sin2.data();
RK_IVDEP
    for (std::size_t k = 0; k < n; ++k) {
        const Eval a = Evaluate(o, c1A[k], s1A[k], c2A[k], s2A[k]);
        const Eval b = Evaluate(c, c1A[k], s1A[k], c2A[k], s2A[k]);
        // new / old = new x conj(old) / |old|^2, for numerator and denominator alike.
        const double an = a.nr * a.nr + a.ni * a.ni;
        const double ad = a.dr * a.dr + a.di * a.di;
        // An old factor close to zero cannot be divided out again. The comparisons are negated so
        // that a NaN counts as tiny as well.
        const bool tiny = !(an > 1e-280) | !(ad > 1e-280);
        // Dividing by 1 instead keeps the arithmetic finite; the value is of no use and the point
        // is marked for redo below.
        const double inN = 1.0 / (tiny ? 1.0 : an);
        const double inD = 1.0 / (tiny ? 1.0 : ad);
        const double rnr = (b.nr * a.nr + b.ni * a.ni) * inN;
        const double rni = (b.ni * a.nr - b.nr * a.ni) * inN;
        const double rdr = (b.dr * a.dr + b.di * a.di) * inD;
        const double rdi = (b.di * a.dr - b.dr * a.di) * inD;
        const double nr = nrA[k], ni = niA[k], dr = drA[k], di = diA[k];
        nrA[k] = nr * rnr - ni * rni;
        niA[k] = nr * rni + ni * rnr;
        drA[k] = dr * rdr - di * rdi;
        diA[k] = dr * rdi + di * rdr;
        // Floor points are redone even if the quotient is good. The flag records only that some
        // section was at the floor, not which one, so only a pass over all sections can tell
        // whether it still holds.
        redo[k] = (int(tiny) | int(fl[k] != 0.0) | int(AtFloor(a)) | int(AtFloor(b))) ? 1.0 : 0.0;
    }
}

// Turns products into dB and wrapped radians. It does not read the Floor flags, so a flagged point
// gets the level of the plain product.
RK_INLINE void FinishBody(const Product& p, double* __restrict db, double* __restrict rad) {
    const std::size_t n = p.Size();
    const double* __restrict nrA = p.Nr.data();
    const double* __restrict niA = p.Ni.data();
    const double* __restrict drA = p.Dr.data();
    const double* __restrict diA = p.Di.data();
    for (std::size_t k = 0; k < n; ++k) {
        const double nr = nrA[k], ni = niA[k], dr = drA[k], di = diA[k];
        // Both parts of the ratio are powers, hence 10 log10 and no square root. A 0 / 0 gives a
        // NaN, which Clamp turns into the lowest level.
        const double q = (nr * nr + ni * ni) / (dr * dr + di * di);
        db[k] = kDbPerNeper * LnBody(Clamp(q));
        // arg(N / D) = arg(N conj(D)).
        const double r = Atan2Body(ni * dr - nr * di, nr * dr + ni * di);
        // Atan2Body can return exactly -pi; a full turn moves it to +pi, which keeps the range
        // (-pi, pi].
        rad[k] = r <= -kPi ? r + kTurn : r;
    }
}

// The curve of a single section on its own. n must not exceed the grid size; SectionCurve sees to
// that.
RK_INLINE void SectionBody(const Section& s, double* __restrict db, double* __restrict rad,
                           std::size_t n) {
    const GridAngles& g = g_angles;
    const Coefs c(s);
    const double* __restrict c1A = g.Cos1.data();
    const double* __restrict s1A = g.Sin1.data();
    const double* __restrict c2A = g.Cos2.data();
    const double* __restrict s2A = g.Sin2.data();
    for (std::size_t k = 0; k < n; ++k) {
        const Eval v = Evaluate(c, c1A[k], s1A[k], c2A[k], s2A[k]);
        const double nn = v.nr * v.nr + v.ni * v.ni;
        const double dd = v.dr * v.dr + v.di * v.di;
        const double level = kDbPerNeper * LnBody(Clamp(nn / dd));
        // Stores the constant itself, not a computed level, because SumsBody recognises floor
        // points by exact equality with kFloorDb.
        db[k] = AtFloor(v) ? kFloorDb : level;
        rad[k] = Atan2Body(v.ni * v.dr - v.nr * v.di, v.nr * v.dr + v.ni * v.di);
    }
}

// Takes one section's curve out of a running sum of levels and phases and puts another in. Returns
// whether an old or new level was the floor at any point.
RK_INLINE bool SumsBody(double* __restrict db, double* __restrict rad, const double* __restrict od,
                        const double* __restrict orad, const double* __restrict nd,
                        const double* __restrict nrad, std::size_t n) {
    std::int64_t floors = 0;
RK_IVDEP
    for (std::size_t k = 0; k < n; ++k) {
        db[k] += nd[k] - od[k];
        // Each term lies in (-pi, pi]: the sum is within three half turns of zero.
        double r = rad[k] - orad[k] + nrad[k];
        // Folds the sum back into one turn. With rad = 3, old = -3 and new = 3 the sum is 9, and 9
        // - 6.283 = 2.717. Keeping the sum folded is what bounds it at the next replacement.
        r = r > kPi ? r - kTurn : r;
        r = r > kPi ? r - kTurn : r;
        r = r <= -kPi ? r + kTurn : r;
        r = r <= -kPi ? r + kTurn : r;
        rad[k] = r;
        // Collected with | instead of an early return, so every point is updated even after a
        // floor value was seen.
        floors |= std::int64_t((od[k] == kFloorDb) | (nd[k] == kFloorDb));
    }
    return floors != 0;
}

// x folded into (-pi, pi] (a value already there kept bit for bit), in single degrees.
RK_INLINE float FoldDegrees(double x) {
    constexpr double kDegrees = 57.2957795130823;
    // Whole turns to remove, counted so that +pi stays and -pi becomes +pi. For x = 4: ceil(0.137)
    // = 1, so w = 4 - 6.283 = -2.283 rad, or -130.8 degrees.
    double w = x - kTurn * std::ceil((x - kPi) / kTurn);
    // Rounding in the division can leave w just outside the range at either end; one more turn
    // settles it.
    w = w <= -kPi ? w + kTurn : w;
    w = w > kPi ? w - kTurn : w;
    const bool inside = (x > -kPi) & (x <= kPi);
    return float((inside ? x : w) * kDegrees);
}

RK_INLINE void DegreesBody(const double* __restrict rad, float* __restrict out, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) out[k] = FoldDegrees(rad[k]);
}

RK_INLINE void SingleBody(const double* __restrict in, float* __restrict out, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) out[k] = float(in[k]);
}

// A channel total: (db + level) [+ FIR dB], (rad + turn) [+ FIR phase where taken], stored as
// single dB and single degrees folded into one turn.
RK_INLINE void TotalBody(const double* __restrict db, const double* __restrict rad, double level,
                         double turn, const float* __restrict fm, const float* __restrict fp,
                         bool gate, float gateDb, float* __restrict outM,
                         float* __restrict outDeg, std::size_t n) {
    // No FIR term: fp is not looked at either, since both pointers come from the same FirTerm.
    if (!fm) {
        for (std::size_t k = 0; k < n; ++k) {
            outM[k] = float(db[k] + level);
            outDeg[k] = FoldDegrees(rad[k] + turn);
        }
        return;
    }
    for (std::size_t k = 0; k < n; ++k) {
        // Summed in double and rounded to single once, on storing.
        const double m = db[k] + level + double(fm[k]);
        const double p = rad[k] + turn;
        // With the gate on, the FIR phase counts only where the FIR level reaches gateDb, while
        // its level is added at every point. With gateDb = -60, a point at -80 dB lowers the total
        // by 80 dB but leaves the phase alone. Point 0 takes the phase regardless of the gate.
        const bool take = !gate | (k == 0) | (fm[k] >= gateDb);
        outM[k] = float(m);
        outDeg[k] = FoldDegrees(take ? p + double(fp[k]) : p);
    }
}

// True when every point from the second on is finite and within pi of the point before, and
// the first is finite and within pi of previous (unless it is point 0 of the curve).
RK_INLINE bool QuietBody(const double* in, double previous, bool first, std::size_t n) {
    // Needs n >= 1, which UnwrapBody's blocks guarantee. Each condition is negated so that a NaN
    // reads as loud and sends the block to the careful loop.
    std::int64_t loud = int(!(std::fabs(in[0]) <= DBL_MAX)) |
                        int(!first && !(std::fabs(in[0] - previous) < kPi));
    // The whole block is tested without an early exit, which leaves a plain loop that can be
    // vectorised.
    for (std::size_t k = 1; k < n; ++k)
        loud |= std::int64_t(!(std::fabs(in[k]) <= DBL_MAX) | !(std::fabs(in[k] - in[k - 1]) < kPi));
    return loud == 0;
}

// The unwrap of in into out (the same array, or single-precision points): adds the multiple of
// 2 pi to each point that keeps it within pi of the last finite point before it. A block whose
// points all stay within pi of each other only takes the running offset.
template <class Out>
RK_INLINE void UnwrapBody(const double* in, Out* out, std::size_t n) {
    // offset is the sum of turns added so far, and previous the last finite input before that
    // offset. Input and output may be the same array, so there is no __restrict here and previous
    // is a copy: in[k - 1] may already hold an unwrapped value.
    double offset = 0.0;
    double previous = 0.0;
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t stop = std::min(n, start + kBlock);
        // In a quiet block no step reaches pi, so the offset cannot change inside it and the
        // per-point test can be skipped.
        if (QuietBody(in + start, previous, start == 0, stop - start)) {
            previous = in[stop - 1];  // read before out may overwrite it
            for (std::size_t k = start; k < stop; ++k) out[k] = Out(in[k] + offset);
            continue;
        }
        for (std::size_t k = start; k < stop; ++k) {
            const double wrapped = in[k];
            const double jump = wrapped - previous;
            // From 3.0 to -3.0 the jump is -6, which rounds to -1 turn; offset grows by 6.283 and
            // the point becomes 3.283, close to 3.0 again. Point 0 has no predecessor and is left
            // as it is.
            if (k > 0 && std::fabs(jump) >= kPi) offset -= kTurn * std::round(jump / kTurn);
            // A NaN leaves previous alone, so the next good point is compared with the last good
            // one and the gap does not break the curve.
            if (std::isfinite(wrapped)) previous = wrapped;
            out[k] = Out(wrapped + offset);
        }
    }
}

// The builds of each kernel.
#define RK_KERNELS(Suffix, Attr)                                                                 \
    Attr void Multiply##Suffix(Product& p, std::span<const Section> s) { MultiplyBody(p, s); }   \
    Attr void Replace##Suffix(Product& p, const Section& a, const Section& b, double* r) {       \
        ReplaceBody(p, a, b, r);                                                                 \
    }                                                                                            \
    Attr void Finish##Suffix(const Product& p, double* db, double* rad) {                        \
        FinishBody(p, db, rad);                                                                  \
    }                                                                                            \
    Attr void Section##Suffix(const Section& s, double* db, double* rad, std::size_t n) {        \
        SectionBody(s, db, rad, n);                                                              \
    }                                                                                            \
    Attr void Degrees##Suffix(const double* rad, float* out, std::size_t n) {                    \
        DegreesBody(rad, out, n);                                                                \
    }                                                                                            \
    Attr bool Sums##Suffix(double* db, double* rad, const double* od, const double* orad,        \
                           const double* nd, const double* nrad, std::size_t n) {                \
        return SumsBody(db, rad, od, orad, nd, nrad, n);                                         \
    }                                                                                            \
    Attr void Single##Suffix(const double* in, float* out, std::size_t n) {                      \
        SingleBody(in, out, n);                                                                  \
    }                                                                                            \
    Attr void Total##Suffix(const double* db, const double* rad, double level, double turn,      \
                            const float* fm, const float* fp, bool gate, float gateDb,           \
                            float* outM, float* outDeg, std::size_t n) {                         \
        TotalBody(db, rad, level, turn, fm, fp, gate, gateDb, outM, outDeg, n);                  \
    }                                                                                            \
    Attr void UnwrapF##Suffix(const double* in, float* out, std::size_t n) {                     \
        UnwrapBody(in, out, n);                                                                  \
    }                                                                                            \
    Attr void UnwrapD##Suffix(const double* in, double* out, std::size_t n) {                    \
        UnwrapBody(in, out, n);                                                                  \
    }                                                                                            \
    constexpr Kernels k##Suffix {                                                                \
        Multiply##Suffix, Replace##Suffix, Finish##Suffix, Section##Suffix, Degrees##Suffix,     \
            Sums##Suffix, Single##Suffix, Total##Suffix, UnwrapF##Suffix, UnwrapD##Suffix        \
    }

// The kernels of one build. RK_KERNELS fills this by position, so the order of the fields must
// match its list. Degrees, Single and UnwrapF have the same signature: swapping two of them would
// compile and give wrong curves.
struct Kernels {
    void (*Multiply)(Product&, std::span<const Section>);
    void (*Replace)(Product&, const Section&, const Section&, double*);
    void (*Finish)(const Product&, double*, double*);
    void (*SectionCurve)(const Section&, double*, double*, std::size_t);
    void (*Degrees)(const double*, float*, std::size_t);
    bool (*Sums)(double*, double*, const double*, const double*, const double*, const double*,
                 std::size_t);
    void (*Single)(const double*, float*, std::size_t);
    void (*Total)(const double*, const double*, double, double, const float*, const float*, bool,
                  float, float*, float*, std::size_t);
    void (*UnwrapF)(const double*, float*, std::size_t);
    void (*UnwrapD)(const double*, double*, std::size_t);
};

// The empty attribute leaves the compiler's own target settings in force.
RK_KERNELS(Base, );

#if defined(__x86_64__) && defined(__GNUC__)
#define RK_VECTOR_BUILD 1
// These builds may fuse a multiply and an add into one rounding, so their results can differ from
// the baseline in the last bits.
RK_KERNELS(V3, __attribute__((target("arch=x86-64-v3"))));
RK_KERNELS(V4, __attribute__((target("arch=x86-64-v4"))));
// Whether this CPU can run a build. The AVX-512 build needs five AVX-512 subsets on top of the
// AVX2 test, so a CPU that passes for Avx512 passes for Avx2 too.
bool CpuHas(Build b) {
    __builtin_cpu_init();
    const bool v3 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    const bool v4 = v3 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                    __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw") &&
                    __builtin_cpu_supports("avx512cd");
    return b == Build::Baseline || (b == Build::Avx2 && v3) || (b == Build::Avx512 && v4);
}
#else
#define RK_VECTOR_BUILD 0
bool CpuHas(Build b) { return b == Build::Baseline; }
#endif

// Looks up the table without asking the CPU, so check CpuHas first: an instruction the CPU lacks
// ends the program.
const Kernels& KernelsOf(Build b) {
#if RK_VECTOR_BUILD
    if (b == Build::Avx512) return kV4;
    if (b == Build::Avx2) return kV3;
#endif
    (void)b;
    return kBase;
}

// Tried from the widest build down; the first that the CPU supports wins.
Build BestBuild() {
    for (Build b : {Build::Avx512, Build::Avx2})
        if (CpuHas(b)) return b;
    return Build::Baseline;
}

// The build in use; chosen once from the CPU, switched only by UseBuild.
Build g_build = Build::Baseline;
// Null until the first kernel call or UseBuild. Until then g_build is only a placeholder, so read
// it through ActiveBuild.
const Kernels* g_active = nullptr;

// The automatic pick happens only while no table is set; a UseBuild before the first kernel call
// therefore stands.
const Kernels& Active() {
    if (!g_active) {
        g_build = BestBuild();
        g_active = &KernelsOf(g_build);
    }
    return *g_active;
}

// Point 0 of a grid that starts at 0 Hz: every section reads as the floor with phase 0 there.
bool FirstPointIsZeroHz() { return g_angles.Size() > 0 && g_angles.Sin1[0] == 0.0 && g_angles.Cos1[0] == 1.0; }

}  // namespace

// Sets the grid for all later calls. Products and curves computed on earlier angles do not follow
// and have to be built again.
void BuildAngles(std::span<const float> frequencies) {
    const std::size_t n = frequencies.size();
    g_angles.Cos1.resize(n);
    g_angles.Sin1.resize(n);
    g_angles.Cos2.resize(n);
    g_angles.Sin2.resize(n);
    const double c = kPi / 48000.0;
    for (std::size_t k = 0; k < n; ++k) {
        const double f = frequencies[k];
        // w = 2 pi f / 48000, so the angles hold for a 48000 Hz sample rate. At f = 12000, w = pi
        // / 2, giving Cos1 near 0, Sin1 = 1 and Cos2 = -1. At f = 0 the results are exactly 1 and
        // 0, which FirstPointIsZeroHz relies on.
        const double w = f * (2.0 * c);
        const double w2 = f * (4.0 * c);
        g_angles.Cos1[k] = std::cos(w);
        g_angles.Sin1[k] = std::sin(w);
        g_angles.Cos2[k] = std::cos(w2);
        g_angles.Sin2[k] = std::sin(w2);
    }
}

const GridAngles& Angles() { return g_angles; }

// The empty cascade: 1 over 1, which is 0 dB and phase 0, with no floor flags. Call it before the
// first MultiplySections, which multiplies into whatever the product holds.
void Product::Reset(std::size_t points) {
    Nr.assign(points, 1.0);
    Ni.assign(points, 0.0);
    Dr.assign(points, 1.0);
    Di.assign(points, 0.0);
    Floor.assign(points, 0.0);
}

void MultiplySections(Product& p, std::span<const Section> sections) {
    // Without sections the product stays as it is; in particular, point 0 gets no floor flag from
    // an empty cascade.
    if (sections.empty() || p.Size() == 0) return;
    Active().Multiply(p, sections);
    if (FirstPointIsZeroHz()) p.Floor[0] = 1.0;
}

// old must carry the coefficients that were multiplied into p, or the quotient removes the wrong
// factor. The indices returned in recompute, in ascending order, are not valid in p until
// RebuildPoint has run for each with the full new list of sections.
void ReplaceSection(Product& p, const Section& old, const Section& now,
                    std::vector<int>& recompute) {
    recompute.clear();
    const std::size_t n = std::min(p.Size(), g_angles.Size());
    // The buffer lives in the product, so repeated replacements on the same grid need no new
    // allocation.
    std::vector<double>& redo = p.Redo;
    redo.resize(n);
    Active().Replace(p, old, now, redo.data());
    // At 0 Hz the floor comes from a rule and not from the coefficients, so the kernel cannot see
    // it.
    if (n > 0 && FirstPointIsZeroHz()) redo[0] = 1.0;
    for (std::size_t k = 0; k < n; ++k)
        if (redo[k] != 0.0) recompute.push_back(int(k));
}

// Computes one point from all sections, starting at 1 over 1. Unlike the kernels it writes the
// floor flag outright, so it can also clear one that no longer applies.
void RebuildPoint(Product& p, std::span<const Section> sections, std::size_t k) {
    const GridAngles& g = g_angles;
    if (k >= p.Size() || k >= g.Size()) return;
    double nr = 1.0, ni = 0.0, dr = 1.0, di = 0.0;
    bool floor = k == 0 && FirstPointIsZeroHz() && !sections.empty();
    for (const Section& s : sections) {
        const Eval v = Evaluate(Coefs(s), g.Cos1[k], g.Sin1[k], g.Cos2[k], g.Sin2[k]);
        const double tr = nr * v.nr - ni * v.ni, ti = nr * v.ni + ni * v.nr;
        const double ur = dr * v.dr - di * v.di, ui = dr * v.di + di * v.dr;
        nr = tr, ni = ti, dr = ur, di = ui;
        floor = floor || AtFloor(v);
    }
    p.Nr[k] = nr, p.Ni[k] = ni, p.Dr[k] = dr, p.Di[k] = di;
    p.Floor[k] = floor ? 1.0 : 0.0;
}

void FinishProduct(const Product& p, std::span<double> db, std::span<double> rad) {
    // With an output too short for the product nothing is written, and both spans keep their old
    // contents.
    if (db.size() < p.Size() || rad.size() < p.Size()) return;
    Active().Finish(p, db.data(), rad.data());
}

void SectionCurve(const Section& s, std::span<double> db, std::span<double> rad) {
    const std::size_t n = std::min({db.size(), rad.size(), g_angles.Size()});
    Active().SectionCurve(s, db.data(), rad.data(), n);
    // Overrides the computed value at 0 Hz, in line with the floor flag the products get there.
    if (n > 0 && FirstPointIsZeroHz()) {
        db[0] = kFloorDb;
        rad[0] = 0.0;
    }
}

// Points below first are left untouched, and the spans are cut to the shortest. False means that
// no floor value took part, or that there was nothing to do.
bool ReplaceInSums(std::span<double> db, std::span<double> rad, std::span<const double> oldDb,
                   std::span<const double> oldRad, std::span<const double> newDb,
                   std::span<const double> newRad, std::size_t first) {
    const std::size_t n =
        std::min({db.size(), rad.size(), oldDb.size(), oldRad.size(), newDb.size(), newRad.size()});
    if (first >= n) return false;
    return Active().Sums(db.data() + first, rad.data() + first, oldDb.data() + first,
                         oldRad.data() + first, newDb.data() + first, newRad.data() + first,
                         n - first);
}

void FoldToDegrees(std::span<const double> rad, std::span<float> degrees) {
    Active().Degrees(rad.data(), degrees.data(), std::min(rad.size(), degrees.size()));
}

void ToSingle(std::span<const double> in, std::span<float> out) {
    Active().Single(in.data(), out.data(), std::min(in.size(), out.size()));
}

void StoreTotal(std::span<const double> db, std::span<const double> rad, double level,
                double turn, const FirTerm* fir, std::span<float> outDb,
                std::span<float> outDegrees) {
    // The FIR arrays are not part of this minimum: when fir is given, its Db and Rad must hold at
    // least n values.
    const std::size_t n = std::min({db.size(), rad.size(), outDb.size(), outDegrees.size()});
    Active().Total(db.data(), rad.data(), level, turn, fir ? fir->Db : nullptr,
                   fir ? fir->Rad : nullptr, fir && fir->GatePhase, fir ? fir->GateDb : 0.0f,
                   outDb.data(), outDegrees.data(), n);
}

void Unwrap(std::span<double> rad) { Active().UnwrapD(rad.data(), rad.data(), rad.size()); }

// The offset is added in double and the sum is then rounded, so long phase curves do not gather
// single-precision error.
void UnwrapTo(std::span<const double> rad, std::span<float> out) {
    Active().UnwrapF(rad.data(), out.data(), std::min(rad.size(), out.size()));
}

// One point as the sum of the sections' own levels and phases, each floored separately. The phase
// is not folded and can pass pi; a k outside the grid gives 0 and 0.
void PointBySections(std::span<const Section> sections, std::size_t k, double& db, double& rad) {
    db = 0.0;
    rad = 0.0;
    const GridAngles& g = g_angles;
    if (k >= g.Size()) return;
    const bool zeroHz = k == 0 && FirstPointIsZeroHz();
    for (const Section& s : sections) {
        if (zeroHz) {
            // Each section adds its own floor here: three sections give three times kFloorDb, with
            // the phase left at 0.
            db += kFloorDb;
            continue;
        }
        const Eval v = Evaluate(Coefs(s), g.Cos1[k], g.Sin1[k], g.Cos2[k], g.Sin2[k]);
        const double nn = v.nr * v.nr + v.ni * v.ni;
        const double dd = v.dr * v.dr + v.di * v.di;
        // AtFloor is tested first and also covers dd = 0, so the division and the logarithm run
        // only on usable values.
        db += AtFloor(v) ? kFloorDb : 10.0 * std::log10(nn / dd);
        rad += std::atan2(v.ni * v.dr - v.nr * v.di, v.nr * v.dr + v.ni * v.di);
    }
}

// Scalar access to the kernels' own logarithm. There is no Clamp here, so x must be positive and
// normal.
double Ln(double x) { return LnBody(x); }
double Atan2(double y, double x) { return Atan2Body(y, x); }

// A build the CPU cannot run is refused with false, and the one in use stays.
bool UseBuild(Build build) {
    if (!CpuHas(build)) return false;
    g_build = build;
    g_active = &KernelsOf(build);
    return true;
}

// The result can be dropped: both the baseline and BestBuild's choice pass the CPU test.
void UseBaseline(bool baseline) { UseBuild(baseline ? Build::Baseline : BestBuild()); }

Build ActiveBuild() {
    // Called for its side effect: it makes the first choice if none was made, so g_build is valid
    // below.
    Active();
    return g_build;
}

bool BuildAvailable(Build build) { return CpuHas(build); }

bool VectorBuildActive() { return ActiveBuild() != Build::Baseline; }

const char* BuildName(Build build) {
    switch (build) {
        case Build::Avx512:
            return "x86-64-v4 (AVX-512)";
        case Build::Avx2:
            return "x86-64-v3 (AVX2 + FMA)";
        default:
            return "baseline";
    }
}

}  // namespace ResponseKernel
