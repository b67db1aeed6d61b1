/*
 * Gathers the current design into one record and stores it under a name. CurrentStoreInputs
 * combines the engine's latest results, the form set, Ir.tmp and either the live design page or
 * the staged copies in the form state. StoreCurrentAeq first checks that the engine has a usable
 * correction, then gathers and writes. ShowNameEntry runs the modal dialog, which stores through a
 * callback into StoreCurrentAeq. The class holds references and a plain engine pointer, so the
 * objects behind them must outlive it.
 */
#include "eqwizard/app/designstore.h"

#include <QLineEdit>
#include <algorithm>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/sessionchooser.h"
#include "eqwizard/app/statefiles.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/tracecolorfile.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {
namespace PF = AeqProjectFile;

// The stored curves keep only the first value of a time axis; an empty axis gives 0.
double First(const std::vector<double>& v) { return v.empty() ? 0.0 : v.front(); }
// The FIR was asked to correct the phase and fell back to minimum phase: the engine then leaves
// the phase weight all zero.
bool PhaseFellBack(const Platform::AeqParamSet& f, const Platform::AeqEngineResults& r) {
    // The empty curve has to be ruled out here, because all_of is true for an empty range and
    // would report a fallback before there was any result.
    if (f.CorrType == 1 || !f.PhaseCorr || !f.PhaseCorr->Enabled || r.PhaseCorrCurve.empty())
        return false;
    return std::all_of(r.PhaseCorrCurve.begin(), r.PhaseCorrCurve.end(),
                       [](double w) { return w == 0; });
}
}  // namespace

// Changes nothing in the design and gathers anew on each call. A part missing from the form set
// leaves its fields in the record at their defaults.
SessionStore::StoreInputs DesignStore::CurrentStoreInputs() const {
    SessionStore::StoreInputs in;
    in.Model = quint8(m_device.DeviceInfo.ModelCode);
    in.When = QDateTime::currentDateTime();
    const Platform::AeqParamSet& f = m_form.AeqTypeParams;
    in.CorrectionType = f.CorrType;
    // Default results take the engine's place when there is none, so the curves below are read
    // without a null check. It is a local of the whole method because r may refer to it until the
    // return.
    Platform::AeqEngineResults none;
    const Platform::AeqEngineResults& r = m_engine ? m_engine->Results() : none;
    in.Correction = {r.AeqFirTaps, r.AeqIirFreq, r.AeqIirQCode, r.AeqIirGainCode};

    PF::AeqProject& p = in.Project;
    bool ownKind = true;
    // These four fields come from the state file, not from the engine. If it cannot be read or
    // decoded they stay at their defaults, and the rest is still gathered.
    if (const auto bytes = StateFileStore::ReadTmp(m_context.TmpFolder(), QStringLiteral("Ir.tmp"),
                                                   StateFiles::kIrTag, ownKind))
        if (const auto ir = StateFiles::DecodeIr(*bytes)) {
            p.IrFreq = ir->First;
            p.IrResp1 = ir->Second;
            p.IrResp2 = ir->Third;
            p.IrName = ir->Name;
        }
    PF::ResultCurves& c = p.Curves;
    c.IrCAmpLin = r.IrCAmpLin;
    c.IrCTime0 = First(r.IrCTime);
    c.IrCMagn = r.IrCMagn;
    c.IrCPhaseRad = r.IrCPhase;
    c.IrCSMagn = r.IrCSMagn;
    c.IrCSPhaseRad = r.IrCSPhase;
    c.TargetMagn = r.TargetMagn;
    c.PostEqMagn = r.PostEqMagn;
    c.AeqAmpLin = r.AeqAmpLin;
    c.AeqTime0 = First(r.AeqTime);
    c.IrCEqAmpLin = r.IrCEqAmpLin;
    c.IrCEqTime0 = First(r.IrCEqTime);
    c.AeqMagn = r.AeqMagn;
    c.IrCEqMagn = r.IrCEqMagn;
    c.IrCSEqMagn = r.IrCSEqMagn;
    c.AeqPhaseRad = r.AeqPhase;
    c.IrCEqPhaseRad = r.IrCEqPhase;
    c.IrCSEqPhaseRad = r.IrCSEqPhase;
    c.IrCEqGrpDly = r.IrCEqGrpDly;
    c.IrCSEqGrpDly = r.IrCSEqGrpDly;
    // First and last time of the axis, both 0 when it is empty.
    c.DesignTimeOriginal = {First(r.IrCTime), r.IrCTime.empty() ? 0.0 : r.IrCTime.back()};
    // The original ranges are taken from the plot views' first entry, not from the engine results.
    c.UnwrapOrigYMax = m_views.UnwrapRanges[0].OrigYMax;
    c.UnwrapOrigYMin = m_views.UnwrapRanges[0].OrigYMin;
    c.GrpDlyOrigYMax = m_views.GroupDlyRanges[0].OrigYMax;
    c.GrpDlyOrigYMin = m_views.GroupDlyRanges[0].OrigYMin;

    PF::DesignState& d = p.Design;
    const StateFiles::DeviceViewRecord& v = m_form.DeviceView;
    const qint16 fellBack = PhaseFellBack(f, r) ? -1 : 0;
    // Rounded before the cast, which alone would cut the fraction off: 511.7 is stored as 512, not
    // 511. An exact half goes to the even neighbour, 512.5 to 512.
    const qint16 latency = qint16(Platform::RoundHalfEven(r.AeqLatencySamples));
    // The position of each word is its meaning, so the order must not change. The fallback flag
    // and the latency are taken from the engine results, the model from the value set at the top;
    // the other words are copied from the form's device view.
    d.View.Words = {v.PlotView,          fellBack,        v.Reserved2, latency, v.ShowCorrPoints[0],
                    v.ShowCorrPoints[1], qint16(in.Model)};
    d.Mode = StoredMode(f);
    if (f.IrCut) {
        const Platform::IrCutParam& cut = *f.IrCut;
        const Platform::IrCutParam& aut = r.CutWindowResult;
        // Eleven values in fixed order. The chosen window and taper come from the form set and the
        // automatic ones from the engine's result, so both are stored whichever is in use.
        d.IrCut = {
            Flag(cut.AutoWindow), cut.Start0, cut.Stop0,      aut.AutoStart0, aut.AutoStop0,
            cut.Start1,           cut.Stop1,  aut.AutoStart1, aut.AutoStop1,  double(cut.Taper),
            double(aut.AutoTaper)};
    }
    if (f.Fir) d.Fir = StoredFirOptions(*f.Fir);
    if (f.Iir) d.Iir = StoredIirOptions(*f.Iir);
    if (f.Target) {
        d.Target = {Flag(f.Target->Enabled), f.Target->Level, f.Target->Mode};
        const auto& bands = f.Target->Bands();
        // A null band is skipped but keeps its place, so band i stays at index i. The second bound
        // protects the record's fixed slots if the form set has more bands.
        for (std::size_t i = 0; i < bands.size() && i < d.TargetBands.size(); ++i)
            if (bands[i]) d.TargetBands[i] = StoredBand(*bands[i]);
        d.SegStart = f.Target->SegStarts();
        d.SegStop = f.Target->SegStops();
        d.SegSlope = f.Target->SegSlopes();
    }
    if (f.PostEq) {
        const auto& bands = f.PostEq->Bands();
        for (std::size_t i = 0; i < bands.size() && i < d.PostBands.size(); ++i)
            if (bands[i]) d.PostBands[i] = StoredBand(*bands[i]);
    }
    // The design page's live rows and flags; the state files' copies before it exists.
    if (m_page) {
        // m_page refers to the owner's pointer rather than a copy, so a page created after this
        // object is found here.
        const DesignPage& page = *m_page;
        d.TargetEqRows = page.Rows.TargetPeqRows;
        d.TargetSegRows = page.Rows.TargetSegRows;
        d.PostRows = page.Rows.PostEqRows;
        d.MagnCorrRows = page.Rows.MagnCorrRows;
        d.PhaseCorrRows = page.Rows.PhaseCorrRows;
        d.SmoothMagnRows = page.Rows.SmoothMagnRows;
        d.SmoothPhaseRows = page.Rows.SmoothPhaseRows;
        d.TargetModified = Flag(page.Presets.TargetModified);
        d.PostTargetModified = Flag(page.Presets.PostTargetModified);
        d.TargetPreset = page.Presets.TargetPresetIndex;
        d.PostPreset = page.Presets.PostTargetPresetIndex;
        // The name is stored beside the index; value() gives an empty name for an index outside
        // the list.
        d.TargetName = page.Presets.TargetPresetNames.value(page.Presets.TargetPresetIndex);
        d.PostName = page.Presets.PostTargetPresetNames.value(page.Presets.PostTargetPresetIndex);
        d.ResetUnusedFilters = page.Iir.IirResetUnused;
    } else {
        d.TargetEqRows = m_form.TargetEqRowsState;
        d.TargetSegRows = m_form.TargetSegRowsState;
        d.PostRows = m_form.PostEqRowsState;
        d.MagnCorrRows = m_form.MagnCorrRowsState;
        d.PhaseCorrRows = m_form.PhaseCorrRowsState;
        d.SmoothMagnRows = m_form.SmoothMagnRowsState;
        d.SmoothPhaseRows = m_form.SmoothPhaseRowsState;
        d.TargetModified = m_form.TargetModified;
        d.PostTargetModified = m_form.PostTargetModified;
        d.TargetPreset = m_form.TargetPresetIndex;
        d.PostPreset = m_form.PostPresetIndex;
        d.TargetName = m_form.SavedTargetPreset;
        d.PostName = m_form.SavedPostPreset;
        d.ResetUnusedFilters = m_form.IirResetUnused;
    }
    // From here on the values come from the form set again, whether the rows were taken from the
    // page or from the staged copies.
    if (f.MagnCorr) d.MagnCorr = StoredCorrection(*f.MagnCorr);
    if (f.PhaseCorr) d.PhaseCorr = StoredCorrection(*f.PhaseCorr);
    if (f.SmoothMagn) {
        d.SmoothMagnStart = f.SmoothMagn->BandStart();
        d.SmoothMagnStop = f.SmoothMagn->BandStop();
        d.SmoothMagnFraction = f.SmoothMagn->BandOctave();
    }
    if (f.SmoothPhase) {
        d.SmoothPhaseStart = f.SmoothPhase->BandStart();
        d.SmoothPhaseStop = f.SmoothPhase->BandStop();
        d.SmoothPhaseFraction = f.SmoothPhase->BandOctave();
    }
    return in;
}

// The check comes before any gathering or writing, so a refusal leaves an existing file at path
// untouched. Both failures show their own message here, and a caller need not add one.
bool DesignStore::StoreCurrentAeq(const QString& path) {
    const Platform::AeqEngineResults* r = m_engine ? &m_engine->Results() : nullptr;
    const CorrectionUpload::UploadData data = CorrectionUpload::EngineUploadData(r);
    // Nothing is stored before the engine delivered a correction of the chosen type.
    if (!CorrectionUpload::UploadDataValid(m_form.AeqTypeParams.CorrType, data)) {
        Platform::MsgBox(m_context.Language.GetLangText(QStringLiteral("StrUploadNoResult")),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         m_context.Language.GetLangText(QStringLiteral("StrSTORE")));
        return false;
    }
    QString why;
    if (!SessionStore::StoreAeq(path, CurrentStoreInputs(), &why)) {
        Platform::MsgBox(why, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         m_context.Language.GetLangText(QStringLiteral("StrCantstorefLC")));
        return false;
    }
    return true;
}

// exec() blocks until the dialog closes, so the callback's captured this and the local dialog last
// as long as they are used.
bool DesignStore::ShowNameEntry(qint16 mode, QString* name) {
    NameEntryDialog dialog(mode, m_context, &m_parent);
    dialog.Listen = &m_listen;
    dialog.SessionFolders = &m_sessionFolders;
    // A project keeps the plot colours beside its correction.
    dialog.StoreCurrent = [this, mode](const QString& path) {
        // The colours are written only after the correction was stored, and only in mode 6, where
        // both writes must succeed for the callback to report success. For a path ending in Room
        // the second file is Room.clr.
        return StoreCurrentAeq(path) &&
               (mode != 6 || SaveTraceColors(path + QStringLiteral(".clr"), m_views.TraceColors));
    };
    dialog.Form_Load();
    dialog.exec();
    // Filled in even when the task was not carried out, so callers must go by the return value and
    // not by the name.
    if (name) *name = dialog.TextName->text();
    if (dialog.Done) {
        // The current name is brought up to date before the session list is built again; without a
        // completed task neither is touched.
        m_sessionFolders.CurrentSessionName = m_sessionFolders.Current();
        m_sessionBox.ListSessionsMenu();
    }
    return dialog.Done;
}

}  // namespace eqwizard
