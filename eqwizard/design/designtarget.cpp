// eqwizard/design/designtarget.cpp — the target panel's segments and level, and the two PEQ band
// grids (target preset PEQ and post EQ).
#include <QLineEdit>

#include "eqwizard/design/designsides.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/widgets/designrowtables.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {
void ClearRow(GridRow& r) { r = GridRow{}; }
}  // namespace

void DesignPage::MarkTargetModified() {
    if (Host.LabelFileList)
        Host.LabelFileList->cCaption(TargetPresetNames.value(TargetPresetIndex) +
                                     QStringLiteral(" *"));
    TargetModified = true;
}

void DesignPage::MarkPostModified() {
    if (Host.LabelFileListPPeq)
        Host.LabelFileListPPeq->cCaption(PostTargetPresetNames.value(PostTargetPresetIndex) +
                                         QStringLiteral(" *"));
    PostTargetModified = true;
}

void DesignPage::HandTarget() { gAeq.SetTargetParams(*P.Target); }
void DesignPage::HandPostEq() { gAeq.SetPostEqParams(*P.PostEq); }

// ---- segments

void DesignPage::TargetSeg_CurveChanged(qint16 Item, const QString& c1, const QString& c2, const QString& c3) {
    GridRows& R = Rows.TargetSegRows;
    if (Item < 0 || Item > R.MaxRow) return;
    GridRow& r = R.Rows[std::size_t(Item)];
    r.Col1 = c1;
    r.Col2 = c2;
    r.Col3 = c3;
    r.RowAdded = r.RowEnabled = r.RowSelected = -1;
    if (R.LastRow == -1) R.LastRow = 0;
    MarkTargetModified();
    const auto a = Value(c1), b = Value(c2), c = Value(c3);
    GridTargetSeg->RefreshRow(Item, a ? Num(Platform::RoundHalfEven(*a)) : c1, b ? Num(Platform::RoundHalfEven(*b)) : c2,
                              c ? Num(Platform::RoundHalfEven(*c, 1)) : c3);
    ShowTargetSegCursor(Item);
    SendTargetPoint();
}

void DesignPage::CursorSegChanged(qint16 plotIndex, qint16 Item, const QString& c1, const QString& c2,
                                  const QString& c3) {
    GridRows& R = Rows.TargetSegRows;
    if (Item < 0 || Item > R.MaxRow) return;
    GridRow& r = R.Rows[std::size_t(Item)];
    r.Col1 = c1;
    r.Col2 = c2;
    r.Col3 = c3;
    r.RowAdded = r.RowEnabled = r.RowSelected = -1;
    if (R.LastRow == -1) R.LastRow = 0;
    MarkTargetModified();
    GridTargetSeg->RefreshRow(Item, c1, c2, c3);
    for (int i = 0; i < 3; ++i)
        if (i != plotIndex && Plots[std::size_t(i)]) Plots[std::size_t(i)]->SetCursorSeg(Item);
    SendTargetPoint();
}

void DesignPage::SendTargetPoint() {
    std::vector<double> start, stop, slope;
    for (const GridRow& r : Rows.TargetSegRows.Rows) {
        if (!r.RowEnabled || !r.RowAdded) continue;
        start.push_back(Value(r.Col1).value_or(0));
        stop.push_back(Value(r.Col2).value_or(0));
        slope.push_back(Value(r.Col3).value_or(0));
    }
    if (start.empty()) {
        start = {-1};
        stop = {0};
        slope = {0};
    }
    TargetSegStart = start;
    TargetSegStop = stop;
    TargetSegSlope = slope;
    P.Target->Enabled = true;
    P.Target->Mode = TargetPresetIndex == 0 || TargetPresetIndex == 1 ? TargetPresetIndex : TargetFileMode;
    P.Target->SetSegStarts(TargetSegStart);
    P.Target->SetSegStops(TargetSegStop);
    P.Target->SetSegSlopes(TargetSegSlope);
    HandTarget();
}

void DesignPage::TargetSeg_ItemSelect(qint16 Item) {
    GridRows& R = Rows.TargetSegRows;
    DesignRowTables::ClearRowSelection(R);
    R.CurrentRow = Item;
    if (Item >= 0 && Item <= R.MaxRow) R.Rows[std::size_t(Item)].RowSelected = -1;
    ShowTargetSegCursor(Item);
}

void DesignPage::ShowTargetSegCursor(qint16 Item) {
    const GridRows& R = Rows.TargetSegRows;
    if (Item < 0 || Item > R.MaxRow) return;
    const GridRow& r = R.Rows[std::size_t(Item)];
    if (r.RowAdded && r.RowEnabled && r.RowSelected)
        ForPlots([Item](DesignPlot* p) { p->SetCursorSeg(Item); });
}

void DesignPage::HideTargetSegCursors() {
    ForPlots([](DesignPlot* p) { p->HideCursorSeg(); });
}

void DesignPage::TargetSeg_LostFocus() {
    bool held = false;
    ForPlots([&held](DesignPlot* p) { held = held || p->SegmentHeld(); });
    if (held) return;
    HideTargetSegCursors();
    DesignRowTables::ClearRowSelection(Rows.TargetSegRows);
    GridTargetSeg->setSelection(-1);
}

void DesignPage::TargetSeg_AddRow() {
    GridRows& R = Rows.TargetSegRows;
    if (R.LastRow == -1) R.LastRow = 0;
    DesignRowTables::AddRow(R, *GridTargetSeg);
    GridTargetSeg->setSelection(-1);
    HideTargetSegCursors();
}

qint16 DesignPage::FindSelectedTargetSeg() const {
    const GridRows& R = Rows.TargetSegRows;
    for (int i = 0; i <= R.MaxRow; ++i)
        if (R.Rows[std::size_t(i)].RowAdded && R.Rows[std::size_t(i)].RowSelected) return qint16(i);
    return -1;
}

void DesignPage::ClearTargetSegments() {
    GridRows& R = Rows.TargetSegRows;
    for (GridRow& r : R.Rows) ClearRow(r);
    R.LastRow = -1;
    GridTargetSeg->RemoveRow(true, 0);
}

void DesignPage::TargetSeg_RemoveRow() {
    GridRows& R = Rows.TargetSegRows;
    const qint16 k = FindSelectedTargetSeg();
    R.CurrentRow = k;
    if (!AskRemove(k == -1)) return;
    if (k == -1) {
        ClearTargetSegments();
    } else {
        ClearRow(R.Rows[std::size_t(k)]);
        DesignRowTables::RemoveRow(R, k, *GridTargetSeg, DesignRowTables::RemoveKind::Plain,
                                   nullptr, QString());
    }
    HideTargetSegCursors();
    SendTargetPoint();
    GridTargetSeg->setSelection(-1);
    MarkTargetModified();
}

// ---- level

void DesignPage::UpDownTargetLevel_UpDownClick(qint16, qint16 UpDownValue) {
    if (SuppressEvents) return;
    TextTargetLevel->setText(Num(UpDownValue / 2.0 - 50));
    LoadTargetLevel();
}

void DesignPage::TextTargetLevel_Enter() {
    const auto v = Value(TextTargetLevel->text());
    if (!v) {
        WrongValue(T("StrTargetLevel"));
        TextTargetLevel->setText(Num(P.Target->Level));
        return;
    }
    double level = *v;
    if (level > 50) level = 50;
    if (level < -50) level = -50;
    const qint16 i = PlotShared::TargetLevelIndex(level);
    SetStepper(Host.UpDownTargetLevel, i);
    TextTargetLevel->setText(Num(i / 2.0 - 50));
    if (level != *v) LimitedValue(T("StrTargetLevel"), TextTargetLevel->text());
    LoadTargetLevel();
}

void DesignPage::LoadTargetLevel() {
    const auto v = Value(TextTargetLevel->text());
    const qint16 i = PlotShared::TargetLevelIndex(v.value_or(P.Target->Level));
    SetStepper(Host.UpDownTargetLevel, i);
    const double L = i / 2.0 - 50;
    if (TextTargetLevel->text() != Num(L)) TextTargetLevel->setText(Num(L));
    P.Target->Level = L;
    HandTarget();
}

// ---- PEQ band grids

void DesignPage::SyncBandMirror(bool post) {
    PeqSide s = Peq(post);
    for (int i = 0; i < 10; ++i) {
        const auto& b = *s.bands.Band[std::size_t(i)];
        const GridRow& r = s.rows.Rows[std::size_t(i)];
        s.mirror[std::size_t(i)] = EqBand{r.RowAdded && r.RowEnabled, b.Frequency, b.Gain, b.Q};
    }
}

void DesignPage::Peq_CurveChanged(bool post, qint16 Item, const QString& c1, const QString& c2, const QString& c3) {
    PeqSide s = Peq(post);
    if (Item < 0 || Item > 9) return;
    GridRow& r = s.rows.Rows[std::size_t(Item)];
    r.Col1 = c1;
    r.Col2 = c2;
    r.Col3 = c3;
    r.RowAdded = r.RowEnabled = r.RowSelected = -1;
    if (s.rows.LastRow == -1) s.rows.LastRow = 0;
    s.current = Item;
    Platform::PeqBandParam& b = *s.bands.Band[std::size_t(Item)];
    b.Gain = Value(c2).value_or(b.Gain);
    b.Q = Value(c3).value_or(b.Q);
    b.Frequency = Value(c1).value_or(b.Frequency);
    b.Enabled = true;
    s.grid->RefreshRow(Item, c1, c2, c3);
    // No plot raised a grid edit: every plot re-shows its markers, the first one included, which
    // may show the magnitude alone in the one-plot view.
    PushBand(post, -1, Item);
    post ? MarkPostModified() : MarkTargetModified();
}

void DesignPage::PushBand(bool post, qint16 sourcePlot, qint16 band) {
    PeqSide s = Peq(post);
    if (band < 0 || band > 9 || !s.bands.Band[std::size_t(band)]->Enabled) return;
    SyncBandMirror(post);
    auto show = [&] {
        for (int i = 0; i < 3; ++i) {
            DesignPlot* p = Plots[std::size_t(i)];
            if (!p || i == sourcePlot) continue;
            post ? p->PostCursorsShown(true) : p->CursorsShown(true);
        }
    };
    if (post) {
        HandPostEq();
        show();
    } else {
        show();
        HandTarget();
    }
}

void DesignPage::Peq_Dragged(bool post, qint16 plotIndex, qint16 band, double myF, double myG) {
    PeqSide s = Peq(post);
    if (band < 0 || band > 9) return;
    const QString F = Num(Platform::RoundHalfEven(myF)), G = Num(Platform::RoundHalfEven(myG, 1));
    GridRow& r = s.rows.Rows[std::size_t(band)];
    if (F != r.Col1 || G != r.Col2) {
        Platform::PeqBandParam& b = *s.bands.Band[std::size_t(band)];
        r.Col1 = F;
        r.Col2 = G;
        r.Col3 = Num(b.Q);
        r.RowEnabled = -1;
        s.current = band;
        b.Gain = myG;
        b.Frequency = myF;
        b.Enabled = true;
        s.grid->RefreshRow(band, Num(Platform::RoundHalfEven(b.Frequency)), Num(Platform::RoundHalfEven(b.Gain, 1)), Num(b.Q));
        PushBand(post, plotIndex, s.current);
        post ? MarkPostModified() : MarkTargetModified();
    }
    s.grid->setSelection(s.current);
}

void DesignPage::Peq_Selected(bool post, qint16 plotIndex, qint16 band) {
    Peq(post).current = band;
    for (int i = 0; i < 3; ++i) {
        DesignPlot* p = Plots[std::size_t(i)];
        if (!p || i == plotIndex) continue;
        post ? p->PostCursorsShown(true) : p->CursorsShown(true);
    }
}

void DesignPage::Peq_ItemSelect(bool post, qint16 Item) {
    PeqSide s = Peq(post);
    DesignRowTables::ClearRowSelection(s.rows);
    s.rows.CurrentRow = Item;
    if (Item < 0 || Item > 9) return;
    s.rows.Rows[std::size_t(Item)].RowSelected = -1;
    ForPlots([post](DesignPlot* p) { post ? p->LostFocusPEQPost() : p->LostFocusPEQ(); });
    if (s.rows.Rows[std::size_t(Item)].RowEnabled)
        ForPlots([post, Item](DesignPlot* p) {
            post ? p->SetFocusPEQPost(Item) : p->SetFocusPEQ(Item);
        });
}

void DesignPage::Peq_LostFocus(bool post) {
    PeqSide s = Peq(post);
    DesignRowTables::ClearRowSelection(s.rows);
    s.grid->setSelection(-1);
    ForPlots([post](DesignPlot* p) { post ? p->LostFocusPEQPost() : p->LostFocusPEQ(); });
}

void DesignPage::Peq_AddRow(bool post) {
    PeqSide s = Peq(post);
    if (s.rows.LastRow == -1) s.rows.LastRow = 0;
    DesignRowTables::AddRow(s.rows, *s.grid);
    s.grid->setSelection(-1);
    ForPlots([post](DesignPlot* p) { post ? p->LostFocusPEQPost() : p->LostFocusPEQ(); });
}

qint16 DesignPage::FindSelectedPeq(bool post) const {
    const GridRows& R = post ? Rows.PostEqRows : Rows.TargetPeqRows;
    for (int i = 0; i <= R.MaxRow; ++i)
        if (R.Rows[std::size_t(i)].RowAdded && R.Rows[std::size_t(i)].RowSelected) return qint16(i);
    return -1;
}

void DesignPage::ClearPeq(bool post, bool resetBands) {
    PeqSide s = Peq(post);
    for (int k = 0; k < 10; ++k) {
        ClearRow(s.rows.Rows[std::size_t(k)]);
        if (resetBands) {
            s.bands.Band[std::size_t(k)]->Gain = 0;
            s.bands.Band[std::size_t(k)]->Enabled = true;
        }
    }
    s.rows.LastRow = -1;
    s.grid->RemoveRow(true, 0);
    SyncBandMirror(post);
}

void DesignPage::Peq_RemoveRow(bool post) {
    PeqSide s = Peq(post);
    const qint16 k = FindSelectedPeq(post);
    s.rows.CurrentRow = k;
    if (!AskRemove(k == -1)) return;
    if (k == -1) {
        ClearPeq(post, true);
    } else {
        ClearRow(s.rows.Rows[std::size_t(k)]);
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
    post ? LoadPEQPostRemove() : LoadPEQRemove();
    s.grid->setSelection(-1);
    post ? MarkPostModified() : MarkTargetModified();
}

void DesignPage::LoadPEQRemove() {
    SyncBandMirror(false);
    HandTarget();
    ForPlots([](DesignPlot* p) { p->CursorsShown(true); });
}

void DesignPage::LoadPEQPostRemove() {
    SyncBandMirror(true);
    HandPostEq();
    ForPlots([](DesignPlot* p) { p->PostCursorsShown(true); });
}

}  // namespace eqwizard
