// eqwizard/design/designtarget.cpp — TargetPanel: the target segments and level.
#include "eqwizard/design/designtarget.h"

#include <QLineEdit>

#include "eqwizard/design/designcontext.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/designrowtables.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "platform/vbnum.h"

namespace eqwizard {

void TargetPanel::BuildLevelBox(QWidget* page) {
    TextTargetLevel = NewBox(page, QStringLiteral("TextTargetLevel"));
}

void TargetPanel::BuildGrid(QWidget* page) {
    const LanguageTexts& S = c.Texts;  // the column tooltips
    GridTargetSeg = c.NewGrid(page, QStringLiteral("GridTargetSeg"));
    GridTargetSeg->InitGrid(39, c.T("StrSTART"), c.T("StrSTOPuc"), QStringLiteral("dB/Oct"), 0, 0,
                            0, 2, 24000, 0, 24000, 0, 100, -100, 255, S.StartFrequencyHzText,
                            S.StopFrequencyHzText, S.SlopeDbOctText, true);
}

// Displays what the parameter set and the rows hold; nothing is handed to the engine. The level
// box and the grid must have been built before.
void TargetPanel::Show() {
    c.SetStepper(c.Host.UpDownTargetLevel, PlotShared::TargetLevelIndex(c.P.Target->Level));
    TextTargetLevel->setText(c.Num(c.P.Target->Level));
    c.ShowRows(GridTargetSeg, c.Rows.TargetSegRows);
}

// ---- segments

void TargetPanel::TargetSeg_CurveChanged(qint16 Item, const QString& c1, const QString& c2,
                                         const QString& c3) {
    // A grid edit: the row is given the text as typed, the grid shows it rounded, and the engine
    // gets the values read back from the rows.
    GridRows& R = c.Rows.TargetSegRows;
    if (Item < 0 || Item > R.MaxRow) return;
    SetEditedRow(R, Item, c1, c2, c3);
    m_modified();
    const auto a = c.Value(c1), b = c.Value(c2), s = c.Value(c3);
    // Frequencies are shown as whole numbers and the slope with one decimal, so a slope of 3.14
    // appears as 3.1. Text that does not parse is shown unchanged.
    GridTargetSeg->RefreshRow(Item, a ? c.Num(Platform::RoundHalfEven(*a)) : c1,
                              b ? c.Num(Platform::RoundHalfEven(*b)) : c2,
                              s ? c.Num(Platform::RoundHalfEven(*s, 1)) : c3);
    ShowTargetSegCursor(Item);
    SendTargetPoint();
}

void TargetPanel::CursorSegChanged(qint16 plotIndex, qint16 Item, const QString& c1,
                                   const QString& c2, const QString& c3) {
    // A cursor moved in plot plotIndex: the row and grid take its values and the other plots move
    // their cursor to match. The plot that sent the change is left out, and a plot pointer may be
    // null.
    GridRows& R = c.Rows.TargetSegRows;
    if (Item < 0 || Item > R.MaxRow) return;
    SetEditedRow(R, Item, c1, c2, c3);
    m_modified();
    GridTargetSeg->RefreshRow(Item, c1, c2, c3);
    for (int i = 0; i < 3; ++i)
        if (i != plotIndex && c.Plots[std::size_t(i)]) c.Plots[std::size_t(i)]->SetCursorSeg(Item);
    SendTargetPoint();
}

void TargetPanel::SendTargetPoint() {
    std::vector<double> start, stop, slope;
    for (const GridRow& r : c.Rows.TargetSegRows.Rows) {
        // Unlike the smoothing lists, an enabled row with empty cells is not skipped here; a cell
        // without a readable number counts as 0.
        if (!r.RowEnabled || !r.RowAdded) continue;
        start.push_back(c.Value(r.Col1).value_or(0));
        stop.push_back(c.Value(r.Col2).value_or(0));
        slope.push_back(c.Value(r.Col3).value_or(0));
    }
    // The arrays are never handed over empty: start -1 with stop 0 and slope 0 stands for no
    // segments, the same triple the members start with and ApplySegments uses.
    if (start.empty()) {
        start = {-1};
        stop = {0};
        slope = {0};
    }
    TargetSegStart = start;
    TargetSegStop = stop;
    TargetSegSlope = slope;
    HandSegments();
}

void TargetPanel::HandSegments() {
    c.P.Target->Enabled = true;
    // The mode is asked for at each hand-over and not kept here, so it follows the current preset.
    // Everything is written to the parameter set before HandTarget passes it on.
    c.P.Target->Mode = m_mode();
    c.P.Target->SetSegStarts(TargetSegStart);
    c.P.Target->SetSegStops(TargetSegStop);
    c.P.Target->SetSegSlopes(TargetSegSlope);
    c.HandTarget();
}

void TargetPanel::TargetSeg_ItemSelect(qint16 Item) {
    GridRows& R = c.Rows.TargetSegRows;
    DesignRowTables::ClearRowSelection(R);
    // CurrentRow takes even an index outside the table, such as -1; the row access below and
    // ShowTargetSegCursor both check the range themselves.
    R.CurrentRow = Item;
    if (Item >= 0 && Item <= R.MaxRow) R.Rows[std::size_t(Item)].RowSelected = -1;
    ShowTargetSegCursor(Item);
}

void TargetPanel::ShowTargetSegCursor(qint16 Item) {
    const GridRows& R = c.Rows.TargetSegRows;
    if (Item < 0 || Item > R.MaxRow) return;
    const GridRow& r = R.Rows[std::size_t(Item)];
    // For a row that is not added, enabled and selected the cursors are left as they are, not
    // hidden.
    if (r.RowAdded && r.RowEnabled && r.RowSelected)
        c.ForPlots([Item](DesignPlot* p) { p->SetCursorSeg(Item); });
}

void TargetPanel::HideTargetSegCursors() {
    c.ForPlots([](DesignPlot* p) { p->HideCursorSeg(); });
}

void TargetPanel::TargetSeg_LostFocus() {
    bool held = false;
    c.ForPlots([&held](DesignPlot* p) { held = held || p->SegmentHeld(); });
    // A segment still held in a plot keeps its cursor and selection, so that a drag is not cut off
    // when the grid loses focus.
    if (held) return;
    HideTargetSegCursors();
    DesignRowTables::ClearRowSelection(c.Rows.TargetSegRows);
    GridTargetSeg->setSelection(-1);
}

void TargetPanel::TargetSeg_AddRow() {
    GridRows& R = c.Rows.TargetSegRows;
    // ClearTargetSegments leaves LastRow at -1; the shared helper is called with 0 at least.
    if (R.LastRow == -1) R.LastRow = 0;
    DesignRowTables::AddRow(R, *GridTargetSeg);
    GridTargetSeg->setSelection(-1);
    HideTargetSegCursors();
}

qint16 TargetPanel::FindSelectedTargetSeg() const {
    const GridRows& R = c.Rows.TargetSegRows;
    for (int i = 0; i <= R.MaxRow; ++i)
        if (R.Rows[std::size_t(i)].RowAdded && R.Rows[std::size_t(i)].RowSelected) return qint16(i);
    return -1;
}

void TargetPanel::ClearTargetSegments() {
    GridRows& R = c.Rows.TargetSegRows;
    for (GridRow& r : R.Rows) r = GridRow{};
    R.LastRow = -1;
    GridTargetSeg->RemoveRow(true, 0);
}

void TargetPanel::TargetSeg_RemoveRow() {
    GridRows& R = c.Rows.TargetSegRows;
    // No selected row (-1) means that all segments are removed, and AskRemove is told which of the
    // two cases it is asking about.
    const qint16 k = FindSelectedTargetSeg();
    R.CurrentRow = k;
    if (!c.AskRemove(k == -1)) return;
    if (k == -1) {
        ClearTargetSegments();
    } else {
        R.Rows[std::size_t(k)] = GridRow{};
        DesignRowTables::RemoveRow(R, k, *GridTargetSeg, DesignRowTables::RemoveKind::Plain,
                                   nullptr, QString());
    }
    HideTargetSegCursors();
    // Reads the rows again, so it must follow the removal. With all rows cleared it sends the
    // triple for no segments.
    SendTargetPoint();
    GridTargetSeg->setSelection(-1);
    m_modified();
}

// Replaces rows, grid and arrays together but does not hand them to the engine; that takes a call
// to HandSegments. Rows are indexed without a check, so there must be no more segments than the
// table has rows; ParsePreset caps its list at kMaxSegments.
void TargetPanel::ApplySegments(const std::vector<PresetFiles::Line>& segments) {
    GridRows& R = c.Rows.TargetSegRows;
    R.LastRow = -1;
    GridTargetSeg->RemoveRow(true, 0);
    GridTargetSeg->setSelection(-1);
    for (GridRow& r : R.Rows) r = GridRow{};
    TargetSegStart.clear();
    TargetSegStop.clear();
    TargetSegSlope.clear();
    if (!segments.empty()) {
        for (std::size_t k = 0; k < segments.size(); ++k) {
            const PresetFiles::Line& l = segments[k];
            TargetSegStart.push_back(l.FirstValue);
            TargetSegStop.push_back(l.SecondValue);
            TargetSegSlope.push_back(l.ThirdValue);
            // The rows keep the preset's own text while the arrays take the parsed numbers.
            R.Rows[k] = GridRow{l.FirstText, l.SecondText, l.ThirdText, -1, -1, 0};
            R.LastRow = qint16(k);
            GridTargetSeg->AddRow(qint16(k), l.FirstText, l.SecondText, l.ThirdText, true, true,
                                  false);
        }
    } else {
        TargetSegStart = {-1};
        TargetSegStop = {0};
        TargetSegSlope = {0};
        // The empty row is added but not enabled, so a later SendTargetPoint skips it and arrives
        // at the same triple for no segments.
        R.Rows[0] = GridRow{QString(), QString(), QString(), -1, 0, 0};
        R.LastRow = 0;
        GridTargetSeg->AddRow(0, QString(), QString(), QString(), true, false, false);
    }
    GridTargetSeg->refreshGrid();
}

// Stops at the shortest of the three arrays. Without segments the result is not empty but holds
// the single row -1, 0, 0.
std::vector<PresetFiles::NumberRow> TargetPanel::PresetSegments() const {
    std::vector<PresetFiles::NumberRow> segs;
    for (std::size_t k = 0;
         k < TargetSegStart.size() && k < TargetSegStop.size() && k < TargetSegSlope.size(); ++k)
        segs.push_back({TargetSegStart[k], TargetSegStop[k], TargetSegSlope[k]});
    return segs;
}

void TargetPanel::TakeSegmentsFromParams() {
    TargetSegStart = c.P.Target->SegStarts();
    TargetSegStop = c.P.Target->SegStops();
    TargetSegSlope = c.P.Target->SegSlopes();
}

// ---- level

void TargetPanel::UpDownTargetLevel_UpDownClick(qint16, qint16 UpDownValue) {
    // Steps that arrive while events are suppressed must not write the box or reach the engine.
    if (c.SuppressEvents) return;
    // The stepper counts in halves from -50: 0 is -50, 100 is 0, 101 is 0.5 and 200 is 50.
    TextTargetLevel->setText(c.Num(UpDownValue / 2.0 - 50));
    LoadTargetLevel();
}

void TargetPanel::TextTargetLevel_Enter() {
    const auto v = c.Value(TextTargetLevel->text());
    // Unreadable input changes no level: the user is told and the box gets the level still in
    // force.
    if (!v) {
        c.WrongValue(c.T("StrTargetLevel"));
        TextTargetLevel->setText(c.Num(c.P.Target->Level));
        return;
    }
    double level = *v;
    // Limited before the conversion, so the stepper index is computed from a level between -50 and
    // 50.
    if (level > 50) level = 50;
    if (level < -50) level = -50;
    const qint16 i = PlotShared::TargetLevelIndex(level);
    c.SetStepper(c.Host.UpDownTargetLevel, i);
    TextTargetLevel->setText(c.Num(i / 2.0 - 50));
    // Only the limiting is reported: 60 becomes 50 with a message, while a value merely moved to
    // the nearest step passes without one.
    if (level != *v) c.LimitedValue(c.T("StrTargetLevel"), TextTargetLevel->text());
    LoadTargetLevel();
}

// Takes the level from the box, brings it to a step of 0.5 and stores that value, so box, stepper
// and parameter set agree. If the box cannot be read, the level in force is used. The segments are
// not touched.
void TargetPanel::LoadTargetLevel() {
    const auto v = c.Value(TextTargetLevel->text());
    const qint16 i = PlotShared::TargetLevelIndex(v.value_or(c.P.Target->Level));
    c.SetStepper(c.Host.UpDownTargetLevel, i);
    const double L = i / 2.0 - 50;
    if (TextTargetLevel->text() != c.Num(L)) TextTargetLevel->setText(c.Num(L));
    c.P.Target->Level = L;
    c.HandTarget();
}

}  // namespace eqwizard
