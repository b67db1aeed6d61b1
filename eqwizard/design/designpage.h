// eqwizard/design/designpage.h — DesignPage: the design page's panels (IR window, target and
// post EQ with their presets, smoothing, correction type, ranges, bands, FIR and IIR options)
// and the AEQ mode of the welcome page. Every accepted change is written into the wizard's
// parameter objects and handed to the engine at once; the plots read the row tables.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "eqwizard/cursors/cursorrows.h"
#include "eqwizard/design/designcontrols.h"
#include "eqwizard/design/presetfiles.h"
#include "eqwizard/widgets/kitenv.h"
#include "eqwizard/engine/aeqparams.h"

class QLineEdit;
class QMenu;
class QAction;
class FlatPushButton;
class UpDownStepper;
class DesignPlot;

namespace Platform {
class AeqEngine;
}

namespace eqwizard {

class GridTab;
class ChoiceBox;
using UpDownStepper = ::UpDownStepper;

// The controls the wizard window already has; DesignPage creates every other one of its panels.
struct DesignHostControls {
    UpDownStepper* UpDownTaper = nullptr;
    UpDownStepper* UpDownTargetLevel = nullptr;
    UpDownStepper* UpDownBoost = nullptr;
    UpDownStepper* UpDownIirCount = nullptr;
    FlatPushButton* LabelAutoIrCutWin = nullptr;
    std::array<FlatPushButton*, 2> LabelShow{};
    std::array<FlatPushButton*, 2> LabelAutoFreq{};
    ChoiceBox* LabelFileList = nullptr;
    ChoiceBox* LabelFileListPPeq = nullptr;
    ChoiceBox* ComboAEQMode = nullptr;
    QMenu* SmothingOctMenu = nullptr;
    QMenu* BWCorrMenu = nullptr;
    QMenu* GenericMenu = nullptr;
    // Boxes the window may already hold (placed by its layout, written by its result intake);
    // DesignPage creates those left null.
    QLineEdit* TextTaper = nullptr;
    std::array<QLineEdit*, 2> TextIrCutWin{};
    QLabel* LabelIrCutWin = nullptr;
    QLineEdit* TextLatency = nullptr;
    std::array<QLineEdit*, 4> TextFreqMinMax{};
    // Labels the window already has (its layout places them); DesignPage creates those left
    // null. The geometry pictures go beside the window's geometry labels.
    std::array<ClickLabel*, 2> LabelOptionCorr{};
    ClickLabel* ImgOptionIIR = nullptr;
    ClickLabel* LabelOptionIIR = nullptr;
    ClickLabel *LabelCheckMinPhase = nullptr, *LabelCheckLinearPhase = nullptr;
    ClickLabel *LabelCheckMinLatency = nullptr, *LabelCheckMinError = nullptr;
    std::array<ClickLabel*, 3> LabelGeo{};
    QLabel* LabelGeometryTitle = nullptr;
    std::array<QLabel*, 2> LabelGeoNotes{};
};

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

class DesignPage : public QObject {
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
    void ApplyManualIrCutWindow(float xstart, float xstop);
    void SetIrCutTaper(qint16 taper);
    void RefreshIrCutWindow();
    void LabelAutoIrCutWin_Click();
    void TextIrCutWin_Enter(int Index);
    void UpdateIrCutWindow(qint16 plotIndex, float xstart, float xstop);
    void UpDownTaper_UpDownClick(qint16 DecrIncr, qint16 UpDownValue);
    void TextTaper_Enter();
    // The taper box and stepper, the window trace and the window texts from the automatic
    // window (automatic) or the manual one of the AEQ mode.
    void ShowIrCutWindow(bool automatic);
    qint32 IrCentreIndex = 0;  // P, samples
    double AutoCutStart0 = -0.02, AutoCutStop0 = 0.1, AutoCutStart1 = -0.005, AutoCutStop1 = 0.005;
    double AutoCutTaper = 25;
    bool IrWindowDragged = false;

    // ---- AEQ mode and geometry
    void ComboAEQMode_Click();
    void GenericMenuItem_Click(qint16 Index);
    void AEQModeItemSelected(qint16& Index);
    // Shows the geometry choice in AEQ mode 1 and hides it in mode 0, then ModeControlsShown.
    void ShowModeControls();
    void SelectGeometry(qint16 type);
    qint16 PopupOwner = 0;
    qint16 Geometry = 0;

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
    void Peq_Dragged(bool post, qint16 plotIndex, qint16 nFiltro, double myF, double myG);
    void Peq_Selected(bool post, qint16 plotIndex, qint16 nFiltro);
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

    // ---- smoothing (phase: true for the phase list)
    void Smooth_CurveChanged(bool phase, qint16 Item, const QString& c1, const QString& c2, const QString& c3);
    void Smooth_ItemSelect(bool phase, qint16 Item);
    void Smooth_LostFocus(bool phase);
    void Smooth_AddRow(bool phase);
    void Smooth_RemoveRow(bool phase);
    void Smooth_Dragged(bool phase, double myF, double myG);
    void ApplySmooth(bool phase);
    qint16 FindSelectedSmooth(bool phase) const;
    std::vector<double> SmoothMagnStart, SmoothMagnStop, SmoothMagnOctave;
    std::vector<double> SmoothPhaseStart, SmoothPhaseStop, SmoothPhaseOctave;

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
    void CorrBand_PointSelected(bool phase, qint16 plotIndex, qint16 nFiltro);
    void CorrBand_PointDragged(bool phase, qint16 plotIndex, qint16 k, double myF, double myG);
    void ShowUserBands(bool phase);
    void ShowAutoBands(bool phase);
    // The engine's automatic bands of a kind (Hz, amount 0..1, octaves) become the automatic
    // band arrays; while the kind's automatic bands are on, the grid and the plots show them.
    void TakeEngineBands(bool phase, const std::vector<double>& freqs,
                         const std::vector<double>& amounts, const std::vector<double>& widths);
    void RebuildCorrBands(bool phase);
    qint16 FindSelectedBand(bool phase) const;
    std::array<std::shared_ptr<Platform::CorrBandParam>, 10> MagnCorrBandParams{}, PhaseCorrBandParams{};
    std::vector<double> AutoBandFreqsMagn, AutoBandAmountsMagn, AutoBandWidthsMagn;
    std::vector<double> AutoBandFreqsPhase, AutoBandAmountsPhase, AutoBandWidthsPhase;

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
    void ToggleIirReset();
    void ShowIirResetOption();
    void UpDownIirCount_UpDownClick(qint16 DecrIncr, qint16 UpDownValue);
    void TextnFilterIIR_Enter();
    void SetLimitNrIIR();
    // Sets the IIR design's sample rate and gain limits (48000 Hz, +15 / -15 dB) and returns the
    // channel's filter limit.
    qint32 SetIirDesignLimits();
    void RefreshIirGrid();
    qint16 IirResetUnused = 0;
    qint32 IirFilterLimit = 0;
    std::vector<qint32> IirFreqs, IirGainIndexes, IirQIndexes;
    GridRows IirRows;  // rows of GridIIRAeq

    // Programmatic stepper changes are framed by this flag; the step handlers then do nothing.
    bool SuppressEvents = false;

    // The row tables the plots read.
    DesignPageRows Rows;

    // Controls created here.
    std::array<QLineEdit*, 2> TextIrCutWin{};
    QLabel* LabelIrCutWin = nullptr;
    QLineEdit* TextTaper = nullptr;
    GridTab* GridTargetSeg = nullptr;
    GridTab* GridEQTarget = nullptr;
    GridTab* GridEQpostTarget = nullptr;
    QLineEdit* TextTargetLevel = nullptr;
    GridTab* GridSmoothMagn = nullptr;
    GridTab* GridSmoothPhase = nullptr;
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
    QLineEdit* TextnFilterIIR = nullptr;
    ClickLabel* ImgOptionIIR = nullptr;
    ClickLabel* LabelOptionIIR = nullptr;
    GridTab* GridIIRAeq = nullptr;
    std::array<ClickLabel*, 3> LabelGeo{};
    std::array<QLabel*, 2> ImageGeo{};
    QLabel* LabelGeometryTitle = nullptr;
    std::array<QLabel*, 2> LabelGeoNotes{};
    std::array<QAction*, 2> ModeItems{};

    DesignHostControls Host;

signals:
    // The correction type, a magnitude/phase option or the IIR filter count changed: what the
    // correction panel shows (its frames, the IIR reset option) is to be laid out again.
    void CorrPanelChanged();
    // The welcome page's controls changed with the AEQ mode: the window lays itself out again.
    void ModeControlsShown();

private:
    struct PeqSide;
    struct SmoothSide;
    struct CorrSide;
    PeqSide Peq(bool post);
    SmoothSide Smooth(bool phase);
    CorrSide Corr(bool phase);

    void BuildControls(QWidget* page);
    void ConnectControls();
    QString T(const char* key) const;
    QChar Sep() const { return m_env.DecimalSeparator(); }
    QString Num(double v) const;
    std::optional<double> Value(const QString& text) const;
    void WrongValue(const QString& title, bool exclamation = true) const;
    // A typed number moved to its limit says so: the message names the value now in force.
    void LimitedValue(const QString& title, const QString& shown) const;
    bool AskRemove(bool all) const;
    void SetStepper(UpDownStepper* s, qint16 v);
    void ShowRows(GridTab* grid, const GridRows& rows);
    template <class F>
    void ForPlots(F f) const {
        for (DesignPlot* p : m_plots)
            if (p) f(p);
    }

    // IR window
    void DrawWindowCurve(float xstart, float xstop);
    void ShowWindowTexts(double start, double stop);
    double& CutStart();
    double& CutStop();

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

    Platform::AeqParamSet& P;
    Platform::AeqEngine& gAeq;
    const KitEnv& m_env;
    QString m_aeqFolder;
    std::array<DesignPlot*, 3> m_plots{};
    QWidget* m_page = nullptr;
};

}  // namespace eqwizard
