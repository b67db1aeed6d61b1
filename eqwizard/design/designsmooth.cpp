// eqwizard/design/designsmooth.cpp — SmoothingPanel: the two band lists (magnitude, phase).
#include "eqwizard/design/designsmooth.h"

#include "eqwizard/design/designcontext.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/designrowtables.h"
#include "eqwizard/widgets/gridtab.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {

// Collects the usable rows of one band list into three parallel arrays, so a row adds one entry to
// each array or none at all. Rows that are not added, are disabled or have an empty start or stop
// are skipped. Values are appended, not replaced, so the vectors must come in empty. With 100 to
// 200 enabled and 300 to 400 disabled, start becomes {100} and stop {200}.
void TakeRows(const GridRows& R, const std::function<std::optional<double>(const QString&)>& value,
              std::vector<double>& start, std::vector<double>& stop, std::vector<double>& oct) {
    const QStringList& names = PlotShared::SmoothingNames();
    const std::vector<double>& fractions = PlotShared::SmoothingFractions();
    for (const GridRow& r : R.Rows) {
        if (!r.RowAdded || !r.RowEnabled || r.Col1.isEmpty() || r.Col2.isEmpty()) continue;
        start.push_back(value(r.Col1).value_or(0));
        stop.push_back(value(r.Col2).value_or(0));
        // The position of the text in the name list is also its position in the fractions. An
        // unknown text (-1) or a position past the fractions is stored as 0, so the arrays keep
        // equal length.
        const qsizetype k = names.indexOf(r.Col3);
        oct.push_back(k >= 0 && std::size_t(k) < fractions.size() ? fractions[std::size_t(k)] : 0);
    }
}

}  // namespace

// The view refers to the panel's own arrays, rows and parameter object, so writing through it
// changes the panel. Its grid is a copied pointer, null until BuildGrid has run for that list.
SmoothingPanel::Side SmoothingPanel::Smooth(bool phase) {
    return phase ? Side{true,
                        c.Rows.SmoothPhaseRows,
                        GridSmoothPhase,
                        SmoothPhaseStart,
                        SmoothPhaseStop,
                        SmoothPhaseOctave,
                        *c.P.SmoothPhase}
                 : Side{false,          c.Rows.SmoothMagnRows, GridSmoothMagn, SmoothMagnStart,
                        SmoothMagnStop, SmoothMagnOctave,      *c.P.SmoothMagn};
}

void SmoothingPanel::BuildGrid(bool phase, QWidget* page) {
    const LanguageTexts& S = c.Texts;  // the column tooltips
    GridTab* g = c.NewGrid(
        page, phase ? QStringLiteral("GridSmoothPhase") : QStringLiteral("GridSmoothMagn"));
    g->SetMenus(c.Host.BWCorrMenu, c.Host.SmothingOctMenu);
    g->InitGrid(30, c.T("StrSTART"), c.T("StrSTOPuc"), QStringLiteral("OCT"), 0, 0, 1, 2, 24000, 0,
                24000, 0, 7, 0, qint16(phase), S.StartFrequencyHzText, S.StopFrequencyHzText,
                S.SmoothingOctText, true);
    (phase ? GridSmoothPhase : GridSmoothMagn) = g;
}

// Fills the arrays only; rows, grids and engine stay as they are, and the next ApplySmooth
// overwrites the arrays of its list from the rows.
void SmoothingPanel::TakeBandsFromParams() {
    SmoothMagnStart = c.P.SmoothMagn->BandStart();
    SmoothMagnStop = c.P.SmoothMagn->BandStop();
    SmoothMagnOctave = c.P.SmoothMagn->BandOctave();
    SmoothPhaseStart = c.P.SmoothPhase->BandStart();
    SmoothPhaseStop = c.P.SmoothPhase->BandStop();
    SmoothPhaseOctave = c.P.SmoothPhase->BandOctave();
}

// Rebuilds one list's arrays from its rows and passes them on to the parameter object, the engine
// and the plots. Row edits therefore have to be stored in the rows before this is called.
void SmoothingPanel::ApplySmooth(bool phase) {
    Side s = Smooth(phase);
    const auto value = [this](const QString& t) { return c.Value(t); };
    std::vector<double> start, stop, oct;
    TakeRows(s.rows, value, start, stop, oct);
    // No usable row is left, so the list falls back to one band from 0 to 24000 with smoothing
    // off, in the rows and the grid alike.
    if (start.empty()) {
        s.rows.LastRow = -1;
        s.grid->RemoveRow(true, 0);
        s.rows.LastRow = 0;
        s.rows.Rows[0] =
            GridRow{QStringLiteral("0"), QStringLiteral("24000"), c.T("StrOFF"), -1, -1, -1};
        s.grid->AddRow(0, QStringLiteral("0"), QStringLiteral("24000"), c.T("StrOFF"), true, true,
                       true);
        // The vectors are still empty and the first pass skipped every row, so this pass finds
        // just the new row 0: one band with start 0 and stop 24000.
        TakeRows(s.rows, value, start, stop, oct);
    }
    s.start = start;
    s.stop = stop;
    s.octave = oct;
    s.param.SetBandStart(s.start);
    s.param.SetBandStop(s.stop);
    s.param.SetBandOctave(s.octave);
    // The engine is handed the parameter object, so its three arrays must be set by now.
    phase ? c.gAeq.SetSmoothPhase(s.param) : c.gAeq.SetSmoothMagn(s.param);
    c.ForPlots([](DesignPlot* p) { p->SmoothCursorsShown(true); });
}

void SmoothingPanel::Smooth_CurveChanged(bool phase, qint16 Item, const QString& c1,
                                         const QString& c2, const QString& c3) {
    Side s = Smooth(phase);
    // MaxRow is itself a valid index, hence > and not >=.
    if (Item < 0 || Item > s.rows.MaxRow) return;
    SetEditedRow(s.rows, Item, c1, c2, c3);
    s.grid->RefreshRow(Item, c1, c2, c3);
    ApplySmooth(phase);
    const qint16 cur = s.rows.CurrentRow;
    if (cur >= 0 && cur <= s.rows.MaxRow && s.rows.Rows[std::size_t(cur)].RowEnabled)
        c.ForPlots([phase, Item](DesignPlot* p) {
            phase ? p->SetFocusSmoothPhase(Item) : p->SetFocusSmoothMagn(Item);
        });
}

void SmoothingPanel::Smooth_ItemSelect(bool phase, qint16 Item) {
    Side s = Smooth(phase);
    DesignRowTables::ClearRowSelection(s.rows);
    // Stored before the range check, so selecting -1 leaves no current row and Smooth_Dragged then
    // does nothing.
    s.rows.CurrentRow = Item;
    if (Item < 0 || Item > s.rows.MaxRow) return;
    s.rows.Rows[std::size_t(Item)].RowSelected = -1;
    if (s.rows.Rows[std::size_t(Item)].RowEnabled)
        c.ForPlots([phase, Item](DesignPlot* p) {
            phase ? p->SetFocusSmoothPhase(Item) : p->SetFocusSmoothMagn(Item);
        });
}

void SmoothingPanel::Smooth_LostFocus(bool phase) {
    bool held = false;
    c.ForPlots([&held, phase](DesignPlot* p) { held = held || p->SmoothLineHeld(phase); });
    // While a plot still holds a smoothing line the selection must survive, because Smooth_Dragged
    // finds its row through CurrentRow.
    if (held) return;
    Side s = Smooth(phase);
    DesignRowTables::ClearRowSelection(s.rows);
    s.grid->setSelection(-1);
    s.rows.CurrentRow = -1;
    c.ForPlots(
        [phase](DesignPlot* p) { phase ? p->LostFocusSmoothPhase() : p->LostFocusSmoothMagn(); });
}

void SmoothingPanel::Smooth_AddRow(bool phase) {
    Side s = Smooth(phase);
    // An empty list has LastRow -1; it is raised to 0 before the shared helper adds the row.
    if (s.rows.LastRow == -1) s.rows.LastRow = 0;
    DesignRowTables::AddRow(s.rows, *s.grid);
    s.grid->setSelection(-1);
    s.rows.CurrentRow = -1;
    c.ForPlots(
        [phase](DesignPlot* p) { phase ? p->LostFocusSmoothPhase() : p->LostFocusSmoothMagn(); });
}

// Returns the lowest added and selected row, or -1 if there is none, which Smooth_RemoveRow takes
// as "remove all".
qint16 SmoothingPanel::FindSelectedSmooth(bool phase) const {
    const GridRows& R = phase ? c.Rows.SmoothPhaseRows : c.Rows.SmoothMagnRows;
    for (int i = 0; i <= R.MaxRow; ++i)
        if (R.Rows[std::size_t(i)].RowAdded && R.Rows[std::size_t(i)].RowSelected) return qint16(i);
    return -1;
}

void SmoothingPanel::Smooth_RemoveRow(bool phase) {
    Side s = Smooth(phase);
    s.rows.CurrentRow = FindSelectedSmooth(phase);
    const qint16 k = s.rows.CurrentRow;
    if (!c.AskRemove(k == -1)) return;
    if (k == -1) {
        for (GridRow& r : s.rows.Rows) r = GridRow{};
        s.rows.LastRow = -1;
        s.grid->RemoveRow(true, 0);
        s.rows.LastRow = 0;
        s.rows.Rows[0] =
            GridRow{QStringLiteral("0"), QStringLiteral("24000"), c.T("StrOFF"), -1, -1, -1};
        s.grid->AddRow(0, QStringLiteral("0"), QStringLiteral("24000"), c.T("StrOFF"), true, true,
                       true);
    } else {
        // The row's contents are emptied first; the helper then gets the index and the text for
        // smoothing off.
        s.rows.Rows[std::size_t(k)] = GridRow{};
        DesignRowTables::RemoveRow(s.rows, k, *s.grid, DesignRowTables::RemoveKind::Smoothing,
                                   nullptr, c.T("StrOFF"));
    }
    // Runs after both branches, so the engine follows the rows, and a list left without a usable
    // band gets the default one there.
    ApplySmooth(phase);
    s.grid->setSelection(-1);
    s.rows.CurrentRow = -1;
}

void SmoothingPanel::Smooth_Dragged(bool phase, double myF, double myG) {
    Side s = Smooth(phase);
    const qint16 cur = s.rows.CurrentRow;
    if (cur < 0 || cur > s.rows.MaxRow) return;
    GridRow& r = s.rows.Rows[std::size_t(cur)];
    const QString a = c.Num(Platform::RoundHalfEven(myF)), b = c.Num(Platform::RoundHalfEven(myG));
    // Compared as rounded text, so moving from 1000.2 to 1000.4 changes nothing and the engine is
    // not called again for it.
    if (a != r.Col1 || b != r.Col2) {
        r.Col1 = a;
        r.Col2 = b;
        s.grid->RefreshRow(cur, r.Col1, r.Col2, r.Col3);
        ApplySmooth(phase);
    }
    s.grid->setSelection(cur);
}

}  // namespace eqwizard
