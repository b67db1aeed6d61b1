// eqwizard/app/storedcorrectionedit.cpp — StoredCorrectionEdit::LoadEdit: the stored correction
// last read (project or listen loader) becomes the live design of the design page again: the
// impulse response, mode, IR window, smoothing, target and post EQ, FIR and IIR options, boost
// and the corrections.
#include "eqwizard/app/storedcorrectionedit.h"

#include <QFileInfo>
#include <QLabel>

#include "eqwizard/app/designformstate.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/statefiles.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/stateranges.h"
#include "eqwizard/app/wizardcontrols.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/shell/toolstartup.h"
#include "eqwizard/store/aeqloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/tracecolorfile.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "platform/msgbox.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {

namespace PF = AeqProjectFile;

constexpr int kSmoothRows = 31, kSegRows = 40, kPeqRows = 10;

// A table of rows 0..rows-1, every row cleared.
void ClearTable(GridRows& R, int rows) {
    R.Rows.assign(std::size_t(rows), GridRow{});
    R.LastRow = -1;
    R.CurrentRow = -1;
    R.MaxRow = qint16(rows - 1);
}

// The stored last used row, bounded by the live table and by the values stored beside it.
int LastStored(const GridRows& S, int rows, std::size_t values) {
    int n = std::min<int>(S.LastRow, rows - 1);
    n = std::min<int>(n, int(values) - 1);
    return std::max(n, -1);
}

void RebuildSmoothing(GridTab* G, GridRows& R, const GridRows& S, const QString& off) {
    ClearTable(R, kSmoothRows);
    if (G) G->RemoveRow(true, 0);
    const int n = LastStored(S, kSmoothRows, S.Rows.size());
    if (n >= 0) {
        R.LastRow = qint16(n);
        for (int i = 0; i <= n; ++i) {
            GridRow r = S.Rows[std::size_t(i)];
            r.RowSelected = 0;
            R.Rows[std::size_t(i)] = r;
            if (G)
                G->AddRow(qint16(i), r.Col1, r.Col2, r.Col3, r.RowAdded != 0, r.RowEnabled != 0,
                          false);
        }
    } else {
        R.LastRow = 0;
        R.Rows[0] = GridRow{QStringLiteral("0"), QStringLiteral("24000"), off, -1, -1, -1};
        if (G) G->AddRow(0, QStringLiteral("0"), QStringLiteral("24000"), off, true, true, true);
    }
    if (G) G->refreshGrid();
}

// Whether Ir.tmp in tmpFolder, the response in use, holds exactly the stored correction's response.
bool ResponseInUseIs(const QString& tmpFolder, const PF::AeqProject& S) {
    QString why;
    const auto ir = StateFileStore::ReadIrTmp(tmpFolder, why);
    return ir && ir->First == S.IrFreq && ir->Second == S.IrResp1 && ir->Third == S.IrResp2;
}

// Why the stored correction cannot be edited: design values no control takes, or a response the
// engine cannot design from; empty when it can.
QString WhyNotEditable(const PF::AeqProject& S) {
    if (const QStringList out = StoredOutOfRange(S.Design); !out.isEmpty())
        return QStringLiteral("Values out of range: %1.").arg(out.join(QStringLiteral(", ")));
    const QString why = Platform::Aeq::CheckResponse(S.IrFreq, S.IrResp1, S.IrResp2);
    return why.isEmpty() ? CheckEngineLength({S.IrFreq, S.IrResp1, S.IrResp2, {}}) : why;
}

void RefuseEdit(const LanguageTable& language, const QString& path, const QString& why) {
    Platform::MsgBox(language.GetLangText(QStringLiteral("StrAeqNotEditable")) + QLatin1Char(' ') +
                         QFileInfo(path).fileName() + QStringLiteral("\r\n") + why,
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     language.GetLangText(QStringLiteral("StrERROR")));
}

}  // namespace

bool StoredCorrectionEdit::LoadEdit(const StoredAeq& stored, qint16 channel) {
    if (!m_page || !m_engine) return false;
    DesignPage& page = *m_page;
    Platform::AeqEngine& engine = *m_engine;
    Platform::AeqParamSet& P = m_form.AeqTypeParams;
    const PF::AeqProject& S = stored.File;
    const PF::DesignState& d = S.Design;

    // A stored correction is checked like any other input, before anything changes: nothing
    // reaches the page, the engine or Ir.tmp from a file that could not have been stored.
    if (const QString why = WhyNotEditable(S); !why.isEmpty()) {
        RefuseEdit(m_context.Language, stored.Path, why);
        return false;
    }

    // A correction designed from another impulse response replaces the one in use only when
    // the user agrees; nothing changes before the answer. Names are no proof: every
    // measurement is named alike, so the response in use is compared as well.
    QLabel* irLabel = m_labels.Label(QStringLiteral("LabelImportExportIR"));
    if ((m_ir.CurrentIrName != S.IrName || !ResponseInUseIs(m_context.TmpFolder(), S)) &&
        Platform::MsgBox(m_context.Language.GetLangText(QStringLiteral("StrMsgBox_19")),
                         Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
                         m_context.Language.GetLangText(QStringLiteral("StrMsgBox_20"))) !=
            Platform::MsgResult::Yes)
        return false;

    // The engine has the last word on the response: refused, the edit ends here and the page,
    // the engine and Ir.tmp keep what they had.
    std::vector<double> f = S.IrFreq, r1 = S.IrResp1, r2 = S.IrResp2;
    if (engine.SetIrResponse(f, r1, r2) != Platform::kAeqOk) {
        RefuseEdit(m_context.Language, stored.Path, engine.LastError());
        return false;
    }
    page.Iir.IirResetUnused = d.ResetUnusedFilters == 1 ? 1 : 0;
    m_ir.CurrentIrName = S.IrName;
    if (irLabel) {
        irLabel->setText(S.IrName);
        irLabel->setToolTip(S.IrName);
    }
    StateFileStore::SaveIrTmp(m_context.TmpFolder(), S.IrName, S.IrFreq, S.IrResp1, S.IrResp2);

    qint16 mode = qint16(d.Mode.AeqMode);
    page.Mode.AEQModeItemSelected(mode);

    Platform::IrCutParam& cut = *P.IrCut;
    cut.Start0 = d.IrCut.Start0;
    cut.Stop0 = d.IrCut.Stop0;
    cut.Start1 = d.IrCut.Start1;
    cut.Stop1 = d.IrCut.Stop1;
    cut.Taper = qint32(Platform::RoundHalfEven(d.IrCut.Taper));
    cut.AutoStart0 = d.IrCut.AutoStart0;
    cut.AutoStop0 = d.IrCut.AutoStop0;
    cut.AutoStart1 = d.IrCut.AutoStart1;
    cut.AutoStop1 = d.IrCut.AutoStop1;
    cut.AutoTaper = qint32(Platform::RoundHalfEven(d.IrCut.AutoTaper));

    // Smoothing bands and their grids (a grid without stored rows gets one row, switched off).
    const QString off = m_context.Language.GetLangText(QStringLiteral("StrOFF"));
    page.Smoothing.SmoothMagnStart = d.SmoothMagnStart;
    page.Smoothing.SmoothMagnStop = d.SmoothMagnStop;
    page.Smoothing.SmoothMagnOctave = d.SmoothMagnFraction;
    P.SmoothMagn->SetBandStart(d.SmoothMagnStart);
    P.SmoothMagn->SetBandStop(d.SmoothMagnStop);
    P.SmoothMagn->SetBandOctave(d.SmoothMagnFraction);
    RebuildSmoothing(page.Smoothing.GridSmoothMagn, page.Rows.SmoothMagnRows, d.SmoothMagnRows,
                     off);
    page.Smoothing.SmoothPhaseStart = d.SmoothPhaseStart;
    page.Smoothing.SmoothPhaseStop = d.SmoothPhaseStop;
    page.Smoothing.SmoothPhaseOctave = d.SmoothPhaseFraction;
    P.SmoothPhase->SetBandStart(d.SmoothPhaseStart);
    P.SmoothPhase->SetBandStop(d.SmoothPhaseStop);
    P.SmoothPhase->SetBandOctave(d.SmoothPhaseFraction);
    RebuildSmoothing(page.Smoothing.GridSmoothPhase, page.Rows.SmoothPhaseRows, d.SmoothPhaseRows,
                     off);

    // Target preset by name (a name no longer listed keeps the preset as it is).
    if (const qsizetype i = page.Presets.TargetPresetNames.indexOf(d.TargetName); i >= 0)
        page.Presets.SetFileTarget(qint16(i));

    // Segments: the 40 rows rebuilt from the stored rows (rows not stored are cleared) and the
    // segment values from the stored segments, each on its own: an empty row has no segment.
    {
        GridRows& R = page.Rows.TargetSegRows;
        ClearTable(R, kSegRows);
        page.Target.GridTargetSeg->RemoveRow(true, 0);
        page.Target.GridTargetSeg->setSelection(-1);
        const int n = LastStored(d.TargetSegRows, kSegRows, d.TargetSegRows.Rows.size());
        for (int i = 0; i <= n; ++i) {
            GridRow r = d.TargetSegRows.Rows[std::size_t(i)];
            r.RowSelected = 0;
            R.Rows[std::size_t(i)] = r;
            R.LastRow = qint16(i);
            page.Target.GridTargetSeg->AddRow(qint16(i), r.Col1, r.Col2, r.Col3, r.RowAdded != 0,
                                       r.RowEnabled != 0, false);
        }
        if (n < 0) {
            R.LastRow = 0;
            R.Rows[0] = GridRow{QString(), QString(), QString(), -1, 0, 0};
            page.Target.GridTargetSeg->AddRow(0, QString(), QString(), QString(), true, false, false);
        }
        const std::size_t values =
            std::min({d.SegStart.size(), d.SegStop.size(), d.SegSlope.size()});
        page.Target.TargetSegStart.assign(d.SegStart.begin(), d.SegStart.begin() + qsizetype(values));
        page.Target.TargetSegStop.assign(d.SegStop.begin(), d.SegStop.begin() + qsizetype(values));
        page.Target.TargetSegSlope.assign(d.SegSlope.begin(), d.SegSlope.begin() + qsizetype(values));
        if (values == 0) {
            page.Target.TargetSegStart = {-1};
            page.Target.TargetSegStop = {0};
            page.Target.TargetSegSlope = {0};
        }
        page.Target.GridTargetSeg->refreshGrid();
    }

    // PEQ bands of the target preset and of the post EQ.
    auto rebuildPeq = [&](bool post) {
        GridTab* G = post ? page.Peq.GridEQpostTarget : page.Peq.GridEQTarget;
        GridRows& R = post ? page.Rows.PostEqRows : page.Rows.TargetPeqRows;
        PeqBands& B = post ? page.Peq.PostEqBandParams : page.Peq.TargetBandParams;
        const auto& SB = post ? d.PostBands : d.TargetBands;
        const GridRows& storedRows = post ? d.PostRows : d.TargetEqRows;
        const int n = LastStored(storedRows, kPeqRows, std::min(SB.size(), storedRows.Rows.size()));
        ClearTable(R, kPeqRows);
        G->RemoveRow(true, 0);
        for (int i = 0; i < kPeqRows; ++i) {
            Platform::PeqBandParam& b = *B.Band[std::size_t(i)];
            b.Enabled = true;
            if (i > n) {
                b.Gain = 0;
                continue;
            }
            const RecordBytes::PeqBandRecord& s = SB[std::size_t(i)];
            b.Type = 0;
            b.Frequency = s.Frequency;
            b.Q = s.Q;
            b.Gain = s.Gain;
            GridRow r = storedRows.Rows[std::size_t(i)];
            r.RowSelected = 0;
            R.Rows[std::size_t(i)] = r;
            R.LastRow = qint16(i);
            G->AddRow(qint16(i), r.Col1, r.Col2, r.Col3, r.RowAdded != 0, r.RowEnabled != 0, false);
        }
        // Hands the bands to the engine and shows the markers.
        post ? page.Peq.LoadPEQPostRemove() : page.Peq.LoadPEQRemove();
        G->refreshGrid();
    };
    rebuildPeq(false);

    // A preset index past the listed presets keeps the current one.
    if (d.TargetPreset >= 0 && d.TargetPreset < page.Presets.TargetPresetNames.size())
        page.Presets.TargetPresetIndex = d.TargetPreset;
    page.Presets.TargetFileMode = d.TargetPreset > 1 ? 2 : d.TargetPreset;
    P.Target->Mode = d.Target.Mode;
    P.Target->Level = d.Target.Level;
    P.Target->Enabled = true;
    P.Target->SetSegStarts(page.Target.TargetSegStart);
    P.Target->SetSegStops(page.Target.TargetSegStop);
    P.Target->SetSegSlopes(page.Target.TargetSegSlope);
    engine.SetTargetParams(*P.Target);
    page.Presets.TargetModified = d.TargetModified != 0;
    // A target changed from its preset shows the preset marked, as it did when it was stored.
    if (page.Presets.TargetModified && m_controls.LabelFileList)
        m_controls.LabelFileList->cCaption(page.Presets.TargetPresetNames.value(page.Presets.TargetPresetIndex) +
                                           QStringLiteral(" *"));

    if (const qsizetype i = page.Presets.PostTargetPresetNames.indexOf(d.PostName); i >= 0)
        page.Presets.SetFileTargetPost(qint16(i));
    rebuildPeq(true);
    page.Presets.PostTargetModified = d.PostTargetModified != 0;
    if (page.Presets.PostTargetModified && m_controls.LabelFileListPPeq)
        m_controls.LabelFileListPPeq->cCaption(
            page.Presets.PostTargetPresetNames.value(page.Presets.PostTargetPresetIndex) + QStringLiteral(" *"));

    // FIR and IIR options, boost limit and correction type.
    Platform::FirParam& fir = *P.Fir;
    fir.FixedSetting = 18000;
    fir.Taps = d.Fir.FirTaps;
    fir.Latency = d.Fir.FirLatencyMs;
    fir.MinimumPhase = d.Fir.MinimumPhase != 0;
    fir.LinearPhase = d.Fir.LinearPhase != 0;
    fir.MinimizeLatency = d.Fir.MinimizeLatency != 0;
    fir.MinimizeError = d.Fir.MinimizeError != 0;
    P.Iir->SampleRate = d.Iir.SampleRate;
    P.Iir->FilterCount = d.Iir.FilterCount;
    P.Iir->MaxGain = d.Iir.MaxGain;
    P.Iir->MinGain = d.Iir.MinGain;
    P.MaxBoost = d.Mode.MaxBoostDb;
    engine.SetMaxBoostDb(double(qint32(Platform::RoundHalfEven(P.MaxBoost))));
    page.CorrType.LabelSelCorr_Click(qint16(d.Mode.CorrectionType));

    // Corrections: each toggle is set to the inverse and turned back so it does its work.
    for (bool phase : {false, true}) {
        Platform::CorrParam& c = phase ? *P.PhaseCorr : *P.MagnCorr;
        const RecordBytes::CorrRecord& sc = phase ? d.PhaseCorr : d.MagnCorr;
        const qint16 w = phase ? 1 : 0;
        c.Enabled = sc.Enabled == 0;
        page.CorrType.ToggleCorrOption(w);
        c.AutoRange = sc.AutoRange == 0;
        page.Ranges.LabelAutoFreq_Click(w);
        c.MinFreq = sc.MinFreq;
        c.MaxFreq = sc.MaxFreq;
        for (int i = 0; i < PF::kBands && i <= c.BandUpper(); ++i)
            if (const auto b = c.Band(i)) {
                b->Frequency = sc.Bands[std::size_t(i)].Frequency;
                b->Amount = sc.Bands[std::size_t(i)].Amount;
                b->Bandwidth = sc.Bands[std::size_t(i)].Bandwidth;
            }
        c.AutoBands = true;
        page.CorrBands.CorrBand_AutoCorr(phase);
    }

    fir.AutoLatency = d.Fir.AutoLatency == 0;
    page.Fir.LabelAutoLatency_Click();

    // The IIR design's limits are the channel's, whatever the file held; the count never
    // exceeds what the channel takes.
    page.Iir.SetIirDesignLimits();
    const qint32 bands = page.Device.GetPeqBandCount(channel);
    if (bands > 0 && P.Iir->FilterCount > bands) P.Iir->FilterCount = bands;
    engine.SetIirParams(*P.Iir);

    cut.AutoWindow = d.IrCut.AutoWindow == 0;
    page.IrCut.LabelAutoIrCutWin_Click();
    page.ShowAll();
    return true;
}

}  // namespace eqwizard
