// eqwizard/design/designcorrbands.h — CorrBandsPanel: the design page's magnitude and phase
// correction band grids, their points on the plots, and the engine's automatic bands shown in
// them.
#pragma once
#include <QString>
#include <array>
#include <memory>

#include "eqwizard/results/aeqresults.h"
#include "eqwizard/widgets/gridrow.h"

class QWidget;

namespace Platform {
class CorrBandParam;
class CorrParam;
}  // namespace Platform

namespace eqwizard {

class DesignContext;
class GridTab;

class CorrBandsPanel {
public:
    explicit CorrBandsPanel(DesignContext& context) : c(context) {}

    // The parameter set's ten bands of each kind become the grids' band objects (missing ones
    // are added to it).
    void BindBands();
    // The grid of a kind (phase: true for the phase kind), created on page.
    void BuildGrid(bool phase, QWidget* page);
    // The grid of a kind shows the user's or the automatic bands, as the parameter set says.
    void Show(bool phase);

    void CorrBand_AddRow(bool phase);
    void CorrBand_RemoveRow(bool phase);
    void CorrBand_AutoCorr(bool phase);
    void CorrBand_CurveChanged(bool phase, qint16 Item, const QString& c1, const QString& c2,
                               const QString& c3);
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

    std::array<std::shared_ptr<Platform::CorrBandParam>, 10> MagnCorrBandParams{},
        PhaseCorrBandParams{};
    AeqResults::CorrPoints AutoBandsMagn, AutoBandsPhase;
    GridTab* GridAEQMagn = nullptr;
    GridTab* GridAEQPhase = nullptr;

private:
    // One of the two kinds as one view, so each rule is written once.
    struct Side {
        bool phase;
        GridRows& rows;
        GridRows& autoRows;
        GridTab* grid;
        Platform::CorrParam& param;
        std::array<std::shared_ptr<Platform::CorrBandParam>, 10>& bands;
        AeqResults::CorrPoints& autoPoints;
        bool& autoShown;  // the plots' copy of AutoBands
    };
    Side Corr(bool phase);
    void TakeOverAutoBands(bool phase);
    // No row of the kind is current or selected in the grid.
    void Unselect(Side& s);
    // No point of the kind has the focus on the plots; redraw: the points are drawn again.
    void UnfocusPoints(bool phase, bool redraw);
    void UpdateCorrBand(bool phase, int i);

    DesignContext& c;
};

}  // namespace eqwizard
