// eqwizard/design/designstate.cpp — the page's rows, preset choices and flags as the session
// keeps them, and their take-over at start.
#include <algorithm>

#include "eqwizard/design/designpage.h"

namespace eqwizard {

namespace {

// The kept rows 0 up to the kept last row, as far as the grid and the kept table reach; the
// rows after them empty, nothing selected.
void Adopt(GridRows& to, const GridRows& from) {
    const int last =
        std::min({int(from.LastRow), int(to.Rows.size()) - 1, int(from.Rows.size()) - 1});
    for (int i = 0; i < int(to.Rows.size()); ++i) {
        GridRow& r = to.Rows[std::size_t(i)];
        r = i <= last ? from.Rows[std::size_t(i)] : GridRow{};
        r.RowSelected = 0;
    }
    to.LastRow = qint16(std::max(last, -1));
    to.CurrentRow = -1;
}

}  // namespace

DesignPageState DesignPage::SavedState() const {
    DesignPageState s;
    s.TargetSegRows = Rows.TargetSegRows;
    s.TargetEqRows = Rows.TargetPeqRows;
    s.PostEqRows = Rows.PostEqRows;
    s.SmoothMagnRows = Rows.SmoothMagnRows;
    s.SmoothPhaseRows = Rows.SmoothPhaseRows;
    s.MagnCorrRows = Rows.MagnCorrRows;
    s.PhaseCorrRows = Rows.PhaseCorrRows;
    s.TargetModified = Presets.TargetModified;
    s.PostTargetModified = Presets.PostTargetModified;
    s.TargetPresetIndex = Presets.TargetPresetIndex;
    s.PostPresetIndex = Presets.PostTargetPresetIndex;
    s.TargetPresetName = Presets.TargetPresetNames.value(Presets.TargetPresetIndex);
    s.PostPresetName = Presets.PostTargetPresetNames.value(Presets.PostTargetPresetIndex);
    s.IirResetUnused = Iir.IirResetUnused;
    return s;
}

void DesignPage::TakeSavedState(const DesignPageState& s) {
    // The kept target and post EQ come back as the engine's parameters hold them.
    Adopt(Rows.TargetPeqRows, s.TargetEqRows);
    if (s.TargetSegRows.LastRow >= 0) Adopt(Rows.TargetSegRows, s.TargetSegRows);
    Adopt(Rows.PostEqRows, s.PostEqRows);
    Presets.TakeKeptChoice(false, s.TargetPresetIndex, s.TargetPresetName, s.TargetModified);
    Presets.TakeKeptChoice(true, s.PostPresetIndex, s.PostPresetName, s.PostTargetModified);
    if (s.SmoothMagnRows.LastRow >= 0) Adopt(Rows.SmoothMagnRows, s.SmoothMagnRows);
    if (s.SmoothPhaseRows.LastRow >= 0) Adopt(Rows.SmoothPhaseRows, s.SmoothPhaseRows);
    if (s.MagnCorrRows.LastRow >= 0) Adopt(Rows.MagnCorrRows, s.MagnCorrRows);
    if (s.PhaseCorrRows.LastRow >= 0) Adopt(Rows.PhaseCorrRows, s.PhaseCorrRows);
    Iir.IirResetUnused = s.IirResetUnused == 1 ? 1 : 0;
    // The segment lists follow the parameter set the state files restored.
    Target.TakeSegmentsFromParams();
    Smoothing.TakeBandsFromParams();
    Peq.SyncBandMirror(false);
    Peq.SyncBandMirror(true);
}

}  // namespace eqwizard
