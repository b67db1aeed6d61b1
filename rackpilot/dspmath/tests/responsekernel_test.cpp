// The fast response path against plain evaluation: the kernel maths, the kept section product
// (rebuilt and dragged in place, vector and baseline builds) and the channel totals the plots
// draw against the per-curve sum they replaced.
#include "rackpilot/dspmath/responsekernel.h"

#include <random>
#include <vector>

#include "graphfixture.h"
#include "platform/dspmath.h"
#include "rackpilot/dspmath/channelresponse.h"
#include "rackpilot/dspmath/responsereference.h"
#include "rackpilot/dspmath/xoverslopes.h"
#include "rackpilot/link/devicememory.h"
#include "rackpilot/link/devicetables.h"

namespace {

using ResponseKernel::Section;
constexpr double kPi = std::numbers::pi;

// Distance of two angles on the circle.
double AngleGap(double a, double b) { return std::abs(std::remainder(a - b, 2.0 * kPi)); }

// Random sections of the kinds the designs give: poles inside the unit circle, zeros anywhere
// near it, and some with zeros exactly on it (notches, the double zero at 24 kHz of a low-pass).
std::vector<Section> RandomSections(std::mt19937& rng, int count) {
    std::uniform_real_distribution<double> radius(0.0, 0.99), zeroRadius(0.0, 1.2),
        angle(0.0, kPi), gain(0.05, 4.0);
    std::uniform_int_distribution<int> kind(0, 5), point(1, 8192);
    std::vector<Section> out;
    for (int i = 0; i < count; ++i) {
        const double rp = radius(rng), tp = angle(rng), g = gain(rng);
        double rz = zeroRadius(rng), tz = angle(rng);
        switch (kind(rng)) {
            case 0:  // a notch on a grid point
                rz = 1.0;
                tz = 2.0 * kPi * double(PlotCurves::FreqAxis()[point(rng)]) / 48000.0;
                break;
            case 1:  // zeros at 24 kHz
                rz = 1.0;
                tz = kPi;
                break;
            default:
                break;
        }
        Section s;
        s.B0 = g;
        s.B1 = -2.0 * g * rz * std::cos(tz);
        s.B2 = g * rz * rz;
        s.Fb1 = 2.0 * rp * std::cos(tp);
        s.Fb2 = -rp * rp;
        out.push_back(s);
    }
    return out;
}

std::vector<ChannelResponse::Term> Terms(const std::vector<Section>& sections) {
    std::vector<ChannelResponse::Term> terms;
    for (const Section& s : sections) terms.push_back({s, false});
    return terms;
}

// The product's dB and phase against the plain per-section sum at every point.
void ExpectMatchesPlainSum(const ChannelResponse::SectionProduct& product,
                           const std::vector<Section>& sections, double tolerance) {
    std::vector<double> db(PlotCurves::kPoints), rad(PlotCurves::kPoints);
    ResponseReference::SectionSum(sections, db, rad);
    for (int k = 0; k < PlotCurves::kPoints; ++k) {
        ASSERT_NEAR(product.Db()[k], db[k], tolerance) << "point " << k;
        ASSERT_LT(AngleGap(product.Rad()[k], rad[k]), tolerance) << "point " << k;
        ASSERT_TRUE(product.Rad()[k] > -kPi && product.Rad()[k] <= kPi) << "point " << k;
    }
}

}  // namespace

class ResponseKernelTest : public GraphTest {
protected:
    void TearDown() override {
        ResponseKernel::UseBaseline(false);
        GraphTest::TearDown();
    }
};

TEST(ResponseKernelMathTest, LnAndAtan2AgreeWithTheLibrary) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> exponent(-300.0, 300.0), unit(-1.0, 1.0);
    for (int i = 0; i < 100000; ++i) {
        const double x = std::pow(10.0, exponent(rng));
        ASSERT_NEAR(ResponseKernel::Ln(x), std::log(x), 1e-13 * std::max(1.0, std::abs(std::log(x))))
            << x;
        const double y = unit(rng) * std::pow(10.0, exponent(rng) / 10), z = unit(rng);
        ASSERT_NEAR(ResponseKernel::Atan2(y, z), std::atan2(y, z), 1e-14) << y << ", " << z;
    }
    struct Case {
        double y, x, result;
    };
    const Case kEdges[] = {{0, -1, kPi}, {0, 0, 0}, {2, 0, kPi / 2}, {-2, 0, -kPi / 2},
                           {1, 1, kPi / 4}, {-1, -1, -3 * kPi / 4}, {1e-300, -1, kPi}};
    for (const Case& c : kEdges) {
        SCOPED_TRACE(testing::Message() << c.y << ", " << c.x);
        EXPECT_NEAR(ResponseKernel::Atan2(c.y, c.x), c.result, 1e-15);
    }
    EXPECT_EQ(ResponseKernel::Ln(1.0), 0.0);
}

// The kernel builds this CPU can run.
std::vector<ResponseKernel::Build> Builds() {
    std::vector<ResponseKernel::Build> out;
    for (auto b : {ResponseKernel::Build::Avx512, ResponseKernel::Build::Avx2,
                   ResponseKernel::Build::Baseline})
        if (ResponseKernel::BuildAvailable(b)) out.push_back(b);
    return out;
}

TEST_F(ResponseKernelTest, ProductEqualsThePlainSumInEveryBuildRebuiltAndDragged) {
    std::mt19937 rng(20261214);
    for (ResponseKernel::Build build : Builds()) {
        SCOPED_TRACE(ResponseKernel::BuildName(build));
        ASSERT_TRUE(ResponseKernel::UseBuild(build));
        for (int trial = 0; trial < 6; ++trial) {
            std::vector<Section> sections = RandomSections(rng, 30);
            ChannelResponse::SectionProduct product;
            product.Update(Terms(sections));
            EXPECT_EQ(product.LastPath(), ChannelResponse::SectionProduct::Path::Rebuilt);
            ExpectMatchesPlainSum(product, sections, 1e-6);

            // Drags: one section at a time, each through the in-place update.
            std::uniform_int_distribution<int> which(0, 29);
            for (int drag = 0; drag < 12; ++drag) {
                sections[which(rng)] = RandomSections(rng, 1)[0];
                product.Update(Terms(sections));
                ASSERT_EQ(product.LastPath(), ChannelResponse::SectionProduct::Path::InPlace);
            }
            ExpectMatchesPlainSum(product, sections, 1e-6);
            product.Update(Terms(sections));
            EXPECT_EQ(product.LastPath(), ChannelResponse::SectionProduct::Path::Unchanged);
        }
    }
}

TEST_F(ResponseKernelTest, VectorAndBaselineBuildsAgree) {
    if (!ResponseKernel::VectorBuildActive()) GTEST_SKIP() << "no vector build on this CPU";
    std::mt19937 rng(99);
    const std::vector<Section> sections = RandomSections(rng, 30);
    ChannelResponse::SectionProduct plain;
    ResponseKernel::UseBaseline(true);
    plain.Update(Terms(sections));
    std::vector<double> pdb(PlotCurves::kPoints), prad(PlotCurves::kPoints), db(pdb), rad(prad);
    ResponseKernel::SectionCurve(sections[3], pdb, prad);
    for (ResponseKernel::Build build : Builds()) {
        if (build == ResponseKernel::Build::Baseline) continue;
        SCOPED_TRACE(ResponseKernel::BuildName(build));
        ASSERT_TRUE(ResponseKernel::UseBuild(build));
        ChannelResponse::SectionProduct fast;
        fast.Update(Terms(sections));
        ResponseKernel::SectionCurve(sections[3], db, rad);
        for (int k = 0; k < PlotCurves::kPoints; ++k) {
            ASSERT_NEAR(fast.Db()[k], plain.Db()[k], 1e-6) << k;
            ASSERT_LT(AngleGap(fast.Rad()[k], plain.Rad()[k]), 1e-6) << k;
            ASSERT_NEAR(db[k], pdb[k], 1e-6) << k;
            ASSERT_LT(AngleGap(rad[k], prad[k]), 1e-6) << k;
        }
    }
}

// The unwrap against the plain point-by-point loop: jumps at and across block edges, a run of
// steps just under half a turn, and points that are not finite (skipped as the point before).
TEST_F(ResponseKernelTest, UnwrapEqualsThePlainLoopInEveryBuild) {
    const auto plainUnwrap = [](const std::vector<double>& in) {
        std::vector<double> out(in.size());
        double offset = 0.0, previous = 0.0;
        for (std::size_t k = 0; k < in.size(); ++k) {
            const double jump = in[k] - previous;
            if (k > 0 && std::abs(jump) >= kPi) offset -= 2.0 * kPi * std::round(jump / (2.0 * kPi));
            if (std::isfinite(in[k])) previous = in[k];
            out[k] = in[k] + offset;
        }
        return out;
    };
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> step(-0.02, 0.03);
    std::vector<double> in(PlotCurves::kPoints);
    double phase = 0.0;
    for (double& x : in) {
        phase += step(rng);
        x = std::remainder(phase, 2.0 * kPi);
    }
    for (int k = 1000; k < 1100; ++k) in[k] = std::remainder(in[999] + 3.1 * (k - 999), 2.0 * kPi);
    in[255] = in[256] + 4.0;  // a jump on each side of a block edge
    in[3071] = std::nan("");  // the last point of a block
    in[3072] = in[3070] + 6.0;  // measured from point 3070
    in[6000] = -3.0, in[6001] = 3.0;
    const std::vector<double> expected = plainUnwrap(in);
    for (ResponseKernel::Build build : Builds()) {
        SCOPED_TRACE(ResponseKernel::BuildName(build));
        ASSERT_TRUE(ResponseKernel::UseBuild(build));
        std::vector<double> inPlace = in;
        std::vector<float> single(in.size());
        ResponseKernel::Unwrap(inPlace);
        ResponseKernel::UnwrapTo(in, single);
        for (std::size_t k = 0; k < in.size(); ++k) {
            if (std::isnan(expected[k])) {
                ASSERT_TRUE(std::isnan(inPlace[k]) && std::isnan(single[k])) << k;
                continue;
            }
            ASSERT_NEAR(inPlace[k], expected[k], 1e-12) << k;
            ASSERT_EQ(single[k], float(inPlace[k])) << k;
        }
    }
}

// An output channel with random bands, crossover and FIR, computed by the program, against the
// sum of the per-section curves (the band and crossover curves as single precision, unwrapped
// apart) that the channel totals were built from before.
class ChannelTotalTest : public GraphTest {
protected:
    static constexpr qint16 kChannel = 5;
    static constexpr int kOutput = 1;

    void SetUp() override {
        GraphTest::SetUp();
        curves.DeviceHooks = PlotCurves::StoreHooks(curves);
    }
    void TearDown() override {
        curves.DeviceHooks = {};
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(kDevice, kOutput)] = {};
        GraphTest::TearDown();
    }

    static void RandomBand(std::mt19937& rng, int band) {
        std::uniform_int_distribution<int> type(0, 17), hz(20, 20000), q(0, 105), gain(0, 255);
        const int f = hz(rng);
        SetBand(kChannel, qint16(band),
                {quint8(type(rng)), quint8(f >> 8), quint8(f & 0xFF), quint8(q(rng)),
                 quint8(gain(rng))});
    }

    // Sum of the old per-section curves: dB as single, phase unwrapped per curve as single.
    struct OldSum {
        std::vector<double> M = std::vector<double>(PlotCurves::kPoints, 0.0);
        std::vector<double> P = std::vector<double>(PlotCurves::kPoints, 0.0);
        void AddCurves(const PlotCurves::Curve& m, const std::vector<double>& wrapped) {
            std::vector<double> unwrapped(wrapped.size());
            Platform::fdUnwrapPhase(wrapped, unwrapped, 0, qint32(wrapped.size()));
            for (int k = 0; k < PlotCurves::kPoints; ++k) {
                M[k] += m[k];
                P[k] += float(unwrapped[k]);
            }
        }
        void AddSections(const std::vector<Section>& sections, bool allPass) {
            std::vector<double> wrapped(PlotCurves::kPoints, 0.0);
            PlotCurves::Curve m(PlotCurves::kPoints, 0.0f);
            std::vector<double> db(PlotCurves::kPoints, 0.0);
            for (const Section& s : sections) {
                const PlotCurves::Curve sm = FilterMath::SectionMagnitudeDb(s);
                const PlotCurves::Curve sp = FilterMath::SectionPhase(s);
                for (int k = 0; k < PlotCurves::kPoints; ++k) {
                    db[k] += sm[k];
                    wrapped[k] += sp[k];
                }
            }
            for (int k = 0; k < PlotCurves::kPoints; ++k) {
                m[k] = allPass ? 0.0f : float(db[k]);
                wrapped[k] = float(wrapped[k]);
            }
            AddCurves(m, wrapped);
        }
    };

    // The total the per-curve sum gives for the output as the image holds it: 22 PEQ bands,
    // both crossover filters, the FIR with its phase gate (mode 0), gain 0 dB, no polarity.
    OldSum OldTotal() {
        OldSum sum;
        for (qint16 b = 0; b < 22; ++b) {
            curves.ClearPeqCurveCache(kDevice);
            FilterMath::CalcPeqBandResponse(curves, kDevice, kChannel, b);
            const quint8 type = Image()[527 + kOutput + 4 * b];
            const bool bypass = Image()[879 + kOutput + 4 * b] & 0x80;
            if (bypass || type > FilterMath::PeqFilterType::AllPass2nd) continue;
            sum.AddSections({FilterMath::PeqBandSection(kDevice, kChannel, b)},
                            type >= FilterMath::PeqFilterType::AllPass1st);
        }
        for (qint16 filter : {0, 1}) {
            FilterMath::CalcCrossoverResponse(curves, kDevice, kChannel, filter);
            const int code = Image()[(filter == 0 ? 382 : 394) + kOutput];
            const auto slope = Platform::CrossoverSlopeSections(code);
            const auto all = FilterMath::CrossoverSections(kDevice, kChannel, filter);
            EXPECT_EQ(all.size(), slope.size());
            if (!all.empty()) sum.AddSections(std::vector<Section>(all.begin(), all.end()), false);
        }
        const PlotCurves::CurvePair& fir = curves.Fir(kDevice, kOutput);
        for (int k = 0; k < PlotCurves::kPoints; ++k) {
            sum.M[k] += fir.Magnitude[k];
            if (k == 0 || fir.Magnitude[k] >= -60.0f) sum.P[k] += fir.Phase[k];
        }
        return sum;
    }

    // Far below the floor, next to the double zeros of low-passes at 24 kHz, the old sin^2
    // form of |H|^2 cancels to a few per cent per section: there only the rough level counts.
    void ExpectTotalMatches(const OldSum& old) {
        const PlotCurves::CurvePair& total = curves.Channel(kDevice, kChannel);
        for (int k = 0; k < PlotCurves::kPoints; ++k) {
            const double tolerance = old.M[k] > -200.0 ? 2e-3 : 1.0;
            ASSERT_NEAR(total.Magnitude[k], float(old.M[k]), tolerance) << "point " << k;
            const double degrees = float(old.P[k]) * 57.2957795130823;
            ASSERT_LT(std::abs(std::remainder(total.Phase[k] - degrees, 360.0)), 2e-2)
                << "point " << k;
        }
    }
};

TEST_F(ChannelTotalTest, RandomBandsCrossoverAndFirMatchThePerCurveSumAlsoAfterDrags) {
    std::mt19937 rng(4242);
    Image()[357 + kOutput] = 2, Image()[361 + kOutput] = 88;  // 0 dB
    Image()[378 + kOutput] = 0;                                 // IIR + FIR
    std::uniform_int_distribution<int> code(0, 12), hz(30, 15000), tap(-200000, 200000);
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(trial);
        for (int b = 0; b < 22; ++b) RandomBand(rng, b);
        for (int at : {382, 394}) Image()[at + kOutput] = quint8(code(rng));
        for (int at : {386, 398}) {
            const int f = hz(rng);
            Image()[at + kOutput] = quint8(f >> 8);
            Image()[at + 4 + kOutput] = quint8(f & 0xFF);
        }
        DeviceTables::FirTapRecord& taps =
            DeviceTables::FirTaps[DeviceTables::FirTapIndex(kDevice, kOutput)];
        for (auto& t : taps.Taps) t = tap(rng) & 0xFFFFFF;
        taps.Taps[40] = 2097152;
        DeviceSlots::ComputeFirResponse(curves.DeviceHooks, kDevice, kChannel);

        const OldSum old = OldTotal();  // also leaves every band and crossover curve computed
        PlotCurves::CalcChannelCurve(curves, kDevice, kChannel);
        ExpectTotalMatches(old);

        // Drags of one band each: the program's band request and channel sum, as the editor
        // sends them.
        std::uniform_int_distribution<int> band(0, 21), gain(0, 120);
        for (int drag = 0; drag < 8; ++drag) {
            const int b = band(rng);
            Image()[879 + kOutput + 4 * b] = quint8(gain(rng));
            FilterMath::CalcPeqBandResponse(curves, kDevice, kChannel, qint16(b));
            PlotCurves::CalcChannelCurve(curves, kDevice, kChannel);
        }
        ExpectTotalMatches(OldTotal());
    }
}
