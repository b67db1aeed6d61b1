// eqwizard/app/designstart.h — the start state of the design page's controls, worked out from
// the form parameter set and the saved grid rows: the smoothing and correction grids' rows,
// the numbers the side-panel boxes and up-downs start with, and the panel table of each page.
// The window applies it to its own controls; the design page's grids and boxes read it.
#pragma once
#include <QString>
#include <array>
#include <optional>

#include "eqwizard/engine/aeqparams.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/gridrow.h"

namespace eqwizard {

// One row of a page's panel table.
struct PanelStart {
    qint16 Open;  // 1 open, 0 closed
    float OpenHeight;
    QString Caption;
};

struct DesignPageStart {
    GridRows SmoothMagn, SmoothPhase, CorrMagn, CorrPhase, Iir;
    qint16 Boost = 0;  // UpDownBoost and TextBoost
    // The window boxes and the taper; empty when the engine chooses the window.
    std::optional<std::array<QString, 3>> CutWindowTexts;  // start, stop, width (ms)
    std::optional<qint16> TaperSteps;                      // UpDownTaper (5 % steps)
    QString TaperText;
    qint16 TargetLevelIndex = 0;  // UpDownTargetLevel: level x 2 + 100
    QString TargetLevelText;
    QString TapsText, LatencyText;
    double LatencyLimitMs = 0;          // (taps - 48) / 48 ms, one decimal
    std::array<QString, 4> FreqMinMaxTexts;  // magnitude min, max, phase min, max
    std::array<qint16, 2> AutoFreqStatus{};  // LabelAutoFreq: 1 when the range is automatic
    qint16 FilterCount = 0;                  // UpDownIirCount and TextnFilterIIR
    std::array<PanelStart, 6> DesignPanels;
    std::array<PanelStart, 3> MeasurePanels;
    std::array<PanelStart, 2> ListenPanels;
};

// saved: the saved rows of the smoothing (magnitude, phase) and correction (magnitude, phase)
// grids, LastRow -1 where none were saved; decimalSeparator: the one texts are written with;
// texts: the tool's vocabulary (the panels' captions, the smoothing rows' default).
DesignPageStart BuildDesignPageStart(const Platform::AeqParamSet& form, const GridRows& smoothMagn,
                                     const GridRows& smoothPhase, const GridRows& corrMagn,
                                     const GridRows& corrPhase, QChar decimalSeparator,
                                     const LanguageTexts& texts);

}  // namespace eqwizard
