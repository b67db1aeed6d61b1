// eqwizard/design/designcontext.h — DesignContext: what the design page's panels share (the
// parameter set and the engine every change goes to, the kit, the window's controls, the plots
// and their shared state, the row tables the plots read) and the number and message helpers of the
// page's boxes.
#pragma once
#include <QString>
#include <array>
#include <optional>

#include "eqwizard/cursors/cursorrows.h"
#include "eqwizard/design/designcontrols.h"
#include "eqwizard/engine/aeqparams.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/kitenv.h"

class QLabel;
class QLineEdit;
class QMenu;
class QWidget;
class FlatPushButton;
class UpDownStepper;
class DesignPlot;
struct PlotViewState;

namespace Platform {
class AeqEngine;
}

namespace eqwizard {

class GridTab;
class ChoiceBox;
struct DeviceState;
using UpDownStepper = ::UpDownStepper;

// The controls the wizard window already has; the design page creates every other one of its
// panels.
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
    // the page creates those left null.
    QLineEdit* TextTaper = nullptr;
    std::array<QLineEdit*, 2> TextIrCutWin{};
    QLabel* LabelIrCutWin = nullptr;
    QLineEdit* TextLatency = nullptr;
    std::array<QLineEdit*, 4> TextFreqMinMax{};
    // Labels the window already has (its layout places them); the page creates those left null.
    // The geometry pictures go beside the window's geometry labels.
    std::array<ClickLabel*, 2> LabelOptionCorr{};
    ClickLabel* ImgOptionIIR = nullptr;
    ClickLabel* LabelOptionIIR = nullptr;
    ClickLabel *LabelCheckMinPhase = nullptr, *LabelCheckLinearPhase = nullptr;
    ClickLabel *LabelCheckMinLatency = nullptr, *LabelCheckMinError = nullptr;
    std::array<ClickLabel*, 3> LabelGeo{};
    QLabel* LabelGeometryTitle = nullptr;
    std::array<QLabel*, 2> LabelGeoNotes{};
};

// A grid edit: the row takes the three texts and is added, enabled and selected; the table's
// last row is at least row 0.
void SetEditedRow(GridRows& rows, qint16 Item, const QString& c1, const QString& c2,
                  const QString& c3);

class DesignContext {
public:
    DesignContext(Platform::AeqParamSet& params, Platform::AeqEngine& engine, const KitEnv& env,
                  const LanguageTexts& texts, const DesignHostControls& host, PlotViewState& views,
                  const DeviceState& device);

    // The language text of key.
    QString T(const char* key) const;
    QChar Sep() const { return Env.DecimalSeparator(); }
    // A number as the boxes show it, and a box's text as a number (nothing when unreadable).
    QString Num(double v) const;
    std::optional<double> Value(const QString& text) const;
    void WrongValue(const QString& title, bool exclamation = true) const;
    // A typed number moved to its limit says so: the message names the value now in force.
    void LimitedValue(const QString& title, const QString& shown) const;
    // The remove question for all rows or the selected one; true for yes.
    bool AskRemove(bool all) const;
    // Sets a stepper without its step handler reacting (null: nothing).
    void SetStepper(UpDownStepper* s, qint16 v);
    // The grid shows the added rows of rows.
    void ShowRows(GridTab* grid, const GridRows& rows);
    // A grid of the page, named for the layout and the tests.
    GridTab* NewGrid(QWidget* page, const QString& name) const;
    // Hand a changed part of the parameter set to the engine.
    void HandTarget();
    void HandPostEq();
    void HandCorr(bool phase);
    template <class F>
    void ForPlots(F f) const {
        for (DesignPlot* p : Plots)
            if (p) f(p);
    }

    Platform::AeqParamSet& P;
    Platform::AeqEngine& gAeq;
    const KitEnv& Env;
    const LanguageTexts& Texts;  // the grids' column tooltips
    DesignHostControls Host;
    std::array<DesignPlot*, 3> Plots{};
    // The window's shared plot state: cut-window times, correction points shown, trace colours.
    PlotViewState& Views;
    // The served device: the channel a correction is designed for and what it takes.
    const DeviceState& Device;
    // The row tables the plots read.
    DesignPageRows Rows;
    // Programmatic stepper changes are framed by this flag; the step handlers then do nothing.
    bool SuppressEvents = false;
};

}  // namespace eqwizard
