/*
 * Decides, from the screen position of the pointer, which plot read-outs to hide and what a wheel
 * step scrolls. TrackPointer is the polling half: it measures widgets where they are now, tests
 * the pointer against them and leaves its choice in the WheelOn flags. MouseWheel is the acting
 * half and does no hit test of its own, so it follows the flags of the last tick. A scroll of a
 * panel stack also sets PanelScrollBusy, which keeps TrackPointer from handing the wheel to a grid
 * that slides under the pointer, until TimerCheckScroll runs out.
 */
#include "eqwizard/app/pointertracker.h"

#include <QCursor>
#include <QLabel>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/app/designpanellayout.h"
#include "eqwizard/app/resultintake.h"
#include "eqwizard/app/sessionpanel.h"
#include "eqwizard/app/sidepanelstacks.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/reviewplot.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/verify/verifyplot.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/panelstack.h"
#include "platform/twips.h"

namespace eqwizard {

namespace {
// Widget origins go through the same pixel-to-twip conversion as the cursor in TrackPointer, so
// the two can be compared directly.
QPointF ScreenTwips(const QWidget* w) {
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    return {Platform::PxToTwips(p.x()), Platform::PxToTwips(p.y())};
}

// The grid's wheel rectangle: inside its frame, below its title row and (unless fullHeight)
// above its button row.
bool HitGrid(const QWidget* grid, qint32 x, qint32 y, bool fullHeight) {
    const QPointF at = ScreenTwips(grid);
    const double left = at.x() + 105;
    const double right = left + UiLayout::Width(grid) - 45;
    // For example, a grid 3000 twips high at y 1000 takes the wheel from y 1450 to 3850, or to
    // 4450 with fullHeight.
    const double top = at.y() + 450;
    const double bottom = top + UiLayout::Height(grid) - (fullHeight ? 0 : 600);
    return x >= left && x <= right && y >= top && y <= bottom;
}

}  // namespace

// The rectangle is measured anew at each tick, because the window can move between ticks. The 320
// twips on the right take in the scroll bar beside the viewport, so the wheel works over the bar
// too.
void PointerTracker::SetPanelRect(const QWidget* viewport) {
    const QPointF at = ScreenTwips(viewport);
    PanelRect.Left = qint32(std::lround(at.x()));
    PanelRect.Top = qint32(std::lround(at.y()));
    PanelRect.Right = qint32(std::lround(at.x() + UiLayout::Width(viewport) + 320));
    PanelRect.Bottom = qint32(std::lround(at.y() + UiLayout::Height(viewport)));
}

void PointerTracker::SetPlotRect(const QWidget* plot) {
    const QPointF at = ScreenTwips(plot);
    PlotRect.Left = float(at.x());
    PlotRect.Right = float(at.x() + UiLayout::Width(plot));
    PlotRect.Top = float(at.y());
    PlotRect.Bottom = float(at.y() + UiLayout::Height(plot));
}

bool PointerTracker::InPanel(qint32 x, qint32 y) const {
    return x >= PanelRect.Left && x <= PanelRect.Right && y >= PanelRect.Top &&
           y <= PanelRect.Bottom;
}

bool PointerTracker::InPlot(qint32 x, qint32 y) const {
    return x >= PlotRect.Left && x <= PlotRect.Right && y >= PlotRect.Top && y <= PlotRect.Bottom;
}

namespace {

constexpr int kScrollEndMs = 1000;
constexpr double kCollapsedMax = 500;
constexpr int kMinRowsForWheel = 6;  // last used row index above 4

// A grid may take the wheel when it has six rows in use, is shown and lies inside a panel frame
// that is open.
bool GridEligible(const QWidget* grid, qint32 rowsInUse, const QWidget* panel,
                  const QWidget* subFrame) {
    // A missing grid or panel counts as not eligible; the caller's && then skips HitGrid, which
    // would dereference the null grid.
    if (!grid || !panel) return false;
    // isHidden tells only whether the frame itself was hidden, not whether one of its parents is.
    if (subFrame && subFrame->isHidden()) return false;
    // A panel of 500 twips or less counts as collapsed, so its grid cannot take the wheel even
    // though the grid widget still exists.
    if (UiLayout::Height(panel) <= kCollapsedMax) return false;
    return rowsInUse >= kMinRowsForWheel;
}

// The cast yields null for a null pointer as well as for another widget class; either way the grid
// is not eligible.
bool GridEligible(const QWidget* grid, const QWidget* panel, const QWidget* subFrame) {
    const auto* g = qobject_cast<const GridTab*>(grid);
    return g && GridEligible(grid, g->RowsInUse(), panel, subFrame);
}

}  // namespace

PointerTracker::PointerTracker(Parts parts) : m_parts(parts) {
    connect(&TimerCheckScroll, &QTimer::timeout, this, &PointerTracker::TimerCheckScroll_Timer);
}

// The timer is not single-shot, so it has to be stopped here or it would fire every second.
void PointerTracker::TimerCheckScroll_Timer() {
    TimerCheckScroll.stop();
    PanelScrollBusy = false;
}

// Position and tick count are updated on every call; the rest depends on the page shown, and pages
// other than 1 to 3 leave the flags as they were.
void PointerTracker::TrackPointer() {
    ++PointerTicks;
    const QPoint cursor = QCursor::pos();
    PointerX = qint32(std::lround(Platform::PxToTwips(cursor.x())));
    PointerY = qint32(std::lround(Platform::PxToTwips(cursor.y())));
    // Until ResultIntake has finished its first plot refresh no plot or panel is touched.
    if (!m_parts.Intake.PlotsReadoutReady) return;
    const qint32 x = PointerX, y = PointerY;
    const qint16 page = WizardNavigation::CurrentPage;
    const qint16 view = m_parts.PlotState.PlotViewIndex;
    // Plots the pointer is not over lose their read-out; a plot left out of the view is tested
    // against the rectangle of the plot before it.
    const auto hideReadouts = [&](const auto& plots, const auto& hide) {
        // With view 0 only plot 0 is measured, so plots 1 and 2 lose their read-outs exactly when
        // the pointer is off plot 0. The loop must run upwards for this, as PlotRect carries over
        // from one pass to the next.
        for (int i = 0; i < 3; ++i) {
            if (i <= view) SetPlotRect(plots[std::size_t(i)]);
            if (!InPlot(x, y)) hide(i);
        }
    };
    if (page == 1) {
        // On this page the wheel flag is set but MouseWheel returns early, so nothing scrolls.
        SetPanelRect(m_parts.Stacks.FrameParamFixMeasure);
        WheelOnPanels = InPanel(x, y);
        hideReadouts(m_parts.MeasurePlots, [this](int i) {
            if (auto* plot = qobject_cast<ReviewPlot*>(m_parts.MeasurePlots[std::size_t(i)]))
                plot->hideLabelShowAxis();
        });
    } else if (page == 2) {
        SetPanelRect(m_parts.Stacks.FrameParamFix);
        struct Target {
            bool* Flag;
            QWidget* Grid;
            QWidget* Panel;
            QWidget* SubFrame;
        };
        // The order is the priority when more than one grid is hit, and MouseWheel lists the grids
        // in the same order. The table is built at each tick because the grid pointers are filled
        // in only when their pages are built. A null SubFrame means the panel has no inner frame
        // to test.
        const Target targets[8] = {
            {&WheelOnGridAEQMagn, m_parts.PanelLayout.GridAEQMagn, m_parts.Stacks.FrameParam[4],
             m_parts.PanelLayout.FrameMagn},
            {&WheelOnGridAEQPhase, m_parts.PanelLayout.GridAEQPhase, m_parts.Stacks.FrameParam[4],
             m_parts.PanelLayout.FramePhase},
            {&WheelOnGridIIRAeq, m_parts.PanelLayout.GridIIRAeq, m_parts.Stacks.FrameParam[4],
             m_parts.PanelLayout.FrameIir},
            {&WheelOnGridEQpostTarget, m_parts.GridEQpostTarget, m_parts.Stacks.FrameParam[5],
             nullptr},
            {&WheelOnGridEQTarget, m_parts.GridEQTarget, m_parts.Stacks.FrameParam[3], nullptr},
            {&WheelOnGridTargetSeg, m_parts.GridTargetSeg, m_parts.Stacks.FrameParam[3], nullptr},
            {&WheelOnGridSmoothMagn, m_parts.GridSmoothMagn, m_parts.Stacks.FrameParam[2], nullptr},
            {&WheelOnGridSmoothPhase, m_parts.GridSmoothPhase, m_parts.Stacks.FrameParam[2],
             nullptr},
        };
        // Leaving the panel area clears every flag at once, even while a panel scroll is still
        // busy.
        if (!InPanel(x, y)) {
            WheelOnPanels = false;
            for (const Target& t : targets) *t.Flag = false;
        } else {
            // While the stack is being scrolled the flags keep their last values. They were clear
            // when the stack had the wheel, so a grid moving under a resting pointer does not
            // catch the next step.
            if (!PanelScrollBusy)
                for (const Target& t : targets)
                    *t.Flag =
                        GridEligible(t.Grid, t.Panel, t.SubFrame) && HitGrid(t.Grid, x, y, false);
            // Leaves at most one grid flag set, the first in table order, and gives the wheel to
            // the stack only when no grid has it. The stack and a grid therefore never scroll on
            // the same step.
            bool taken = false;
            for (const Target& t : targets) {
                if (taken) *t.Flag = false;
                else taken = *t.Flag;
            }
            WheelOnPanels = !taken;
        }
        hideReadouts(m_parts.DesignPlots,
                     [this](int i) { m_parts.DesignPlots[std::size_t(i)]->hideLabelShowAxis(); });
    } else if (page == 3) {
        SetPanelRect(m_parts.Stacks.FrameParamFixListen);
        if (!InPanel(x, y)) {
            WheelOnPanels = false;
            WheelOnGridTabSession = false;
        } else {
            // Rows are counted from the session panel's last used index: MaxRow 5 gives 6 rows,
            // just enough for the wheel, while MaxRow 4 gives 5 and leaves it to the stack.
            if (!PanelScrollBusy)
                WheelOnGridTabSession = GridEligible(m_parts.GridTabSession,
                                                     m_parts.Sessions->SessionFileRows.MaxRow + 1,
                                                     m_parts.Stacks.FrameParamListen[1], nullptr) &&
                                        HitGrid(m_parts.GridTabSession, x, y, true);
            WheelOnPanels = !WheelOnGridTabSession;
        }
        // The verify and listen plots share this page, so only the set on show is tested.
        if (m_parts.Listen.VerifyViewOn)
            hideReadouts(m_parts.VerifyPlots, [this](int i) {
                m_parts.VerifyPlots[std::size_t(i)]->hideLabelShowAxis();
            });
        else
            hideReadouts(m_parts.ListenPlots, [this](int i) {
                m_parts.ListenPlots[std::size_t(i)]->hideLabelShowAxis();
            });
    }
}

void PointerTracker::MouseWheel(qint32& MouseKeys, qint32& Rotation, qint32& Xpos, qint32& Ypos) {
    Q_UNUSED(MouseKeys);
    Q_UNUSED(Xpos);
    Q_UNUSED(Ypos);
    // A rotation of zero counts as up.
    const bool up = Rotation >= 0;
    const qint16 page = WizardNavigation::CurrentPage;
    if (page != 2 && page != 3) return;
    PaintedScrollBar* s = page == 2 ? m_parts.Stacks.DesignScroll : m_parts.Stacks.ListenScroll;
    // With the scroll bar hidden the stack does not move and the busy state is not entered.
    if (!s->isHidden() && WheelOnPanels) {
        // Each step restarts the full 1000 ms, so the busy state ends one second after the last
        // step, not after the first. This also holds for steps at either end of the range, where
        // the value no longer changes.
        TimerCheckScroll.stop();
        PanelScrollBusy = true;
        TimerCheckScroll.setInterval(kScrollEndMs);
        TimerCheckScroll.start();
        qint32 v = s->ScrollValue();
        const qint32 before = v;
        // Steps of 2 are clamped to the range: from 1 a step up gives 0, and one below the maximum
        // a step down gives the maximum.
        if (up && v > 0)
            v = std::max(v - 2, 0);
        else if (!up && v < s->ScrollMax())
            v = std::min(v + 2, s->ScrollMax());
        // The panels are laid out again only when the value has moved, and after the bar holds the
        // new value.
        if (v != before) {
            s->ScrollValue(v);
            if (page == 2)
                m_parts.Stacks.RestackPanels();
            else
                m_parts.Stacks.RestackPanelsListen();
        }
    }
    QWidget* grid = nullptr;
    if (page == 2) {
        const std::pair<bool, QWidget*> order[8] = {
            {WheelOnGridAEQMagn, m_parts.PanelLayout.GridAEQMagn},
            {WheelOnGridAEQPhase, m_parts.PanelLayout.GridAEQPhase},
            {WheelOnGridIIRAeq, m_parts.PanelLayout.GridIIRAeq},
            {WheelOnGridEQpostTarget, m_parts.GridEQpostTarget},
            {WheelOnGridEQTarget, m_parts.GridEQTarget},
            {WheelOnGridTargetSeg, m_parts.GridTargetSeg},
            {WheelOnGridSmoothMagn, m_parts.GridSmoothMagn},
            {WheelOnGridSmoothPhase, m_parts.GridSmoothPhase}};
        // TrackPointer leaves at most one flag set, so the first match is the only one.
        for (const auto& [on, g] : order)
            if (on) {
                grid = g;
                break;
            }
    } else if (WheelOnGridTabSession) {
        grid = m_parts.GridTabSession;
    }
    // The grid may be of either class, so both casts are tried; a null grid fails both and nothing
    // scrolls.
    if (auto* g = qobject_cast<GridTab*>(grid)) g->ChangeVScroll(up ? -1 : 1);
    else if (auto* f = qobject_cast<GridTabFile*>(grid)) f->ChangeVScroll(up ? -1 : 1);
}

}  // namespace eqwizard
