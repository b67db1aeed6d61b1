// The verification of a stored correction: the "after" curves of a measured response, the FIR
// latency shifting the after time axis and IIR not, the verify plots' starting views, and the
// refusal without a stored correction.
#include "eqwizard/store/verification.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>

#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "platform/testsupport/testdialogs.h"

namespace {

const eqwizard::LanguageTable kNoTable;  // no texts: the messages' texts read as empty

// A loudspeaker-like response at 48 kHz: a peak at 10 ms with a decaying ring.
std::vector<double> Measured() {
    std::vector<double> s(9600, 0.0);
    for (std::size_t i = 480; i < s.size(); ++i) {
        const double t = double(i - 480) / 48000.0;
        s[i] = std::exp(-t * 900.0) * std::cos(2 * M_PI * 900.0 * t);
    }
    return s;
}

void StoreListenFile(const QString& folder, const QString& name, qint32 type) {
    SessionStore::StoreInputs in;
    in.When = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    in.CorrectionType = type;
    in.Correction.FirTaps = {1.0};
    in.Correction.IirFreq = {1000};
    in.Correction.IirQCode = {10};
    in.Correction.IirGainCode = {30};
    in.Project.IrFreq = {0, 1};
    in.Project.IrResp1 = {0, 0};
    in.Project.IrResp2 = {0, 0};
    in.Project.Curves.IrCAmpLin = {0.1, 1.0, 0.5, 0.2, 0.1};
    in.Project.Curves.IrCTime0 = -0.002;
    in.Project.Design.Mode = {0, type, 12};
    in.Project.Design.Fir.AutoLatency = -1;
    in.Project.Design.View.Words[3] = 240;  // 5 ms
    in.Project.Design.IrCut = {0, -0.005, 0.05, 0, 0, -0.005, 0.005, 0, 0, 10, 0};
    ASSERT_TRUE(SessionStore::StoreAeq(folder + "/" + name, in));
}

TEST(VerificationTest, AfterCurvesAndTheTimeAxisOfEachCorrectionType) {
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath("Sessions/S"));
    TestSupport::MessageBoxes().Clear();
    Platform::AeqEngine engine;
    PlotViewState views;
    ListenState listen;

    // Nothing loaded for listening: refused, nothing changed.
    EXPECT_FALSE(ListenCurves::ComputeVerify(engine, views, listen, Measured(), kNoTable));
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(listen.VerifyResults.IrcAfterMagn.size(), 1u);

    StoreListenFile(home.filePath("Sessions/S"), "fir", 0);
    StoreListenFile(home.filePath("Sessions/S"), "iir", 1);
    struct Case {
        const char* file;
        double shift;
    };
    for (const Case& c : {Case{"fir", 0.005}, Case{"iir", 0.0}}) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(
            ListenCurves::ReadFileListen(home.path(), views, listen, "S", c.file, kNoTable));
        const std::optional<VerifyResultArrays> after =
            ListenCurves::ComputeVerify(engine, views, listen, Measured(), kNoTable);
        ASSERT_TRUE(after);
        const VerifyResultArrays& v = *after;
        const auto& cutAxis = listen.ListenResults.IrcTimeAxis;
        ASSERT_EQ(v.IrcAfterTimeAxis.size(), cutAxis.size());
        for (std::size_t i = 0; i < cutAxis.size(); ++i)
            EXPECT_NEAR(v.IrcAfterTimeAxis[i], cutAxis[i] + c.shift, 1e-12);
        EXPECT_GT(v.IrcAfterMagn.size(), 100u);
        EXPECT_EQ(v.VerFreqAxisLin.size(), v.IrcAfterMagn.size());
        EXPECT_EQ(v.IrcsAfterPhase.size(), v.IrcsAfterMagn.size());
        const double peak = *std::max_element(v.IrcAfterMagn.begin(), v.IrcAfterMagn.end());
        EXPECT_TRUE(std::isfinite(peak));
        // Phases in degrees: beyond the radian range somewhere on the unwrapped curve.
        const auto [lo, hi] =
            std::minmax_element(v.IrcAfterPhaseUnWr.begin(), v.IrcAfterPhaseUnWr.end());
        EXPECT_GT(*hi - *lo, 2 * M_PI);

        // The starting views: time over the three time axes, also what "X to original" gives;
        // unwrapped phase from 0 out past the six curves' extremes by whole 180-degree steps;
        // group delay -10..10 ms.
        const auto& l = listen.ListenResults;
        double top = 0, bottom = 0;
        for (const auto* curve : {&l.IrcPhaseUnWr, &v.IrcAfterPhaseUnWr, &l.IrcsPhaseUnWr,
                                  &v.IrcsAfterPhaseUnWr, &l.IrcEqPhaseUnWr, &l.IrcsEqPhaseUnWr})
            for (double p : *curve) {
                top = std::max(top, p);
                bottom = std::min(bottom, p);
            }
        const double tMin = std::min({cutAxis.front(), l.IrcEqTimeAxis.front(),
                                      v.IrcAfterTimeAxis.front()});
        const double tMax = std::max({cutAxis.back(), l.IrcEqTimeAxis.back(),
                                      v.IrcAfterTimeAxis.back()});
        EXPECT_EQ(views.VerifyOriginalRanges.XMin, tMin);
        EXPECT_EQ(views.VerifyOriginalRanges.XMax, tMax);
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(views.VerifyRangeTime[r].XMin, tMin);
            EXPECT_EQ(views.VerifyRangeTime[r].XMax, tMax);
            const auto& u = views.VerifyRangeUnwrap[r];
            EXPECT_EQ(u.YMax, 180.0 * (std::floor(top / 180) + 1));
            EXPECT_EQ(u.YMin, -180.0 * (std::floor(-bottom / 180) + 1));
            EXPECT_EQ(u.OrigYMin, u.YMin);
            EXPECT_EQ(u.OrigYMax, u.YMax);
            const auto& g = views.VerifyRangeGroupDly[r];
            EXPECT_EQ((std::array{g.YMin, g.YMax, g.OrigYMin, g.OrigYMax}),
                      (std::array{-10.0, 10.0, -10.0, 10.0}));
        }
    }
    TestSupport::MessageBoxes().Clear();
}

}  // namespace
