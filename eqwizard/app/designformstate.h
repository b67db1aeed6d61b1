// eqwizard/app/designformstate.h — DesignFormState, the design form set and what the state files
// keep of the design page; the wizard window owns it and hands it by reference to its parts.
#pragma once
#include <QString>

#include "eqwizard/app/statefiles.h"
#include "eqwizard/engine/aeqparams.h"

namespace eqwizard {

struct DesignFormState {
    Platform::AeqParamSet AeqTypeParams;  // the form set
    StateFiles::DeviceViewRecord DeviceView;
    qint16 IirResetUnused = 0;
    qint16 TargetModified = 0, PostTargetModified = 0;
    qint16 TargetPresetIndex = 0, PostPresetIndex = 0;
    QString SavedTargetPreset, SavedPostPreset;
    // Saved grid rows of the design grids; LastRow -1 where no rows were saved.
    GridRows TargetEqRowsState, TargetSegRowsState, PostEqRowsState, MagnCorrRowsState,
        PhaseCorrRowsState, SmoothMagnRowsState, SmoothPhaseRowsState;
};

}  // namespace eqwizard
