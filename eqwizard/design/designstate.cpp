// eqwizard/design/designstate.cpp — the page's rows, preset choices and flags as the session
// keeps them, and their take-over at start.
#include "eqwizard/design/designsides.h"
#include "eqwizard/widgets/uccombo.h"

namespace eqwizard {

namespace {

// The kept rows when they fit the grid: nothing selected, the counters kept.
bool Adopt(GridRows& to, const GridRows& from) {
    if (from.Rows.size() != to.Rows.size() || from.LastRow < -1 || from.LastRow > to.MaxRow)
        return false;
    to = from;
    to.MaxRow = qint16(to.Rows.size() - 1);
    to.CurrentRow = -1;
    for (GridRow& r : to.Rows) r.RowSelected = 0;
    return true;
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
    s.TargetModified = TargetModified;
    s.PostTargetModified = PostTargetModified;
    s.TargetPresetIndex = TargetPresetIndex;
    s.PostPresetIndex = PostTargetPresetIndex;
    s.TargetPresetName = TargetPresetNames.value(TargetPresetIndex);
    s.PostPresetName = PostTargetPresetNames.value(PostTargetPresetIndex);
    s.IirResetUnused = IirResetUnused;
    return s;
}

void DesignPage::TakeSavedState(const DesignPageState& s) {
    const auto matches = [](const QStringList& names, qint16 index, const QString& name) {
        return index >= 0 && index < names.size() && names[index] == name;
    };
    if (matches(TargetPresetNames, s.TargetPresetIndex, s.TargetPresetName)) {
        TargetPresetIndex = s.TargetPresetIndex;
        TargetModified = s.TargetModified;
        if (TargetPresetIndex >= 2) TargetFileMode = qint16(P.Target->Mode);
        Adopt(Rows.TargetPeqRows, s.TargetEqRows);
        if (s.TargetSegRows.LastRow >= 0) Adopt(Rows.TargetSegRows, s.TargetSegRows);
    } else {
        TargetPresetIndex = 0;
        TargetModified = false;
    }
    if (matches(PostTargetPresetNames, s.PostPresetIndex, s.PostPresetName)) {
        PostTargetPresetIndex = s.PostPresetIndex;
        PostTargetModified = s.PostTargetModified;
        Adopt(Rows.PostEqRows, s.PostEqRows);
    } else {
        PostTargetPresetIndex = 0;
        PostTargetModified = false;
    }
    const QString star = QStringLiteral(" *");
    if (Host.UCLabelFileList)
        Host.UCLabelFileList->cCaption(TargetPresetNames.value(TargetPresetIndex) +
                                       (TargetModified ? star : QString()));
    if (Host.UCLabelFileListPPeq)
        Host.UCLabelFileListPPeq->cCaption(PostTargetPresetNames.value(PostTargetPresetIndex) +
                                           (PostTargetModified ? star : QString()));
    if (s.SmoothMagnRows.LastRow >= 0) Adopt(Rows.SmoothMagnRows, s.SmoothMagnRows);
    if (s.SmoothPhaseRows.LastRow >= 0) Adopt(Rows.SmoothPhaseRows, s.SmoothPhaseRows);
    if (s.MagnCorrRows.LastRow >= 0) Adopt(Rows.MagnCorrRows, s.MagnCorrRows);
    if (s.PhaseCorrRows.LastRow >= 0) Adopt(Rows.PhaseCorrRows, s.PhaseCorrRows);
    IirResetUnused = s.IirResetUnused == 1 ? 1 : 0;
    // The segment lists follow the parameter set the state files restored.
    TargetSegStart = P.Target->SegStarts();
    TargetSegStop = P.Target->SegStops();
    TargetSegSlope = P.Target->SegSlopes();
    SmoothMagnStart = P.SmoothMagn->BandStart();
    SmoothMagnStop = P.SmoothMagn->BandStop();
    SmoothMagnOctave = P.SmoothMagn->BandOctave();
    SmoothPhaseStart = P.SmoothPhase->BandStart();
    SmoothPhaseStop = P.SmoothPhase->BandStop();
    SmoothPhaseOctave = P.SmoothPhase->BandOctave();
    SyncBandMirror(false);
    SyncBandMirror(true);
}

}  // namespace eqwizard
