// eqwizard/design/designsides.h — the twin lists of the design page (target/post PEQ,
// magnitude/phase smoothing, magnitude/phase correction) as one view each, so each rule is
// written once. Only DesignPage's sources include it.
#pragma once
#include "eqwizard/design/designpage.h"

namespace eqwizard {

struct DesignPage::PeqSide {
    bool post;
    GridRows& rows;
    GridTab* grid;
    PeqBands& bands;
    EqBands& mirror;
    qint16& current;
};

struct DesignPage::SmoothSide {
    bool phase;
    GridRows& rows;
    GridTab* grid;
    std::vector<double>& start;
    std::vector<double>& stop;
    std::vector<double>& octave;
    Platform::SmoothParam& param;
};

struct DesignPage::CorrSide {
    bool phase;
    GridRows& rows;
    GridRows& autoRows;
    GridTab* grid;
    Platform::CorrParam& param;
    std::array<std::shared_ptr<Platform::CorrBandParam>, 10>& bands;
    std::vector<double>& autoFreqs;
    std::vector<double>& autoAmounts;
    std::vector<double>& autoWidths;
    bool& autoShown;  // the plots' copy of AutoBands
};

inline DesignPage::PeqSide DesignPage::Peq(bool post) {
    return post ? PeqSide{true, Rows.PostEqRows, GridEQpostTarget, PostEqBandParams, Rows.PostEqBands, CurrentPostBand}
                : PeqSide{false, Rows.TargetPeqRows, GridEQTarget, TargetBandParams, Rows.TargetPeqBands, CurrentTargetBand};
}

inline DesignPage::SmoothSide DesignPage::Smooth(bool phase) {
    return phase ? SmoothSide{true, Rows.SmoothPhaseRows, GridSmoothPhase, SmoothPhaseStart, SmoothPhaseStop,
                              SmoothPhaseOctave, *P.SmoothPhase}
                 : SmoothSide{false, Rows.SmoothMagnRows, GridSmoothMagn, SmoothMagnStart, SmoothMagnStop,
                              SmoothMagnOctave, *P.SmoothMagn};
}

inline DesignPage::CorrSide DesignPage::Corr(bool phase) {
    return phase ? CorrSide{true, Rows.PhaseCorrRows, Rows.PhaseCorrAutoRows, GridAEQPhase, *P.PhaseCorr,
                            PhaseCorrBandParams, AutoBandFreqsPhase, AutoBandAmountsPhase, AutoBandWidthsPhase,
                            Rows.PhaseCorrAuto}
                 : CorrSide{false, Rows.MagnCorrRows, Rows.MagnCorrAutoRows, GridAEQMagn, *P.MagnCorr,
                            MagnCorrBandParams, AutoBandFreqsMagn, AutoBandAmountsMagn, AutoBandWidthsMagn,
                            Rows.MagnCorrAuto};
}

}  // namespace eqwizard
