// eqwizard/design/designpage.cpp — DesignPage: construction, its own controls, the wiring of
// every control and plot event to its handler, and the shared helpers.
#include "eqwizard/design/designpage.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>

#include "common/widgets/numerickeyfilter.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/designrowtables.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/sharedmenus.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"

namespace eqwizard {

// Builds the design page from its panels and routes the signals of controls, grids and plots to
// the panel that handles them. The page is itself the DesignContext handed to its panels, so they
// work on one parameter set, engine and view state. Bands are bound and row tables set up first,
// then the controls are created and only then connected, because connecting reaches through the
// new widgets' pointers. Plots are attached separately by SetPlots, and ShowAll writes the current
// values into the controls. The connecting lambdas mostly add what a signal lacks: the plot index,
// or a flag for phase or post-target.
DesignPage::DesignPage(Platform::AeqParamSet& params, Platform::AeqEngine& engine,
                       const KitEnv& env, const LanguageTexts& texts, QWidget* page,
                       const DesignHostControls& host, PlotViewState& views,
                       const DeviceState& device, const QString& aeqFolder, QObject* parent)
    : QObject(parent),
      DesignContext(params, engine, env, texts, host, views, device),
      Presets(*this, Target, Peq, aeqFolder) {
    // The bound bands of the parameter objects are the band objects of the grids.
    Peq.BindBands();
    CorrBands.BindBands();

    DesignRowTables::InitRows(Rows.TargetSegRows, 39);
    DesignRowTables::InitRows(Rows.TargetPeqRows, 9);
    DesignRowTables::InitRows(Rows.PostEqRows, 9);
    DesignRowTables::InitRows(Rows.SmoothMagnRows, 30);
    DesignRowTables::InitRows(Rows.SmoothPhaseRows, 30);
    DesignRowTables::InitRows(Rows.MagnCorrRows, 9);
    DesignRowTables::InitRows(Rows.PhaseCorrRows, 9);
    DesignRowTables::InitRows(Rows.MagnCorrAutoRows, 9);
    DesignRowTables::InitRows(Rows.PhaseCorrAutoRows, 9);
    BuildControls(page);
    ConnectControls();
    // Left until after BuildControls, where Presets builds its menus.
    Presets.ListTargetFiles();
    Presets.ListPostTargetFiles();
}

DesignPage::~DesignPage() = default;

// Attaches the plots; a null entry is skipped. Qt connections add up, so passing the same plot a
// second time would make one drag run its handler twice.
void DesignPage::SetPlots(const std::array<DesignPlot*, 3>& plots) {
    Plots = plots;
    for (int i = 0; i < 3; ++i) {
        DesignPlot* p = plots[std::size_t(i)];
        if (!p) continue;
        // The plot gets a pointer to the page's own row tables, so these must stay alive for as
        // long as the plot may use them.
        p->SetDesignPage(&Rows);
        // Captured by value in the lambdas below, which run long after the loop has ended, so each
        // connection keeps the number of its own plot.
        const qint16 idx = qint16(i);
        connect(p, &DesignPlot::UpdateIrCutWindow, this,
                [this, idx](float a, float b) { IrCut.UpdateIrCutWindow(idx, a, b); });
        connect(p, &DesignPlot::CursorSegChanged, this,
                [this, idx](qint16 item, QString a, QString b, QString c) {
                    Target.CursorSegChanged(idx, item, a, b, c);
                });
        // Focus requests carry no plot index: the same grid serves all the plots, and only the row
        // matters.
        connect(p, &DesignPlot::SendFocusToGridSeg, this,
                [this](qint16 item) { Target.GridTargetSeg->SettaFocus(item); });
        // The target and post-target filters share their handlers, and the first argument tells
        // them apart: false for the target, true for the post-target. A swapped flag would edit
        // the other set.
        connect(p, &DesignPlot::SendPEQ, this, [this, idx](qint16 n, double f, double g) {
            Peq.Peq_Dragged(false, idx, n, f, g);
        });
        connect(p, &DesignPlot::SendPEQPost, this,
                [this, idx](qint16 n, double f, double g) { Peq.Peq_Dragged(true, idx, n, f, g); });
        connect(p, &DesignPlot::SendPEQSelected, this,
                [this, idx](qint16 n) { Peq.Peq_Selected(false, idx, n); });
        connect(p, &DesignPlot::SendPEQSelectedPost, this,
                [this, idx](qint16 n) { Peq.Peq_Selected(true, idx, n); });
        connect(p, &DesignPlot::SendFocusToTargetPEQ, this,
                [this](qint16 item) { Peq.GridEQTarget->SettaFocus(item); });
        connect(p, &DesignPlot::SendFocusToTargetPEQPost, this,
                [this](qint16 item) { Peq.GridEQpostTarget->SettaFocus(item); });
        // The signal's first argument is dropped, and the smoothing handler gets no plot index
        // either. Its flag is false for magnitude and true for phase, as in the range and
        // correction handlers below.
        connect(p, &DesignPlot::SendSmoothVal, this,
                [this](qint16, double f, double g) { Smoothing.Smooth_Dragged(false, f, g); });
        connect(p, &DesignPlot::SendSmoothPhaseVal, this,
                [this](qint16, double f, double g) { Smoothing.Smooth_Dragged(true, f, g); });
        connect(p, &DesignPlot::SendFocusToGridSmoothMagn, this,
                [this](qint16 item) { Smoothing.GridSmoothMagn->SettaFocus(item); });
        connect(p, &DesignPlot::SendFocusToGridSmoothPhase, this,
                [this](qint16 item) { Smoothing.GridSmoothPhase->SettaFocus(item); });
        connect(p, &DesignPlot::SendCorrMagnVal, this, [this, idx](qint16, double f, double g) {
            Ranges.CorrRange_Dragged(false, idx, f, g);
        });
        connect(p, &DesignPlot::SendCorrPhaseVal, this, [this, idx](qint16, double f, double g) {
            Ranges.CorrRange_Dragged(true, idx, f, g);
        });
        connect(p, &DesignPlot::SendAeqCorrCurSelected, this,
                [this, idx](qint16 n) { CorrBands.CorrBand_PointSelected(false, idx, n); });
        connect(p, &DesignPlot::SendAeqCorrCurPhaseSelected, this,
                [this, idx](qint16 n) { CorrBands.CorrBand_PointSelected(true, idx, n); });
        // Unlike smoothing, a correction point passes on both the plot index and its own number k
        // along with the two dragged values.
        connect(p, &DesignPlot::SendAeqCorrCurVal, this, [this, idx](qint16 k, double f, double g) {
            CorrBands.CorrBand_PointDragged(false, idx, k, f, g);
        });
        connect(p, &DesignPlot::SendAeqCorrCurPhaseVal, this,
                [this, idx](qint16 k, double f, double g) {
                    CorrBands.CorrBand_PointDragged(true, idx, k, f, g);
                });
    }
}

// Creates the widgets in page order. Qt's default tab order follows the order of creation, so
// moving a line here can change the path the Tab key takes.
void DesignPage::BuildControls(QWidget* page) {
    IrCut.Build(page);
    Target.BuildLevelBox(page);
    Fir.BuildBoxes(page);
    Iir.BuildCountBox(page);
    Ranges.Build(page);
    Target.BuildGrid(page);
    Peq.BuildGrids(page);
    // Builds the magnitude pair before the phase pair, each pair being a smoothing grid followed
    // by its correction grid.
    for (bool phase : {false, true}) {
        Smoothing.BuildGrid(phase, page);
        CorrBands.BuildGrid(phase, page);
    }
    Iir.BuildGrid(page);
    DesignRowTables::InitRows(Rows.MagnCorrAutoRows, 9);
    CorrType.Build(page);
    Fir.BuildSwitches(page);
    Iir.BuildResetOption(page);
    Mode.Build(page);
    Presets.BuildMenus(page);
}

// Connects the controls once they exist. Widgets held by the panels are used without a null test,
// whereas those of the host window are tested one by one, because a host may leave them out.
void DesignPage::ConnectControls() {
    auto enter = [this](QLineEdit* box, bool decimals, bool minus, auto handler) {
        // The separator is fetched through a function rather than passed as a value, so the filter
        // can ask for the current one whenever it needs it.
        auto* filter =
            new NumericKeyFilter(box, decimals, minus, [this] { return Env.DecimalSeparator(); });
        connect(filter, &NumericKeyFilter::Enter, this, handler);
        // A refused key spoils the entry: the box's own wrong-value path (its message, the value
        // in force back, nothing applied) runs on an empty text, and the value shown is selected
        // so the next key starts a new entry instead of adding to the old value.
        connect(filter, &NumericKeyFilter::Refused, this, [box, handler] {
            box->setText(QString());
            // This relies on the handler treating empty text as unreadable and putting the old
            // value back, as TextTaper_Enter does when toInt fails. A new handler passed to enter
            // has to do the same.
            handler();
            box->selectAll();
        });
    };
    // The two flags choose the keys let through, decimals first and minus second. Window edges
    // need both, since the start edge is negative; the taper takes whole numbers from 0 up, and
    // the latency decimals but no minus.
    enter(IrCut.TextIrCutWin[0], true, true, [this] { IrCut.TextIrCutWin_Enter(0); });
    enter(IrCut.TextIrCutWin[1], true, true, [this] { IrCut.TextIrCutWin_Enter(1); });
    enter(IrCut.TextTaper, false, false, [this] { IrCut.TextTaper_Enter(); });
    enter(Target.TextTargetLevel, true, true, [this] { Target.TextTargetLevel_Enter(); });
    enter(Fir.TextBoost, false, false, [this] { Fir.TextBoost_Enter(); });
    enter(Fir.TextTaps, false, false, [this] { Fir.TextTaps_Enter(); });
    enter(Fir.TextLatency, true, false, [this] { Fir.TextLatency_Enter(); });
    enter(Iir.TextnFilterIIR, false, false, [this] { Iir.TextnFilterIIR_Enter(); });
    for (int i = 0; i < 4; ++i)
        enter(Ranges.TextFreqMinMax[std::size_t(i)], false, false,
              [this, i] { Ranges.TextFreqMinMax_Enter(qint16(i)); });
    // The plots draw the range lines from what the boxes show, whoever wrote it (the engine's
    // automatic range included).
    for (std::size_t i = 0; i < 4; ++i)
        connect(Ranges.TextFreqMinMax[i], &QLineEdit::textChanged, this,
                [this, i](const QString& t) { Rows.TextFreqMinMax[i] = t; });

    if (Host.UpDownTaper)
        connect(Host.UpDownTaper, &UpDownStepper::UpDownClick, this,
                [this](qint16 d, qint16 v) { IrCut.UpDownTaper_UpDownClick(d, v); });
    if (Host.UpDownTargetLevel)
        connect(Host.UpDownTargetLevel, &UpDownStepper::UpDownClick, this,
                [this](qint16 d, qint16 v) { Target.UpDownTargetLevel_UpDownClick(d, v); });
    if (Host.UpDownBoost)
        connect(Host.UpDownBoost, &UpDownStepper::UpDownClick, this,
                [this](qint16 d, qint16 v) { Fir.UpDownBoost_UpDownClick(d, v); });
    if (Host.UpDownIirCount)
        connect(Host.UpDownIirCount, &UpDownStepper::UpDownClick, this,
                [this](qint16 d, qint16 v) { Iir.UpDownIirCount_UpDownClick(d, v); });
    if (Host.LabelAutoIrCutWin)
        connect(Host.LabelAutoIrCutWin, &FlatPushButton::Click, this,
                [this] { IrCut.LabelAutoIrCutWin_Click(); });
    for (int i = 0; i < 2; ++i) {
        if (Host.LabelShow[std::size_t(i)])
            connect(Host.LabelShow[std::size_t(i)], &FlatPushButton::Click, this,
                    [this, i] { CorrType.LabelShow_Click(qint16(i)); });
        if (Host.LabelAutoFreq[std::size_t(i)])
            connect(Host.LabelAutoFreq[std::size_t(i)], &FlatPushButton::Click, this,
                    [this, i] { Ranges.LabelAutoFreq_Click(qint16(i)); });
    }
    if (Host.LabelFileList)
        connect(Host.LabelFileList, &ChoiceBox::Click, this,
                [this] { Presets.LabelFileList_Click(); });
    if (Host.LabelFileListPPeq)
        connect(Host.LabelFileListPPeq, &ChoiceBox::Click, this,
                [this] { Presets.LabelFileListPPeq_Click(); });
    if (Host.ComboAEQMode)
        connect(Host.ComboAEQMode, &ChoiceBox::Click, this, [this] { Mode.ComboAEQMode_Click(); });
    // The index counts hidden entries too, so it matches the positions that ComboAEQMode_Click
    // filled. An action not found gives -1, which AEQModeItemSelected rejects.
    if (Host.GenericMenu)
        connect(Host.GenericMenu, &QMenu::triggered, this, [this](QAction* a) {
            Mode.GenericMenuItem_Click(qint16(Host.GenericMenu->actions().indexOf(a)));
        });
    // One menu serves both smoothing grids. Its owner is looked up when an entry is picked, not
    // when connecting: 1 means the phase grid, any other value the magnitude grid.
    if (Host.SmothingOctMenu)
        connect(Host.SmothingOctMenu, &QMenu::triggered, this, [this](QAction* a) {
            GridTab* g = SharedMenus::Owner(Host.SmothingOctMenu) == 1 ? Smoothing.GridSmoothPhase
                                                                       : Smoothing.GridSmoothMagn;
            g->SmothingOctMenuItemSelected(qint16(Host.SmothingOctMenu->actions().indexOf(a)));
        });
    // Follows the same owner rule for the two correction grids, so whatever opens this menu has to
    // set the owner beforehand.
    if (Host.BWCorrMenu)
        connect(Host.BWCorrMenu, &QMenu::triggered, this, [this](QAction* a) {
            GridTab* g = SharedMenus::Owner(Host.BWCorrMenu) == 1 ? CorrBands.GridAEQPhase
                                                                  : CorrBands.GridAEQMagn;
            g->BWCorrMenuItemSelected(qint16(Host.BWCorrMenu->actions().indexOf(a)));
        });
    // Connected without a null test, so Presets.BuildMenus must already have created both file
    // menus. The position in the menu is the number handed to Presets.
    connect(Presets.FileListMenu, &QMenu::triggered, this, [this](QAction* a) {
        Presets.SetFileTarget(qint16(Presets.FileListMenu->actions().indexOf(a)));
    });
    connect(Presets.FileListMenuPost, &QMenu::triggered, this, [this](QAction* a) {
        Presets.SetFileTargetPost(qint16(Presets.FileListMenuPost->actions().indexOf(a)));
    });

    GridTab* seg = Target.GridTargetSeg;
    connect(seg, &GridTab::CurveChanged, this,
            [this](qint16 i, const QString& a, const QString& b, const QString& c) {
                Target.TargetSeg_CurveChanged(i, a, b, c);
            });
    connect(seg, &GridTab::SendItemSelect, this,
            [this](qint16 i) { Target.TargetSeg_ItemSelect(i); });
    connect(seg, &GridTab::SendAddRow, this, [this] { Target.TargetSeg_AddRow(); });
    connect(seg, &GridTab::SendRemoveRow, this, [this] { Target.TargetSeg_RemoveRow(); });
    // One pass per filter grid. The flag is captured by value, so the connections of the first
    // grid keep false after the loop has moved on.
    for (bool post : {false, true}) {
        GridTab* g = post ? Peq.GridEQpostTarget : Peq.GridEQTarget;
        connect(g, &GridTab::CurveChanged, this,
                [this, post](qint16 i, const QString& a, const QString& b, const QString& c) {
                    Peq.Peq_CurveChanged(post, i, a, b, c);
                });
        connect(g, &GridTab::SendItemSelect, this,
                [this, post](qint16 i) { Peq.Peq_ItemSelect(post, i); });
        connect(g, &GridTab::SendAddRow, this, [this, post] { Peq.Peq_AddRow(post); });
        connect(g, &GridTab::SendRemoveRow, this, [this, post] { Peq.Peq_RemoveRow(post); });
    }
    // Wires the smoothing and correction grids of one kind together, magnitude first, with phase
    // passed as the leading argument of their handlers.
    for (bool phase : {false, true}) {
        GridTab* s = phase ? Smoothing.GridSmoothPhase : Smoothing.GridSmoothMagn;
        connect(s, &GridTab::CurveChanged, this,
                [this, phase](qint16 i, const QString& a, const QString& b, const QString& c) {
                    Smoothing.Smooth_CurveChanged(phase, i, a, b, c);
                });
        connect(s, &GridTab::SendItemSelect, this,
                [this, phase](qint16 i) { Smoothing.Smooth_ItemSelect(phase, i); });
        connect(s, &GridTab::SendAddRow, this, [this, phase] { Smoothing.Smooth_AddRow(phase); });
        connect(s, &GridTab::SendRemoveRow, this,
                [this, phase] { Smoothing.Smooth_RemoveRow(phase); });
        GridTab* c = phase ? CorrBands.GridAEQPhase : CorrBands.GridAEQMagn;
        connect(c, &GridTab::CurveChanged, this,
                [this, phase](qint16 i, const QString& a, const QString& b, const QString& d) {
                    CorrBands.CorrBand_CurveChanged(phase, i, a, b, d);
                });
        connect(c, &GridTab::SendItemSelect, this,
                [this, phase](qint16 i) { CorrBands.CorrBand_ItemSelect(phase, i); });
        connect(c, &GridTab::SendAddRow, this, [this, phase] { CorrBands.CorrBand_AddRow(phase); });
        connect(c, &GridTab::SendRemoveRow, this,
                [this, phase] { CorrBands.CorrBand_RemoveRow(phase); });
        // Among the grids wired here, only the two correction grids have their
        // automatic-correction signal connected.
        connect(c, &GridTab::SendAutoCorr, this,
                [this, phase] { CorrBands.CorrBand_AutoCorr(phase); });
    }

    // A grid loses the focus when it moves from the grid (or one of its cells) to a widget outside.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // True when the old widget was the grid or inside it and the new one is not. Moving
        // between two cells of one grid gives false; a null new widget, as when the application
        // loses the focus, counts as leaving; a null old widget does not.
        const auto left = [old, now](GridTab* g) {
            return old && (old == g || g->isAncestorOf(old)) &&
                   !(now && (now == g || g->isAncestorOf(now)));
        };
        if (left(Target.GridTargetSeg)) Target.TargetSeg_LostFocus();
        if (left(Peq.GridEQTarget)) Peq.Peq_LostFocus(false);
        if (left(Peq.GridEQpostTarget)) Peq.Peq_LostFocus(true);
        if (left(Smoothing.GridSmoothMagn)) Smoothing.Smooth_LostFocus(false);
        if (left(Smoothing.GridSmoothPhase)) Smoothing.Smooth_LostFocus(true);
        if (left(CorrBands.GridAEQMagn)) CorrBands.CorrBand_LostFocus(false);
        if (left(CorrBands.GridAEQPhase)) CorrBands.CorrBand_LostFocus(true);
    });

    for (std::size_t i = 0; i < 3; ++i)
        connect(CorrType.LabelSelCorr[i], &ClickLabel::Click, this,
                [this, i] { CorrType.LabelSelCorr_Click(qint16(i)); });
    // The option's mark and its text both react, so a click on either toggles it.
    for (std::size_t i = 0; i < 2; ++i)
        for (ClickLabel* l : {CorrType.ImgOptionCorr[i], CorrType.LabelOptionCorr[i]})
            connect(l, &ClickLabel::Click, this,
                    [this, i] { CorrType.ToggleCorrOption(qint16(i)); });
    // Connects several labels to one FirPanel method given as a member pointer. The lambda copies
    // that pointer but not the label list, which lives only for the duration of the call.
    const auto click = [this](std::initializer_list<ClickLabel*> labels,
                              void (FirPanel::*toggle)()) {
        for (ClickLabel* l : labels)
            connect(l, &ClickLabel::Click, this, [this, toggle] { (Fir.*toggle)(); });
    };
    click({Fir.LabelAutoLatency}, &FirPanel::LabelAutoLatency_Click);
    click({Fir.ImgCheckMinPhase, Fir.LabelCheckMinPhase}, &FirPanel::ToggleMinimumPhase);
    click({Fir.ImgCheckLinearPhase, Fir.LabelCheckLinearPhase}, &FirPanel::ToggleLinearPhase);
    click({Fir.ImgCheckMinLatency, Fir.LabelCheckMinLatency}, &FirPanel::ToggleMinimizeLatency);
    click({Fir.ImgCheckMinError, Fir.LabelCheckMinError}, &FirPanel::ToggleMinimizeError);
    // Connected directly, because the helper above accepts FirPanel methods only.
    connect(Iir.ImgOptionIIR, &ClickLabel::Click, this, [this] { Iir.ToggleIirReset(); });
    connect(Iir.LabelOptionIIR, &ClickLabel::Click, this, [this] { Iir.ToggleIirReset(); });
    for (int i = 0; i < 3; ++i)
        connect(Mode.LabelGeo[std::size_t(i)], &ClickLabel::Click, this,
                [this, i] { Mode.SelectGeometry(qint16(i)); });
}

// Tells which filter kinds the current channel can use: 1 for IIR only, 2 for both, 0 for FIR
// only. Channel 2 gives 1, and channel 5 gives 2 when it has a FIR crossover. A channel outside 0
// to 7 also gives 0, so a caller can't tell that case from FIR only.
qint32 DesignPage::GetCorrAvailability() const {
    // Inputs take IIR only; an output by its crossover mode: 0 (FIR crossover) both, 1 or 2 IIR
    // only, any other mode FIR only.
    const qint16 ch = Device.AeqChannel;
    if (ch >= 0 && ch <= 3) return 1;
    if (ch < 4 || ch > 7) return 0;
    // Tested before FirBlockTest, so an output with a FIR crossover gets 2 whatever the block test
    // would say.
    if (Device.OutputIsFirXover(ch)) return 2;
    return Device.FirBlockTest(ch) != 0 ? 1 : 0;
}

// Rewrites the page from the stored values. The controls must have been built, as the panels'
// widgets are used without a null test.
void DesignPage::ShowAll() {
    IrCut.RefreshIrCutWindow();
    Target.Show();
    Peq.Show();
    ShowRows(Smoothing.GridSmoothMagn, Rows.SmoothMagnRows);
    ShowRows(Smoothing.GridSmoothPhase, Rows.SmoothPhaseRows);
    for (bool phase : {false, true}) {
        Ranges.Show(phase);
        CorrBands.Show(phase);
        // The correction options are numbered rather than flagged: 0 is magnitude and 1 is phase.
        CorrType.ShowCorrOption(phase ? 1 : 0);
    }
    Fir.ShowValues();
    CorrType.ShowChosenType();
    Fir.ShowFirOptions();
    // The box and its stepper are set from the same stored count, so the two don't drift apart.
    Iir.TextnFilterIIR->setText(QString::number(P.Iir->FilterCount));
    SetStepper(Host.UpDownIirCount, qint16(P.Iir->FilterCount));
    Iir.ShowIirResetOption();
    // Puts the geometry back to type 0 on each call, even if another one had been picked, since
    // the choice is kept in the panel and not read from the parameters here.
    Mode.SelectGeometry(0);
    // Comes last because it also runs the panel's shown callback, which then finds the other
    // controls already filled.
    Mode.ShowModeControls();
}

}  // namespace eqwizard
