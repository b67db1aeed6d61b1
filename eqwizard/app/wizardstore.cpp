// eqwizard/app/wizardstore.cpp — WizardWindow's toolbar commands that keep and send corrections:
// the upload of the current correction to the device through rackpilot, and the name-entry
// dialog for a new session, a stored correction and a new project.
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/fircrossoverquestion.h"
#include "eqwizard/app/sessionpanel.h"
#include "eqwizard/app/statefiles.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/toolbarpicture.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/toolstartup.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/sharedmenus.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {
// The numbers select the toolbar images through ToolbarButtonName and come back as Index in
// ToolbarImage_Click, so a changed value must still match its image.
constexpr int kStoreButton = 1, kUploadButton = 2, kSessionButton = 3, kSettingsButton = 4,
              kProjectButton = 6, kProjectListButton = 7;
constexpr qint16 kListenPage = 3;
// ConnectStoreButtons and StoreButtonEvent both walk this list. A button handled in
// ToolbarImage_Click but left out here gets no click from them.
constexpr int kStoreButtonIndex[] = {kStoreButton,    kUploadButton,  kSessionButton,
                                     kSettingsButton, kProjectButton, kProjectListButton};

namespace PF = AeqProjectFile;

double First(const std::vector<double>& v) { return v.empty() ? 0.0 : v.front(); }

// The FIR was asked to correct the phase and fell back to minimum phase: the engine then leaves
// the phase weight all zero.
bool PhaseFellBack(const Platform::AeqParamSet& f, const Platform::AeqEngineResults& r) {
    // Type 1 is IIR alone, which has no phase correction to lose. The empty check matters because
    // all_of is true for an empty range, so without it a missing weight curve would count as a
    // fallback.
    if (f.CorrType == 1 || !f.PhaseCorr || !f.PhaseCorr->Enabled || r.PhaseCorrCurve.empty())
        return false;
    return std::all_of(r.PhaseCorrCurve.begin(), r.PhaseCorrCurve.end(),
                       [](double w) { return w == 0; });
}
}  // namespace

// Gathers one snapshot for SessionStore::StoreAeq from the state copies in StateFileStore, the
// engine's last results and the design page. A part with no source keeps the default of its stored
// struct; it is StoreCurrentAeq that refuses an invalid correction.
SessionStore::StoreInputs WizardWindow::CurrentStoreInputs() const {
    SessionStore::StoreInputs in;
    in.Model = quint8(DeviceTables::DeviceInfo.ModelCode);
    in.When = QDateTime::currentDateTime();
    const Platform::AeqParamSet& f = StateFileStore::AeqTypeParams;
    in.CorrectionType = f.CorrType;
    Platform::AeqEngineResults none;
    // Without an engine r refers to the empty local result, so the copies below need no null
    // checks. That local has to live as long as r.
    const Platform::AeqEngineResults& r = m_services.gAeq ? m_services.gAeq->Results() : none;
    in.Correction = {r.AeqFirTaps, r.AeqIirFreq, r.AeqIirQCode, r.AeqIirGainCode};

    PF::AeqProject& p = in.Project;
    bool ownKind = true;
    // The response is read back from its temporary file, not from the engine. Both the read and
    // the decode have to succeed, or the project's response fields stay at their defaults.
    if (const auto bytes =
            StateFileStore::ReadTmp(QStringLiteral("Ir.tmp"), StateFiles::kIrTag, ownKind))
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
    // An empty axis gives 0.0 to 0.0; back() on an empty vector is undefined, hence the test.
    c.DesignTimeOriginal = {First(r.IrCTime), r.IrCTime.empty() ? 0.0 : r.IrCTime.back()};
    c.UnwrapOrigYMax = PlotState.UnwrapRanges[0].OrigYMax;
    c.UnwrapOrigYMin = PlotState.UnwrapRanges[0].OrigYMin;
    c.GrpDlyOrigYMax = PlotState.GroupDlyRanges[0].OrigYMax;
    c.GrpDlyOrigYMin = PlotState.GroupDlyRanges[0].OrigYMin;

    PF::DesignState& d = p.Design;
    const StateFiles::DeviceViewRecord& v = StateFileStore::DeviceView;
    const qint16 fellBack = PhaseFellBack(f, r) ? -1 : 0;
    const qint16 latency = qint16(Platform::RoundHalfEven(r.AeqLatencySamples));
    // The words are positional: seven values, with the fallback mark second (-1 for true), the
    // latency fourth and the model last. Inserting or swapping one changes the meaning of those
    // after it.
    d.View.Words = {v.PlotView,          fellBack,        v.Reserved2, latency, v.ShowCorrPoints[0],
                    v.ShowCorrPoints[1], qint16(in.Model)};
    d.Mode = StoredMode(f);
    if (f.IrCut) {
        // The manual limits and taper come from the parameters, the automatic ones from the
        // engine's results, so both sets are kept whichever is in use.
        const Platform::IrCutParam& cut = *f.IrCut;
        const Platform::IrCutParam& aut = r.CutWindowResult;
        d.IrCut = {Flag(cut.AutoWindow), cut.Start0, cut.Stop0, aut.AutoStart0, aut.AutoStop0,
                   cut.Start1, cut.Stop1, aut.AutoStart1, aut.AutoStop1, double(cut.Taper),
                   double(aut.AutoTaper)};
    }
    if (f.Fir) d.Fir = StoredFirOptions(*f.Fir);
    if (f.Iir) d.Iir = StoredIirOptions(*f.Iir);
    if (f.Target) {
        d.Target = {Flag(f.Target->Enabled), f.Target->Level, f.Target->Mode};
        const auto& bands = f.Target->Bands();
        // The loop stops at the shorter of the two lists. A null band leaves its slot at the
        // default and the others keep their index, so band 2 stays in slot 2 when band 1 is null.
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
    if (PageDesign) {
        const DesignPage& page = *PageDesign;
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
        // value() gives an empty name for an index outside the preset list, so such a choice is
        // stored without a name.
        d.TargetName = page.Presets.TargetPresetNames.value(page.Presets.TargetPresetIndex);
        d.PostName = page.Presets.PostTargetPresetNames.value(page.Presets.PostTargetPresetIndex);
        d.ResetUnusedFilters = page.Iir.IirResetUnused;
    } else {
        // Both branches fill the same fields; one added above without its counterpart here would
        // be stored as a default while the page does not exist.
        d.TargetEqRows = StateFileStore::TargetEqRowsState;
        d.TargetSegRows = StateFileStore::TargetSegRowsState;
        d.PostRows = StateFileStore::PostEqRowsState;
        d.MagnCorrRows = StateFileStore::MagnCorrRowsState;
        d.PhaseCorrRows = StateFileStore::PhaseCorrRowsState;
        d.SmoothMagnRows = StateFileStore::SmoothMagnRowsState;
        d.SmoothPhaseRows = StateFileStore::SmoothPhaseRowsState;
        d.TargetModified = StateFileStore::TargetModified;
        d.PostTargetModified = StateFileStore::PostTargetModified;
        d.TargetPreset = StateFileStore::TargetPresetIndex;
        d.PostPreset = StateFileStore::PostPresetIndex;
        d.TargetName = StateFileStore::SavedTargetPreset;
        d.PostName = StateFileStore::SavedPostPreset;
        d.ResetUnusedFilters = StateFileStore::IirResetUnused;
    }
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

// The validity test for the chosen type runs before the snapshot is gathered, and either failure
// shows its own message. The dialog in ShowNameEntry calls this through its StoreCurrent callback
// and learns from the return value whether the store worked.
bool WizardWindow::StoreCurrentAeq(const QString& path) {
    const Platform::AeqEngineResults* r = m_services.gAeq ? &m_services.gAeq->Results() : nullptr;
    const CorrectionUpload::UploadData data = CorrectionUpload::EngineUploadData(r);
    // Nothing is stored before the engine delivered a correction of the chosen type.
    if (!CorrectionUpload::UploadDataValid(StateFileStore::AeqTypeParams.CorrType, data)) {
        Platform::MsgBox(LanguageTable::GetLangText(QStringLiteral("StrUploadNoResult")),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         LanguageTable::GetLangText(QStringLiteral("StrSTORE")));
        return false;
    }
    QString why;
    if (!SessionStore::StoreAeq(path, CurrentStoreInputs(), &why)) {
        Platform::MsgBox(why, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         LanguageTable::GetLangText(QStringLiteral("StrCantstorefLC")));
        return false;
    }
    return true;
}

// Runs the dialog modally for mode 2 (session), 3 (stored correction) or 6 (project) and returns
// whether it was completed. After that the current session's name is read again from the list and
// the session menu is listed anew, since the dialog may have changed both.
bool WizardWindow::ShowNameEntry(qint16 mode, QString* name) {
    NameEntryDialog dialog(mode, this);
    // A project keeps the plot colours beside its correction.
    dialog.StoreCurrent = [this, mode](const QString& path) {
        // The && order matters: the colours are written only after the correction was stored. The
        // suffix is added to the full path, so a project at name.ext gets name.ext.clr.
        return StoreCurrentAeq(path) &&
               (mode != 6 || SaveTraceColors(path + QStringLiteral(".clr"), PlotState.TraceColors));
    };
    dialog.Form_Load();
    dialog.exec();
    // The text is handed out even when the dialog was cancelled, so callers test the return value
    // before they use it.
    if (name) *name = dialog.TextName->text();
    if (dialog.Done) {
        SessionStore::CurrentSessionName =
            SessionStore::SessionNames.value(SessionStore::CurrentSession);
        SessionBox.ListSessionsMenu();
    }
    return dialog.Done;
}

void WizardWindow::ConnectStoreButtons() {
    // Images that do not exist are skipped, so this has to run after the toolbar labels are made;
    // a button missing at that time stays without a filter.
    for (int index : kStoreButtonIndex)
        if (QLabel* image = Image(ToolbarButtonName(index))) image->installEventFilter(this);
}

// Acts on the mouse release and returns true when one of the listed images took it. False leaves
// presses and other widgets to their usual handling.
bool WizardWindow::StoreButtonEvent(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    for (int index : kStoreButtonIndex)
        if (watched == Image(ToolbarButtonName(index))) {
            ToolbarImage_Click(index);
            return true;
        }
    return false;
}

// A stored correction is checked against the channel before anything is sent.
bool WizardWindow::ListenFileFitsChannel(const CorrectionUpload::UploadData& data) {
    // The FIR length is tested first and the IIR sections only if it fits, so at most one message
    // appears. A length equal to the limit passes: with a limit of 512 taps, 512 are accepted and
    // 513 refused. An empty IIR list skips the section test.
    const qint16 ch = ToolChannel::AeqChannel;
    const char* refusal = nullptr;
    if (qint64(data.FirTaps.size()) > ToolChannel::FirTapsMax(ToolStartup::DeviceSlot, ch))
        refusal = "StrMsgBox_15";
    else if (!data.IirFreq.empty() &&
             !AeqLoader::SectionsAreSendable(
                 data.IirFreq, data.IirQCode, data.IirGainCode,
                 ToolChannel::GetPeqBandCount(ToolStartup::DeviceSlot, ch)))
        refusal = "StrMsgBox_16";
    if (!refusal) return true;
    Platform::MsgBox(LanguageTable::GetLangText(QString::fromLatin1(refusal)),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     LanguageTable::GetLangText(QStringLiteral("StrMsgBox_14")));
    return false;
}

// Each handled index returns from its own branch, so one click runs at most one command. Storing,
// saving a project and uploading do nothing while TimerProcessing runs, because the engine's
// results are not finished then.
void WizardWindow::ToolbarImage_Click(int Index) {
    if (Index == kSessionButton) {
        if (ShowNameEntry(2) && WizardNavigation::CurrentPage == kListenPage) {
            // The listen page's panel turns to the new session, which holds nothing yet.
            ListenCurves::ListenFile.clear();
            ListenCurves::ListenLoaded = false;
            ListenCurves::ListenFileInDevice = false;
            if (Controls.ComboSession)
                Controls.ComboSession->cCaption(SessionStore::CurrentSessionName);
            Sessions->ReInitfileListen();
        }
        return;
    }
    if (Index == kStoreButton) {
        // Storing needs a session to store into.
        SessionBox.ListSessionsMenu();
        // The session index is tested after ListSessionsMenu has run, and the name dialog opens
        // only when a session exists and the engine is idle.
        QString stored;
        if (SessionStore::LastSessionIndex >= 0 && !TimerProcessing.isActive() &&
            ShowNameEntry(3, &stored))
            Sessions->SessionFileStored(stored);
        return;
    }
    if (Index == kSettingsButton) {
        TraceSettings.ShowPlotSettings();
        return;
    }
    if (Index == kProjectListButton) {
        Projects.LoadAEQPrj();
        return;
    }
    if (Index == kProjectButton) {
        if (!TimerProcessing.isActive()) ShowNameEntry(6);
        return;
    }
    if (Index != kUploadButton) return;
    if (TimerProcessing.isActive() || !m_services.Client) return;  // the engine is computing
    const bool listenPage = WizardNavigation::CurrentPage == kListenPage;
    CorrectionUpload::UploadData data;
    if (listenPage) {
        data = ListenCurves::ListenUploadData();
        if (!ListenFileFitsChannel(data)) return;
    } else if (m_services.gAeq) {
        data = CorrectionUpload::EngineUploadData(&m_services.gAeq->Results());
    }
    const qint32 kind = StateFileStore::AeqTypeParams.CorrType;
    // The flag for unused filters comes from the page while it exists, else from the state copy,
    // and only the value 1 counts as set. The callback asks the FIR crossover question and returns
    // true for answer 6 alone.
    CorrectionUpload::UploadFromToolbar(
        *m_services.Client, ToolChannel::AeqChannel, kind, data,
        (PageDesign ? PageDesign->Iir.IirResetUnused : StateFileStore::IirResetUnused) == 1,
        listenPage, [this] {
            FirCrossoverQuestion warning(this);
            warning.exec();
            return warning.Answer() == 6;
        });
}

}  // namespace eqwizard
