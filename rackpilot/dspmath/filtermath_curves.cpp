// Band and crossover response curves of FilterMath, with the band cache.
#include <algorithm>
#include <vector>

#include "platform/dspmath.h"
#include "rackpilot/dspmath/bandcurve.h"
#include "rackpilot/dspmath/channelresponse.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/dspmath/responsekernel.h"
#include "rackpilot/dspmath/xoverslopes.h"
#include "rackpilot/link/devicetables.h"

namespace BandCurve {
namespace {

// Work buffers of the curve routines, kept so that a drag allocates nothing.
struct Scratch {
    // Holds the curve of the single section being added; SumDb and SumRad hold the running totals
    // of the whole crossover.
    std::vector<double> Db = std::vector<double>(PlotCurves::kPoints);
    std::vector<double> Rad = std::vector<double>(PlotCurves::kPoints);
    std::vector<double> SumDb = std::vector<double>(PlotCurves::kPoints);
    std::vector<double> SumRad = std::vector<double>(PlotCurves::kPoints);
};
// One instance serves every crossover computation, so two of them must not run at the same time,
// and its contents last only until the next call of CrossoverCurve.
Scratch g_scratch;

// Values of the pass argument of CalcPassCoefs. CrossoverSections derives the same 0 and 1 from
// its filter argument, so the two places have to agree.
constexpr qint16 kLowPass = 1;
constexpr qint16 kHighPass = 0;

// Picks the coefficient routine by type code alone. Bypass is not looked at here, so a bypassed
// band still yields its real section and callers that care must test the flag themselves. Codes
// outside the list give kUnitySection.
FilterMath::BiquadCoefs Section(const FilterMath::FilterValues& v) {
    using namespace FilterMath;
    namespace T = PeqFilterType;
    switch (v.Code) {
        case T::Bell:
            return CalcBellCoefs(v.Freq, v.Q, v.Gain);
        case T::HiShelving1st:
        case T::HiShelving2nd:
        case T::HiShelvingVariQ:
        case T::LoShelving1st:
        case T::LoShelving2nd:
        case T::LoShelvingVariQ:
            return CalcShelfCoefs(v.Code, v.Freq, v.Q, v.Gain);
        case T::LowPass1st:
            // The fixed types pass a constant Q in place of v.Q: 1.0 for first order, and 0.707
            // for second order, the Butterworth value that is 3 dB down at v.Freq. Only the VariQ
            // types use the band's own Q.
            return CalcPassCoefs(1, kLowPass, v.Freq, 1.0);
        case T::LowPass2nd:
            return CalcPassCoefs(2, kLowPass, v.Freq, 0.707);
        case T::LowPassVariQ:
            return CalcPassCoefs(2, kLowPass, v.Freq, v.Q);
        case T::HighPass1st:
            return CalcPassCoefs(1, kHighPass, v.Freq, 1.0);
        case T::HighPass2nd:
            return CalcPassCoefs(2, kHighPass, v.Freq, 0.707);
        case T::HighPassVariQ:
            return CalcPassCoefs(2, kHighPass, v.Freq, v.Q);
        case T::BandPass:
        case T::Notch:
            return CalcBandPassNotchCoefs(v.Code, v.Freq, v.Q, v.Gain);
        case T::AllPass1st:
            return CalcAllPassCoefs(1, v.Freq, v.Q);
        case T::AllPass2nd:
            return CalcAllPassCoefs(2, v.Freq, v.Q);
        default:
            return kUnitySection;
    }
}

}  // namespace

// Turns one band's values into its stored curve and tells ChannelResponse about it. Both exits
// call Record, with an empty term list for a flat band, so the record always follows the curve
// just written.
void Compute(const FilterMath::FilterValues& values, PlotCurves::CurvePair& curve) {
    namespace T = FilterMath::PeqFilterType;
    const FilterMath::BiquadCoefs peqSection = Section(values);
    // The upper bound relies on AllPass2nd being the highest valid code. A bypassed band leaves
    // here too, whatever its type.
    if (values.Bypass == 1 || values.Code < 0 || values.Code > T::AllPass2nd) {
        SetFlat(curve);
        ChannelResponse::Record(&curve, curve.Magnitude, curve.Phase, {});
        return;
    }
    // Codes above AllPass2nd have already returned, so this comparison picks out exactly the two
    // all-pass types as long as they stay last in the numbering.
    const bool allPass = values.Code >= T::AllPass1st;
    // The section's curve is kept: the channel total of a dragged band takes it from there.
    const ChannelResponse::SectionCurveData& section = ChannelResponse::SectionCurveOf(peqSection);
    // Both vectors are sized before they are written, because the spans and the fill below cover
    // kPoints elements.
    curve.Magnitude.resize(PlotCurves::kPoints);
    curve.Phase.resize(PlotCurves::kPoints);
    if (allPass)  // an all-pass is exactly 0 dB
        std::fill_n(curve.Magnitude.data(), PlotCurves::kPoints, 0.0f);
    else
        ResponseKernel::ToSingle(section.Db,
                                 std::span<float>(curve.Magnitude.data(), curve.Magnitude.size()));
    // The section keeps its phase wrapped and in double precision; only the copy in the curve is
    // unwrapped.
    ResponseKernel::UnwrapTo(section.Rad, std::span<float>(curve.Phase.data(), curve.Phase.size()));
    const ChannelResponse::Term term{peqSection, allPass};
    ChannelResponse::Record(&curve, curve.Magnitude, curve.Phase, {&term, 1});
}

}  // namespace BandCurve

namespace FilterMath {
namespace {

bool ValidDevice(qint16 device) { return device >= 0 && device < DeviceTables::kSlotCount; }

// Both crossover entries share this computation.
void CrossoverCurve(PlotCurves::CurveStore& curves, qint16 device, qint16 output, qint16 filter) {
    // Crossovers exist on channels 4 to 7 only. Any other channel or a device outside the slots
    // returns before anything is indexed.
    if (!ValidDevice(device) || output < 4 || output > 7) return;
    // Two curves per output, high pass first: output 6 with filter 1 gives (6 - 4) * 2 + 1 = 5.
    // Any filter value other than 0 counts as low pass.
    const int filterIndex = (output - 4) * 2 + (filter == 0 ? 0 : 1);
    PlotCurves::CurvePair& curve = curves.Crossover(device, filterIndex);
    if (!BandCurve::IsFull(curve)) return;

    const std::vector<BiquadCoefs> sections = CrossoverSections(device, output, filter);
    const int count = int(sections.size());

    // Flattening comes before the count test, so a crossover without sections is already finished
    // at that point.
    BandCurve::SetFlat(curve);
    if (count == 0) {  // codes 0, 13..22 and unknown codes stay flat
        ChannelResponse::Record(&curve, curve.Magnitude, curve.Phase, {});
        return;
    }

    // Each section's dB and wrapped phase summed; the sum of the phases is unwrapped as one.
    std::vector<double>& magnitude = BandCurve::g_scratch.SumDb;
    std::vector<double>& phase = BandCurve::g_scratch.SumRad;
    // The sums still hold the previous crossover's values, so they must restart from zero.
    std::fill(magnitude.begin(), magnitude.end(), 0.0);
    std::fill(phase.begin(), phase.end(), 0.0);
    std::vector<double>& db = BandCurve::g_scratch.Db;
    std::vector<double>& rad = BandCurve::g_scratch.Rad;
    std::vector<ChannelResponse::Term> terms;
    // Sections in series multiply their amplitudes, so their dB values add: two sections at -3 dB
    // each give -6 dB. The phases add in the same way.
    for (int i = 0; i < count; ++i) {
        ResponseKernel::SectionCurve(sections[i], db, rad);
        for (int k = 0; k < PlotCurves::kPoints; ++k) {
            magnitude[k] += db[k];
            phase[k] += rad[k];
        }
        terms.push_back({sections[i], false});
    }
    ResponseKernel::Unwrap(phase);
    float* m = curve.Magnitude.data();
    float* p = curve.Phase.data();
    for (int k = 0; k < PlotCurves::kPoints; ++k) {
        // The totals are narrowed to float only here, after all additions, so rounding does not
        // build up from section to section.
        m[k] = float(magnitude[k]);
        p[k] = float(phase[k]);
    }
    ChannelResponse::Record(&curve, curve.Magnitude, curve.Phase, terms);
}

}  // namespace

// Returns the cascade of one crossover filter in the order of its slope table. Every section
// shares the frequency read from the device image, while order and Q come from the table. An empty
// result means an invalid channel or device, or a slope code without sections.
std::vector<BiquadCoefs> CrossoverSections(qint16 device, qint16 output, qint16 filter) {
    if (!ValidDevice(device) || output < 4 || output > 7) return {};
    const FilterValues v = GetCrossoverValues(device, output, filter);
    const qint16 pass = filter == 0 ? 0 : 1;
    const std::span<const Platform::SlopeSection> slope = Platform::CrossoverSlopeSections(v.Code);
    std::vector<BiquadCoefs> sections(slope.size());
    for (std::size_t i = 0; i < slope.size(); ++i) {
        // Only neighbours are compared, so a list A, A, B costs two calls of CalcPassCoefs, but A,
        // B, A costs three. Testing i > 0 first keeps slope[i - 1] inside the list.
        const Platform::SlopeSection& s = slope[i];
        // A section listed twice is computed once and copied.
        const bool repeat = i > 0 && s.Order == slope[i - 1].Order && s.Q == slope[i - 1].Q;
        sections[i] = repeat ? sections[i - 1] : CalcPassCoefs(s.Order, pass, v.Freq, s.Q);
    }
    return sections;
}

// Gives the section from the current image bytes without touching the curve cache. The band's
// bypass flag is dropped on the way, so a caller has to read it elsewhere, for instance through
// GetPeqBandValues.
BiquadCoefs PeqBandSection(qint16 device, qint16 channel, qint16 band) {
    const auto at = BandCurve::LocateBand(channel, band);
    if (!ValidDevice(device) || !at) return kUnitySection;
    return BandCurve::Section(BandCurve::ValuesFromBytes(
        BandCurve::ReadBandBytes(DeviceTables::ProgramImages[device], *at)));
}

void CalcPeqBandResponse(PlotCurves::CurveStore& curves, qint16 device, qint16 channel,
                         qint16 band) {
    const auto at = BandCurve::LocateBand(channel, band);
    if (!ValidDevice(device) || !at) return;
    PlotCurves::CurvePair& curve = curves.Band(device, at->BandSlot);
    // This test must stay ahead of the cache update; otherwise an entry could be marked valid for
    // a curve that was never computed.
    if (!BandCurve::IsFull(curve)) return;

    PlotCurves::PeqCurveCacheEntry& entry = at->Input
                                                ? curves.InPeqCache(device, at->Channel, at->Band)
                                                : curves.OutPeqCache(device, at->Channel, at->Band);
    const BandCurve::PeqBandBytes bytes =
        BandCurve::ReadBandBytes(DeviceTables::ProgramImages[device], *at);
    // The values depend on these five bytes alone, so equal bytes mean the stored curve still
    // stands. The bypass flag sits in the gain byte, so toggling it also forces a new computation.
    // Code that overwrites the curve by another route has to clear Valid.
    if (entry.Valid && entry.Bytes == bytes) return;
    entry = {bytes, true};  // taken before the curve is computed
    BandCurve::Compute(BandCurve::ValuesFromBytes(bytes), curve);
}

void CalcCrossoverResponse(PlotCurves::CurveStore& curves, qint16 device, qint16 output,
                           qint16 filter) {
    CrossoverCurve(curves, device, output, filter);
}

// Gives the same curve as CalcCrossoverResponse: the choice between the two sets of slope codes is
// made in GetCrossoverValues from the output's mode byte, not by the entry called.
void CalcCrossoverResponseFir(PlotCurves::CurveStore& curves, qint16 device, qint16 output,
                              qint16 filter) {
    CrossoverCurve(curves, device, output, filter);
}

}  // namespace FilterMath
