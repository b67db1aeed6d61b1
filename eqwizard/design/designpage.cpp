// eqwizard/design/designpage.cpp — DesignPage: construction, its own controls, the wiring of
// every control and plot event to its handler, and the shared helpers.
#include "eqwizard/design/designpage.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>

#include "common/widgets/numerickeyfilter.h"
#include "eqwizard/design/designsides.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/designrowtables.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/numtext.h"
#include "eqwizard/widgets/sharedmenus.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

namespace eqwizard {

DesignPage::DesignPage(Platform::AeqParamSet& params, Platform::AeqEngine& engine,
                       const KitEnv& env, QWidget* page, const DesignHostControls& host,
                       const QString& aeqFolder, QObject* parent)
    : QObject(parent),
      DesignContext(params, engine, env, host),
      m_aeqFolder(aeqFolder),
      m_page(page) {
    if (PlotShared::DesignColorsTime.empty()) PlotShared::InitTraceCatalog();
    // The bound bands of the parameter objects are the band objects of the grids.
    for (int i = 0; i < 10; ++i) {
        auto take = [i](const auto& bands, auto& slot) {
            using B = typename std::remove_reference_t<decltype(slot)>::element_type;
            slot = i < int(bands.size()) && bands[std::size_t(i)] ? bands[std::size_t(i)]
                                                                  : std::make_shared<B>();
        };
        take(P.Target->Bands(), TargetBandParams.Band[std::size_t(i)]);
        take(P.PostEq->Bands(), PostEqBandParams.Band[std::size_t(i)]);
        take(P.MagnCorr->Bands(), MagnCorrBandParams[std::size_t(i)]);
        take(P.PhaseCorr->Bands(), PhaseCorrBandParams[std::size_t(i)]);
    }
    if (P.Target->Bands().size() < 10)
        for (std::size_t i = P.Target->Bands().size(); i < 10; ++i) P.Target->AddBand(TargetBandParams.Band[i]);
    if (P.PostEq->Bands().size() < 10)
        for (std::size_t i = P.PostEq->Bands().size(); i < 10; ++i) P.PostEq->AddBand(PostEqBandParams.Band[i]);
    if (P.MagnCorr->Bands().size() < 10)
        for (std::size_t i = P.MagnCorr->Bands().size(); i < 10; ++i) P.MagnCorr->AddBand(MagnCorrBandParams[i]);
    if (P.PhaseCorr->Bands().size() < 10)
        for (std::size_t i = P.PhaseCorr->Bands().size(); i < 10; ++i) P.PhaseCorr->AddBand(PhaseCorrBandParams[i]);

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
    ListTargetFiles();
    ListPostTargetFiles();
}

DesignPage::~DesignPage() = default;

void DesignPage::SetPlots(const std::array<DesignPlot*, 3>& plots) {
    Plots = plots;
    for (int i = 0; i < 3; ++i) {
        DesignPlot* p = plots[std::size_t(i)];
        if (!p) continue;
        p->SetDesignPage(&Rows);
        const qint16 idx = qint16(i);
        connect(p, &DesignPlot::UpdateIrCutWindow, this,
                [this, idx](float a, float b) { IrCut.UpdateIrCutWindow(idx, a, b); });
        connect(p, &DesignPlot::CursorSegChanged, this,
                [this, idx](qint16 item, QString a, QString b, QString c) {
                    CursorSegChanged(idx, item, a, b, c);
                });
        connect(p, &DesignPlot::SendFocusToGridSeg, this,
                [this](qint16 item) { GridTargetSeg->SettaFocus(item); });
        connect(p, &DesignPlot::SendPEQ, this,
                [this, idx](qint16 n, double f, double g) { Peq_Dragged(false, idx, n, f, g); });
        connect(p, &DesignPlot::SendPEQPost, this,
                [this, idx](qint16 n, double f, double g) { Peq_Dragged(true, idx, n, f, g); });
        connect(p, &DesignPlot::SendPEQSelected, this,
                [this, idx](qint16 n) { Peq_Selected(false, idx, n); });
        connect(p, &DesignPlot::SendPEQSelectedPost, this,
                [this, idx](qint16 n) { Peq_Selected(true, idx, n); });
        connect(p, &DesignPlot::SendFocusToTargetPEQ, this,
                [this](qint16 item) { GridEQTarget->SettaFocus(item); });
        connect(p, &DesignPlot::SendFocusToTargetPEQPost, this,
                [this](qint16 item) { GridEQpostTarget->SettaFocus(item); });
        connect(p, &DesignPlot::SendSmoothVal, this,
                [this](qint16, double f, double g) { Smoothing.Smooth_Dragged(false, f, g); });
        connect(p, &DesignPlot::SendSmoothPhaseVal, this,
                [this](qint16, double f, double g) { Smoothing.Smooth_Dragged(true, f, g); });
        connect(p, &DesignPlot::SendFocusToGridSmoothMagn, this,
                [this](qint16 item) { Smoothing.GridSmoothMagn->SettaFocus(item); });
        connect(p, &DesignPlot::SendFocusToGridSmoothPhase, this,
                [this](qint16 item) { Smoothing.GridSmoothPhase->SettaFocus(item); });
        connect(p, &DesignPlot::SendCorrMagnVal, this,
                [this, idx](qint16, double f, double g) { CorrRange_Dragged(false, idx, f, g); });
        connect(p, &DesignPlot::SendCorrPhaseVal, this,
                [this, idx](qint16, double f, double g) { CorrRange_Dragged(true, idx, f, g); });
        connect(p, &DesignPlot::SendAeqCorrCurSelected, this,
                [this, idx](qint16 n) { CorrBand_PointSelected(false, idx, n); });
        connect(p, &DesignPlot::SendAeqCorrCurPhaseSelected, this,
                [this, idx](qint16 n) { CorrBand_PointSelected(true, idx, n); });
        connect(p, &DesignPlot::SendAeqCorrCurVal, this, [this, idx](qint16 k, double f, double g) {
            CorrBand_PointDragged(false, idx, k, f, g);
        });
        connect(p, &DesignPlot::SendAeqCorrCurPhaseVal, this,
                [this, idx](qint16 k, double f, double g) {
                    CorrBand_PointDragged(true, idx, k, f, g);
                });
    }
}

namespace {

QLineEdit* Box(QWidget* page, const QString& name) {
    auto* b = new QLineEdit(page);
    b->setObjectName(name);
    return b;
}

ClickLabel* Clickable(QWidget* page, const QString& text, const QString& name) {
    auto* l = new ClickLabel(text, page);
    l->setObjectName(name);
    return l;
}

GridTab* Grid(const KitEnv* env, QWidget* page, const QString& name) {
    auto* g = new GridTab(env, page);
    g->setObjectName(name);
    return g;
}

}  // namespace

void DesignPage::BuildControls(QWidget* page) {
    IrCut.Build(page);
    TextTargetLevel = Box(page, QStringLiteral("TextTargetLevel"));
    TextBoost = Box(page, QStringLiteral("TextBoost"));
    TextTaps = Box(page, QStringLiteral("TextTaps"));
    TextLatency = Host.TextLatency ? Host.TextLatency : Box(page, QStringLiteral("TextLatency"));
    Iir.BuildCountBox(page);
    for (int i = 0; i < 4; ++i)
        TextFreqMinMax[std::size_t(i)] = Host.TextFreqMinMax[std::size_t(i)]
                                             ? Host.TextFreqMinMax[std::size_t(i)]
                                             : Box(page, QStringLiteral("TextFreqMinMax%1").arg(i));

    const KitEnv* env = &Env;
    namespace S = LanguageTexts;  // the column tooltips, built from the language table
    GridTargetSeg = Grid(env, page, QStringLiteral("GridTargetSeg"));
    GridTargetSeg->InitGrid(39, T("StrSTART"), T("StrSTOPuc"), QStringLiteral("dB/Oct"), 0, 0, 0, 2,
                            24000, 0, 24000, 0, 100, -100, 255, S::StartFrequencyHzText,
                            S::StopFrequencyHzText, S::SlopeDbOctText, true);
    const auto peqGrid = [&](const QString& name) {
        GridTab* g = Grid(env, page, name);
        g->InitGrid(9, T("StrFREQuc"), T("StrGAIN"), QStringLiteral("Q"), 0, 0, 0, 2,
                    PresetFiles::kBandFreqMax, PresetFiles::kBandFreqMin, PresetFiles::kBandGainMax,
                    PresetFiles::kBandGainMin, PresetFiles::kBandQMax, PresetFiles::kBandQMin, 0,
                    S::EqFrequencyHzText, S::EqGainDbText, QStringLiteral("EQ Q"), true);
        return g;
    };
    GridEQTarget = peqGrid(QStringLiteral("GridEQTarget"));
    GridEQpostTarget = peqGrid(QStringLiteral("GridEQpostTarget"));
    for (int phase = 0; phase < 2; ++phase) {
        Smoothing.BuildGrid(phase != 0, page);
        GridTab* c = Grid(env, page, phase ? QStringLiteral("GridAEQPhase") : QStringLiteral("GridAEQMagn"));
        c->SetMenus(Host.BWCorrMenu, Host.SmothingOctMenu);
        c->InitGrid(9, T("StrFREQuc"), QStringLiteral("BW"), QStringLiteral("AEQ%"), 0, 1, 0, 3, 20000, 20,
                    3, 0, 100, 0, qint16(phase), S::FrequencyHzText, S::BandwidthOctText,
                    S::CorrectionPercentText, true);
        (phase ? GridAEQPhase : GridAEQMagn) = c;
    }
    Iir.BuildGrid(page);
    DesignRowTables::InitRows(Rows.MagnCorrAutoRows, 9);

    const char* types[3] = {"FIR", "IIR", "FIR+IIR"};
    for (int i = 0; i < 3; ++i) {
        ShapeSelCorr[std::size_t(i)] = Clickable(page, QString(), QStringLiteral("ShapeSelCorr%1").arg(i));
        LabelSelCorr[std::size_t(i)] = Clickable(page, QString::fromLatin1(types[i]), QStringLiteral("LabelSelCorr%1").arg(i));
    }
    // A label the window already has, else one of the page's own.
    const auto label = [page](ClickLabel* host, const QString& text, const QString& name) {
        return host ? host : Clickable(page, text, name);
    };
    const char* options[2] = {"MAGN", "PHASE"};
    for (int i = 0; i < 2; ++i) {
        ImgOptionCorr[std::size_t(i)] = Clickable(page, QString(), QStringLiteral("ImgOptionCorr%1").arg(i));
        LabelOptionCorr[std::size_t(i)] = label(Host.LabelOptionCorr[std::size_t(i)], QString::fromLatin1(options[i]),
                                                QStringLiteral("LabelOptionCorr%1").arg(i));
    }
    LabelAutoLatency = Clickable(page, QStringLiteral("ENABLE"), QStringLiteral("LabelAutoLatency"));
    ShapeAutoLatency = Clickable(page, QString(), QStringLiteral("ShapeAutoLatency"));
    ImgCheckMinPhase = Clickable(page, QString(), QStringLiteral("ImgCheckMinPhase"));
    LabelCheckMinPhase = label(Host.LabelCheckMinPhase, T("StrLabelFIRAEQ_0"), QStringLiteral("LabelCheckMinPhase"));
    ImgCheckLinearPhase = Clickable(page, QString(), QStringLiteral("ImgCheckLinearPhase"));
    LabelCheckLinearPhase = label(Host.LabelCheckLinearPhase, T("StrLabelFIRAEQ_1"), QStringLiteral("LabelCheckLinearPhase"));
    ImgCheckMinLatency = Clickable(page, QString(), QStringLiteral("ImgCheckMinLatency"));
    LabelCheckMinLatency = label(Host.LabelCheckMinLatency, T("StrLabelFIRAEQ_3"), QStringLiteral("LabelCheckMinLatency"));
    ImgCheckMinError = Clickable(page, QString(), QStringLiteral("ImgCheckMinError"));
    LabelCheckMinError = label(Host.LabelCheckMinError, T("StrLabelFIRAEQ_4"), QStringLiteral("LabelCheckMinError"));
    Iir.BuildResetOption(page);

    Mode.Build(page);

    FileListMenu = new QMenu(page);
    FileListMenuPost = new QMenu(page);
}

void DesignPage::ConnectControls() {
    auto enter = [this](QLineEdit* box, bool decimals, bool minus, auto handler) {
        auto* filter = new NumericKeyFilter(box, decimals, minus,
                                            [this] { return Env.DecimalSeparator(); });
        connect(filter, &NumericKeyFilter::Enter, this, handler);
        // A refused key spoils the entry: the box's own wrong-value path (its message, the value
        // in force back, nothing applied) runs on an empty text, and the value shown is selected
        // so the next key starts a new entry instead of adding to the old value.
        connect(filter, &NumericKeyFilter::Refused, this, [box, handler] {
            box->setText(QString());
            handler();
            box->selectAll();
        });
    };
    enter(IrCut.TextIrCutWin[0], true, true, [this] { IrCut.TextIrCutWin_Enter(0); });
    enter(IrCut.TextIrCutWin[1], true, true, [this] { IrCut.TextIrCutWin_Enter(1); });
    enter(IrCut.TextTaper, false, false, [this] { IrCut.TextTaper_Enter(); });
    enter(TextTargetLevel, true, true, [this] { TextTargetLevel_Enter(); });
    enter(TextBoost, false, false, [this] { TextBoost_Enter(); });
    enter(TextTaps, false, false, [this] { TextTaps_Enter(); });
    enter(TextLatency, true, false, [this] { TextLatency_Enter(); });
    enter(Iir.TextnFilterIIR, false, false, [this] { Iir.TextnFilterIIR_Enter(); });
    for (int i = 0; i < 4; ++i) enter(TextFreqMinMax[std::size_t(i)], false, false, [this, i] { TextFreqMinMax_Enter(qint16(i)); });
    // The plots draw the range lines from what the boxes show, whoever wrote it (the engine's
    // automatic range included).
    for (std::size_t i = 0; i < 4; ++i)
        connect(TextFreqMinMax[i], &QLineEdit::textChanged, this, [this, i](const QString& t) { Rows.TextFreqMinMax[i] = t; });

    if (Host.UpDownTaper)
        connect(Host.UpDownTaper, &UpDownStepper::UpDownClick, this,
                [this](qint16 d, qint16 v) { IrCut.UpDownTaper_UpDownClick(d, v); });
    if (Host.UpDownTargetLevel)
        connect(Host.UpDownTargetLevel, &UpDownStepper::UpDownClick, this,
                &DesignPage::UpDownTargetLevel_UpDownClick);
    if (Host.UpDownBoost)
        connect(Host.UpDownBoost, &UpDownStepper::UpDownClick, this,
                &DesignPage::UpDownBoost_UpDownClick);
    if (Host.UpDownIirCount)
        connect(Host.UpDownIirCount, &UpDownStepper::UpDownClick, this,
                [this](qint16 d, qint16 v) { Iir.UpDownIirCount_UpDownClick(d, v); });
    if (Host.LabelAutoIrCutWin)
        connect(Host.LabelAutoIrCutWin, &FlatPushButton::Click, this,
                [this] { IrCut.LabelAutoIrCutWin_Click(); });
    for (int i = 0; i < 2; ++i) {
        if (Host.LabelShow[std::size_t(i)])
            connect(Host.LabelShow[std::size_t(i)], &FlatPushButton::Click, this,
                    [this, i] { LabelShow_Click(qint16(i)); });
        if (Host.LabelAutoFreq[std::size_t(i)])
            connect(Host.LabelAutoFreq[std::size_t(i)], &FlatPushButton::Click, this,
                    [this, i] { LabelAutoFreq_Click(qint16(i)); });
    }
    if (Host.LabelFileList)
        connect(Host.LabelFileList, &ChoiceBox::Click, this, &DesignPage::LabelFileList_Click);
    if (Host.LabelFileListPPeq)
        connect(Host.LabelFileListPPeq, &ChoiceBox::Click, this,
                &DesignPage::LabelFileListPPeq_Click);
    if (Host.ComboAEQMode)
        connect(Host.ComboAEQMode, &ChoiceBox::Click, this, [this] { Mode.ComboAEQMode_Click(); });
    if (Host.GenericMenu)
        connect(Host.GenericMenu, &QMenu::triggered, this, [this](QAction* a) {
            Mode.GenericMenuItem_Click(qint16(Host.GenericMenu->actions().indexOf(a)));
        });
    if (Host.SmothingOctMenu)
        connect(Host.SmothingOctMenu, &QMenu::triggered, this, [this](QAction* a) {
            GridTab* g = SharedMenus::GridMenuOwner == 1 ? Smoothing.GridSmoothPhase
                                                         : Smoothing.GridSmoothMagn;
            g->SmothingOctMenuItemSelected(qint16(Host.SmothingOctMenu->actions().indexOf(a)));
        });
    if (Host.BWCorrMenu)
        connect(Host.BWCorrMenu, &QMenu::triggered, this, [this](QAction* a) {
            GridTab* g = SharedMenus::GridMenuOwner == 1 ? GridAEQPhase : GridAEQMagn;
            g->BWCorrMenuItemSelected(qint16(Host.BWCorrMenu->actions().indexOf(a)));
        });
    connect(FileListMenu, &QMenu::triggered, this,
            [this](QAction* a) { SetFileTarget(qint16(FileListMenu->actions().indexOf(a))); });
    connect(FileListMenuPost, &QMenu::triggered, this,
            [this](QAction* a) { SetFileTargetPost(qint16(FileListMenuPost->actions().indexOf(a))); });

    connect(GridTargetSeg, &GridTab::CurveChanged, this, &DesignPage::TargetSeg_CurveChanged);
    connect(GridTargetSeg, &GridTab::SendItemSelect, this, &DesignPage::TargetSeg_ItemSelect);
    connect(GridTargetSeg, &GridTab::SendAddRow, this, &DesignPage::TargetSeg_AddRow);
    connect(GridTargetSeg, &GridTab::SendRemoveRow, this, &DesignPage::TargetSeg_RemoveRow);
    for (bool post : {false, true}) {
        GridTab* g = post ? GridEQpostTarget : GridEQTarget;
        connect(g, &GridTab::CurveChanged, this,
                [this, post](qint16 i, const QString& a, const QString& b, const QString& c) { Peq_CurveChanged(post, i, a, b, c); });
        connect(g, &GridTab::SendItemSelect, this, [this, post](qint16 i) { Peq_ItemSelect(post, i); });
        connect(g, &GridTab::SendAddRow, this, [this, post] { Peq_AddRow(post); });
        connect(g, &GridTab::SendRemoveRow, this, [this, post] { Peq_RemoveRow(post); });
    }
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
        GridTab* c = phase ? GridAEQPhase : GridAEQMagn;
        connect(c, &GridTab::CurveChanged, this,
                [this, phase](qint16 i, const QString& a, const QString& b, const QString& d) { CorrBand_CurveChanged(phase, i, a, b, d); });
        connect(c, &GridTab::SendItemSelect, this, [this, phase](qint16 i) { CorrBand_ItemSelect(phase, i); });
        connect(c, &GridTab::SendAddRow, this, [this, phase] { CorrBand_AddRow(phase); });
        connect(c, &GridTab::SendRemoveRow, this, [this, phase] { CorrBand_RemoveRow(phase); });
        connect(c, &GridTab::SendAutoCorr, this, [this, phase] { CorrBand_AutoCorr(phase); });
    }

    // A grid loses the focus when it moves from the grid (or one of its cells) to a widget outside.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto left = [old, now](GridTab* g) {
            return old && (old == g || g->isAncestorOf(old)) && !(now && (now == g || g->isAncestorOf(now)));
        };
        if (left(GridTargetSeg)) TargetSeg_LostFocus();
        if (left(GridEQTarget)) Peq_LostFocus(false);
        if (left(GridEQpostTarget)) Peq_LostFocus(true);
        if (left(Smoothing.GridSmoothMagn)) Smoothing.Smooth_LostFocus(false);
        if (left(Smoothing.GridSmoothPhase)) Smoothing.Smooth_LostFocus(true);
        if (left(GridAEQMagn)) CorrBand_LostFocus(false);
        if (left(GridAEQPhase)) CorrBand_LostFocus(true);
    });

    for (int i = 0; i < 3; ++i) connect(LabelSelCorr[std::size_t(i)], &ClickLabel::Click, this, [this, i] { LabelSelCorr_Click(qint16(i)); });
    for (int i = 0; i < 2; ++i) {
        connect(ImgOptionCorr[std::size_t(i)], &ClickLabel::Click, this, [this, i] { ToggleCorrOption(qint16(i)); });
        connect(LabelOptionCorr[std::size_t(i)], &ClickLabel::Click, this, [this, i] { ToggleCorrOption(qint16(i)); });
    }
    connect(LabelAutoLatency, &ClickLabel::Click, this, &DesignPage::LabelAutoLatency_Click);
    connect(ImgCheckMinPhase, &ClickLabel::Click, this, &DesignPage::ToggleMinimumPhase);
    connect(LabelCheckMinPhase, &ClickLabel::Click, this, &DesignPage::ToggleMinimumPhase);
    connect(ImgCheckLinearPhase, &ClickLabel::Click, this, &DesignPage::ToggleLinearPhase);
    connect(LabelCheckLinearPhase, &ClickLabel::Click, this, &DesignPage::ToggleLinearPhase);
    connect(ImgCheckMinLatency, &ClickLabel::Click, this, &DesignPage::ToggleMinimizeLatency);
    connect(LabelCheckMinLatency, &ClickLabel::Click, this, &DesignPage::ToggleMinimizeLatency);
    connect(ImgCheckMinError, &ClickLabel::Click, this, &DesignPage::ToggleMinimizeError);
    connect(LabelCheckMinError, &ClickLabel::Click, this, &DesignPage::ToggleMinimizeError);
    connect(Iir.ImgOptionIIR, &ClickLabel::Click, this, [this] { Iir.ToggleIirReset(); });
    connect(Iir.LabelOptionIIR, &ClickLabel::Click, this, [this] { Iir.ToggleIirReset(); });
    for (int i = 0; i < 3; ++i)
        connect(Mode.LabelGeo[std::size_t(i)], &ClickLabel::Click, this,
                [this, i] { Mode.SelectGeometry(qint16(i)); });
}

qint32 DesignPage::GetCorrAvailability() const {
    // Inputs take IIR only; an output by its crossover mode: 0 (FIR crossover) both, 1 or 2 IIR
    // only, any other mode FIR only.
    const qint16 ch = HandoverDevice::AeqChannel;
    if (ch >= 0 && ch <= 3) return 1;
    if (ch < 4 || ch > 7) return 0;
    if (HandoverDevice::OutputIsFirXover(ch)) return 2;
    return HandoverDevice::FirBlockTest(ch) != 0 ? 1 : 0;
}

void DesignPage::ShowAll() {
    IrCut.RefreshIrCutWindow();
    SetStepper(Host.UpDownTargetLevel, PlotShared::TargetLevelIndex(P.Target->Level));
    TextTargetLevel->setText(Num(P.Target->Level));
    ShowRows(GridTargetSeg, Rows.TargetSegRows);
    ShowRows(GridEQTarget, Rows.TargetPeqRows);
    ShowRows(GridEQpostTarget, Rows.PostEqRows);
    ShowRows(Smoothing.GridSmoothMagn, Rows.SmoothMagnRows);
    ShowRows(Smoothing.GridSmoothPhase, Rows.SmoothPhaseRows);
    for (bool phase : {false, true}) {
        const Platform::CorrParam& c = phase ? *P.PhaseCorr : *P.MagnCorr;
        const int k = phase ? 2 : 0;
        TextFreqMinMax[std::size_t(k)]->setText(Num(c.MinFreq));
        TextFreqMinMax[std::size_t(k + 1)]->setText(Num(c.MaxFreq));
        Rows.TextFreqMinMax[std::size_t(k)] = TextFreqMinMax[std::size_t(k)]->text();
        Rows.TextFreqMinMax[std::size_t(k + 1)] = TextFreqMinMax[std::size_t(k + 1)]->text();
        if (FlatPushButton* b = Host.LabelAutoFreq[phase ? 1 : 0])
            b->eStatus(c.AutoRange ? 1 : 0, T("StrENABLE"));
        (phase ? Rows.PhaseCorrAuto : Rows.MagnCorrAuto) = c.AutoBands;
        (phase ? GridAEQPhase : GridAEQMagn)->BtnAutoCorr(c.AutoBands);
        if (c.AutoBands) ShowAutoBands(phase);
        else ShowUserBands(phase);
        ShowCorrOption(phase ? 1 : 0);
    }
    TextBoost->setText(Num(P.MaxBoost));
    SetStepper(Host.UpDownBoost, qint16(P.MaxBoost));
    TextTaps->setText(QString::number(P.Fir->Taps));
    TextLatency->setText(Num(P.Fir->Latency));
    LatencyLimit = Platform::RoundHalfEven((P.Fir->Taps - 48) * 0.0208333333333333, 1);
    for (int i = 0; i < 3; ++i)
        ShapeSelCorr[std::size_t(i)]->SetBox(i == P.CorrType ? kColorChosen : kColorBoxFill,
                                             i == P.CorrType ? kColorChosen : kColorBoxBorder);
    ShowFirOptions();
    Iir.TextnFilterIIR->setText(QString::number(P.Iir->FilterCount));
    SetStepper(Host.UpDownIirCount, qint16(P.Iir->FilterCount));
    Iir.ShowIirResetOption();
    Mode.SelectGeometry(0);
    Mode.ShowModeControls();
}

}  // namespace eqwizard
