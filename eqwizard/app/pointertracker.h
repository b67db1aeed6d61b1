// eqwizard/app/pointertracker.h — PointerTracker: where the pointer is at each housekeeping tick
// (read-outs hidden on the plots it left, the panel stack or grid the wheel scrolls) and the
// wheel turned into a scroll of that target.
#pragma once
#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <array>
#include <memory>

#include "eqwizard/widgets/wheelforwarder.h"

class QWidget;
class DesignPlot;
class ListenPlot;
class VerifyPlot;
struct PlotViewState;
struct ListenState;

namespace eqwizard {

class DesignPanelLayout;
class GridTabFile;
class ResultIntake;
class SessionPanel;
class SidePanelStacks;

class PointerTracker : public QObject, public WheelTarget {
    Q_OBJECT
public:
    // What the pointer is tested against and the wheel scrolls: the panel stacks, the plots, and
    // the grids (the window's, set when the pages that build them exist: hence references to the
    // pointers; the session grid's rows in use are the session panel's).
    struct Parts {
        SidePanelStacks& Stacks;
        const DesignPanelLayout& PanelLayout;  // the correction panel's grids and frames
        const std::array<QWidget*, 3>& MeasurePlots;
        const std::array<DesignPlot*, 3>& DesignPlots;
        const std::array<ListenPlot*, 3>& ListenPlots;
        const std::array<VerifyPlot*, 3>& VerifyPlots;
        QWidget* const& GridEQpostTarget;
        QWidget* const& GridEQTarget;
        QWidget* const& GridTargetSeg;
        QWidget* const& GridSmoothMagn;
        QWidget* const& GridSmoothPhase;
        GridTabFile* const& GridTabSession;
        const std::unique_ptr<SessionPanel>& Sessions;
        const ResultIntake& Intake;      // whether the plots' read-out is ready
        const PlotViewState& PlotState;  // the plot view chosen
        const ListenState& Listen;       // whether the listen page shows its verify plots
    };
    // Tracks the pointer over the window's pages, plots and grids.
    explicit PointerTracker(Parts parts);

    // Hides the read-out of every plot of the page the pointer is not over and chooses what the
    // wheel scrolls (the WheelOn* flags).
    void TrackPointer();
    // One wheel step: the page's panel stack or the grid under the pointer scrolls.
    void MouseWheel(qint32& MouseKeys, qint32& Rotation, qint32& Xpos, qint32& Ypos) override;
    // The end of a wheel scroll of a panel stack.
    void TimerCheckScroll_Timer();

    // Wheel targets chosen by TrackPointer.
    bool WheelOnPanels = false;
    bool WheelOnGridAEQMagn = false, WheelOnGridAEQPhase = false, WheelOnGridIIRAeq = false,
         WheelOnGridEQpostTarget = false, WheelOnGridEQTarget = false, WheelOnGridTargetSeg = false,
         WheelOnGridSmoothMagn = false, WheelOnGridSmoothPhase = false,
         WheelOnGridTabSession = false;
    // Set while a wheel scroll of a panel stack runs on (until TimerCheckScroll ends it): the
    // grids keep their wheel flags meanwhile.
    bool PanelScrollBusy = false;
    QTimer TimerCheckScroll;
    qint64 PointerTicks = 0;  // tracks so far; a test reads it

    // The pointer position and the rectangles it is tested against, in screen twips (edges
    // count as inside).
    struct IntRect {
        qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    struct FloatRect {
        float Left = 0, Right = 0, Top = 0, Bottom = 0;
    };
    qint32 PointerX = 0, PointerY = 0;
    IntRect PanelRect;   // the current page's panel area: the viewport and its scroll bar
    FloatRect PlotRect;  // the plot under test

private:
    // The panel area of a page from its viewport, and a plot's rectangle, from where they are
    // on the screen now.
    void SetPanelRect(const QWidget* viewport);
    void SetPlotRect(const QWidget* plot);
    bool InPanel(qint32 x, qint32 y) const;
    bool InPlot(qint32 x, qint32 y) const;

    Parts m_parts;
};

}  // namespace eqwizard
