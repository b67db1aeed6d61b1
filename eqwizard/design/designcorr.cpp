// eqwizard/design/designcorr.cpp — the correction panel: type and MAGN/PHASE options, the
// FIR option looks, the two frequency ranges and the two correction band grids.
#include <QLineEdit>

#include "eqwizard/design/designsides.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/widgets/designrowtables.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {

// Names and fractions are parallel lists, matched by position. A name that is not in the list
// leaves the previous width in force.
double Octaves(const QString& name, double previous) {
    const qsizetype k = PlotShared::CorrBandwidthNames().indexOf(name);
    return k >= 0 ? PlotShared::CorrBandwidthFractions()[std::size_t(k)] : previous;
}

QString OctaveName(double octaves, const QString& previous) {
    const auto& f = PlotShared::CorrBandwidthFractions();
    // The comparison is exact, which suits widths that came from this same table. A width that
    // matches no entry keeps the previous name.
    for (std::size_t k = 0; k < f.size(); ++k)
        if (f[k] == octaves) return PlotShared::CorrBandwidthNames().value(qsizetype(k));
    return previous;
}

}  // namespace

// ---- type and options

void DesignPage::LabelSelCorr_Click(qint16 Index) {
    if (Index < 0 || Index > 2) return;
    const qint32 a = GetCorrAvailability();
    struct Refusal {
        bool refused;
        const char* key;
        const char* title;
    };
    // Availability 0 permits type 0 alone, 1 permits type 1 alone, and 2 permits all three. The
    // check comes before the test for an unchanged type, so clicking the current type can also
    // bring up the refusal.
    const Refusal r = Index == 0 ? Refusal{a == 1, "StrMsgBox_8", "FIR"}
                      : Index == 1 ? Refusal{a == 0, "StrMsgBox_9", "IIR"}
                                   : Refusal{a != 2, "StrMsgBox_10", "FIR"};
    if (r.refused) {
        Platform::MsgBox(T(r.key), Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         QString::fromLatin1(r.title));
        return;
    }
    if (P.CorrType == Index) return;
    P.CorrType = Index;
    // Type 1 has no phase correction, so phase points still on show are switched off in three
    // places that must agree: the shared flag, the show button and the plots.
    if (Index == 1 && PlotShared::ShowCorrPoints[1]) {
        PlotShared::ShowCorrPoints[1] = 0;
        if (Host.LabelShow[1]) Host.LabelShow[1]->eStatus(0, T("StrSHOW"));
        ForPlots([](DesignPlot* p) { p->PlotEnabled(true); });
    }
    // Reads P.CorrType to decide whether the phase option is locked, so the new type has to be
    // stored before this.
    ShowCorrOption(1);
    ShowFirOptions();
    gAeq.SetCorrType(P.CorrType);
    for (int i = 0; i < 3; ++i)
        ShapeSelCorr[std::size_t(i)]->SetBox(i == P.CorrType ? kColorChosen : kColorBoxFill,
                                             i == P.CorrType ? kColorChosen : kColorBoxBorder);
    emit CorrPanelChanged();
}

void DesignPage::ShowOptionCheck(ClickLabel* img, ClickLabel* label, bool on) {
    img->SetPicture(on ? 1 : 0);
    label->SetForeColor(on ? kColorChosen : kColorOff);
}

void DesignPage::ShowCorrOption(int Index) {
    const bool on = (Index == 1 ? P.PhaseCorr : P.MagnCorr)->Enabled;
    ClickLabel* img = ImgOptionCorr[std::size_t(Index)];
    ClickLabel* label = LabelOptionCorr[std::size_t(Index)];
    if (Index == 1 && P.CorrType == 1) {
        // No phase correction with IIR: shown off and not clickable, the flag kept.
        img->SetPicture(0);
        label->SetForeColor(kColorUnavailable);
        img->setEnabled(false);
        label->setEnabled(false);
        return;
    }
    img->setEnabled(true);
    label->setEnabled(true);
    img->SetPicture(on ? 1 : 0);
    label->SetForeColor(on ? kColorChosen : (Index == 1 ? kColorUnavailable : kColorOff));
}

// Flips one correction option, magnitude for 0 and phase for 1, then hands that correction to the
// engine.
void DesignPage::ToggleCorrOption(qint16 Index) {
    if (Index < 0 || Index > 1) return;
    Platform::CorrParam& c = Index == 1 ? *P.PhaseCorr : *P.MagnCorr;
    const bool E = !c.Enabled;
    c.Enabled = E;
    ImgOptionCorr[std::size_t(Index)]->SetPicture(E ? 1 : 0);
    LabelOptionCorr[std::size_t(Index)]->SetForeColor(E ? kColorChosen : kColorOff);
    // Switching an option off also hides its points; switching it on again does not bring them
    // back.
    if (!E && PlotShared::ShowCorrPoints[std::size_t(Index)]) {
        PlotShared::ShowCorrPoints[std::size_t(Index)] = 0;
        if (Host.LabelShow[std::size_t(Index)])
            Host.LabelShow[std::size_t(Index)]->eStatus(0, T("StrSHOW"));
        ForPlots([](DesignPlot* p) { p->PlotEnabled(true); });
    }
    // The phase option decides whether the minimum and linear phase checks can be used, so those
    // looks are refreshed with it.
    if (Index == 1) ShowFirOptions();
    HandCorr(Index == 1);
    emit CorrPanelChanged();
}

void DesignPage::ShowAutoLatencyBox() {
    const bool on = P.Fir->AutoLatency;
    ShapeAutoLatency->SetBox(on ? kColorChosen : kColorBoxFill, on ? kColorChosen : kColorBoxBorder);
}

// Brings the FIR checks in line with the parameters and, while phase correction is off, also
// settles conflicting flags in the parameters themselves.
void DesignPage::ShowFirOptions() {
    Platform::FirParam& f = *P.Fir;
    if (P.PhaseCorr->Enabled) {
        // With phase correction on, both checks are shown empty and locked, but their flags stay
        // as they are and show again once it is off.
        for (ClickLabel* img : {ImgCheckMinPhase, ImgCheckLinearPhase}) {
            img->SetPicture(0);
            img->setEnabled(false);
        }
        LabelCheckMinPhase->SetForeColor(kColorUnavailable);
        LabelCheckLinearPhase->SetForeColor(kColorUnavailable);
    } else {
        // At most one of the three flags survives, in the order minimum phase, linear phase,
        // automatic latency. With minimum phase and automatic latency both set, automatic latency
        // is cleared. All three may be off.
        if (f.MinimumPhase) {
            f.LinearPhase = false;
            f.AutoLatency = false;
        } else if (f.LinearPhase) {
            f.MinimumPhase = false;
            f.AutoLatency = false;
        } else if (f.AutoLatency) {
            f.MinimumPhase = false;
            f.LinearPhase = false;
        }
        ImgCheckMinPhase->setEnabled(true);
        ImgCheckLinearPhase->setEnabled(true);
        ShowOptionCheck(ImgCheckMinPhase, LabelCheckMinPhase, f.MinimumPhase);
        ShowOptionCheck(ImgCheckLinearPhase, LabelCheckLinearPhase, f.LinearPhase);
    }
    // Has to follow the block above, which may just have cleared AutoLatency.
    ShowAutoLatencyBox();
    if (f.AutoLatency) {
        ImgCheckMinLatency->setEnabled(true);
        ImgCheckMinError->setEnabled(true);
        ShowOptionCheck(ImgCheckMinLatency, LabelCheckMinLatency, f.MinimizeLatency);
        ShowOptionCheck(ImgCheckMinError, LabelCheckMinError, f.MinimizeError);
    } else {
        // The two minimise choices belong to automatic latency, so without it they are locked and
        // shown empty while their flags are kept.
        for (ClickLabel* img : {ImgCheckMinLatency, ImgCheckMinError}) {
            img->SetPicture(0);
            img->setEnabled(false);
        }
        LabelCheckMinLatency->SetForeColor(kColorUnavailable);
        LabelCheckMinError->SetForeColor(kColorUnavailable);
        // The rounding affects the text; f.Latency keeps its full value.
        TextLatency->setText(Num(Platform::RoundHalfEven(f.Latency, 2)));
    }
}

void DesignPage::HandCorr(bool phase) {
    phase ? gAeq.SetPhaseCorr(*P.PhaseCorr) : gAeq.SetMagnCorr(*P.MagnCorr);
}

// ---- ranges

void DesignPage::ShowCorrRangeOnPlots(bool isPhase) {
    ForPlots(
        [isPhase](DesignPlot* p) { isPhase ? p->SetFocusCorrPhase() : p->SetFocusCorrMagn(); });
}

void DesignPage::LabelAutoFreq_Click(qint16 k) {
    if (k < 0 || k > 1) return;
    const bool phase = k == 1;
    Platform::CorrParam& c = phase ? *P.PhaseCorr : *P.MagnCorr;
    // Boxes 0 and 1 hold the lower and upper limit of the magnitude range, boxes 2 and 3 those of
    // the phase range.
    QLineEdit* L = TextFreqMinMax[phase ? 2 : 0];
    QLineEdit* U = TextFreqMinMax[phase ? 3 : 1];
    c.AutoRange = !c.AutoRange;
    if (Host.LabelAutoFreq[std::size_t(k)])
        Host.LabelAutoFreq[std::size_t(k)]->eStatus(c.AutoRange ? 1 : 0, T("StrENABLE"));
    // The automatic limits are shown without overwriting MinFreq and MaxFreq, so switching back
    // brings the user's own range into the boxes again.
    if (c.AutoRange) {
        L->setText(Num(Platform::RoundHalfEven(c.AutoMinFreq)));
        U->setText(Num(Platform::RoundHalfEven(c.AutoMaxFreq)));
    } else {
        L->setText(Num(c.MinFreq));
        U->setText(Num(c.MaxFreq));
    }
    // The plots read these row texts, so they are written before the plots are told to refresh.
    Rows.TextFreqMinMax[phase ? 2 : 0] = L->text();
    Rows.TextFreqMinMax[phase ? 3 : 1] = U->text();
    ShowCorrRangeOnPlots(phase);
    HandCorr(phase);
}

void DesignPage::CorrRange_Dragged(bool phase, qint16 plotIndex, double myF, double myG) {
    Platform::CorrParam& c = phase ? *P.PhaseCorr : *P.MagnCorr;
    QLineEdit* L = TextFreqMinMax[phase ? 2 : 0];
    QLineEdit* U = TextFreqMinMax[phase ? 3 : 1];
    L->setText(Num(myF));
    U->setText(Num(myG));
    // The limits may not cross: a drag to 500 and 300 sets both boxes to 300.
    if (myG < myF) L->setText(U->text());
    // Read back from the boxes, so the parameters hold exactly the numbers on show, as Num wrote
    // them.
    c.MinFreq = Value(L->text()).value_or(c.MinFreq);
    c.MaxFreq = Value(U->text()).value_or(c.MaxFreq);
    Rows.TextFreqMinMax[phase ? 2 : 0] = L->text();
    Rows.TextFreqMinMax[phase ? 3 : 1] = U->text();
    // The dragged limits are now the user's range, so automatic mode ends and its button follows.
    if (c.AutoRange) {
        c.AutoRange = false;
        if (FlatPushButton* b = Host.LabelAutoFreq[phase ? 1 : 0]) b->eStatus(0, T("StrENABLE"));
    }
    HandCorr(phase);
    for (int i = 0; i < 3; ++i) {
        DesignPlot* p = Plots[std::size_t(i)];
        // The plot being dragged on is left out; the others take over the new range.
        if (p && i != plotIndex) phase ? p->SetFocusCorrPhase() : p->SetFocusCorrMagn();
    }
}

// Accepts a typed limit: even indexes are lower limits, odd ones upper limits.
void DesignPage::TextFreqMinMax_Enter(qint16 i) {
    if (i < 0 || i > 3) return;
    const bool phase = i >= 2;
    Platform::CorrParam& c = phase ? *P.PhaseCorr : *P.MagnCorr;
    QLineEdit* L = TextFreqMinMax[phase ? 2 : 0];
    QLineEdit* U = TextFreqMinMax[phase ? 3 : 1];
    QLineEdit* box = TextFreqMinMax[std::size_t(i)];
    const bool lower = i % 2 == 0;
    const auto own = Value(box->text());
    const auto other = Value((lower ? U : L)->text());
    // Both boxes of the pair must be readable, because each limit is checked against the other.
    // Otherwise the edited box returns to the stored limit and nothing is handed on.
    if (!own || !other) {
        WrongValue(T("StrFrequencylc"));
        box->setText(Num(lower ? c.MinFreq : c.MaxFreq));
        return;
    }
    // The edited limit is first stopped at its partner and then at the end of the 20 to 20000
    // range. With an upper limit of 3000, a typed 5000 becomes 3000 and a typed 5 becomes 20.
    if (lower) {
        if (*other < *own) L->setText(U->text());
        if (Value(L->text()).value_or(20) < 20) L->setText(QStringLiteral("20"));
    } else {
        if (*other > *own) U->setText(L->text());
        if (Value(U->text()).value_or(20000) > 20000) U->setText(QStringLiteral("20000"));
    }
    // own was read before the limits were applied, so a difference means that the typed number was
    // moved.
    if (Value(box->text()) != own) LimitedValue(T("StrFrequencylc"), box->text());
    c.MinFreq = Value(L->text()).value_or(c.MinFreq);
    c.MaxFreq = Value(U->text()).value_or(c.MaxFreq);
    Rows.TextFreqMinMax[phase ? 2 : 0] = L->text();
    Rows.TextFreqMinMax[phase ? 3 : 1] = U->text();
    if (c.AutoRange) {
        c.AutoRange = false;
        if (FlatPushButton* b = Host.LabelAutoFreq[phase ? 1 : 0]) b->eStatus(0, T("StrENABLE"));
    }
    ShowCorrRangeOnPlots(phase);
    HandCorr(phase);
}

// ---- band grids

void DesignPage::UpdateCorrBand(bool phase, int i) {
    CorrSide s = Corr(phase);
    const GridRow& r = s.rows.Rows[std::size_t(i)];
    Platform::CorrBandParam& b = *s.bands[std::size_t(i)];
    // Carries one grid row into its band parameter. A row counts when it is both added and
    // enabled; texts that cannot be read leave the old value.
    if (r.RowAdded && r.RowEnabled) {
        b.Frequency = Value(r.Col1).value_or(b.Frequency);
        b.Bandwidth = Octaves(r.Col2, b.Bandwidth);
        // The grid shows percent and the band holds a factor: "80" is stored as 0.8.
        b.Amount = Value(r.Col3).value_or(b.Amount * 100) * 0.01;
    } else {
        // An unused row gets the factor 1.0, the same as 100 percent; frequency and bandwidth stay
        // as they were.
        b.Amount = 1.0;
    }
}

void DesignPage::RebuildCorrBands(bool phase) {
    for (int i = 0; i < 10; ++i) UpdateCorrBand(phase, i);
}

// Turns the automatic bands into the user's own, so that an edit can start from them. The band
// parameters are not touched here: RebuildCorrBands has to follow before the correction is handed
// to the engine.
void DesignPage::TakeOverAutoBands(bool phase) {
    CorrSide s = Corr(phase);
    s.param.AutoBands = false;
    s.autoShown = false;
    s.grid->BtnAutoCorr(false);
    // Copies the whole table, with last row, current row and selection; the user's earlier rows
    // are replaced.
    s.rows = s.autoRows;
}

// Returns the first row that is both added and selected, or -1. CorrBand_RemoveRow reads -1 as a
// wish to remove all rows.
qint16 DesignPage::FindSelectedBand(bool phase) const {
    const GridRows& R = phase ? Rows.PhaseCorrRows : Rows.MagnCorrRows;
    for (int i = 0; i <= R.MaxRow; ++i)
        if (R.Rows[std::size_t(i)].RowAdded && R.Rows[std::size_t(i)].RowSelected) return qint16(i);
    return -1;
}

void DesignPage::CorrBand_AddRow(bool phase) {
    CorrSide s = Corr(phase);
    // Comes before LastRow is read, so the new row follows the automatic bands: with four of them,
    // LastRow goes from 3 to 4.
    if (s.param.AutoBands) TakeOverAutoBands(phase);
    if (s.rows.LastRow >= s.rows.MaxRow) return;
    s.rows.LastRow = qint16(s.rows.LastRow + 1);
    // The row starts added but not enabled and without texts, so its band stays at factor 1.0
    // until an edit enables it.
    s.rows.Rows[std::size_t(s.rows.LastRow)] = GridRow{QString(), QString(), QString(), -1, 0, 0};
    DesignRowTables::ClearRowSelection(s.rows);
    s.grid->AddRow(s.rows.LastRow, QString(), QString(), QString(), true, false, false);
    RebuildCorrBands(phase);
    HandCorr(phase);
    s.grid->setSelection(-1);
    s.rows.CurrentRow = -1;
    s.autoRows.CurrentRow = -1;
}

void DesignPage::CorrBand_RemoveRow(bool phase) {
    CorrSide s = Corr(phase);
    // In automatic mode the automatic bands are taken over first, their selection with them.
    if (s.param.AutoBands) TakeOverAutoBands(phase);
    const qint16 sel = FindSelectedBand(phase);
    s.rows.CurrentRow = sel;
    if (!AskRemove(sel == -1)) return;
    if (sel >= 0) {
        // The row is emptied before the table helper takes it out of table and grid.
        s.rows.Rows[std::size_t(sel)] = GridRow{};
        DesignRowTables::RemoveRow(s.rows, sel, *s.grid, DesignRowTables::RemoveKind::Correction,
                                   nullptr, QString());
    } else {
        // Removing all clears rows 1 and up and resets row 0 to a default band at 100 percent, so
        // the table keeps one row.
        for (int i = 1; i <= s.rows.MaxRow; ++i) {
            s.rows.Rows[std::size_t(i)] = GridRow{};
            s.grid->RemoveRowNotUsed(qint16(i));
        }
        s.rows.LastRow = 0;
        s.rows.Rows[0] = GridRow{QStringLiteral("1000"), QStringLiteral("1/3"), QStringLiteral("100"), -1, -1, 0};
        s.grid->AddRow(0, QStringLiteral("1000"), QStringLiteral("1/3"), QStringLiteral("100"), true, true, false);
    }
    RebuildCorrBands(phase);
    HandCorr(phase);
    s.grid->setSelection(-1);
    s.rows.CurrentRow = -1;
    s.autoRows.CurrentRow = -1;
    ForPlots([phase](DesignPlot* p) {
        phase ? p->LostFocusAeqCorrCurPhase() : p->LostFocusAeqCorrCur();
        phase ? p->ShowCursorAeqCorrCurPhase() : p->ShowCursorAeqCorrCur();
    });
}

void DesignPage::CorrBand_AutoCorr(bool phase) {
    CorrSide s = Corr(phase);
    s.param.AutoBands = !s.param.AutoBands;
    s.autoShown = s.param.AutoBands;
    s.grid->BtnAutoCorr(s.param.AutoBands);
    // While automatic mode is on, the band parameters keep the user's values, and ShowUserBands
    // refills the rows from them afterwards.
    s.param.AutoBands ? ShowAutoBands(phase) : ShowUserBands(phase);
    HandCorr(phase);
    // Both tables are cleared because the one on show has just changed, and a selection left in
    // the other would come back with it.
    DesignRowTables::ClearRowSelection(s.rows);
    DesignRowTables::ClearRowSelection(s.autoRows);
    s.grid->setSelection(-1);
    s.rows.CurrentRow = -1;
    s.autoRows.CurrentRow = -1;
    ForPlots([phase](DesignPlot* p) {
        phase ? p->LostFocusAeqCorrCurPhase() : p->LostFocusAeqCorrCur();
        phase ? p->ShowCursorAeqCorrCurPhase() : p->ShowCursorAeqCorrCur();
    });
}

// Takes a grid edit into the table, the band, the plots and the engine. An edit in automatic mode
// first makes the automatic bands the user's own.
void DesignPage::CorrBand_CurveChanged(bool phase, qint16 Item, const QString& c1, const QString& c2, const QString& c3) {
    CorrSide s = Corr(phase);
    if (Item < 0 || Item > 9) return;
    if (s.param.AutoBands) {
        TakeOverAutoBands(phase);
        GridRow& r = s.rows.Rows[std::size_t(Item)];
        r.Col1 = c1;
        r.Col2 = c2;
        r.Col3 = c3;
        // The whole table was replaced, so all ten bands are rebuilt; in the other branch a single
        // row changed and one band is enough.
        RebuildCorrBands(phase);
    } else {
        GridRow& r = s.rows.Rows[std::size_t(Item)];
        r.Col1 = c1;
        r.Col2 = c2;
        r.Col3 = c3;
        // Editing a row enables it, which is how a freshly added empty row comes into force.
        r.RowAdded = r.RowEnabled = -1;
        UpdateCorrBand(phase, Item);
    }
    // The plots receive the amount in percent as the grid shows it, for example 80, not the factor
    // 0.8 kept in the band.
    const double f = Value(c1).value_or(0), g = Value(c3).value_or(0);
    ForPlots([phase, Item, f, g](DesignPlot* p) {
        phase ? p->SetCursorAeqCorrCurPhase(Item, f, g) : p->SetCursorAeqCorrCur(Item, f, g);
    });
    HandCorr(phase);
    s.rows.CurrentRow = Item;
    if (s.rows.Rows[std::size_t(Item)].RowEnabled)
        ForPlots([phase, Item](DesignPlot* p) {
            phase ? p->SetFocusAeqCorrCurPhase(Item) : p->SetFocusAeqCorrCur(Item);
        });
}

void DesignPage::CorrBand_ItemSelect(bool phase, qint16 Item) {
    CorrSide s = Corr(phase);
    // The selection goes to the table on show, which in automatic mode is the automatic one.
    GridRows& R = s.param.AutoBands ? s.autoRows : s.rows;
    DesignRowTables::ClearRowSelection(R);
    R.CurrentRow = Item;
    // Comes after the clearing, so an Item of -1 serves to drop the selection.
    if (Item < 0 || Item > 9) return;
    R.Rows[std::size_t(Item)].RowSelected = -1;
    ForPlots([phase, Item](DesignPlot* p) {
        phase ? p->SetFocusAeqCorrCurPhase(Item) : p->SetFocusAeqCorrCur(Item);
    });
}

void DesignPage::CorrBand_LostFocus(bool phase) {
    bool held = false;
    ForPlots([&held, phase](DesignPlot* p) { held = held || p->CorrPointHeld(phase); });
    // While a point is held on one of the plots the selection stays; clearing it would take the
    // focus from the point in the middle of a drag.
    if (held) return;
    CorrSide s = Corr(phase);
    DesignRowTables::ClearRowSelection(s.rows);
    DesignRowTables::ClearRowSelection(s.autoRows);
    s.grid->setSelection(-1);
    s.rows.CurrentRow = -1;
    s.autoRows.CurrentRow = -1;
    ForPlots([phase](DesignPlot* p) {
        phase ? p->LostFocusAeqCorrCurPhase() : p->LostFocusAeqCorrCur();
    });
}

void DesignPage::CorrBand_PointSelected(bool phase, qint16, qint16 point) {
    CorrSide s = Corr(phase);
    if (point < 0 || point > 9) return;
    // Both tables note the row, so it remains current when a following drag copies the automatic
    // table over the user's.
    s.rows.CurrentRow = point;
    s.autoRows.CurrentRow = point;
    s.grid->setSelection(point);
    const GridRows& R = s.param.AutoBands ? s.autoRows : s.rows;
    if (R.Rows[std::size_t(point)].RowEnabled)
        ForPlots([phase, point](DesignPlot* p) {
            phase ? p->SetFocusAeqCorrCurPhase(point) : p->SetFocusAeqCorrCur(point);
        });
}

// Takes a dragged point into its row; myG is in percent, since the row text is scaled by 0.01 on
// its way to the band.
void DesignPage::CorrBand_PointDragged(bool phase, qint16 plotIndex, qint16 k, double myF, double myG) {
    CorrSide s = Corr(phase);
    if (k < 0 || k > 9) return;
    const QString F = Num(myF), G = Num(myG);
    // Compares the texts as shown, so a move too small to change either number causes no update of
    // grid, engine or plots.
    if (G == s.rows.Rows[std::size_t(k)].Col3 && F == s.rows.Rows[std::size_t(k)].Col1) return;
    if (s.param.AutoBands) {
        TakeOverAutoBands(phase);
        s.rows.Rows[std::size_t(k)].Col1 = F;
        s.rows.Rows[std::size_t(k)].Col3 = G;
        // The bandwidth text stays as the automatic band had it, because a drag changes frequency
        // and amount.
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
    HandCorr(phase);
    s.rows.CurrentRow = k;
    if (s.rows.Rows[std::size_t(k)].RowEnabled)
        for (int i = 0; i < 3; ++i) {
            DesignPlot* p = Plots[std::size_t(i)];
            if (!p || i == plotIndex) continue;
            phase ? p->SetFocusAeqCorrCurPhase(k) : p->SetFocusAeqCorrCur(k);
            phase ? p->ShowCursorAeqCorrCurPhase() : p->ShowCursorAeqCorrCur();
        }
}

// The way back from UpdateCorrBand: factor 0.8 becomes "80". Texts come from the band parameters,
// while the added, enabled and selected flags come from the rows.
void DesignPage::ShowUserBands(bool phase) {
    CorrSide s = Corr(phase);
    for (int i = 0; i < 10; ++i) {
        GridRow& r = s.rows.Rows[std::size_t(i)];
        const Platform::CorrBandParam& b = *s.bands[std::size_t(i)];
        r.Col1 = Num(b.Frequency);
        // A width without a name in the list keeps the text already in the row.
        r.Col2 = OctaveName(b.Bandwidth, r.Col2);
        r.Col3 = Num(b.Amount * 100);
        s.grid->AddRow(qint16(i), r.Col1, r.Col2, r.Col3, r.RowAdded != 0, r.RowEnabled != 0, r.RowSelected != 0);
    }
    s.grid->refreshGrid();
}

void DesignPage::ShowAutoBands(bool phase) {
    CorrSide s = Corr(phase);
    // The automatic list fills the ten rows at most; further bands are not shown.
    const AeqResults::CorrPoints& a = s.autoPoints;
    // The shortest of the three lists sets the count, so no index runs past its end.
    const std::size_t n = std::min({a.Freq.size(), a.Amount.size(), a.Width.size(), std::size_t(10)});
    for (std::size_t j = 0; j < 10; ++j) {
        GridRow& r = s.autoRows.Rows[j];
        if (j < n) {
            // Rises with each filled row and ends at n - 1.
            s.autoRows.LastRow = qint16(j);
            s.autoRows.CurrentRow = -1;
            // The old width text is read while the new row is being built, before the assignment
            // replaces it, and serves as fallback for an unlisted width.
            r = GridRow{Num(a.Freq[j]), OctaveName(a.Width[j], r.Col2), Num(a.Amount[j] * 100), -1, -1, 0};
            s.grid->AddRow(qint16(j), r.Col1, r.Col2, r.Col3, true, true, false);
        } else {
            // Rows beyond the list get default texts with all flags off, which wipes what a longer
            // earlier list left there.
            r = GridRow{QStringLiteral("1000"), QStringLiteral("1/3"), QStringLiteral("100"), 0, 0, 0};
            s.grid->AddRow(qint16(j), r.Col1, r.Col2, r.Col3, false, false, false);
        }
    }
    s.grid->refreshGrid();
}

void DesignPage::TakeEngineBands(bool phase, const AeqResults::CorrPoints& points) {
    CorrSide s = Corr(phase);
    // Stored even when automatic mode is off, so that CorrBand_AutoCorr has the latest list at
    // hand when it is switched on.
    s.autoPoints = points;
    // Without automatic mode the grid shows the user's bands, which a new engine result must not
    // overwrite.
    if (!s.param.AutoBands) return;
    ShowAutoBands(phase);
    ForPlots([phase](DesignPlot* p) {
        phase ? p->ShowCursorAeqCorrCurPhase() : p->ShowCursorAeqCorrCur();
    });
}

}  // namespace eqwizard
