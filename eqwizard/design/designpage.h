// eqwizard/design/designpage.h — DesignPage: the design page. It owns the panels with a job of
// their own (IR window, smoothing, IIR options, the welcome page's AEQ mode and geometry) and
// holds the target and post EQ with their presets, the correction type, ranges, bands and FIR
// options. Every accepted change is written into the wizard's parameter objects and handed to the
// engine at once; the plots read the row tables.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "eqwizard/design/designcontext.h"
#include "eqwizard/design/designiir.h"
#include "eqwizard/design/designircut.h"
#include "eqwizard/design/designmode.h"
#include "eqwizard/design/designsmooth.h"
#include "eqwizard/design/presetfiles.h"
#include "eqwizard/results/aeqresults.h"

class QAction;

namespace eqwizard {

// What the session keeps of the page besides the parameter set: the grid rows, the preset
// choices with their modified flags, and the IIR reset switch.
struct DesignPageState {
    GridRows TargetSegRows, TargetEqRows, PostEqRows, SmoothMagnRows, SmoothPhaseRows,
        MagnCorrRows, PhaseCorrRows;
    bool TargetModified = false, PostTargetModified = false;
    qint16 TargetPresetIndex = 0, PostPresetIndex = 0;
    QString TargetPresetName, PostPresetName;
    qint16 IirResetUnused = 0;
};

// One PEQ band list (target preset PEQ or post EQ).
struct PeqBands {
    std::array<std::shared_ptr<Platform::PeqBandParam>, 10> Band;
};

class DesignPage : public QObject, public DesignContext {
    Q_OBJECT
public:
    // params: the wizard's parameter set for the run (its nine objects exist; the target and
    // post EQ hold their ten bands). engine: where every change goes. page: the parent of the
    // controls DesignPage creates. aeqFolder: the AEQ data folder (presets).
    DesignPage(Platform::AeqParamSet& params, Platform::AeqEngine& engine, const KitEnv& env,
               QWidget* page, const DesignHostControls& host, const QString& aeqFolder,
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

    // ---- IR window
    IrCutPanel IrCut{*this};

    // ---- AEQ mode and geometry
    AeqModePanel Mode{*this, IrCut, [this] { emit ModeControlsShown(); }};

    // ---- target segments and level
    void TargetSeg_CurveChanged(qint16 Item, const QString& c1, const QString& c2, const QString& c3);
    void CursorSegChanged(qint16 plotIndex, qint16 Item, const QString& c1, const QString& c2,
                          const QString& c3);
    void TargetSeg_ItemSelect(qint16 Item);
    void TargetSeg_LostFocus();
    void TargetSeg_AddRow();
    void TargetSeg_RemoveRow();
    void SendTargetPoint();
    void LoadTargetLevel();
    void UpDownTargetLevel_UpDownClick(qint16 DecrIncr, qint16 UpDownValue);
    void TextTargetLevel_Enter();
    void ShowTargetSegCursor(qint16 Item);
    void HideTargetSegCursors();
    qint16 FindSelectedTargetSeg() const;
    std::vector<double> TargetSegStart{-1}, TargetSegStop{0}, TargetSegSlope{0};

    // ---- target preset PEQ and post EQ (post: true for the post EQ)
    void Peq_CurveChanged(bool post, qint16 Item, const QString& c1, const QString& c2, const QString& c3);
    void Peq_Dragged(bool post, qint16 plotIndex, qint16 band, double myF, double myG);
    void Peq_Selected(bool post, qint16 plotIndex, qint16 band);
    void Peq_ItemSelect(bool post, qint16 Item);
    void Peq_LostFocus(bool post);
    void Peq_AddRow(bool post);
    void Peq_RemoveRow(bool post);
    // Re-shows the band markers on every plot but sourcePlot (-1: on all), hands the band over.
    void PushBand(bool post, qint16 sourcePlot, qint16 band);
    void LoadPEQRemove();
    void LoadPEQPostRemove();
    qint16 FindSelectedPeq(bool post) const;
    PeqBands TargetBandParams, PostEqBandParams;
    qint16 CurrentTargetBand = 0, CurrentPostBand = 0;

    // ---- presets
    void LabelFileList_Click();
    void LabelFileListPPeq_Click();
    void SetFileTarget(qint16 Index);
    void SetFileTargetPost(qint16 Index);
    void ListTargetFiles();
    void ListPostTargetFiles();
    // Reads the named preset and applies it; false (message shown, nothing changed) for a
    // wrong or unreadable file.
    bool ReadTargetFile(const QString& name);
    bool ReadPostTargetFile(const QString& name);
    // Writes the current target or post EQ under a typed name, rebuilds the list and makes it
    // the current preset; false (nothing changed) for a refused name or a failed write.
    bool SaveTargetPreset(const QString& typedName);
    bool SavePostTargetPreset(const QString& typedName);
    QStringList TargetPresetNames{QStringLiteral("FLAT"), QStringLiteral("AUTO")};
    QStringList PostTargetPresetNames{QStringLiteral("FLAT")};
    qint16 TargetPresetIndex = 0, PostTargetPresetIndex = 0;
    qint16 TargetFileMode = 2;
    bool TargetModified = false, PostTargetModified = false;
    QMenu* FileListMenu = nullptr;
    QMenu* FileListMenuPost = nullptr;

    // ---- smoothing
    SmoothingPanel Smoothing{*this};

    // ---- correction type and options
    void LabelSelCorr_Click(qint16 Index);
    void ToggleCorrOption(qint16 Index);
    void ShowFirOptions();
    // 0 only FIR, 1 only IIR, 2 both, for the tool's channel.
    virtual qint32 GetCorrAvailability() const;

    // ---- correction ranges (phase: true for the phase kind)
    void LabelAutoFreq_Click(qint16 k);
    void CorrRange_Dragged(bool phase, qint16 plotIndex, double myF, double myG);
    void TextFreqMinMax_Enter(qint16 i);
    void ShowCorrRangeOnPlots(bool isPhase);

    // ---- correction bands
    void CorrBand_AddRow(bool phase);
    void CorrBand_RemoveRow(bool phase);
    void CorrBand_AutoCorr(bool phase);
    void CorrBand_CurveChanged(bool phase, qint16 Item, const QString& c1, const QString& c2, const QString& c3);
    void CorrBand_ItemSelect(bool phase, qint16 Item);
    void CorrBand_LostFocus(bool phase);
    void CorrBand_PointSelected(bool phase, qint16 plotIndex, qint16 point);
    void CorrBand_PointDragged(bool phase, qint16 plotIndex, qint16 k, double myF, double myG);
    void ShowUserBands(bool phase);
    void ShowAutoBands(bool phase);
    // The engine's automatic points of a kind become the automatic bands; while the kind's
    // automatic bands are on, the grid and the plots show them.
    void TakeEngineBands(bool phase, const AeqResults::CorrPoints& points);
    void RebuildCorrBands(bool phase);
    qint16 FindSelectedBand(bool phase) const;
    std::array<std::shared_ptr<Platform::CorrBandParam>, 10> MagnCorrBandParams{}, PhaseCorrBandParams{};
    AeqResults::CorrPoints AutoBandsMagn, AutoBandsPhase;

    // ---- FIR options
    void UpDownBoost_UpDownClick(qint16 DecrIncr, qint16 UpDownValue);
    void TextBoost_Enter();
    void ApplyMaxBoost(qint16 boost);
    void SetLimitFIRTap();
    void TextTaps_Enter();
    void TextLatency_Enter();
    void LabelAutoLatency_Click();
    void ToggleMinimumPhase();
    void ToggleLinearPhase();
    void ToggleMinimizeLatency();
    void ToggleMinimizeError();
    void LabelShow_Click(qint16 Index);
    void ShowCorrCursors(qint16 Index);
    double LatencyLimit = 9.7;
    qint32 FirTapLimit = 512;

    // ---- IIR options and result grid
    IirPanel Iir{*this, [this] { emit CorrPanelChanged(); }};

    // Controls created here.
    GridTab* GridTargetSeg = nullptr;
    GridTab* GridEQTarget = nullptr;
    GridTab* GridEQpostTarget = nullptr;
    QLineEdit* TextTargetLevel = nullptr;
    std::array<ClickLabel*, 3> LabelSelCorr{};
    std::array<ClickLabel*, 3> ShapeSelCorr{};
    std::array<ClickLabel*, 2> ImgOptionCorr{};
    std::array<ClickLabel*, 2> LabelOptionCorr{};
    std::array<QLineEdit*, 4> TextFreqMinMax{};
    GridTab* GridAEQMagn = nullptr;
    GridTab* GridAEQPhase = nullptr;
    QLineEdit* TextBoost = nullptr;
    QLineEdit* TextTaps = nullptr;
    QLineEdit* TextLatency = nullptr;
    ClickLabel* LabelAutoLatency = nullptr;
    ClickLabel* ShapeAutoLatency = nullptr;
    ClickLabel *ImgCheckMinPhase = nullptr, *LabelCheckMinPhase = nullptr;
    ClickLabel *ImgCheckLinearPhase = nullptr, *LabelCheckLinearPhase = nullptr;
    ClickLabel *ImgCheckMinLatency = nullptr, *LabelCheckMinLatency = nullptr;
    ClickLabel *ImgCheckMinError = nullptr, *LabelCheckMinError = nullptr;

signals:
    // The correction type, a magnitude/phase option or the IIR filter count changed: what the
    // correction panel shows (its frames, the IIR reset option) is to be laid out again.
    void CorrPanelChanged();
    // The welcome page's controls changed with the AEQ mode: the window lays itself out again.
    void ModeControlsShown();

private:
    struct PeqSide;
    struct CorrSide;
    PeqSide Peq(bool post);
    CorrSide Corr(bool phase);

    void BuildControls(QWidget* page);
    void ConnectControls();

    // target
    void MarkTargetModified();
    void MarkPostModified();
    void ClearTargetSegments();
    void ClearPeq(bool post, bool resetBands);
    void SyncBandMirror(bool post);
    void HandTarget();
    void HandPostEq();
    void ApplyTargetPreset(const PresetFiles::Preset& p);
    void ApplyPostPreset(const PresetFiles::Preset& p);
    void ApplyBands(bool post, const PresetFiles::Preset& p);
    void WrongFile() const;
    bool SavePreset(PresetFiles::Kind kind, const QString& typedName);

    // correction
    void HandCorr(bool phase);
    void TakeOverAutoBands(bool phase);
    void UpdateCorrBand(bool phase, int i);
    void ShowCorrOption(int Index);
    void ShowOptionCheck(ClickLabel* img, ClickLabel* label, bool on);
    void ShowAutoLatencyBox();
    void HandFir();

    QString m_aeqFolder;
    QWidget* m_page = nullptr;
};

}  // namespace eqwizard
