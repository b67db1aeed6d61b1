// Measure, design, store and verify as a user runs them, against the simulated amplifier behind
// rackpilot's bridge: the simulated interface plays through the amplifier's processing of the
// tool's output, so what the amplifier holds decides the verification. A FIR correction stored
// in the amplifier but bypassed there changes nothing; with the FIR switched on, the verified
// response is flatter than the first measurement.
#include <cmath>

#include "eqwizard/app/fircrossoverquestion.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/store/verification.h"
#include "eqwizard/engine/aeqengine.h"
#include "systemtests/measurefixture.h"

namespace {

using namespace MeasureTest;

constexpr int kStore = 4;      // the session panel's STORE
constexpr int kFirButton = 1;  // the listen page's FIR bypass button

// Value of a curve over an ascending frequency axis at f, linearly interpolated.
double At(const std::vector<double>& freq, const std::vector<double>& curve, double f) {
    const auto hi = std::lower_bound(freq.begin(), freq.end(), f);
    if (hi == freq.begin()) return curve.front();
    if (hi == freq.end()) return curve[std::min(curve.size(), freq.size()) - 1];
    const std::size_t i = std::size_t(hi - freq.begin());
    const double t = (f - freq[i - 1]) / (freq[i] - freq[i - 1]);
    return curve[i - 1] + t * (curve[i] - curve[i - 1]);
}

// How far a smoothed magnitude (dB over a linear axis) strays from the target: the RMS in dB of
// its distance from the target of l at 1/6-octave steps over lo..hi, its mean level taken out.
double Deviation(const ListenResultArrays& l, const std::vector<double>& freq,
                 const std::vector<double>& magn, double lo, double hi) {
    std::vector<double> d;
    for (double f = lo; f <= hi; f *= std::pow(2.0, 1.0 / 6))
        d.push_back(At(freq, magn, f) - At(l.EqFreqAxisLin, l.TargetMagn, f));
    double mean = 0;
    for (double v : d) mean += v / double(d.size());
    double sum = 0;
    for (double v : d) sum += (v - mean) * (v - mean);
    return std::sqrt(sum / double(d.size()));
}

class AmpLoopTest : public AmpLoopProgramTest {
protected:
    // The verification from the listen page; the deviation of what it measured.
    double Verify() {
        Measure([](EW::MeasureDialog& d) { EXPECT_TRUE(UserDriver::Click(d.BtnStart)); }, 2);
        EXPECT_TRUE(LastRunSucceeded());
        const ListenState& listen = tool->Wizard()->Listen;
        const VerifyResultArrays& v = listen.VerifyResults;
        return Deviation(listen.ListenResults, v.VerFreqAxisLin, v.IrcsAfterMagn, lo, hi);
    }

    double lo = 0, hi = 0;  // the correction's range
};

TEST_F(AmpLoopTest, AStoredCorrectionShowsInTheVerificationOnceTheAmplifierPlaysIt) {
    EW::WizardWindow& w = *tool->Wizard();
    Measure([](EW::MeasureDialog& d) { ASSERT_TRUE(UserDriver::Click(d.BtnStart)); });
    ASSERT_TRUE(LastRunSucceeded());
    EXPECT_GE(tap.Answered(), 1);  // the sweep went through the amplifier
    ASSERT_TRUE(QTest::qWaitFor([this] { return tool->Engine()->Results().AeqReady; }, 20000));
    ShowPage(3);  // the correction is stored in the session and loaded for listening
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Listen.ListenLoaded; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.TimerProcessing.isActive(); }, 20000));
    ASSERT_NE(w.Listen.ListenCorrType, 1);  // the default design: a FIR

    // The correction's range, from where a FIR of 512 taps (10.7 ms) can act.
    const Platform::CorrParam& range = tool->Engine()->MagnCorrResult();
    lo = std::max(range.AutoRange ? range.AutoMinFreq : range.MinFreq, 200.0);
    hi = range.AutoRange ? range.AutoMaxFreq : range.MaxFreq;
    ASSERT_GT(hi, 8 * lo);
    const ListenResultArrays& l = w.Listen.ListenResults;
    const double before = Deviation(l, l.FreqAxisLin, l.IrcsMagn, lo, hi);

    // STORE, answering the crossover question: the taps go into output 2 of the amplifier.
    UserDriver::WhenModal([](QWidget* dialog) {
        if (auto* warning = qobject_cast<AskAgainDialog*>(dialog)) {
            EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[0]));
        }
    });
    ASSERT_TRUE(UserDriver::Click(w.Controls.BtnSession[kStore]));
    UserDriver::CancelWaits();
    EXPECT_EQ(sim.Memory(2048 + 1536 * (kChannel - 4), 1536),
              CorrectionUpload::FirTapPayload(ListenCurves::ListenUploadData(w.Listen).FirTaps));
    ASSERT_TRUE(w.Controls.BtnAsio[2]->ClickEnabled());

    // The amplifier keeps its FIR bypassed: the verification measures the loudspeaker as before.
    const double bypassed = Verify();
    EXPECT_NEAR(bypassed, before, 0.1 * before);
    // The FIR switched on from the listen page: the correction shows.
    ASSERT_TRUE(UserDriver::Click(w.Controls.BtnByp[kFirButton]));
    EXPECT_EQ(sim.Memory(192 + 415, 1)[0] & 0x02, 0);
    const double corrected = Verify();
    EXPECT_LT(corrected, 0.5 * before) << "before " << before << " dB, after " << corrected
                                       << " dB RMS over " << lo << ".." << hi << " Hz";
}

}  // namespace
