// The kept section product of a channel and the section records of the stored curves.
#include "rackpilot/dspmath/channelresponse.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <unordered_map>

namespace ChannelResponse {
namespace {

constexpr double kPi = std::numbers::pi;

std::unordered_map<const void*, SectionRecord> g_records;

// The two section curves asked for last; Used orders them (the higher, the more recent).
struct KeptCurve {
    SectionCurveData Data;
    bool Valid = false;
    quint64 Used = 0;
};
std::array<KeptCurve, 2> g_kept;
quint64 g_useCount = 0;

double Wrap(double x) {
    if (x > -kPi && x <= kPi) return x;
    double w = x - 2.0 * kPi * std::ceil((x - kPi) / (2.0 * kPi));
    if (w <= -kPi) w += 2.0 * kPi;
    if (w > kPi) w -= 2.0 * kPi;
    return w;
}

}  // namespace

void SectionProduct::Update(std::span<const Term> terms) {
    const std::size_t points = ResponseKernel::Angles().Size();
    const bool sameShape = m_built && terms.size() == m_terms.size() && m_db.size() == points;
    int changed = -1;
    int differences = 0;
    if (sameShape) {
        for (std::size_t i = 0; i < terms.size(); ++i) {
            if (terms[i] == m_terms[i]) continue;
            ++differences;
            changed = int(i);
        }
    }
    if (sameShape && differences == 0) {
        m_last = Path::Unchanged;
        return;
    }
    if (sameShape && differences == 1 &&
        terms[changed].FlatAtZeroHz == m_terms[changed].FlatAtZeroHz) {
        // The sums are the terms' dB and phase added up, so one term is taken out and the new
        // one put in; the 0 Hz point keeps its count of floors. The complex product is not
        // needed again until a rebuild, which makes it anew.
        const SectionCurveData& before = SectionCurveOf(m_sections[changed]);
        const SectionCurveData& after = SectionCurveOf(terms[changed].S);
        m_terms[changed] = terms[changed];
        m_sections[changed] = terms[changed].S;
        const std::size_t first = points > 0 && ResponseKernel::Angles().Sin1[0] == 0.0 ? 1 : 0;
        const bool floors = ResponseKernel::ReplaceInSums(m_db, m_rad, before.Db, before.Rad,
                                                          after.Db, after.Rad, first);
        // Where the old or the new section sits at its floor its phase is rounding noise: such
        // a point is summed section by section, as a rebuild does.
        const std::size_t n = floors ? std::min({points, before.Db.size(), after.Db.size()}) : 0;
        for (std::size_t k = first; k < n; ++k) {
            if (before.Db[k] != ResponseKernel::kFloorDb && after.Db[k] != ResponseKernel::kFloorDb)
                continue;
            double db = 0.0, rad = 0.0;
            ResponseKernel::PointBySections(m_sections, k, db, rad);
            m_db[k] = db;
            m_rad[k] = Wrap(rad);
        }
        m_last = Path::InPlace;
        return;
    }
    m_terms.assign(terms.begin(), terms.end());
    m_sections.clear();
    for (const Term& t : m_terms) m_sections.push_back(t.S);
    Rebuild();
    m_last = Path::Rebuilt;
}

void SectionProduct::Rebuild() {
    const std::size_t points = ResponseKernel::Angles().Size();
    m_product.Reset(points);
    ResponseKernel::MultiplySections(m_product, m_sections);
    m_db.resize(points);
    m_rad.resize(points);
    m_built = true;
    Finish();
}

void SectionProduct::Finish() {
    const std::size_t points = m_db.size();
    if (m_sections.empty()) {
        std::fill(m_db.begin(), m_db.end(), 0.0);
        std::fill(m_rad.begin(), m_rad.end(), 0.0);
        return;
    }
    ResponseKernel::FinishProduct(m_product, m_db, m_rad);
    // Where a section sits at its floor the sum is taken section by section.
    for (std::size_t k = 0; k < points; ++k) {
        if (!m_product.Floor[k]) continue;
        double db = 0.0, rad = 0.0;
        ResponseKernel::PointBySections(m_sections, k, db, rad);
        m_db[k] = db;
        m_rad[k] = Wrap(rad);
    }
    if (points > 0 && ResponseKernel::Angles().Sin1[0] == 0.0) {  // 0 Hz
        int floors = 0;
        for (const Term& t : m_terms) floors += t.FlatAtZeroHz ? 0 : 1;
        m_db[0] = floors * ResponseKernel::kFloorDb;
        m_rad[0] = 0.0;
    }
}

const SectionCurveData& SectionCurveOf(const ResponseKernel::Section& s) {
    ++g_useCount;
    for (KeptCurve& k : g_kept) {
        if (k.Valid && k.Data.S == s) {
            k.Used = g_useCount;
            return k.Data;
        }
    }
    KeptCurve& k = g_kept[0].Used <= g_kept[1].Used ? g_kept[0] : g_kept[1];
    const std::size_t points = ResponseKernel::Angles().Size();
    k.Data.S = s;
    k.Data.Db.resize(points);
    k.Data.Rad.resize(points);
    ResponseKernel::SectionCurve(s, k.Data.Db, k.Data.Rad);
    k.Valid = true;
    k.Used = g_useCount;
    return k.Data;
}

void Record(const void* pair, const PlotCurves::Curve& magnitude, const PlotCurves::Curve& phase,
            std::span<const Term> terms) {
    SectionRecord& r = g_records[pair];
    r.Terms.assign(terms.begin(), terms.end());  // keeps the storage of the record before
    r.MagnitudeStamp = magnitude.Stamp();
    r.PhaseStamp = phase.Stamp();
}

const SectionRecord* Fresh(const void* pair, const PlotCurves::Curve& magnitude,
                           const PlotCurves::Curve& phase) {
    const auto it = g_records.find(pair);
    if (it == g_records.end()) return nullptr;
    const SectionRecord& r = it->second;
    return r.MagnitudeStamp == magnitude.Stamp() && r.PhaseStamp == phase.Stamp() ? &r : nullptr;
}

void ForgetRecords() {
    g_records.clear();
    for (KeptCurve& k : g_kept) k.Valid = false;
}

}  // namespace ChannelResponse
