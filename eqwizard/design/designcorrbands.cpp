// eqwizard/design/designcorrbands.cpp — CorrBandsPanel: the two correction band grids and the
// automatic bands.
#include "eqwizard/design/designcorrbands.h"

#include "eqwizard/design/designcontext.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/designrowtables.h"
#include "eqwizard/widgets/gridtab.h"

namespace eqwizard {

namespace {

// Finds the bandwidth by position: the index of the name in CorrBandwidthNames is the index into
// CorrBandwidthFractions, so the two lists must keep the same order. A name that is not listed
// returns previous, so the caller's band keeps its width.
double Octaves(const QString& name, double previous) {
    const qsizetype k = PlotShared::CorrBandwidthNames().indexOf(name);
    return k >= 0 ? PlotShared::CorrBandwidthFractions()[std::size_t(k)] : previous;
}

// The way back from Octaves. The comparison is exact, so a width gets a name only when it equals a
// table entry; for anything else the text passed as previous stays.
QString OctaveName(double octaves, const QString& previous) {
    const auto& f = PlotShared::CorrBandwidthFractions();
    for (std::size_t k = 0; k < f.size(); ++k)
        if (f[k] == octaves) return PlotShared::CorrBandwidthNames().value(qsizetype(k));
    return previous;
}

}  // namespace

// Side refers to the live rows, parameter set and flags, so a Side taken before TakeOverAutoBands
// sees what that call changes. The grid is a copied pointer, so BuildGrid has to come first for
// handlers that use it. The initialisers must follow the field order of Side.
CorrBandsPanel::Side CorrBandsPanel::Corr(bool phase) {
    return phase ? Side{true,           c.Rows.PhaseCorrRows, c.Rows.PhaseCorrAutoRows,
                        GridAEQPhase,   *c.P.PhaseCorr,       PhaseCorrBandParams,
                        AutoBandsPhase, c.Rows.PhaseCorrAuto}
                 : Side{false,         c.Rows.MagnCorrRows, c.Rows.MagnCorrAutoRows,
                        GridAEQMagn,   *c.P.MagnCorr,       MagnCorrBandParams,
                        AutoBandsMagn, c.Rows.MagnCorrAuto};
}

void CorrBandsPanel::BindBands() {
    const auto bind = [](Platform::CorrParam& param, auto& bands) {
        const auto& bound = param.Bands();
        // Bands already in the parameter set are shared, not copied, so what UpdateCorrBand writes
        // later lands directly in the set.
        for (std::size_t i = 0; i < 10; ++i)
            bands[i] = i < bound.size() && bound[i] ? bound[i]
                                                    : std::make_shared<Platform::CorrBandParam>();
        // With seven bands in the set, indexes 7, 8 and 9 hold the new objects made above and are
        // appended here, which brings the set to ten.
        for (std::size_t i = bound.size(); i < 10; ++i) param.AddBand(bands[i]);
    };
    bind(*c.P.MagnCorr, MagnCorrBandParams);
    bind(*c.P.PhaseCorr, PhaseCorrBandParams);
}

// The finished grid goes into the kind's pointer, from which Corr takes it, so this must run
// before Show or a handler that draws rows.
void CorrBandsPanel::BuildGrid(bool phase, QWidget* page) {
    const LanguageTexts& S = c.Texts;  // the column tooltips
    GridTab* g =
        c.NewGrid(page, phase ? QStringLiteral("GridAEQPhase") : QStringLiteral("GridAEQMagn"));
    g->SetMenus(c.Host.BWCorrMenu, c.Host.SmothingOctMenu);
    g->InitGrid(9, c.T("StrFREQuc"), QStringLiteral("BW"), QStringLiteral("AEQ%"), 0, 1, 0, 3,
                20000, 20, 3, 0, 100, 0, qint16(phase), S.FrequencyHzText, S.BandwidthOctText,
                S.CorrectionPercentText, true);
    (phase ? GridAEQPhase : GridAEQMagn) = g;
}

void CorrBandsPanel::Show(bool phase) {
    Side s = Corr(phase);
    // AutoBands in the parameter set decides. The plots' copy and the button are brought into line
    // with it here, as in the other places that change it.
    s.autoShown = s.param.AutoBands;
    s.grid->BtnAutoCorr(s.param.AutoBands);
    if (s.param.AutoBands)
        ShowAutoBands(phase);
    else
        ShowUserBands(phase);
}

// Carries one row's texts into the band object at the same index. Row flags follow the -1 for
// true, 0 for false convention, so they are tested for non-zero.
void CorrBandsPanel::UpdateCorrBand(bool phase, int i) {
    Side s = Corr(phase);
    const GridRow& r = s.rows.Rows[std::size_t(i)];
    Platform::CorrBandParam& b = *s.bands[std::size_t(i)];
    if (r.RowAdded && r.RowEnabled) {
        // A text that gives no number leaves the band's frequency as it was.
        b.Frequency = c.Value(r.Col1).value_or(b.Frequency);
        b.Bandwidth = Octaves(r.Col2, b.Bandwidth);
        // The grid shows percent and the band holds a fraction, so "50" becomes 0.5. The fallback
        // is scaled up by 100 first, so that the common factor brings it back to the old amount.
        b.Amount = c.Value(r.Col3).value_or(b.Amount * 100) * 0.01;
    } else {
        // A row that is not in use sets the amount to 1, shown as 100 percent. Frequency and
        // bandwidth stay, so ShowUserBands can still print them.
        b.Amount = 1.0;
    }
}

// Needed when more than one row may have changed, as after a takeover or a removal; a single
// edited row only needs UpdateCorrBand.
void CorrBandsPanel::RebuildCorrBands(bool phase) {
    for (int i = 0; i < 10; ++i) UpdateCorrBand(phase, i);
}

// Turns the automatic bands into the user's own, so that an edit starts from what the grid shows.
// The user's former rows are overwritten. The band objects are not touched here; RebuildCorrBands
// brings them up to the new rows.
void CorrBandsPanel::TakeOverAutoBands(bool phase) {
    Side s = Corr(phase);
    s.param.AutoBands = false;
    s.autoShown = false;
    s.grid->BtnAutoCorr(false);
    // The whole list is copied, with LastRow and the selection flags, so a row selected among the
    // automatic bands is still found by FindSelectedBand.
    s.rows = s.autoRows;
}

// Returns the first row that is both added and selected, or -1 if there is none. MaxRow is itself
// a valid index, hence the inclusive loop.
qint16 CorrBandsPanel::FindSelectedBand(bool phase) const {
    const GridRows& R = phase ? c.Rows.PhaseCorrRows : c.Rows.MagnCorrRows;
    for (int i = 0; i <= R.MaxRow; ++i)
        if (R.Rows[std::size_t(i)].RowAdded && R.Rows[std::size_t(i)].RowSelected) return qint16(i);
    return -1;
}

// Clears the current row in both lists, whichever is on display. The RowSelected flags are
// separate and are cleared by ClearRowSelection.
void CorrBandsPanel::Unselect(Side& s) {
    s.grid->setSelection(-1);
    s.rows.CurrentRow = -1;
    s.autoRows.CurrentRow = -1;
}

void CorrBandsPanel::UnfocusPoints(bool phase, bool redraw) {
    c.ForPlots([phase, redraw](DesignPlot* p) {
        phase ? p->LostFocusAeqCorrCurPhase() : p->LostFocusAeqCorrCur();
        if (redraw) phase ? p->ShowCursorAeqCorrCurPhase() : p->ShowCursorAeqCorrCur();
    });
}

void CorrBandsPanel::CorrBand_AddRow(bool phase) {
    Side s = Corr(phase);
    if (s.param.AutoBands) TakeOverAutoBands(phase);
    // MaxRow is the last usable index, so a full list takes no further row.
    if (s.rows.LastRow >= s.rows.MaxRow) return;
    s.rows.LastRow = qint16(s.rows.LastRow + 1);
    // The new row is added but not enabled and has no texts, so the rebuild below gives its band
    // an amount of 1. It becomes enabled once CorrBand_CurveChanged or a drag fills it.
    s.rows.Rows[std::size_t(s.rows.LastRow)] = GridRow{QString(), QString(), QString(), -1, 0, 0};
    DesignRowTables::ClearRowSelection(s.rows);
    s.grid->AddRow(s.rows.LastRow, QString(), QString(), QString(), true, false, false);
    RebuildCorrBands(phase);
    c.HandCorr(phase);
    Unselect(s);
}

void CorrBandsPanel::CorrBand_RemoveRow(bool phase) {
    Side s = Corr(phase);
    // In automatic mode the automatic bands are taken over first, their selection with them.
    if (s.param.AutoBands) TakeOverAutoBands(phase);
    // Has to follow the takeover, because the search runs over the user's rows.
    const qint16 sel = FindSelectedBand(phase);
    s.rows.CurrentRow = sel;
    // With no row selected (-1) the request covers the whole list, and the question is told so.
    if (!c.AskRemove(sel == -1)) return;
    if (sel >= 0) {
        s.rows.Rows[std::size_t(sel)] = GridRow{};
        DesignRowTables::RemoveRow(s.rows, sel, *s.grid, DesignRowTables::RemoveKind::Correction,
                                   nullptr, QString());
    } else {
        // Clearing the list keeps one row: 1 to MaxRow are emptied, and row 0 returns to 1000, 1/3
        // and 100, which the rebuild turns into an amount of 1.
        for (int i = 1; i <= s.rows.MaxRow; ++i) {
            s.rows.Rows[std::size_t(i)] = GridRow{};
            s.grid->RemoveRowNotUsed(qint16(i));
        }
        s.rows.LastRow = 0;
        s.rows.Rows[0] = GridRow{
            QStringLiteral("1000"), QStringLiteral("1/3"), QStringLiteral("100"), -1, -1, 0};
        s.grid->AddRow(0, QStringLiteral("1000"), QStringLiteral("1/3"), QStringLiteral("100"),
                       true, true, false);
    }
    RebuildCorrBands(phase);
    c.HandCorr(phase);
    Unselect(s);
    UnfocusPoints(phase, true);
}

void CorrBandsPanel::CorrBand_AutoCorr(bool phase) {
    Side s = Corr(phase);
    // The flag is flipped before anything is drawn, since the new value picks the list. Going back
    // to manual, ShowUserBands takes the texts from the band objects.
    s.param.AutoBands = !s.param.AutoBands;
    s.autoShown = s.param.AutoBands;
    s.grid->BtnAutoCorr(s.param.AutoBands);
    s.param.AutoBands ? ShowAutoBands(phase) : ShowUserBands(phase);
    c.HandCorr(phase);
    DesignRowTables::ClearRowSelection(s.rows);
    DesignRowTables::ClearRowSelection(s.autoRows);
    Unselect(s);
    UnfocusPoints(phase, true);
}

void CorrBandsPanel::CorrBand_CurveChanged(bool phase, qint16 Item, const QString& c1,
                                           const QString& c2, const QString& c3) {
    Side s = Corr(phase);
    // The lists and the band arrays have ten entries, so other indexes are dropped before they are
    // used.
    if (Item < 0 || Item > 9) return;
    if (s.param.AutoBands) {
        // The takeover comes before the edit, as it replaces all user rows and would wipe out the
        // new texts. All ten bands are then rebuilt, not just the edited one.
        TakeOverAutoBands(phase);
        GridRow& r = s.rows.Rows[std::size_t(Item)];
        r.Col1 = c1;
        r.Col2 = c2;
        r.Col3 = c3;
        RebuildCorrBands(phase);
    } else {
        GridRow& r = s.rows.Rows[std::size_t(Item)];
        r.Col1 = c1;
        r.Col2 = c2;
        r.Col3 = c3;
        // Typing into a row puts it to use, so a row that was only added now counts in
        // UpdateCorrBand.
        r.RowAdded = r.RowEnabled = -1;
        UpdateCorrBand(phase, Item);
    }
    const double f = c.Value(c1).value_or(0), g = c.Value(c3).value_or(0);
    c.ForPlots([phase, Item, f, g](DesignPlot* p) {
        phase ? p->SetCursorAeqCorrCurPhase(Item, f, g) : p->SetCursorAeqCorrCur(Item, f, g);
    });
    c.HandCorr(phase);
    s.rows.CurrentRow = Item;
    if (s.rows.Rows[std::size_t(Item)].RowEnabled)
        c.ForPlots([phase, Item](DesignPlot* p) {
            phase ? p->SetFocusAeqCorrCurPhase(Item) : p->SetFocusAeqCorrCur(Item);
        });
}

void CorrBandsPanel::CorrBand_ItemSelect(bool phase, qint16 Item) {
    Side s = Corr(phase);
    // The selection belongs to the list on display, which is where a later takeover picks it up.
    GridRows& R = s.param.AutoBands ? s.autoRows : s.rows;
    DesignRowTables::ClearRowSelection(R);
    R.CurrentRow = Item;
    // An Item of -1 ends here, after the old selection has been cleared.
    if (Item < 0 || Item > 9) return;
    R.Rows[std::size_t(Item)].RowSelected = -1;
    c.ForPlots([phase, Item](DesignPlot* p) {
        phase ? p->SetFocusAeqCorrCurPhase(Item) : p->SetFocusAeqCorrCur(Item);
    });
}

void CorrBandsPanel::CorrBand_LostFocus(bool phase) {
    bool held = false;
    // A plot point that is being held can take the focus from the grid; clearing the selection
    // then would drop the band under the pointer. One plot holding a point is enough.
    c.ForPlots([&held, phase](DesignPlot* p) { held = held || p->CorrPointHeld(phase); });
    if (held) return;
    Side s = Corr(phase);
    DesignRowTables::ClearRowSelection(s.rows);
    DesignRowTables::ClearRowSelection(s.autoRows);
    Unselect(s);
    UnfocusPoints(phase, false);
}

void CorrBandsPanel::CorrBand_PointSelected(bool phase, qint16, qint16 point) {
    Side s = Corr(phase);
    if (point < 0 || point > 9) return;
    s.rows.CurrentRow = point;
    // Both lists get the current row, so it holds whichever of them is shown.
    s.autoRows.CurrentRow = point;
    s.grid->setSelection(point);
    const GridRows& R = s.param.AutoBands ? s.autoRows : s.rows;
    if (R.Rows[std::size_t(point)].RowEnabled)
        c.ForPlots([phase, point](DesignPlot* p) {
            phase ? p->SetFocusAeqCorrCurPhase(point) : p->SetFocusAeqCorrCur(point);
        });
}

void CorrBandsPanel::CorrBand_PointDragged(bool phase, qint16 plotIndex, qint16 k, double myF,
                                           double myG) {
    Side s = Corr(phase);
    if (k < 0 || k > 9) return;
    const QString F = c.Num(myF), G = c.Num(myG);
    // Positions are compared as formatted texts, so a movement too small to change either text
    // causes no update.
    if (G == s.rows.Rows[std::size_t(k)].Col3 && F == s.rows.Rows[std::size_t(k)].Col1) return;
    if (s.param.AutoBands) {
        TakeOverAutoBands(phase);
        s.rows.Rows[std::size_t(k)].Col1 = F;
        s.rows.Rows[std::size_t(k)].Col3 = G;
        const GridRow& r = s.rows.Rows[std::size_t(k)];
        s.grid->RefreshRow(k, r.Col1, r.Col2, r.Col3);
        RebuildCorrBands(phase);
    } else {
        GridRow& r = s.rows.Rows[std::size_t(k)];
        r.Col1 = F;
        r.Col3 = G;
        r.RowAdded = r.RowEnabled = -1;
        s.grid->RefreshRow(k, r.Col1, r.Col2, r.Col3);
        UpdateCorrBand(phase, k);
    }
    c.HandCorr(phase);
    s.rows.CurrentRow = k;
    // The plot where the drag takes place is left out; the others follow with focus and a redrawn
    // cursor.
    if (s.rows.Rows[std::size_t(k)].RowEnabled)
        for (int i = 0; i < 3; ++i) {
            DesignPlot* p = c.Plots[std::size_t(i)];
            if (!p || i == plotIndex) continue;
            phase ? p->SetFocusAeqCorrCurPhase(k) : p->SetFocusAeqCorrCur(k);
            phase ? p->ShowCursorAeqCorrCurPhase() : p->ShowCursorAeqCorrCur();
        }
}

void CorrBandsPanel::ShowUserBands(bool phase) {
    Side s = Corr(phase);
    for (int i = 0; i < 10; ++i) {
        GridRow& r = s.rows.Rows[std::size_t(i)];
        const Platform::CorrBandParam& b = *s.bands[std::size_t(i)];
        r.Col1 = c.Num(b.Frequency);
        // A width missing from the table keeps the row's present name. The row flags also come
        // from the row, since the band object is only read for its three values.
        r.Col2 = OctaveName(b.Bandwidth, r.Col2);
        r.Col3 = c.Num(b.Amount * 100);
        s.grid->AddRow(qint16(i), r.Col1, r.Col2, r.Col3, r.RowAdded != 0, r.RowEnabled != 0,
                       r.RowSelected != 0);
    }
    s.grid->refreshGrid();
}

void CorrBandsPanel::ShowAutoBands(bool phase) {
    Side s = Corr(phase);
    // The automatic list fills the ten rows at most; further bands are not shown.
    const AeqResults::CorrPoints& a = s.autoPoints;
    // The shortest of the three lists sets the limit, so no index runs past one of them. With 6
    // points, rows 0 to 5 are filled, LastRow ends at 5 and rows 6 to 9 get unused defaults.
    const std::size_t n =
        std::min({a.Freq.size(), a.Amount.size(), a.Width.size(), std::size_t(10)});
    for (std::size_t j = 0; j < 10; ++j) {
        GridRow& r = s.autoRows.Rows[j];
        if (j < n) {
            s.autoRows.LastRow = qint16(j);
            s.autoRows.CurrentRow = -1;
            // The new row is built completely before it is assigned, so OctaveName can still read
            // the old Col2 as its fallback.
            r = GridRow{c.Num(a.Freq[j]),
                        OctaveName(a.Width[j], r.Col2),
                        c.Num(a.Amount[j] * 100),
                        -1,
                        -1,
                        0};
            s.grid->AddRow(qint16(j), r.Col1, r.Col2, r.Col3, true, true, false);
        } else {
            r = GridRow{
                QStringLiteral("1000"), QStringLiteral("1/3"), QStringLiteral("100"), 0, 0, 0};
            s.grid->AddRow(qint16(j), r.Col1, r.Col2, r.Col3, false, false, false);
        }
    }
    s.grid->refreshGrid();
}

void CorrBandsPanel::TakeEngineBands(bool phase, const AeqResults::CorrPoints& points) {
    Side s = Corr(phase);
    // The points are kept even while the user's bands are on, so switching to automatic later
    // shows the latest ones.
    s.autoPoints = points;
    if (!s.param.AutoBands) return;
    // A value the user is typing into a band stays: Enter commits it over the new bands.
    const std::optional<GridTab::TypedValue> typed = s.grid->ValueBeingTyped();
    ShowAutoBands(phase);
    if (typed) s.grid->RestoreTypedValue(*typed);
    c.ForPlots([phase](DesignPlot* p) {
        phase ? p->ShowCursorAeqCorrCurPhase() : p->ShowCursorAeqCorrCur();
    });
}

}  // namespace eqwizard
