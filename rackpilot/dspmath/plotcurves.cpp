// PlotCurves: the curve store's layout, the plot axes and the channel and group totals.
#include "rackpilot/dspmath/plotcurves.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "common/device/programimage.h"
#include "platform/dspmath.h"
#include "platform/fft.h"
#include "rackpilot/dspmath/bandcurve.h"
#include "rackpilot/dspmath/channelresponse.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/responsekernel.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/link/firresponse.h"
#include "rackpilot/link/hooks.h"

namespace PlotCurves {

Curve WrappedDegrees(const Curve& radians) {
    constexpr double kDegreesPerRadian = 57.2957795130823;
    std::vector<double> in(radians.begin(), radians.end());
    std::vector<double> wrapped(in.size());
    Platform::fdWrapPhase(in, wrapped, qint32(in.size()));
    Curve out(wrapped.size());
    for (std::size_t k = 0; k < wrapped.size(); ++k) out[k] = float(wrapped[k] * kDegreesPerRadian);
    return out;
}

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kFirPhaseGateDb = -60.0;

// Lock functions of an output: crossover mode, gain and polarity, hide locked parameters.
constexpr qint16 kLockCrossoverMode = 3;
constexpr qint16 kLockGain = 5;
constexpr qint16 kLockHide = 11;

bool Bit(quint8 byte, int n) { return (byte >> n) & 1; }

void SetSinglePoint(CurvePair& c) {
    c.Magnitude.assign(1, 0.0f);
    c.Phase.assign(1, 0.0f);
}

// Running double-precision sum of one total, point by point in the order the terms are added.
struct Sum {
    std::vector<double> M = std::vector<double>(kPoints, 0.0);
    std::vector<double> P = std::vector<double>(kPoints, 0.0);

    // A component that is not sized to the grid holds nothing to add.
    void Add(const CurvePair& c) {
        if (!BandCurve::IsFull(c)) return;
        for (int k = 0; k < kPoints; ++k) {
            M[k] += c.Magnitude[k];
            P[k] += c.Phase[k];
        }
    }
    void AddRange(const CurveStore& curves, int device, int firstSlot, int count) {
        for (int b = firstSlot; b < firstSlot + count; ++b) Add(curves.Band(device, b));
    }
    // FIR magnitude at every point; its phase where gated in only from -60 dB up (and at 0 Hz).
    void AddFir(const CurvePair& fir, bool gatePhase) {
        if (!BandCurve::IsFull(fir)) return;
        for (int k = 0; k < kPoints; ++k) {
            M[k] += fir.Magnitude[k];
            if (!gatePhase || k == 0 || fir.Magnitude[k] >= kFirPhaseGateDb) P[k] += fir.Phase[k];
        }
    }
};

// A channel total taken apart: sections whose stored curves are still exactly their response
// go into the complex product; every other curve is added point by point as stored.
struct ChannelTerms {
    std::vector<ChannelResponse::Term> Sections;
    std::vector<const CurvePair*> Curves;
    const CurvePair* Fir = nullptr;
    bool GateFirPhase = false;

    // Empties the lists, keeping their storage.
    void Clear() {
        Sections.clear();
        Curves.clear();
        Fir = nullptr;
        GateFirPhase = false;
    }
    void Add(const CurvePair& c) {
        if (!BandCurve::IsFull(c)) return;
        if (const auto* r = ChannelResponse::Fresh(&c, c.Magnitude, c.Phase)) {
            Sections.insert(Sections.end(), r->Terms.begin(), r->Terms.end());
            return;
        }
        Curves.push_back(&c);
    }
    void AddRange(const CurveStore& curves, int device, int firstSlot, int count) {
        for (int b = firstSlot; b < firstSlot + count; ++b) Add(curves.Band(device, b));
    }
    void AddFir(const CurvePair& fir, bool gatePhase) {
        if (!BandCurve::IsFull(fir)) return;
        Fir = &fir;
        GateFirPhase = gatePhase;
    }
};

}  // namespace

// The kept section product of a (slot, channel) and the lists of its last total, made on first
// use and released with the device.
struct ChannelState {
    ChannelResponse::SectionProduct Product;
    ChannelTerms Terms;
    std::vector<double> M, P;  // sized when a total first adds stored curves
};

namespace {

// Stores the sum as the total (phase in radians first, as single), then wraps it to degrees.
void StoreTotal(const Sum& sum, CurvePair& total) {
    total.Magnitude.resize(kPoints);
    Curve radians(kPoints);
    for (int k = 0; k < kPoints; ++k) {
        total.Magnitude[k] = float(sum.M[k]);
        radians[k] = float(sum.P[k]);
    }
    total.Phase = WrappedDegrees(radians);
}

// The channel total: the section product's dB and phase, the gain and polarity, the curves added
// as stored and the FIR (its phase only from -60 dB up where gated, and at 0 Hz); the phase
// folded into one turn and stored in single degrees.
void StoreChannelTotal(ChannelState& state, const ChannelTerms& terms, double level, double turn,
                       CurvePair& total) {
    total.Magnitude.resize(kPoints);
    total.Phase.resize(kPoints);
    const std::span<float> outDb(total.Magnitude.data(), total.Magnitude.size());
    const std::span<float> outDegrees(total.Phase.data(), total.Phase.size());
    if (terms.Curves.empty()) {  // the product and the FIR only: one pass
        ResponseKernel::FirTerm fir;
        if (terms.Fir)
            fir = {terms.Fir->Magnitude.cdata(), terms.Fir->Phase.cdata(), terms.GateFirPhase,
                   float(kFirPhaseGateDb)};
        ResponseKernel::StoreTotal(state.Product.Db(), state.Product.Rad(), level, turn,
                                   terms.Fir ? &fir : nullptr, outDb, outDegrees);
        return;
    }
    std::vector<double>& m = state.M;
    std::vector<double>& p = state.P;
    m.resize(kPoints);
    p.resize(kPoints);
    const std::span<const double> db = state.Product.Db(), rad = state.Product.Rad();
    for (int k = 0; k < kPoints; ++k) {
        m[k] = db[k] + level;
        p[k] = rad[k] + turn;
    }
    for (const CurvePair* c : terms.Curves) {
        const float* cm = c->Magnitude.data();
        const float* cp = c->Phase.data();
        for (int k = 0; k < kPoints; ++k) {
            m[k] += cm[k];
            p[k] += cp[k];
        }
    }
    if (terms.Fir) {
        const float* fm = terms.Fir->Magnitude.data();
        const float* fp = terms.Fir->Phase.data();
        for (int k = 0; k < kPoints; ++k) {
            m[k] += fm[k];
            if (!terms.GateFirPhase || k == 0 || fm[k] >= kFirPhaseGateDb) p[k] += fp[k];
        }
    }
    for (int k = 0; k < kPoints; ++k) outDb[k] = float(m[k]);
    ResponseKernel::FoldToDegrees(p, outDegrees);
}

qint16 AdminEditAllowed(const ServiceHooks& services, qint16 device) {
    return Hooks::CallOr(qint16(1), services.IsAdminEditAllowed,
                         "PlotCurves::Services.IsAdminEditAllowed", device);
}
qint16 LockedAny(const ServiceHooks& services, qint16 device, qint16 function) {
    return Hooks::CallOr(qint16(0), services.IsLockedAny, "PlotCurves::Services.IsLockedAny",
                         device, function);
}

// Output EQ and the crossover mode's crossover and FIR terms.
template <class Total>
void AddOutputProcessing(Total& sum, const CurveStore& curves,
                         const DeviceTables::ProgramImage& image, qint16 device, int o) {
    using namespace DeviceTables::ProgramField;
    const int firstBand = 48 + 22 * o;
    const bool peqBypassed = Bit(image[kOutputPeqBypass], o);
    if (!Bit(image[kOutputEqMode], o)) {  // 22 PEQ: the target bypass plays no part
        if (!peqBypassed) sum.AddRange(curves, device, firstBand, 22);
    } else {  // 15 PEQ + 7 target bands, each half with its own bypass
        if (!peqBypassed) sum.AddRange(curves, device, firstBand, 15);
        if (!Bit(image[kTargetPeqBypass], o)) sum.AddRange(curves, device, firstBand + 15, 7);
    }

    const CurvePair& fir = curves.Fir(device, o);
    const bool firBypassed = Bit(image[kFirBypass], o);
    switch (image[kXoverMode + o]) {
        case 0:  // IIR + FIR: the only mode that honours the FIR bypass
            sum.Add(curves.Crossover(device, 2 * o));
            sum.Add(curves.Crossover(device, 2 * o + 1));
            if (!firBypassed) sum.AddFir(fir, true);
            break;
        case 1:  // FIR + IIR
            sum.Add(curves.Crossover(device, 2 * o));
            sum.Add(curves.Crossover(device, 2 * o + 1));
            sum.AddFir(fir, true);
            break;
        case 2:  // MIR: the crossover lives in the FIR
            sum.AddFir(fir, false);
            break;
        default:
            break;
    }
}

}  // namespace

const std::array<float, kPoints>& FreqAxis() {
    static const std::array<float, kPoints> axis = [] {
        std::array<float, kPoints> a{};
        for (int i = 1; i < kPoints; ++i) a[i] = float(i * kPointSpacingHz);
        return a;
    }();
    return axis;
}

const std::array<float, kPoints>& LogFreqAxis() {
    static const std::array<float, kPoints> axis = [] {
        std::array<float, kPoints> a{};
        a[0] = -10.0f;
        for (int i = 1; i < kPoints; ++i)
            a[i] = float(FilterMath::Log10(double(FreqAxis()[i]) * 0.1));
        return a;
    }();
    return axis;
}

CurveStore::CurveStore() { Reset(); }

CurveStore::~CurveStore() = default;

void CurveStore::Reset() {
    FilterMath::InitSinTable();
    ChannelResponse::ForgetRecords();
    for (auto& p : m_products) p.reset();

    const auto unlisted = [](auto& family) {
        for (CurvePair& c : family) SetSinglePoint(c);
    };
    unlisted(m_ir);
    unlisted(m_channel);
    unlisted(m_fir);
    unlisted(m_band);
    unlisted(m_crossover);
    for (CurvePair& c : m_group) BandCurve::SetFlat(c);
    for (CurvePair& c : m_groupBand) BandCurve::SetFlat(c);
}

void CurveStore::SizeDeviceCurves(qint16 device, bool listed) {
    if (device < 0 || device >= kSlots) return;
    const auto size = [device, listed](auto& family) {
        for (std::size_t i = std::size_t(device); i < family.size(); i += kSlots) {
            for (Curve* c : {&family[i].Magnitude, &family[i].Phase}) {
                if (listed && c->size() < 11) c->assign(kPoints, 0.0f);
                if (!listed && c->size() > 11) c->assign(1, 0.0f);
            }
        }
    };
    size(m_ir);
    size(m_channel);
    size(m_fir);
    size(m_band);
    size(m_crossover);
    if (!listed)
        for (int c = 0; c < kChannels; ++c) m_products[Index(device, c)].reset();
}

ChannelState& CurveStore::ChannelProduct(int slot, int channel) {
    auto& state = m_products[Index(slot, channel)];
    if (!state) state = std::make_unique<ChannelState>();
    return *state;
}

Platform::RealFftPlan& CurveStore::FirPlan() {
    if (!m_firPlan)
        m_firPlan = std::make_unique<Platform::RealFftPlan>(DeviceSlots::kFirResponseLength);
    return *m_firPlan;
}

void CalcChannelCurve(CurveStore& curves, qint16 device, qint16 channel) {
    using namespace DeviceTables::ProgramField;
    if (device < 0 || device >= kSlots || channel < 0 || channel >= kChannels) return;
    CurvePair& total = curves.Channel(device, channel);
    if (!BandCurve::IsFull(total)) return;  // slot not listed
    const DeviceTables::ProgramImage& image = DeviceTables::ProgramImages[device];
    const bool input = channel < 4;
    const int x = channel;
    const int o = channel - 4;

    // A word beyond the fader's range counts at the end the fader shows.
    const int gainWord =
        std::clamp(input ? image[kInputGainHigh + x] * 256 + image[kInputGainLow + x]
                         : image[kOutputGainHigh + o] * 256 + image[kOutputGainLow + o],
                   BlockRanges::kGainCodeMin, BlockRanges::kGainCodeMax);
    const double gainDb = (gainWord - 420) * 0.1 - 18.0;
    bool gainHidden = false;
    bool eqHidden = false;
    const ServiceHooks& services = curves.Services;
    if (!input && AdminEditAllowed(services, device) != 1 &&
        LockedAny(services, device, kLockHide) == 1) {
        gainHidden = LockedAny(services, device, kLockGain) == 1;
        eqHidden = LockedAny(services, device, kLockCrossoverMode) == 1;
    }

    const double level = gainHidden ? 0.0 : gainDb;
    const bool inverted =
        input ? Bit(image[kInputPolarity], x) : !gainHidden && Bit(image[kOutputPolarity], o);

    ChannelState& state = curves.ChannelProduct(device, channel);
    ChannelTerms& terms = state.Terms;
    terms.Clear();
    if (input) {
        if (!Bit(image[kInputPeqBypass], x)) terms.AddRange(curves, device, 12 * x, 12);
    } else if (!eqHidden) {
        AddOutputProcessing(terms, curves, image, device, o);
    }
    const bool irShown = Hooks::CallOr(qint16(0), services.IrShownFlag,
                                       "PlotCurves::Services.IrShownFlag", device, channel) == 1;
    const CurvePair& ir = curves.Ir(device, channel);
    if (irShown && BandCurve::IsFull(ir)) terms.Curves.push_back(&ir);

    state.Product.Update(terms.Sections);
    StoreChannelTotal(state, terms, level, inverted ? -kPi : 0.0, total);
}

void RefreshChannelPlot(CurveStore& curves, qint16 device, qint16 channel) {
    if (device < 0 || device >= kSlots || channel < 0 || channel >= kChannels) return;
    CalcChannelCurve(curves, device, channel);
    Hooks::Call(curves.Services.RefreshPlotEditor, "PlotCurves::Services.RefreshPlotEditor", device,
                channel);
}

void CalcGroupPeqBandResponse(CurveStore& curves, qint16 group, qint16 band) {
    if (group < 0 || group >= kGroups || band < 0 || band >= kGroupBands) return;
    CurvePair& curve = curves.GroupBand(group, band);
    const ServiceHooks& services = curves.Services;
    if (!services.GroupPeqBand) {  // no group records: nothing to show
        Hooks::ReportUnset("PlotCurves::Services.GroupPeqBand");
        BandCurve::SetFlat(curve);
        return;
    }
    BandCurve::Compute(BandCurve::ValuesFromBytes(services.GroupPeqBand(group, band)), curve);
}

void SumGroupCurve(CurveStore& curves, qint16 group) {
    if (group < 0 || group >= kGroups) return;
    Sum sum;
    const quint8 bypass = Hooks::CallOr(quint8(1), curves.Services.GroupPeqBypass,
                                        "PlotCurves::Services.GroupPeqBypass", group);
    if (bypass == 0)
        for (int b = 0; b < kGroupBands; ++b) sum.Add(curves.GroupBand(group, b));
    StoreTotal(sum, curves.Group(group));
}

void RefreshGroupPlot(CurveStore& curves, qint16 group) {
    if (group < 0 || group >= kGroups) return;
    SumGroupCurve(curves, group);
    Hooks::Call(curves.Services.RefreshGroupPlotWindow,
                "PlotCurves::Services.RefreshGroupPlotWindow", group);
}

}  // namespace PlotCurves
