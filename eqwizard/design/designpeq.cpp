// eqwizard/design/designpeq.cpp — PeqPanel: the target PEQ and post-EQ band grids.
#include "eqwizard/design/designpeq.h"

#include "eqwizard/design/designcontext.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/designrowtables.h"
#include "eqwizard/widgets/gridtab.h"
#include "platform/vbnum.h"

namespace eqwizard {

// Keeps two lists of ten PEQ bands, the target's and the post EQ's, in step across the row tables,
// the band parameter objects, the mirror the plots draw and the grid controls. This method returns
// references to one list's set, so a write through the view changes the panel's own state. An edit
// from a grid or a plot writes the row and the band first; then the mirror is refreshed, the
// engine gets the change and the markers are shown again. BindBands and BuildGrids have to run
// before the edit methods, which use the band and grid pointers without a check.
PeqPanel::Side PeqPanel::Peq(bool post) {
    return post ? Side{true,
                       c.Rows.PostEqRows,
                       GridEQpostTarget,
                       PostEqBandParams,
                       c.Rows.PostEqBands,
                       CurrentPostBand}
                : Side{false,
                       c.Rows.TargetPeqRows,
                       GridEQTarget,
                       TargetBandParams,
                       c.Rows.TargetPeqBands,
                       CurrentTargetBand};
}

// The band objects are shared with the parameter set, not copied, so a later write to Band[i]
// changes the parameter set itself.
void PeqPanel::BindBands() {
    const auto bind = [](auto& param, PeqBands& bands) {
        const auto& bound = param.Bands();
        for (std::size_t i = 0; i < 10; ++i)
            bands.Band[i] = i < bound.size() && bound[i]
                                ? bound[i]
                                : std::make_shared<Platform::PeqBandParam>();
        // The start index is read once, before the first AddBand. With seven bands bound, the new
        // objects at 7, 8 and 9 are added.
        for (std::size_t i = bound.size(); i < 10; ++i) param.AddBand(bands.Band[i]);
    };
    bind(*c.P.Target, TargetBandParams);
    bind(*c.P.PostEq, PostEqBandParams);
}

void PeqPanel::BuildGrids(QWidget* page) {
    const LanguageTexts& S = c.Texts;  // the column tooltips
    const auto peqGrid = [&](const QString& name) {
        GridTab* g = c.NewGrid(page, name);
        // Limits go in as maximum, then minimum. The columns are frequency, gain, Q, the order in
        // which Peq_CurveChanged takes c1, c2 and c3; preset lines use frequency, Q, gain instead.
        g->InitGrid(9, c.T("StrFREQuc"), c.T("StrGAIN"), QStringLiteral("Q"), 0, 0, 0, 2,
                    PresetFiles::kBandFreqMax, PresetFiles::kBandFreqMin, PresetFiles::kBandGainMax,
                    PresetFiles::kBandGainMin, PresetFiles::kBandQMax, PresetFiles::kBandQMin, 0,
                    S.EqFrequencyHzText, S.EqGainDbText, QStringLiteral("EQ Q"), true);
        return g;
    };
    GridEQTarget = peqGrid(QStringLiteral("GridEQTarget"));
    GridEQpostTarget = peqGrid(QStringLiteral("GridEQpostTarget"));
}

void PeqPanel::Show() {
    c.ShowRows(GridEQTarget, c.Rows.TargetPeqRows);
    c.ShowRows(GridEQpostTarget, c.Rows.PostEqRows);
}

// The on/off state comes from the row alone: it must be both added and enabled. The band's own
// Enabled is not consulted, so a cleared list draws nothing although its bands stay enabled.
void PeqPanel::SyncBandMirror(bool post) {
    Side s = Peq(post);
    for (int i = 0; i < 10; ++i) {
        const auto& b = *s.bands.Band[std::size_t(i)];
        const GridRow& r = s.rows.Rows[std::size_t(i)];
        s.mirror[std::size_t(i)] = EqBand{r.RowAdded && r.RowEnabled, b.Frequency, b.Gain, b.Q};
    }
}

void PeqPanel::Peq_CurveChanged(bool post, qint16 Item, const QString& c1, const QString& c2,
                                const QString& c3) {
    Side s = Peq(post);
    if (Item < 0 || Item > 9) return;
    SetEditedRow(s.rows, Item, c1, c2, c3);
    s.current = Item;
    Platform::PeqBandParam& b = *s.bands.Band[std::size_t(Item)];
    // A text that gives no number leaves the band's former value in place, while the row and the
    // grid still receive the text as typed.
    b.Gain = c.Value(c2).value_or(b.Gain);
    b.Q = c.Value(c3).value_or(b.Q);
    b.Frequency = c.Value(c1).value_or(b.Frequency);
    // Must come before PushBand, which returns early for a band that is not enabled.
    b.Enabled = true;
    s.grid->RefreshRow(Item, c1, c2, c3);
    // No plot raised a grid edit: every plot re-shows its markers, the first one included, which
    // may show the magnitude alone in the one-plot view.
    PushBand(post, -1, Item);
    m_modified(post);
}

void PeqPanel::PushBand(bool post, qint16 sourcePlot, qint16 band) {
    Side s = Peq(post);
    if (band < 0 || band > 9 || !s.bands.Band[std::size_t(band)]->Enabled) return;
    // The plots read the row tables, where the mirror lives, so it has to be current before any
    // markers are shown.
    SyncBandMirror(post);
    auto show = [&] {
        for (int i = 0; i < 3; ++i) {
            DesignPlot* p = c.Plots[std::size_t(i)];
            if (!p || i == sourcePlot) continue;
            post ? p->PostCursorsShown(true) : p->CursorsShown(true);
        }
    };
    if (post) {
        c.HandPostEq();
        show();
    } else {
        show();
        c.HandTarget();
    }
}

// Row texts are rounded to whole hertz and 0.1 dB, but the band takes the unrounded position. A
// drag to 1000.4 Hz and 3.04 dB shows 1000 and 3.0; a further move to 1000.3 and 3.02 gives the
// same texts, so nothing is pushed and the band keeps 1000.4 and 3.04.
void PeqPanel::Peq_Dragged(bool post, qint16 plotIndex, qint16 band, double myF, double myG) {
    Side s = Peq(post);
    if (band < 0 || band > 9) return;
    const QString F = c.Num(Platform::RoundHalfEven(myF)),
                  G = c.Num(Platform::RoundHalfEven(myG, 1));
    GridRow& r = s.rows.Rows[std::size_t(band)];
    if (F != r.Col1 || G != r.Col2) {
        Platform::PeqBandParam& b = *s.bands.Band[std::size_t(band)];
        r.Col1 = F;
        r.Col2 = G;
        r.Col3 = c.Num(b.Q);
        r.RowEnabled = -1;
        s.current = band;
        b.Gain = myG;
        b.Frequency = myF;
        b.Enabled = true;
        s.grid->RefreshRow(band, c.Num(Platform::RoundHalfEven(b.Frequency)),
                           c.Num(Platform::RoundHalfEven(b.Gain, 1)), c.Num(b.Q));
        PushBand(post, plotIndex, s.current);
        m_modified(post);
    }
    s.grid->setSelection(s.current);
}

// Only the current band's index changes, so nothing is handed to the engine and the preset is not
// marked modified.
void PeqPanel::Peq_Selected(bool post, qint16 plotIndex, qint16 band) {
    Peq(post).current = band;
    for (int i = 0; i < 3; ++i) {
        DesignPlot* p = c.Plots[std::size_t(i)];
        if (!p || i == plotIndex) continue;
        post ? p->PostCursorsShown(true) : p->CursorsShown(true);
    }
}

void PeqPanel::Peq_ItemSelect(bool post, qint16 Item) {
    Side s = Peq(post);
    DesignRowTables::ClearRowSelection(s.rows);
    // Stored before the range check, so an Item of -1 is kept as "no current row" and the plots
    // are left alone.
    s.rows.CurrentRow = Item;
    if (Item < 0 || Item > 9) return;
    s.rows.Rows[std::size_t(Item)].RowSelected = -1;
    c.ForPlots([post](DesignPlot* p) { post ? p->LostFocusPEQPost() : p->LostFocusPEQ(); });
    // A disabled row can be selected in the grid, but then no marker takes the focus; the previous
    // one has already lost it.
    if (s.rows.Rows[std::size_t(Item)].RowEnabled)
        c.ForPlots([post, Item](DesignPlot* p) {
            post ? p->SetFocusPEQPost(Item) : p->SetFocusPEQ(Item);
        });
}

// Once no row is flagged as selected, FindSelectedPeq returns -1 and a following Peq_RemoveRow
// concerns the whole list.
void PeqPanel::Peq_LostFocus(bool post) {
    Side s = Peq(post);
    DesignRowTables::ClearRowSelection(s.rows);
    s.grid->setSelection(-1);
    c.ForPlots([post](DesignPlot* p) { post ? p->LostFocusPEQPost() : p->LostFocusPEQ(); });
}

void PeqPanel::Peq_AddRow(bool post) {
    Side s = Peq(post);
    // An empty list is marked by -1, as ClearPeq leaves it; AddRow is entered with 0 instead.
    if (s.rows.LastRow == -1) s.rows.LastRow = 0;
    DesignRowTables::AddRow(s.rows, *s.grid);
    s.grid->setSelection(-1);
    c.ForPlots([post](DesignPlot* p) { post ? p->LostFocusPEQPost() : p->LostFocusPEQ(); });
}

// The lowest row that is both added and selected wins. The -1 for none is what Peq_RemoveRow takes
// as "remove all".
qint16 PeqPanel::FindSelectedPeq(bool post) const {
    const GridRows& R = post ? c.Rows.PostEqRows : c.Rows.TargetPeqRows;
    for (int i = 0; i <= R.MaxRow; ++i)
        if (R.Rows[std::size_t(i)].RowAdded && R.Rows[std::size_t(i)].RowSelected) return qint16(i);
    return -1;
}

// Hands nothing to the engine, so the caller follows it with LoadPEQRemove or LoadPEQPostRemove.
// With resetBands the gains go to 0 while frequency and Q keep their old values.
void PeqPanel::ClearPeq(bool post, bool resetBands) {
    Side s = Peq(post);
    for (int k = 0; k < 10; ++k) {
        s.rows.Rows[std::size_t(k)] = GridRow{};
        if (resetBands) {
            s.bands.Band[std::size_t(k)]->Gain = 0;
            s.bands.Band[std::size_t(k)]->Enabled = true;
        }
    }
    s.rows.LastRow = -1;
    s.grid->RemoveRow(true, 0);
    SyncBandMirror(post);
}

void PeqPanel::Peq_RemoveRow(bool post) {
    Side s = Peq(post);
    const qint16 k = FindSelectedPeq(post);
    s.rows.CurrentRow = k;
    // The argument tells whether the question concerns the whole list. A refusal leaves rows and
    // bands as they were.
    if (!c.AskRemove(k == -1)) return;
    if (k == -1) {
        ClearPeq(post, true);
    } else {
        s.rows.Rows[std::size_t(k)] = GridRow{};
        s.bands.Band[std::size_t(k)]->Gain = 0;
        // Rows and the bands' frequency, gain and Q move up together.
        for (int i = k; i < 9; ++i) {
            auto& a = *s.bands.Band[std::size_t(i)];
            const auto& b = *s.bands.Band[std::size_t(i + 1)];
            a.Frequency = b.Frequency;
            a.Gain = b.Gain;
            a.Q = b.Q;
        }
        s.bands.Band[9]->Gain = 0;
        for (auto& b : s.bands.Band) b->Enabled = true;
        DesignRowTables::RemoveRow(s.rows, k, *s.grid, DesignRowTables::RemoveKind::Plain, nullptr,
                                   QString());
    }
    // Comes after both moves, since the mirror pairs row i with band i.
    post ? LoadPEQPostRemove() : LoadPEQRemove();
    s.grid->setSelection(-1);
    m_modified(post);
}

// For changes to the whole list: unlike PushBand it skips no plot and does not depend on a band
// being enabled.
void PeqPanel::LoadPEQRemove() {
    SyncBandMirror(false);
    c.HandTarget();
    c.ForPlots([](DesignPlot* p) { p->CursorsShown(true); });
}

void PeqPanel::LoadPEQPostRemove() {
    SyncBandMirror(true);
    c.HandPostEq();
    c.ForPlots([](DesignPlot* p) { p->PostCursorsShown(true); });
}

// An empty preset is handed over here. Otherwise only rows, bands and mirror are set, and the
// caller does the hand-over, as SetFileTarget and SetFileTargetPost do. Entries past the tenth are
// ignored.
void PeqPanel::ApplyBands(bool post, const std::vector<PresetFiles::Line>& bands) {
    Side s = Peq(post);
    for (GridRow& r : s.rows.Rows) r = GridRow{};
    s.rows.LastRow = -1;
    s.grid->RemoveRow(true, 0);
    if (bands.empty()) {
        for (auto& b : s.bands.Band) {
            b->Gain = 0;
            b->Enabled = true;
        }
        post ? LoadPEQPostRemove() : LoadPEQRemove();
        return;
    }
    for (std::size_t k = 0; k < 10; ++k) {
        Platform::PeqBandParam& b = *s.bands.Band[k];
        if (k < bands.size()) {
            const PresetFiles::Line& l = bands[k];  // frequency, Q, gain
            b.Type = 0;
            b.Frequency = l.FirstValue;
            b.Q = l.SecondValue;
            b.Gain = l.ThirdValue;
            b.Enabled = true;
            s.rows.Rows[k] = GridRow{l.FirstText, l.ThirdText, l.SecondText, -1, -1, 0};
            s.rows.LastRow = qint16(k);
            s.grid->AddRow(qint16(k), l.FirstText, l.ThirdText, l.SecondText, true, true, false);
        } else {
            b.Gain = 0;
            b.Enabled = true;
        }
    }
    SyncBandMirror(post);
}

std::vector<PresetFiles::NumberRow> PeqPanel::PresetBands(bool post) const {
    const GridRows& R = post ? c.Rows.PostEqRows : c.Rows.TargetPeqRows;
    const PeqBands& bands = post ? PostEqBandParams : TargetBandParams;
    std::vector<PresetFiles::NumberRow> out;
    for (std::size_t k = 0; k < 10; ++k) {
        const GridRow& r = R.Rows[k];
        const Platform::PeqBandParam& b = *bands.Band[k];
        if (r.RowAdded && r.RowEnabled) out.push_back({b.Frequency, b.Q, b.Gain});
    }
    return out;
}

}  // namespace eqwizard
