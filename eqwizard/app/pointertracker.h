// eqwizard/app/pointertracker.h — PointerTracker: where the pointer is at each housekeeping tick
// (read-outs hidden on the plots it left, the panel stack or grid the wheel scrolls) and the
// wheel turned into a scroll of that target.
#pragma once
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include "eqwizard/widgets/wheelforwarder.h"

class QWidget;

namespace eqwizard {

class WizardWindow;

class PointerTracker : public QObject, public WheelTarget {
    Q_OBJECT
public:
    // Tracks the pointer over the window's pages, plots and grids.
    explicit PointerTracker(WizardWindow& window);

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

    WizardWindow& m_w;
};

}  // namespace eqwizard
