// rackpilot/dspmath/responsekernel.h — the hot loops of the response curves: biquad sections
// evaluated as complex values over the plot grid, their running product, and the one
// 10 log10 |H|^2 and one atan2 per point at the end. Compiled for the vector units the CPU has
// (picked at run time); the baseline build gives the same results within 1e-6 dB and rad.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "rackpilot/dspmath/xoverslopes.h"

namespace ResponseKernel {

// H(z) = (B0 + B1 z^-1 + B2 z^-2) / (1 - Fb1 z^-1 - Fb2 z^-2), as FilterMath::BiquadCoefs.
using Section = Platform::PassSection;

// A section whose amplitude at a point is at most this reads as the curve floor there.
inline constexpr double kFloorAmplitude = 1e-10;
inline constexpr double kFloorDb = -200.0;

// cos and sin of w and 2w, w = 2 pi f / 48000, at every grid frequency.
struct GridAngles {
    std::vector<double> Cos1, Sin1, Cos2, Sin2;
    std::size_t Size() const { return Cos1.size(); }
};
// Builds the table from the grid frequencies (Hz); called once with the plot axis.
void BuildAngles(std::span<const float> frequencies);
const GridAngles& Angles();

// Running product of sections over the grid: numerator N and denominator D kept apart, so one
// division per point finishes it. Floor marks points where a section sits at the floor (its
// amplitude at most kFloorAmplitude); those points are finished by the caller, section by
// section, as the floor is per section.
struct Product {
    std::vector<double> Nr, Ni, Dr, Di;
    std::vector<double> Floor;  // 1 or 0 (doubles keep the loops in one vector width)
    std::vector<double> Redo;   // scratch of ReplaceSection
    std::size_t Size() const { return Nr.size(); }
    void Reset(std::size_t points);  // N = D = 1, no floor; keeps the buffers
};

// Multiplies every section into the product at every point.
void MultiplySections(Product& p, std::span<const Section> sections);
// Replaces one section of the product in place: N x new / old and D x new / old. Points where
// the old or the new section sits at the floor, or the old value is too small to divide by,
// are listed in recompute (indices; cleared first) for the caller to rebuild.
void ReplaceSection(Product& p, const Section& old, const Section& now,
                    std::vector<int>& recompute);
// Rebuilds point k of the product from all its sections (N, D and the floor mark).
void RebuildPoint(Product& p, std::span<const Section> sections, std::size_t k);
// Per point: db = 10 log10(|N|^2 / |D|^2), rad = arg(N / D) in (-pi, pi]. Floor points and
// points of a zero product are left as they are.
void FinishProduct(const Product& p, std::span<double> db, std::span<double> rad);

// In place, from point first on: db += newDb - oldDb, and rad = rad - oldRad + newRad folded
// back into (-pi, pi] (all phases wrapped on entry). True when oldDb or newDb sits at
// kFloorDb at one of those points (its phase there is rounding noise).
bool ReplaceInSums(std::span<double> db, std::span<double> rad, std::span<const double> oldDb,
                   std::span<const double> oldRad, std::span<const double> newDb,
                   std::span<const double> newRad, std::size_t first);

// One section's magnitude (dB, floor at kFloorDb, point 0 the floor) and wrapped phase
// (radians, point 0 is 0) at every grid point.
void SectionCurve(const Section& s, std::span<double> db, std::span<double> rad);

// Each angle folded into (-pi, pi] (one already there kept as it is), in single degrees.
void FoldToDegrees(std::span<const double> rad, std::span<float> degrees);

// Each point as single precision (min of the two sizes).
void ToSingle(std::span<const double> in, std::span<float> out);

// A FIR curve added to a channel total: dB everywhere, its phase (radians) at point 0 and,
// when gated, only where its dB is at least GateDb.
struct FirTerm {
    const float* Db = nullptr;
    const float* Rad = nullptr;
    bool GatePhase = false;
    float GateDb = 0.0f;
};
// outDb = db + level (+ FIR dB) and outDegrees = rad + turn (+ FIR phase where taken) folded
// into (-pi, pi], in single degrees, at each point (the smallest of the sizes; the FIR curves
// hold at least as many).
void StoreTotal(std::span<const double> db, std::span<const double> rad, double level,
                double turn, const FirTerm* fir, std::span<float> outDb,
                std::span<float> outDegrees);

// In place: adds the multiple of 2 pi to each point that keeps it within pi of the point before.
void Unwrap(std::span<double> rad);
// The same from rad into single-precision points (min of the two sizes).
void UnwrapTo(std::span<const double> rad, std::span<float> out);

// One point of the product's sections evaluated the plain way: the sum of each section's
// dB (with its floor) and wrapped phase, as the per-section curves give it.
void PointBySections(std::span<const Section> sections, std::size_t k, double& db, double& rad);

// Fast log (natural) and four-quadrant arctangent used by the kernels, exposed for tests:
// accurate to a few 1e-15 for positive normal x and for finite (y, x) not both zero.
double Ln(double x);
double Atan2(double y, double x);

// The builds of the kernels. UseBuild selects one the CPU supports (false, nothing changed,
// otherwise); the default is the best one.
enum class Build { Baseline, Avx2, Avx512 };
bool UseBuild(Build build);
bool BuildAvailable(Build build);
Build ActiveBuild();
const char* BuildName(Build build);
// Selects the baseline build (true) or the best one the CPU supports (false).
void UseBaseline(bool baseline);
bool VectorBuildActive();

}  // namespace ResponseKernel
