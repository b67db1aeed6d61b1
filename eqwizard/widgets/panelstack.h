// eqwizard/widgets/panelstack.h — one page's column of collapsible parameter panels: the panel
// descriptors, the scrolling flag, and the register, lay-out and re-stack operations on the
// page's controls. The window owns the controls; it hands them over once.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class PaintedScrollBar;
class QWidget;

namespace eqwizard {

struct PanelDescriptor {
    float Width = 0;
    float Height[2] = {0, 0};  // closed (0) and open (1)
    float Left = 0;
    qint16 State = 0;          // 0 closed, 1 open: indexes Height
    bool Visible = false;
    QString Caption;
};

// The window's controls of one panel.
struct PanelControls {
    QWidget* Frame = nullptr;
    QLabel* Title = nullptr;
    QWidget* Icon = nullptr;   // open/close icon
    QWidget* Shape = nullptr;  // border shape
};

// The window's controls of one page's stack.
struct PanelStackControls {
    std::vector<PanelControls> Panels;
    QWidget* Movable = nullptr;      // moving frame holding the panels
    QWidget* Viewport = nullptr;     // fixed frame around the moving one
    PaintedScrollBar* Scroll = nullptr;
    QWidget* OuterBorder = nullptr;  // around viewport and scroll bar
    QWidget* TabStrip = nullptr;     // holds the page's rotated tabs
    QWidget* SideFrame = nullptr;    // the page's side frame
};

class PanelStack {
public:
    static constexpr double kStep = 135;  // twips the stack moves per scroll step
    static constexpr double kTitleHeight = 240;  // twips of a panel's title row

    // scrolling: the flag before the first re-stack.
    PanelStack(PanelStackControls controls, bool scrolling);

    // The window's layout routine, run once when the scrolling flag flips, and its tab
    // highlight (tab i selected, the page's others not). Set by the window that owns the page.
    std::function<void()> LayoutRoutine;
    std::function<void(int)> HighlightTab;

    // Stores descriptor index and applies left, caption and visibility; false for an index
    // outside the page's panels.
    bool RegisterPanel(int index, qint16 state, bool visible, float width, float closedHeight,
                       float openHeight, float left, const QString& caption);
    // Places panel index under its predecessor at the height its State selects; false for an
    // index outside the panels or a State other than 0 or 1.
    bool LayoutPanel(int index);
    // Lays out every panel, sizes the moving frame, switches scrolling on or off, positions the
    // stack for the scroll value and highlights the tab of the first open panel in view.
    void RestackPanels();

    std::vector<PanelDescriptor> Table;
    bool Scrolling = false;
    const PanelStackControls& Controls() const { return m_c; }

private:
    PanelStackControls m_c;
};

}  // namespace eqwizard
