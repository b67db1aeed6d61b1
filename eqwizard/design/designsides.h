// eqwizard/design/designsides.h — the twin lists of the design page (target/post PEQ,
// magnitude/phase correction) as one view each, so each rule is written once. Only DesignPage's
// sources include it.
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

struct DesignPage::CorrSide {
    bool phase;
    GridRows& rows;
    GridRows& autoRows;
    GridTab* grid;
    Platform::CorrParam& param;
    std::array<std::shared_ptr<Platform::CorrBandParam>, 10>& bands;
    AeqResults::CorrPoints& autoPoints;
    bool& autoShown;  // the plots' copy of AutoBands
};

inline DesignPage::PeqSide DesignPage::Peq(bool post) {
    return post ? PeqSide{true, Rows.PostEqRows, GridEQpostTarget, PostEqBandParams, Rows.PostEqBands, CurrentPostBand}
                : PeqSide{false, Rows.TargetPeqRows, GridEQTarget, TargetBandParams, Rows.TargetPeqBands, CurrentTargetBand};
}

inline DesignPage::CorrSide DesignPage::Corr(bool phase) {
    return phase ? CorrSide{true, Rows.PhaseCorrRows, Rows.PhaseCorrAutoRows, GridAEQPhase, *P.PhaseCorr,
                            PhaseCorrBandParams, AutoBandsPhase,
                            Rows.PhaseCorrAuto}
                 : CorrSide{false, Rows.MagnCorrRows, Rows.MagnCorrAutoRows, GridAEQMagn, *P.MagnCorr,
                            MagnCorrBandParams, AutoBandsMagn,
                            Rows.MagnCorrAuto};
}

}  // namespace eqwizard
