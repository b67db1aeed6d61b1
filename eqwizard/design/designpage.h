// eqwizard/design/designpage.h — DesignPage: the design page. It owns one panel per job (IR
// window, AEQ mode and geometry, target, PEQ lists, presets, smoothing, correction type, ranges
// and bands, FIR and IIR options), creates their controls in the page's order and wires every
// control and plot event to them. Every accepted change is written into the wizard's parameter
// objects and handed to the engine at once; the plots read the row tables.
#pragma once
#include <QObject>
#include <QString>
#include <array>

#include "eqwizard/design/designcontext.h"
#include "eqwizard/design/designcorrbands.h"
#include "eqwizard/design/designcorrrange.h"
#include "eqwizard/design/designcorrtype.h"
#include "eqwizard/design/designfir.h"
#include "eqwizard/design/designiir.h"
#include "eqwizard/design/designircut.h"
#include "eqwizard/design/designmode.h"
#include "eqwizard/design/designpeq.h"
#include "eqwizard/design/designpresets.h"
#include "eqwizard/design/designsmooth.h"
#include "eqwizard/design/designtarget.h"

namespace eqwizard {

// What the session keeps of the page besides the parameter set: the grid rows, the preset
// choices with their modified flags, and the IIR reset switch.
struct DesignPageState {
    GridRows TargetSegRows, TargetEqRows, PostEqRows, SmoothMagnRows, SmoothPhaseRows, MagnCorrRows,
        PhaseCorrRows;
    bool TargetModified = false, PostTargetModified = false;
    qint16 TargetPresetIndex = 0, PostPresetIndex = 0;
    QString TargetPresetName, PostPresetName;
    qint16 IirResetUnused = 0;
};

class DesignPage : public QObject, public DesignContext {
    Q_OBJECT
public:
    // params: the wizard's parameter set for the run (its nine objects exist; the target and
    // post EQ hold their ten bands). engine: where every change goes. page: the parent of the
    // controls DesignPage creates. device: the served device. aeqFolder: the AEQ data folder
    // (presets). texts: the tool's vocabulary (the grids' column tooltips).
    DesignPage(Platform::AeqParamSet& params, Platform::AeqEngine& engine, const KitEnv& env,
               const LanguageTexts& texts, QWidget* page, const DesignHostControls& host,
               PlotViewState& views, const DeviceState& device, const QString& aeqFolder,
               QObject* parent = nullptr);
    ~DesignPage() override;

    // The design plots (any may be null); they read Rows.
    void SetPlots(const std::array<DesignPlot*, 3>& plots);
    // Shows the parameter set in the controls (texts, steppers, checks, grids of the bands).
    void ShowAll();
    // The page's state as the session keeps it.
    DesignPageState SavedState() const;
    // Takes over a kept state before ShowAll. A preset's rows come back only while its name
    // still stands at its index in the current list; otherwise the first preset is current and
    // its grids start empty. Rows of another size than the grid's are left out.
    void TakeSavedState(const DesignPageState& s);
    // 0 only FIR, 1 only IIR, 2 both, for the tool's channel.
    virtual qint32 GetCorrAvailability() const;

    IrCutPanel IrCut{*this};
    AeqModePanel Mode{*this, IrCut, [this] { emit ModeControlsShown(); }};
    TargetPanel Target{*this, [this] { Presets.MarkTargetModified(); },
                       [this] { return Presets.TargetMode(); }};
    PeqPanel Peq{*this, [this](bool post) {
                     post ? Presets.MarkPostModified() : Presets.MarkTargetModified();
                 }};
    PresetPanel Presets;
    SmoothingPanel Smoothing{*this};
    FirPanel Fir{*this};
    CorrTypePanel CorrType{*this, Fir, [this] { return GetCorrAvailability(); },
                           [this] { emit CorrPanelChanged(); }};
    CorrRangePanel Ranges{*this};
    CorrBandsPanel CorrBands{*this};
    IirPanel Iir{*this, [this] { emit CorrPanelChanged(); }};

signals:
    // The correction type, a magnitude/phase option or the IIR filter count changed: what the
    // correction panel shows (its frames, the IIR reset option) is to be laid out again.
    void CorrPanelChanged();
    // The welcome page's controls changed with the AEQ mode: the window lays itself out again.
    void ModeControlsShown();

private:
    void BuildControls(QWidget* page);
    void ConnectControls();
};

}  // namespace eqwizard
