// eqwizard/app/wizardpointer.cpp — WizardWindow's pointer tracking (PointerTracking rectangles, the
// read-outs of plots the pointer left, the wheel target) and the wheel routing it serves.
#include <QCursor>
#include <QLabel>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/app/pointertracking.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/reviewplot.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/verify/verifyplot.h"
#include "eqwizard/widgets/gridhelpers.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/panelstack.h"
#include "platform/twips.h"

namespace eqwizard {

namespace PointerTracking {

// Pointer position in screen twips. The two rectangles below are shared scratch space: InPanel and
// InPlot test against whichever widget was set last, so the matching Set call has to come first.
qint32 PointerX = 0, PointerY = 0;
IntRect PanelRect;
FloatRect PlotRect;

namespace {
// Global pixels are converted to twips here so that widget corners compare directly with PointerX
// and PointerY.
QPointF ScreenTwips(const QWidget* w) {
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    return {Platform::PxToTwips(p.x()), Platform::PxToTwips(p.y())};
}
}  // namespace

void SetPanelRect(const QWidget* viewport) {
    const QPointF at = ScreenTwips(viewport);
    PanelRect.Left = qint32(std::lround(at.x()));
    PanelRect.Top = qint32(std::lround(at.y()));
    // The area reaches 320 twips past the viewport's right edge, so a strip beside it still counts
    // as the panels. A viewport at 1000 that is 3000 wide gives a right edge of 4320.
    PanelRect.Right = qint32(std::lround(at.x() + UiLayout::Width(viewport) + 320));
    PanelRect.Bottom = qint32(std::lround(at.y() + UiLayout::Height(viewport)));
}

void SetPlotRect(const QWidget* plot) {
    const QPointF at = ScreenTwips(plot);
    PlotRect.Left = float(at.x());
    PlotRect.Right = float(at.x() + UiLayout::Width(plot));
    PlotRect.Top = float(at.y());
    PlotRect.Bottom = float(at.y() + UiLayout::Height(plot));
}

bool InPanel(qint32 x, qint32 y) {
    return x >= PanelRect.Left && x <= PanelRect.Right && y >= PanelRect.Top &&
           y <= PanelRect.Bottom;
}

bool InPlot(qint32 x, qint32 y) {
    return x >= PlotRect.Left && x <= PlotRect.Right && y >= PlotRect.Top && y <= PlotRect.Bottom;
}

// Tests a band shifted against the grid's own rectangle. For a grid at y 1000 that is 2400 high,
// the band runs from 1450 to 3250, or to 3850 with fullHeight. Across, a grid at x 1000 that is
// 3000 wide is hit from 1105 to 4060.
bool HitGrid(const QWidget* grid, qint32 x, qint32 y, bool fullHeight) {
    const QPointF at = ScreenTwips(grid);
    const double left = at.x() + 105;
    const double right = left + UiLayout::Width(grid) - 45;
    const double top = at.y() + 450;
    const double bottom = top + UiLayout::Height(grid) - (fullHeight ? 0 : 600);
    return x >= left && x <= right && y >= top && y <= bottom;
}

}  // namespace PointerTracking

namespace {

constexpr int kScrollEndMs = 1000;
// Panels up to this height count as closed; the design panels register a closed height of 240.
constexpr double kCollapsedMax = 500;
constexpr int kMinRowsForWheel = 6;  // last used row index above 4

// A grid may take the wheel when it has six rows in use, is shown and lies inside a panel frame
// that is open.
bool GridEligible(const QWidget* grid, qint32 rowsInUse, const QWidget* panel,
                  const QWidget* subFrame) {
    if (!grid || !panel) return false;
    // isHidden reads the frame's own flag, so a hidden band frame rules its grid out even while
    // the panel around it is open. A null subFrame means there is no inner frame to check.
    if (subFrame && subFrame->isHidden()) return false;
    if (UiLayout::Height(panel) <= kCollapsedMax) return false;
    return rowsInUse >= kMinRowsForWheel;
}

// Takes the row count from the grid itself. A null pointer or a widget of another type fails the
// cast and is not eligible.
bool GridEligible(const QWidget* grid, const QWidget* panel, const QWidget* subFrame) {
    const auto* g = qobject_cast<const GridTab*>(grid);
    return g && GridEligible(grid, g->RowsInUse(), panel, subFrame);
}

}  // namespace

// Refreshes the pointer position, then sets the flags that MouseWheel later reads to choose
// between panels and grids. Only the flags of the current page are touched; those of other pages
// keep their last values.
void WizardWindow::TrackPointer() {
    namespace H = PointerTracking;
    ++PointerTicks;
    const QPoint cursor = QCursor::pos();
    H::PointerX = qint32(std::lround(Platform::PxToTwips(cursor.x())));
    H::PointerY = qint32(std::lround(Platform::PxToTwips(cursor.y())));
    // The position and the tick count are already updated at this point; wheel flags and read-outs
    // stay as they are until the plots are ready.
    if (!AeqResults::PlotsReadoutReady) return;
    const qint32 x = H::PointerX, y = H::PointerY;
    const qint16 page = GridHelpers::CurrentPage;
    const qint16 view = PlotShared::PlotViewIndex;
    // Plots the pointer is not over lose their read-out; a plot left out of the view is tested
    // against the rectangle of the plot before it.
    const auto hideReadouts = [&](const auto& plots, const auto& hide) {
        for (int i = 0; i < 3; ++i) {
            // With view 1, plots 0 and 1 use their own rectangles, while plot 2 is tested against
            // that of plot 1.
            if (i <= view) H::SetPlotRect(plots[std::size_t(i)]);
            if (!H::InPlot(x, y)) hide(i);
        }
    };
    if (page == 1) {
        H::SetPanelRect(FrameParamFixMeasure);
        WheelOnPanels = H::InPanel(x, y);
        hideReadouts(MeasurePlots, [this](int i) {
            if (auto* plot = qobject_cast<ReviewPlot*>(MeasurePlots[std::size_t(i)]))
                plot->hideLabelShowAxis();
        });
    } else if (page == 2) {
        H::SetPanelRect(FrameParamFix);
        struct Target {
            bool* Flag;
            QWidget* Grid;
            QWidget* Panel;
            QWidget* SubFrame;
        };
        // The order is a priority, since the first grid hit wins below. MouseWheel walks the grids
        // in the same order. Each entry holds the address of its flag so that the loops can write
        // the member.
        const Target targets[8] = {
            {&WheelOnGridAEQMagn, GridAEQMagn, FrameParam[4], FrameMagn},
            {&WheelOnGridAEQPhase, GridAEQPhase, FrameParam[4], FramePhase},
            {&WheelOnGridIIRAeq, GridIIRAeq, FrameParam[4], FrameIir},
            {&WheelOnGridEQpostTarget, GridEQpostTarget, FrameParam[5], nullptr},
            {&WheelOnGridEQTarget, GridEQTarget, FrameParam[3], nullptr},
            {&WheelOnGridTargetSeg, GridTargetSeg, FrameParam[3], nullptr},
            {&WheelOnGridSmoothMagn, GridSmoothMagn, FrameParam[2], nullptr},
            {&WheelOnGridSmoothPhase, GridSmoothPhase, FrameParam[2], nullptr},
        };
        if (!H::InPanel(x, y)) {
            WheelOnPanels = false;
            for (const Target& t : targets) *t.Flag = false;
        } else {
            // While the panels are scrolling the flags are not worked out afresh, so a grid that
            // slides under the pointer doesn't take the wheel in the middle of a scroll.
            if (!PanelScrollBusy)
                for (const Target& t : targets)
                    *t.Flag = GridEligible(t.Grid, t.Panel, t.SubFrame) &&
                              H::HitGrid(t.Grid, x, y, false);
            // Leaves at most one flag set: once a grid has taken the wheel, the later ones are
            // cleared. The panels get the wheel only when no grid did.
            bool taken = false;
            for (const Target& t : targets) {
                if (taken) *t.Flag = false;
                else taken = *t.Flag;
            }
            WheelOnPanels = !taken;
        }
        hideReadouts(DesignPlots,
                     [this](int i) { DesignPlots[std::size_t(i)]->hideLabelShowAxis(); });
    } else if (page == 3) {
        H::SetPanelRect(FrameParamFixListen);
        if (!H::InPanel(x, y)) {
            WheelOnPanels = false;
            WheelOnGridTabSession = false;
        } else {
            // This grid is not asked for its rows; the count comes from the highest session row
            // index, so MaxRow 5 is the first to qualify. The hit band uses the full height.
            if (!PanelScrollBusy)
                WheelOnGridTabSession = GridEligible(GridTabSession, SessionFileRows.MaxRow + 1,
                                                     FrameParamListen[1], nullptr) &&
                                        H::HitGrid(GridTabSession, x, y, true);
            WheelOnPanels = !WheelOnGridTabSession;
        }
        // Both sets are built on the same places, so the flag decides whose read-outs are cleared.
        if (ListenCurves::VerifyViewOn)
            hideReadouts(VerifyPlots,
                         [this](int i) { VerifyPlots[std::size_t(i)]->hideLabelShowAxis(); });
        else
            hideReadouts(ListenPlots,
                         [this](int i) { ListenPlots[std::size_t(i)]->hideLabelShowAxis(); });
    }
}

// Routes one wheel step by the flags TrackPointer left, not by the position passed in. A rotation
// of 0 counts as up.
void WizardWindow::MouseWheel(qint32& MouseKeys, qint32& Rotation, qint32& Xpos, qint32& Ypos) {
    Q_UNUSED(MouseKeys);
    Q_UNUSED(Xpos);
    Q_UNUSED(Ypos);
    const bool up = Rotation >= 0;
    const qint16 page = GridHelpers::CurrentPage;
    if (page != 2 && page != 3) return;
    PaintedScrollBar* s = page == 2 ? DesignScroll : ListenScroll;
    if (!s->isHidden() && WheelOnPanels) {
        // Stopping and starting again restarts the full second at every wheel step over the
        // panels, even when the bar is already at its end.
        TimerCheckScroll.stop();
        PanelScrollBusy = true;
        TimerCheckScroll.setInterval(kScrollEndMs);
        TimerCheckScroll.start();
        qint32 v = s->ScrollValue();
        const qint32 before = v;
        // Two scroll steps per call, clamped to the range: from 1 up gives 0, and from 8 down with
        // a maximum of 9 gives 9.
        if (up && v > 0) v = std::max(v - 2, 0);
        else if (!up && v < s->ScrollMax())
            v = std::min(v + 2, s->ScrollMax());
        // At either end nothing moved, so the restack is skipped.
        if (v != before) {
            s->ScrollValue(v);
            if (page == 2) RestackPanels();
            else RestackPanelsListen();
        }
    }
    QWidget* grid = nullptr;
    if (page == 2) {
        const std::pair<bool, QWidget*> order[8] = {
            {WheelOnGridAEQMagn, GridAEQMagn},       {WheelOnGridAEQPhase, GridAEQPhase},
            {WheelOnGridIIRAeq, GridIIRAeq},         {WheelOnGridEQpostTarget, GridEQpostTarget},
            {WheelOnGridEQTarget, GridEQTarget},     {WheelOnGridTargetSeg, GridTargetSeg},
            {WheelOnGridSmoothMagn, GridSmoothMagn}, {WheelOnGridSmoothPhase, GridSmoothPhase}};
        for (const auto& [on, g] : order)
            if (on) {
                grid = g;
                break;
            }
    } else if (WheelOnGridTabSession) {
        grid = GridTabSession;
    }
    // A null grid fails both casts, so nothing scrolls when no grid flag is set.
    if (auto* g = qobject_cast<GridTab*>(grid)) g->ChangeVScroll(up ? -1 : 1);
    else if (auto* f = qobject_cast<GridTabFile*>(grid)) f->ChangeVScroll(up ? -1 : 1);
}

// Opens the panel if it is closed, then scrolls its top to the top of the view as nearly as whole
// steps allow. An index outside the table is ignored.
void WizardWindow::ScrollToPanel(PanelStack& stack, PaintedScrollBar* scroll, QWidget* mobile,
                                 qint16 Index) {
    if (Index < 0 || Index >= qint16(stack.Table.size())) return;
    PanelDescriptor& d = stack.Table[std::size_t(Index)];
    if (d.State == 0) {
        d.State = 1;
        // The stack's address tells which page's button and restack belong to it. Restacking comes
        // before the frame's top is read below, so the target is measured with the panel open.
        if (&stack == DesignPanels.get()) {
            ImageWinOpen[std::size_t(Index)]->setText(QStringLiteral("-"));
            RestackPanels();
        } else {
            ImageWinOpenListen[std::size_t(Index)]->setText(QStringLiteral("-"));
            RestackPanelsListen();
        }
    }
    if (!stack.Scrolling) return;
    const double target = UiLayout::Top(stack.Controls().Panels[std::size_t(Index)].Frame);
    // Rounding down keeps the panel's top in view: a top at 2.5 steps scrolls by 2 and leaves it
    // half a step down. Near the end the scroll maximum limits it.
    const qint32 v = std::min(qint32(std::floor(target / PanelStack::kStep)), scroll->ScrollMax());
    scroll->ScrollValue(std::max(v, 0));
    // Reads the value back from the bar, so the movable frame follows what the bar holds and not
    // the requested v.
    UiLayout::SetTop(mobile, -PanelStack::kStep * scroll->ScrollValue());
}

void WizardWindow::ScrollToDesignPanel(qint16 Index) {
    ScrollToPanel(*DesignPanels, DesignScroll, FrameParamMovable, Index);
}

void WizardWindow::ScrollToListenPanel(qint16 Index) {
    ScrollToPanel(*ListenPanels, ListenScroll, FrameParamMovableListen, Index);
}

}  // namespace eqwizard
