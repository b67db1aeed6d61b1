/*
 * Converts the form parameter set and the saved grid rows into the texts and positions the
 * controls start with. The grids are filled first, each by StartRows; the numbers then come from
 * the optional parts of the form set, and a part that is absent leaves the defaults of
 * DesignPageStart in place. The panel tables depend on the language texts alone. Nothing is kept
 * between calls.
 */
#include "eqwizard/app/designstart.h"

#include <cmath>

#include "eqwizard/shell/wizardlanguagetexts.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {

// Highest row index of each grid, not a row count: 30 gives rows 0 to 30, 31 in all.
constexpr qint16 kSmoothRows = 30;
constexpr qint16 kCorrRows = 9;
constexpr qint16 kIirRows = 49;

// The grid's rows: the saved ones (used and second flag kept, none selected) or, without saved
// rows, the default row 0; everything past them empty.
GridRows StartRows(const GridRows& saved, qint16 maxRow, const std::array<QString, 3>* defaults) {
    GridRows g;
    g.MaxRow = maxRow;
    g.Rows.assign(std::size_t(maxRow) + 1, GridRow{});
    g.CurrentRow = -1;
    const qint16 last = std::min<qint16>(saved.LastRow, maxRow);
    if (saved.LastRow < 0 || saved.Rows.empty()) {
        if (!defaults) return g;
        g.Rows[0] = {(*defaults)[0], (*defaults)[1], (*defaults)[2], -1, -1, -1};
        g.LastRow = 0;
        return g;
    }
    // The second bound stops a LastRow larger than the saved vector from reading past its end; the
    // grid rows beyond it stay empty.
    for (qint16 i = 0; i <= last && std::size_t(i) < saved.Rows.size(); ++i) {
        const GridRow& s = saved.Rows[std::size_t(i)];
        g.Rows[std::size_t(i)] = {s.Col1, s.Col2, s.Col3, s.RowAdded, s.RowEnabled, 0};
    }
    g.LastRow = last;
    return g;
}

}  // namespace

DesignPageStart BuildDesignPageStart(const Platform::AeqParamSet& form, const GridRows& smoothMagn,
                                     const GridRows& smoothPhase, const GridRows& corrMagn,
                                     const GridRows& corrPhase, QChar sep,
                                     const LanguageTexts& texts) {
    const LanguageTexts& S = texts;
    const auto text = [sep](double v) { return Platform::NumberToText(v, sep); };
    DesignPageStart d;
    const std::array<QString, 3> smoothDefault = {QStringLiteral("0"), QStringLiteral("24000"),
                                                  S.OffOnTexts.value(0)};
    const std::array<QString, 3> corrDefault = {QStringLiteral("1000"), QStringLiteral("1/3"),
                                                QStringLiteral("100")};
    d.SmoothMagn = StartRows(smoothMagn, kSmoothRows, &smoothDefault);
    d.SmoothPhase = StartRows(smoothPhase, kSmoothRows, &smoothDefault);
    d.CorrMagn = StartRows(corrMagn, kCorrRows, &corrDefault);
    d.CorrPhase = StartRows(corrPhase, kCorrRows, &corrDefault);
    d.Iir = StartRows(GridRows{}, kIirRows, nullptr);

    d.Boost = Platform::ToInt16(form.MaxBoost).value_or(0);
    if (form.IrCut) {
        const Platform::IrCutParam& c = *form.IrCut;
        if (!c.AutoWindow) {
            const bool mode1 = form.AeqMode != 0;
            const double start = (mode1 ? c.Start1 : c.Start0) * 1000;
            const double stop = (mode1 ? c.Stop1 : c.Stop0) * 1000;
            // The width is rounded from the unrounded difference, so it can differ from the two
            // shown texts: 1.0004 and 2.0006 ms show as 1 and 2.001, with a width of 1.
            d.CutWindowTexts = std::array<QString, 3>{
                text(Platform::RoundHalfEven(start, 3)), text(Platform::RoundHalfEven(stop, 3)),
                text(Platform::RoundHalfEven(stop - start, 3))};
            // The up-down drops the remainder while the text keeps the exact value: a taper of 12
            // gives step 2 and the text 12.
            d.TaperSteps = qint16(c.Taper / 5);
            d.TaperText = QString::number(c.Taper);
        }
    }
    if (form.Target) {
        // Level -3 gives index 94, and 94 / 2 - 50 gives -3 again. The text is worked out from the
        // index, not from the level, so that box and up-down agree on the half step. A failed
        // conversion gives index 100, which is level 0.
        d.TargetLevelIndex = Platform::ToInt16(form.Target->Level * 2 + 100).value_or(100);
        d.TargetLevelText = text(d.TargetLevelIndex / 2.0 - 50);
    }
    if (form.Fir) {
        d.TapsText = QString::number(form.Fir->Taps);
        d.LatencyText = text(Platform::RoundHalfEven(form.Fir->Latency, 2));
        // 1024 taps give 976 / 48, shown as 20.3 ms.
        d.LatencyLimitMs = Platform::RoundHalfEven((form.Fir->Taps - 48) * 0.0208333333333333, 1);
    }
    const Platform::CorrParam* corr[2] = {form.MagnCorr.get(), form.PhaseCorr.get()};
    for (int k = 0; k < 2; ++k) {
        if (!corr[k]) continue;
        // Magnitude (k = 0) fills slots 0 and 1, phase (k = 1) slots 2 and 3.
        d.FreqMinMaxTexts[std::size_t(2 * k)] = text(corr[k]->MinFreq);
        d.FreqMinMaxTexts[std::size_t(2 * k + 1)] = text(corr[k]->MaxFreq);
        d.AutoFreqStatus[std::size_t(k)] = corr[k]->AutoRange ? 1 : 0;
    }
    if (form.Iir) d.FilterCount = Platform::ToInt16(form.Iir->FilterCount).value_or(0);

    const QStringList& t = S.PanelTitleTexts;
    // The order is the panels' order on the page. The fifth caption is a main button's text, not a
    // panel title; value() gives an empty caption when a list is too short.
    d.DesignPanels = {PanelStart{0, 2040, t.value(4)},
                      PanelStart{0, 2640, t.value(5)},
                      PanelStart{0, 3520, t.value(6)},
                      PanelStart{0, 4845, t.value(7)},
                      PanelStart{0, 9705, S.MainButtonTexts.value(2)},
                      PanelStart{0, 2745, t.value(9)}};
    d.MeasurePanels = {PanelStart{1, 3030, t.value(0)}, PanelStart{1, 1080, t.value(1)},
                       PanelStart{1, 1170, t.value(2)}};
    d.ListenPanels = {PanelStart{1, 3030, t.value(0)}, PanelStart{1, 1620, t.value(3)}};
    return d;
}

}  // namespace eqwizard
