// eqwizard/design/designstate.cpp — the page's rows, preset choices and flags as the session
// keeps them, and their take-over at start.
#include <algorithm>

#include "eqwizard/design/designsides.h"
#include "eqwizard/widgets/wizardchoicebox.h"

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
    s.TargetModified = TargetModified;
    s.PostTargetModified = PostTargetModified;
    s.TargetPresetIndex = TargetPresetIndex;
    s.PostPresetIndex = PostTargetPresetIndex;
    s.TargetPresetName = TargetPresetNames.value(TargetPresetIndex);
    s.PostPresetName = PostTargetPresetNames.value(PostTargetPresetIndex);
    s.IirResetUnused = Iir.IirResetUnused;
    return s;
}

void DesignPage::TakeSavedState(const DesignPageState& s) {
    const auto matches = [](const QStringList& names, qint16 index, const QString& name) {
        return index >= 0 && index < names.size() && names[index] == name;
    };
    // The kept target and post EQ come back as the engine's parameters hold them. A preset no
    // longer listed where it was leaves FLAT current, with the kept values as its changes.
    Adopt(Rows.TargetPeqRows, s.TargetEqRows);
    if (s.TargetSegRows.LastRow >= 0) Adopt(Rows.TargetSegRows, s.TargetSegRows);
    Adopt(Rows.PostEqRows, s.PostEqRows);
    if (matches(TargetPresetNames, s.TargetPresetIndex, s.TargetPresetName)) {
        TargetPresetIndex = s.TargetPresetIndex;
        TargetModified = s.TargetModified;
        if (TargetPresetIndex >= 2) TargetFileMode = qint16(P.Target->Mode);
    } else {
        TargetPresetIndex = 0;
        TargetModified = !s.TargetPresetName.isEmpty();  // empty: no kept state
        TargetFileMode = 0;
        if (TargetModified) P.Target->Mode = 0;  // FLAT's mode, as the next change hands it over
    }
    if (matches(PostTargetPresetNames, s.PostPresetIndex, s.PostPresetName)) {
        PostTargetPresetIndex = s.PostPresetIndex;
        PostTargetModified = s.PostTargetModified;
    } else {
        PostTargetPresetIndex = 0;
        PostTargetModified = !s.PostPresetName.isEmpty();
    }
    const QString star = QStringLiteral(" *");
    if (Host.LabelFileList)
        Host.LabelFileList->cCaption(TargetPresetNames.value(TargetPresetIndex) +
                                     (TargetModified ? star : QString()));
    if (Host.LabelFileListPPeq)
        Host.LabelFileListPPeq->cCaption(PostTargetPresetNames.value(PostTargetPresetIndex) +
                                         (PostTargetModified ? star : QString()));
    if (s.SmoothMagnRows.LastRow >= 0) Adopt(Rows.SmoothMagnRows, s.SmoothMagnRows);
    if (s.SmoothPhaseRows.LastRow >= 0) Adopt(Rows.SmoothPhaseRows, s.SmoothPhaseRows);
    if (s.MagnCorrRows.LastRow >= 0) Adopt(Rows.MagnCorrRows, s.MagnCorrRows);
    if (s.PhaseCorrRows.LastRow >= 0) Adopt(Rows.PhaseCorrRows, s.PhaseCorrRows);
    Iir.IirResetUnused = s.IirResetUnused == 1 ? 1 : 0;
    // The segment lists follow the parameter set the state files restored.
    TargetSegStart = P.Target->SegStarts();
    TargetSegStop = P.Target->SegStops();
    TargetSegSlope = P.Target->SegSlopes();
    Smoothing.TakeBandsFromParams();
    SyncBandMirror(false);
    SyncBandMirror(true);
}

}  // namespace eqwizard
