// The design page's correction panel in the running tool, as a user meets it: the correction
// type and the MAGN option choose the frames shown, the engine's result fills the IIR grid with
// the designed filters, and with automatic bands kept on, the band grid and the table the plots
// draw from show the engine's bands.
#include <QRegularExpression>
#include <cmath>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/statefiles.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designcontrols.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/vbnum.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ToolTest;
using UiLayout::Height;
using UiLayout::Top;

// A loudspeaker with a 80 Hz high-pass and two clear dips (500 Hz, 3 kHz, a third of an octave
// wide): frequency, dB and degrees.
void DippedResponse(std::vector<double>& f, std::vector<double>& db, std::vector<double>& deg) {
    const int n = 6001;
    f.resize(n);
    db.resize(n);
    deg.resize(n);
    const auto dip = [](double hz, double centre, double depth) {
        const double o = std::log2(std::max(hz, 1.0) / centre) / (1.0 / 6);
        return -depth * std::exp(-o * o);
    };
    for (int i = 0; i < n; ++i) {
        const double hz = 24000.0 * i / (n - 1);
        f[std::size_t(i)] = hz;
        const double r = hz / 80;
        db[std::size_t(i)] = hz == 0 ? -120
                                     : 10 * std::log10(std::pow(r, 4) / (1 + std::pow(r, 4))) +
                                           dip(hz, 500, 14) + dip(hz, 3000, 9);
        deg[std::size_t(i)] = hz == 0 ? 180 : 180 - 2 * std::atan(r) * 57.29577951308230155;
    }
}

class CorrectionPanelTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        tool.reset();
        TestSupport::MessageBoxes().Clear();
        ToolFolderTest::TearDown();
    }
    // Starts the tool, imports the dipped response as a user does and waits for that result.
    WizardWindow* Start() {
        tool = StartTool();
        WizardWindow* w = tool->Wizard();
        if (!Exposed(w) || !w->PageDesign) return nullptr;
        EXPECT_TRUE(Settled(w, 0));
        const qint64 refreshes = w->Intake.PlotRefreshes;
        std::vector<double> f, db, deg;
        DippedResponse(f, db, deg);
        EXPECT_TRUE(ImportResponse(w, home.filePath("IR"), QStringLiteral("Dipped"), f, db, deg));
        EXPECT_TRUE(Settled(w, refreshes));
        return w;
    }
    // The tool run once, closed, its kept magnitude bands marked automatic, and started again.
    WizardWindow* StartWithAutomaticMagnBands() {
        if (!Start()) return nullptr;
        tool->Wizard()->close();
        tool.reset();
        const QString file = home.filePath("AEQ/Tmp/MagnCorr.tmp");
        const auto bytes = Platform::ReadWholeFile(file);
        if (!bytes) return nullptr;
        auto kept = StateFiles::DecodeCorr(StateFiles::kMagnCorrTag, *bytes);
        if (!kept) return nullptr;
        kept->Corr.AutoBands = -1;
        if (!Platform::SaveWholeFile(
                file, StateFiles::EncodeCorr(StateFiles::kMagnCorrTag, *kept)))
            return nullptr;
        return Start();
    }
    Platform::AeqEngine& Engine() { return *tool->Engine(); }
    // The engine is idle and the refresh after more than `refreshes` results has run.
    bool Settled(WizardWindow* w, qint64 refreshes) {
        return QTest::qWaitFor(
            [&] {
                return !Engine().Busy() && w->Intake.PlotRefreshes > refreshes &&
                       !w->Intake.TimerPlot.isActive();
            },
            60000);
    }
    static QString Text(double v) { return Platform::NumberToText(v, QChar('.')); }

    std::unique_ptr<EqWizardApp> tool;
};

TEST_F(CorrectionPanelTest, ChoosingIirShowsItsFrameAndTheResultListsTheDesignedFilters) {
    WizardWindow* w = Start();
    ASSERT_TRUE(w);
    DesignPage& d = *w->PageDesign;
    const Platform::AeqParamSet& p = w->DesignForm.AeqTypeParams;
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    ASSERT_EQ(p.CorrType, 0);
    if (!p.PhaseCorr->Enabled) {
        ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelOptionCorr[1]));
    }
    ASSERT_TRUE(p.MagnCorr->Enabled && p.PhaseCorr->Enabled);
    ASSERT_TRUE(Settled(w, 0));
    EXPECT_TRUE(w->PanelLayout.FrameMagn->isVisible());
    EXPECT_TRUE(w->PanelLayout.FramePhase->isVisible());
    EXPECT_TRUE(w->PanelLayout.FrameFir->isVisible());
    EXPECT_FALSE(w->PanelLayout.FrameIir->isVisible());

    // IIR: the phase and FIR frames go, the IIR frame follows the magnitude frame.
    qint64 refreshes = w->Intake.PlotRefreshes;
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[1]));
    ASSERT_EQ(p.CorrType, 1);
    EXPECT_TRUE(w->PanelLayout.FrameMagn->isVisible());
    EXPECT_FALSE(w->PanelLayout.FramePhase->isVisible());
    EXPECT_FALSE(w->PanelLayout.FrameFir->isVisible());
    ASSERT_TRUE(w->PanelLayout.FrameIir->isVisible());
    EXPECT_EQ(Top(w->PanelLayout.FrameIir),
              Top(w->PanelLayout.FrameMagn) + Height(w->PanelLayout.FrameMagn) + 200);
    ASSERT_TRUE(UserDriver::Reachable(d.Iir.TextnFilterIIR));
    // The frame's heading above the filter count.
    QLabel* heading = w->Label(QStringLiteral("LabelIirHeading"));
    ASSERT_TRUE(UserDriver::Reachable(heading));
    EXPECT_EQ(UserDriver::ShownText(heading),
              "------------------------ IIR ------------------------");
    EXPECT_LE(Top(heading) + Height(heading),
              Top(w->Label(QStringLiteral("CaptionIirFilterCount"))));

    // The result lists every designed filter: frequency, gain (index x 0.5 - 15), Q; no more.
    ASSERT_TRUE(Settled(w, refreshes));
    const Platform::AeqEngineResults& r = Engine().Results();
    ASSERT_TRUE(r.AeqReady);
    const std::size_t n = r.AeqIirFreq.size();
    ASSERT_GT(n, 0u);
    ASSERT_LE(n, std::size_t(p.Iir->FilterCount));
    GridTab* grid = d.Iir.GridIIRAeq;
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const int row = int(i);
        EXPECT_TRUE(grid->RowShown(row));
        EXPECT_EQ(grid->CellText(row, 1), QString::number(r.AeqIirFreq[i]));
        EXPECT_EQ(grid->CellText(row, 2), Text(r.AeqIirGainCode[i] * 0.5 - 15));
        EXPECT_EQ(grid->CellText(row, 3),
                  Text(PlotShared::PeqQValues()[std::size_t(r.AeqIirQCode[i])]));
    }
    for (int row = int(n); row <= grid->ItemMax(); ++row) EXPECT_FALSE(grid->RowShown(row)) << row;
    // The list is read-only: its first row shows inside the panel's view.
    ASSERT_TRUE(UserDriver::ScrollIntoView(grid->Cell(0, 1)));
    EXPECT_TRUE(grid->Cell(0, 1)->isVisible());
    EXPECT_FALSE(grid->Cell(0, 1)->visibleRegion().isEmpty());

    // MAGN off: its frame goes and the IIR frame moves up under the option row.
    QLabel* options = w->Label(QStringLiteral("LabelOptionCorr(0)"));
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelOptionCorr[0]));
    ASSERT_FALSE(p.MagnCorr->Enabled);
    EXPECT_FALSE(w->PanelLayout.FrameMagn->isVisible());
    EXPECT_TRUE(w->PanelLayout.FrameIir->isVisible());
    EXPECT_EQ(Top(w->PanelLayout.FrameIir), Top(options) + Height(options) + 100);
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelOptionCorr[0]));
    EXPECT_TRUE(w->PanelLayout.FrameMagn->isVisible());

    // FIR + IIR shows all four; FIR alone hides the IIR frame again.
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[2]));
    for (QWidget* f : {w->PanelLayout.FrameMagn, w->PanelLayout.FramePhase, w->PanelLayout.FrameFir,
                       w->PanelLayout.FrameIir})
        EXPECT_TRUE(f->isVisible());
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[0]));
    EXPECT_TRUE(w->PanelLayout.FramePhase->isVisible());
    EXPECT_TRUE(w->PanelLayout.FrameFir->isVisible());
    EXPECT_FALSE(w->PanelLayout.FrameIir->isVisible());
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// The grids' AUTO button is not offered; the automatic bands come from the kept state (here a
// first run's magnitude bands marked automatic). Editing a row takes them over as the user's.
TEST_F(CorrectionPanelTest, AutomaticBandsFromTheKeptStateShowTheEnginesBands) {
    WizardWindow* w = StartWithAutomaticMagnBands();
    ASSERT_TRUE(w);
    DesignPage& d = *w->PageDesign;
    const Platform::AeqParamSet& p = w->DesignForm.AeqTypeParams;
    ASSERT_TRUE(p.MagnCorr->AutoBands);
    GridTab* grid = d.CorrBands.GridAEQMagn;
    EXPECT_TRUE(grid->AutoActive());
    ASSERT_TRUE(OpenPanel(w, 2, 4));

    // The engine found both dips; the grid lists its bands in its order, nothing else.
    // A copy: typing a value below runs the engine again, which replaces its results.
    const Platform::CorrParam bands = Engine().Results().MagnCorrResult;
    const int n = bands.BandUpper() + 1;
    ASSERT_GE(n, 2);
    ASSERT_LE(n, 10);
    const GridRows& table = d.Rows.MagnCorrActive();  // what the plots draw their points from
    ASSERT_EQ(&table, &d.Rows.MagnCorrAutoRows);
    bool near500 = false, near3000 = false;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const auto b = bands.Band(i);
        ASSERT_TRUE(b);
        near500 = near500 || std::abs(std::log2(b->Frequency / 500)) < 0.2;
        near3000 = near3000 || std::abs(std::log2(b->Frequency / 3000)) < 0.2;
        const QString freq = Text(b->Frequency), amount = Text(b->Amount * 100);
        EXPECT_TRUE(grid->RowShown(i));
        EXPECT_EQ(grid->CellText(i, 1), freq);
        EXPECT_EQ(grid->CellText(i, 2), QStringLiteral("1/3"));
        EXPECT_EQ(grid->CellText(i, 3), amount);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{1,3}$")).match(amount).hasMatch())
            << amount.toStdString();  // a whole percent, as the user's bands
        const GridRow& row = table.Rows[std::size_t(i)];
        EXPECT_TRUE(row.RowAdded && row.RowEnabled);
        EXPECT_EQ(row.Col1, freq);
        EXPECT_EQ(row.Col3, amount);
    }
    EXPECT_TRUE(near500 && near3000);
    for (int i = n; i < 10; ++i) {
        EXPECT_FALSE(grid->RowShown(i)) << i;
        EXPECT_FALSE(table.Rows[std::size_t(i)].RowAdded) << i;
    }

    // An amount typed into the last band: the engine's bands become the user's, that one changed.
    const quint64 generation = Engine().Generation();
    ASSERT_TRUE(TypeRow(w, grid, n - 1, {nullptr, nullptr, "50"}));
    EXPECT_FALSE(p.MagnCorr->AutoBands);
    EXPECT_FALSE(grid->AutoActive());
    EXPECT_GT(Engine().Generation(), generation);
    ASSERT_EQ(&d.Rows.MagnCorrActive(), &d.Rows.MagnCorrRows);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Rows.MagnCorrRows.Rows[std::size_t(i)].Col1, Text(bands.Band(i)->Frequency));
        EXPECT_EQ(d.CorrBands.MagnCorrBandParams[std::size_t(i)]->Frequency, bands.Band(i)->Frequency);
    }
    EXPECT_EQ(grid->CellText(n - 1, 3), QStringLiteral("50"));
    EXPECT_EQ(d.CorrBands.MagnCorrBandParams[std::size_t(n - 1)]->Amount, 0.5);
}

// A result that lands while the user types an amount into an automatic band (a computation
// started before the click) leaves the typed value; Enter takes the bands over with it.
TEST_F(CorrectionPanelTest, AResultLandingWhileABandIsTypedKeepsTheTypedValue) {
    WizardWindow* w = StartWithAutomaticMagnBands();
    ASSERT_TRUE(w);
    DesignPage& d = *w->PageDesign;
    const Platform::AeqParamSet& p = w->DesignForm.AeqTypeParams;
    GridTab* grid = d.CorrBands.GridAEQMagn;
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    ASSERT_TRUE(Settled(w, 0));
    const int n = grid->RowsInUse();
    ASSERT_GE(n, 2);
    QLineEdit* amount = grid->Cell(n - 1, 3);
    ASSERT_NE(amount->text(), QStringLiteral("50"));

    ASSERT_TRUE(UserDriver::Type(amount, QStringLiteral("50"), false));
    const qint64 refreshes = w->Intake.PlotRefreshes;
    Engine().SetCorrType(p.CorrType);  // the computation in flight
    ASSERT_TRUE(Settled(w, refreshes));
    ASSERT_TRUE(p.MagnCorr->AutoBands);
    EXPECT_EQ(amount->text(), QStringLiteral("50"));

    ASSERT_TRUE(UserDriver::Key(amount, Qt::Key_Return));
    EXPECT_FALSE(p.MagnCorr->AutoBands);
    EXPECT_EQ(d.Rows.MagnCorrRows.Rows[std::size_t(n - 1)].Col3, QStringLiteral("50"));
    EXPECT_EQ(d.CorrBands.MagnCorrBandParams[std::size_t(n - 1)]->Amount, 0.5);
}

}  // namespace
