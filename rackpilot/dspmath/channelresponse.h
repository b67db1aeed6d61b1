// rackpilot/dspmath/channelresponse.h — the kept complex product of one channel's sections, and
// the record of which sections each stored band or crossover curve was computed from.
#pragma once
#include <QtGlobal>
#include <span>
#include <vector>

#include "rackpilot/dspmath/curve.h"
#include "rackpilot/dspmath/responsekernel.h"

namespace ChannelResponse {

// One section of a channel. FlatAtZeroHz: the section's stored curve reads 0 dB at 0 Hz (an
// all-pass band) instead of the floor every other section has there.
struct Term {
    ResponseKernel::Section S;
    bool FlatAtZeroHz = false;
    bool operator==(const Term&) const = default;
};

// The dB (floor at ResponseKernel::kFloorDb) and wrapped phase of one section at every grid
// point, as ResponseKernel::SectionCurve gives them. The last two sections asked for are kept:
// a dragged band asks for its new section for its own curve and again for the channel total,
// and its old section is the one of the step before.
struct SectionCurveData {
    ResponseKernel::Section S;
    std::vector<double> Db, Rad;
};
// The curve of s, computed unless kept. The reference stays valid until the second call after.
const SectionCurveData& SectionCurveOf(const ResponseKernel::Section& s);

// The product of a channel's sections over the plot grid with its dB and phase, kept between
// calls: Update with a list that differs from the kept one in one position changes the sums in
// place (dB and phase minus the old section's, plus the new one's); any other change rebuilds
// the product.
class SectionProduct {
public:
    // After the call Db() and Rad() hold the sum of the terms' dB (each with its own floor) and
    // the product's phase, wrapped to (-pi, pi], at every grid point.
    void Update(std::span<const Term> terms);
    std::span<const double> Db() const { return m_db; }
    std::span<const double> Rad() const { return m_rad; }
    enum class Path { Unchanged, InPlace, Rebuilt };
    Path LastPath() const { return m_last; }

private:
    void Rebuild();
    void Finish();

    std::vector<Term> m_terms;
    std::vector<ResponseKernel::Section> m_sections;  // the sections of m_terms
    ResponseKernel::Product m_product;
    std::vector<double> m_db, m_rad;
    bool m_built = false;
    Path m_last = Path::Rebuilt;
};

// The sections a stored curve pair was last computed from, with the curves' stamps then. While
// both stamps still hold, the pair is exactly those sections' response and a sum may use the
// sections instead of the stored points.
struct SectionRecord {
    std::vector<Term> Terms;  // empty: a flat curve
    quint64 MagnitudeStamp = 0;
    quint64 PhaseStamp = 0;
};
// The pair types are PlotCurves's; the key is the pair's address in its curve store.
void Record(const void* pair, const PlotCurves::Curve& magnitude, const PlotCurves::Curve& phase,
            std::span<const Term> terms);
// The record of a pair whose curves are unchanged since, or nullptr.
const SectionRecord* Fresh(const void* pair, const PlotCurves::Curve& magnitude,
                           const PlotCurves::Curve& phase);
// Forgets the records and the kept section curves.
void ForgetRecords();

}  // namespace ChannelResponse
