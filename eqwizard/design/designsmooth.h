// eqwizard/design/designsmooth.h — SmoothingPanel: the design page's magnitude and phase
// smoothing band lists, their grids and what they hand to the engine.
#pragma once
#include <QString>
#include <vector>

#include "eqwizard/widgets/gridrow.h"

class QWidget;

namespace Platform {
class SmoothParam;
}

namespace eqwizard {

class DesignContext;
class GridTab;

class SmoothingPanel {
public:
    explicit SmoothingPanel(DesignContext& context) : c(context) {}

    // Creates the magnitude (phase false) or phase band grid on page.
    void BuildGrid(bool phase, QWidget* page);

    // phase: true for the phase list.
    void Smooth_CurveChanged(bool phase, qint16 Item, const QString& c1, const QString& c2,
                             const QString& c3);
    void Smooth_ItemSelect(bool phase, qint16 Item);
    void Smooth_LostFocus(bool phase);
    void Smooth_AddRow(bool phase);
    void Smooth_RemoveRow(bool phase);
    void Smooth_Dragged(bool phase, double myF, double myG);
    void ApplySmooth(bool phase);
    qint16 FindSelectedSmooth(bool phase) const;
    // The band arrays from the parameter objects (a session taken over at start).
    void TakeBandsFromParams();

    std::vector<double> SmoothMagnStart, SmoothMagnStop, SmoothMagnOctave;
    std::vector<double> SmoothPhaseStart, SmoothPhaseStop, SmoothPhaseOctave;
    GridTab* GridSmoothMagn = nullptr;
    GridTab* GridSmoothPhase = nullptr;

private:
    // One of the two lists as one view, so each rule is written once.
    struct Side {
        bool phase;
        GridRows& rows;
        GridTab* grid;
        std::vector<double>& start;
        std::vector<double>& stop;
        std::vector<double>& octave;
        Platform::SmoothParam& param;
    };
    Side Smooth(bool phase);

    DesignContext& c;
};

}  // namespace eqwizard
