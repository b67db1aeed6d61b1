/*
 * Stacks collapsible panels in a moving frame and decides whether that frame must scroll inside
 * its viewport. RegisterPanel fills the descriptors, which LayoutPanel later reads to size and
 * place each panel. RestackPanels runs the whole chain: panels first, then the moving frame's
 * height, then the scroll decision and the surrounding controls. Scrolling remembers the last
 * decision, so the window's layout routine runs when the mode changes and not on each pass.
 */
#include "eqwizard/widgets/panelstack.h"

#include <QDebug>
#include <QLabel>
#include <cmath>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/kitgeom.h"

namespace eqwizard {

using namespace KitGeom;
using UiLayout::Height;
using UiLayout::Left;
using UiLayout::Top;
using UiLayout::Width;

// Table is declared before m_c, so it takes its size from the controls before they are moved away.
PanelStack::PanelStack(PanelStackControls controls, bool scrolling)
    : Table(controls.Panels.size()), Scrolling(scrolling), m_c(std::move(controls)) {}

// Sets no top or height: these wait for the next LayoutPanel or RestackPanels.
bool PanelStack::RegisterPanel(int index, qint16 state, bool visible, float width,
                               float closedHeight, float openHeight, float left,
                               const QString& caption) {
    if (index < 0 || index >= int(Table.size())) return false;
    PanelDescriptor& d = Table[index];
    d.Left = left;
    d.Height[0] = closedHeight;
    d.Height[1] = openHeight;
    d.Width = width;
    d.State = state;
    d.Visible = visible;
    d.Caption = caption;
    const PanelControls& p = m_c.Panels[index];
    SetLeft(p.Frame, left);
    SetLeft(p.Shape, 0);
    SetTop(p.Shape, 0);
    if (p.Title->text() != caption) p.Title->setText(caption);
    SetShown(p.Frame, visible);
    return true;
}

bool PanelStack::LayoutPanel(int index) {
    if (index < 0 || index >= int(Table.size())) return false;
    const PanelDescriptor& d = Table[index];
    // State indexes the two-element Height array, and Table is public, so the value is checked on
    // each call.
    if (d.State != 0 && d.State != 1) return false;
    const PanelControls& p = m_c.Panels[index];
    // The width comes from the moving frame, not from the descriptor. At 3000 twips the title is
    // 2940 wide, and an icon 200 wide starts at 2940 - 200 + 15 = 2755. The title must be sized
    // before the icon, which reads its width.
    SetWidth(p.Frame, Width(m_c.Movable));
    const double w = Width(p.Frame);
    SetTop(p.Title, 0);
    SetLeft(p.Title, 15);
    SetWidth(p.Title, w - 60);
    SetHeight(p.Title, kTitleHeight);
    SetTop(p.Icon, (kTitleHeight - Height(p.Icon)) / 2);
    // The icon's right edge lines up with the title label's.
    SetLeft(p.Icon, Width(p.Title) - Width(p.Icon) + 15);
    SetWidth(p.Shape, w);
    SetHeight(p.Frame, d.Height[d.State]);
    // A closed panel shows its title row only: its other controls are hidden, so neither the
    // pointer nor the keyboard reaches what the panel's edge cuts off.
    for (QWidget* child : p.Frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == p.Title || child == p.Icon || child == p.Shape) continue;
        if (d.State == 1)
            Unfold(child);
        else
            Fold(child);
    }
    SetHeight(p.Shape, Height(p.Frame));
    SetTop(p.Shape, 0);
    if (index == 0) {
        SetTop(p.Frame, 0);
    } else {
        const QWidget* prev = m_c.Panels[index - 1].Frame;
        // The top depends on where the previous panel stands now, so that one must be laid out
        // first. A predecessor at 0 with height 240 puts this panel at 270.
        SetTop(p.Frame, Top(prev) + Height(prev) + 30);
    }
    return true;
}

void PanelStack::RestackPanels() {
    const int n = int(Table.size());
    if (n == 0) return;
    for (int i = 0; i < n; ++i) LayoutPanel(i);
    const QWidget* last = m_c.Panels[n - 1].Frame;
    SetHeight(m_c.Movable, Top(last) + Height(last) + 30);

    bool changed = false;
    const double mobileHeight = Height(m_c.Movable);
    const double viewportHeight = Height(m_c.Viewport);
    double x = 0;
    double outerWidth = 0;
    if (mobileHeight > viewportHeight) {
        if (!Scrolling) {
            Scrolling = true;
            m_c.Scroll->show();
            changed = true;
        }
        // Enough steps of 135 twips that the last one reaches the bottom of the stack.
        const qint32 max = qint32(std::ceil((mobileHeight - viewportHeight) / kStep));
        // A stack of 3000 in a viewport of 2000 gives ceil(1000 / 135) = 8 steps.
        m_c.Scroll->ScrollMax(max);
        // Closing panels shortens the range; an old value beyond it would leave the stack scrolled
        // past its end.
        if (m_c.Scroll->ScrollValue() > max) m_c.Scroll->ScrollValue(max);
        outerWidth = Width(m_c.Scroll) + Width(m_c.Viewport) + 100;
        m_c.Scroll->raise();
        m_c.TabStrip->show();
        m_c.TabStrip->raise();
        x = Width(m_c.TabStrip);
    } else {
        if (Scrolling) {
            Scrolling = false;
            m_c.Scroll->ScrollValue(0);
            m_c.Scroll->hide();
            changed = true;
        }
        m_c.TabStrip->hide();
        x = 60;
        outerWidth = Width(m_c.Viewport) + 60;
    }
    // Runs after the value has been clamped or reset: value 2 puts the frame at -270, value 0 at
    // the top.
    SetTop(m_c.Movable, -kStep * m_c.Scroll->ScrollValue());
    SetWidth(m_c.OuterBorder, outerWidth);
    SetLeft(m_c.OuterBorder, x + 30);
    SetLeft(m_c.Viewport, x + 60);
    SetLeft(m_c.Scroll, Left(m_c.Viewport) + Width(m_c.Viewport) + 30);
    SetHeight(m_c.OuterBorder, Height(m_c.SideFrame));
    SetWidth(m_c.SideFrame, outerWidth + (Scrolling ? 240 : 90));

    // By now the flag and all positions are up to date, so the routine can read the new state.
    if (changed) {
        if (LayoutRoutine)
            LayoutRoutine();
        else
            qWarning("eqwizard: panel stack without a layout routine");
    }
    if (!Scrolling) return;
    // Converts the scroll offset to the moving frame's own coordinates. With the frame at -270, an
    // open panel at 0 is passed over and one at 270 or lower down qualifies. If none does, no
    // highlight call is made.
    const double viewTop = -Top(m_c.Movable);
    for (int i = 0; i < n; ++i) {
        if (Table[i].State == 1 && Top(m_c.Panels[i].Frame) >= viewTop) {
            if (HighlightTab)
                HighlightTab(i);
            else
                qWarning("eqwizard: panel stack without a tab highlight");
            return;
        }
    }
}

}  // namespace eqwizard
