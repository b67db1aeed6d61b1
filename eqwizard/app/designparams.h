// eqwizard/app/designparams.h — the wizard's initial AEQ parameter set, restored from the session
// state files or built from the defaults, and the state written back at exit.
//
// Two sets are built with the same values: the engine set, handed to the engine once at start,
// and the form set, kept for the run in the window's DesignFormState (the design panels edit it;
// the state files are written from it). Only the default target and post-EQ bands differ: enabled
// in the engine set, disabled in the form set.
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "eqwizard/app/designformstate.h"
#include "eqwizard/app/statefiles.h"
#include "eqwizard/engine/aeqparams.h"
#include "eqwizard/results/aeqresults.h"

namespace eqwizard {

struct DesignPageState;

// The engine settings, a design band, a correction and the FIR and IIR options as the state
// files and the .aeq file keep them.
StateFiles::AeqModeRecord StoredMode(const Platform::AeqParamSet& p);
StateFiles::PeqBandRecord StoredBand(const Platform::PeqBandParam& b);
StateFiles::CorrRecord StoredCorrection(const Platform::CorrParam& c);
StateFiles::FirOptionRecord StoredFirOptions(const Platform::FirParam& f);
StateFiles::IirRecord StoredIirOptions(const Platform::IirParam& i);

// Reads the design state files from tmpFolder (AEQ/Tmp) in the start-up order; values out of their
// controls' ranges fall back to the defaults (LimitSavedRanges).
SavedDesignState LoadSavedDesignState(const QString& tmpFolder);

struct DesignParamSets {
    Platform::AeqParamSet Engine;
    Platform::AeqParamSet Form;
};

// Both parameter sets from the saved state (defaults for each kind that is missing).
DesignParamSets BuildDesignParamSets(const SavedDesignState& saved);

}  // namespace eqwizard

// The design state files written from and read into the window's design form state.
namespace StateFileStore {
// The saved state's staging items (rows, flags, preset names, device view; the device view's
// model is modelCode and plot view 2 when Device.tmp was missing; both SHOW flags always start
// off) with form as the form set.
eqwizard::DesignFormState AdoptedDesignState(const eqwizard::SavedDesignState& saved,
                                             Platform::AeqParamSet form, qint16 modelCode);
// Writes the design state files into tmpFolder from the form set and the staging state; false when
// one could not be written (the others are still written). Without a form set nothing is written
// and the files of the last run stay.
bool SaveDesignTmp(const QString& tmpFolder, eqwizard::DesignFormState& state, qint16 modelCode);
// The design page's kept state (rows, preset choices, flags) from the staging state.
eqwizard::DesignPageState KeptPageState(const eqwizard::DesignFormState& state);
// Refreshes the staging state from the live page, the live view flags of views (plot view, SHOW
// switches) and the engine's automatic window of the latest result, before the state files
// are written.
void StageDesignPage(eqwizard::DesignFormState& state, const eqwizard::DesignPageState& page,
                     const eqwizard::AeqResults::AutoCutWindow& autoCut,
                     const PlotViewState& views);
}  // namespace StateFileStore
