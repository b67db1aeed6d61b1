// eqwizard/design/designpeq.h — PeqPanel: the design page's two PEQ band lists (the target
// preset's PEQ and the post EQ), their grids, the band markers on the plots and the hand-over.
#pragma once
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "eqwizard/cursors/cursorrows.h"
#include "eqwizard/design/presetfiles.h"

class QWidget;

namespace Platform {
class PeqBandParam;
}

namespace eqwizard {

class DesignContext;
class GridTab;

// One PEQ band list (target preset PEQ or post EQ).
struct PeqBands {
    std::array<std::shared_ptr<Platform::PeqBandParam>, 10> Band;
};

class PeqPanel {
public:
    // modified runs on each change of a band of the list (post: true for the post EQ).
    PeqPanel(DesignContext& context, std::function<void(bool post)> modified)
        : c(context), m_modified(std::move(modified)) {}

    // The parameter set's ten bands of each list become the grids' band objects (missing ones
    // are added to it).
    void BindBands();
    // The two grids, created on page.
    void BuildGrids(QWidget* page);
    // The grids show the rows.
    void Show();

    // post: true for the post EQ.
    void Peq_CurveChanged(bool post, qint16 Item, const QString& c1, const QString& c2,
                          const QString& c3);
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
    // Clears the rows and the grid; resetBands also sets every band to 0 dB.
    void ClearPeq(bool post, bool resetBands);
    // The bands the plots draw follow the band objects and the rows.
    void SyncBandMirror(bool post);
    // A preset's bands (frequency, Q, gain) become the rows and the bands.
    void ApplyBands(bool post, const std::vector<PresetFiles::Line>& bands);
    // The enabled bands as a preset file writes them (frequency, Q, gain).
    std::vector<PresetFiles::NumberRow> PresetBands(bool post) const;

    PeqBands TargetBandParams, PostEqBandParams;
    qint16 CurrentTargetBand = 0, CurrentPostBand = 0;
    GridTab* GridEQTarget = nullptr;
    GridTab* GridEQpostTarget = nullptr;

private:
    // One of the two lists as one view, so each rule is written once.
    struct Side {
        bool post;
        GridRows& rows;
        GridTab* grid;
        PeqBands& bands;
        EqBands& mirror;
        qint16& current;
    };
    Side Peq(bool post);

    DesignContext& c;
    std::function<void(bool post)> m_modified;
};

}  // namespace eqwizard
