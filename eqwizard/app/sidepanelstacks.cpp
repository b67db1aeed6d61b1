/*
 * Builds the collapsible panel stacks beside the measure, design and listen pages and keeps their
 * open state, icons, scroll position and keyboard focus in step. Build() has to run first: it
 * makes the widgets and the PanelStack objects that toggling, scrolling and re-stacking
 * dereference. RegisterStartPanels() then replaces the closed placeholder panels with the start
 * state. A click arrives in the event filter, which calls the page's toggle method; that flips the
 * panel's State and icon, re-stacks, and moves the focus if needed. Scroll bar signals end in the
 * same re-stack methods.
 */
#include "eqwizard/app/sidepanelstacks.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <utility>

#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/app/designpanellayout.h"
#include "eqwizard/app/designstart.h"
#include "eqwizard/app/pageswitcher.h"
#include "eqwizard/widgets/panelstack.h"
#include "platform/scrolledview.h"

namespace eqwizard {

namespace {

constexpr double kMinAreaHeight = 9390;
constexpr double kViewportWidth = DesignPanelLayout::kPanelWidth;
constexpr double kScrollWidth = 165;
constexpr double kPanelClosed = DesignPanelLayout::kPanelClosed;
// The side frame is 240 wider than the panel outline, which starts 30 right of the tab strip:
// a strip wider than 210 would push the outline and the scroll bar past the frame's edge.
constexpr double kTabStripWidth = 210;

// Opens panel Index of stack when closed and closes it when open, its icon showing "-" or "+";
// false for an Index out of range.
template <std::size_t N>
bool FlipPanel(PanelStack& stack, const std::array<QLabel*, N>& icons, int Index) {
    // The icon count N is the only bound checked, so the stack's Table must hold at least N
    // panels.
    if (Index < 0 || Index >= int(N)) return false;
    PanelDescriptor& d = stack.Table[std::size_t(Index)];
    // State is 1 for open and 0 for closed, so an open panel gives 1 - 1 = 0 and its icon then
    // shows "+".
    d.State = qint16(1 - d.State);
    icons[std::size_t(Index)]->setText(d.State == 1 ? QStringLiteral("-") : QStringLiteral("+"));
    return true;
}

}  // namespace

// Only references are kept. The page widgets are read in Build() and the page switcher when a
// toggle hands over the focus, so both may be filled in after construction, but must outlive this
// object.
SidePanelStacks::SidePanelStacks(const std::array<QWidget*, 4>& pages,
                                 DesignPanelLayout& panelLayout,
                                 const std::unique_ptr<PageSwitcher>& pageSwitcher)
    : m_pages(pages), m_panelLayout(panelLayout), m_pageSwitcher(pageSwitcher) {}

// Defined here because the header only forward-declares PanelStack, and the unique_ptr members
// need the complete type to delete it.
SidePanelStacks::~SidePanelStacks() = default;

// Writes the new widgets through the reference and array parameters: frames and titles need room
// for at least panels entries, as does icons unless it is null. The widgets belong to their Qt
// parents, from page downwards; the returned stack belongs to the caller.
std::unique_ptr<PanelStack> SidePanelStacks::MakePanelStack(QWidget* page, int panels,
                                                            QWidget*& viewport, QWidget*& mobile,
                                                            PaintedScrollBar*& scroll,
                                                            QWidget** frames, QLabel** titles,
                                                            QLabel** icons) {
    PanelStackControls c;
    c.SideFrame = page;
    c.OuterBorder = new QWidget(page);
    viewport = new QWidget(page);
    UiLayout::Place(viewport, 60, 30, kViewportWidth, kMinAreaHeight - 675);
    // Qt clips a child to its parent, so the panels scroll by moving this container up inside the
    // fixed viewport.
    mobile = new QWidget(viewport);
    UiLayout::Place(mobile, 0, 0, kViewportWidth, 1000);
    scroll = new PaintedScrollBar(page);
    Platform::MarkScrolledView(viewport, scroll);
    UiLayout::Place(scroll, 0, 30, kScrollWidth, 1000);
    scroll->hide();
    c.TabStrip = new QWidget(page);
    UiLayout::Place(c.TabStrip, 0, 30, kTabStripWidth, 1000);
    c.TabStrip->hide();
    c.Viewport = viewport;
    c.Movable = mobile;
    c.Scroll = scroll;
    for (int i = 0; i < panels; ++i) {
        PanelControls p;
        p.Frame = new QWidget(mobile);
        p.Shape = new QWidget(p.Frame);
        p.Title = new QLabel(p.Frame);
        UiLayout::Place(p.Title, 15, 15, kViewportWidth - 60, 210);
        // Made after the title, so Qt stacks it on top: where the two overlap (15 to 210 from the
        // left) the mouse events go to the icon.
        auto* icon = new QLabel(p.Frame);
        UiLayout::Place(icon, 0, 15, 210, 210);
        // A plain QLabel has no click signal, so this object watches the mouse events of both
        // labels.
        icon->installEventFilter(this);
        p.Title->installEventFilter(this);
        p.Icon = icon;
        frames[i] = p.Frame;
        titles[i] = p.Title;
        if (icons) icons[i] = icon;
        c.Panels.push_back(p);
    }
    // The controls are moved into the stack, so they have to be complete by now; c must not be
    // used after this.
    auto stack = std::make_unique<PanelStack>(std::move(c), false);
    stack->LayoutRoutine = [this] { emit PlotLayoutNeeded(); };
    // A placeholder until the tab strips are built and put their own callback here, so that the
    // stack has something to call before then.
    stack->HighlightTab = [](int) {};
    return stack;
}

void SidePanelStacks::Build() {
    QLabel* misTitles[3] = {};
    MeasurePanels =
        MakePanelStack(m_pages[1], 3, FrameParamFixMeasure, FrameParamMovableMeasure, MeasureScroll,
                       FrameParamMeasure.data(), misTitles, ImageWinOpenMeasure.data());
    for (int i = 0; i < 3; ++i) LabelParamTitleMeasure[std::size_t(i)] = misTitles[i];
    DesignPanels = MakePanelStack(m_pages[2], 6, FrameParamFix, FrameParamMovable, DesignScroll,
                                  FrameParam.data(), LabelParamTitle.data(), ImageWinOpen.data());
    ListenPanels = MakePanelStack(m_pages[3], 2, FrameParamFixListen, FrameParamMovableListen,
                                  ListenScroll, FrameParamListen.data(),
                                  LabelParamTitleListen.data(), ImageWinOpenListen.data());
    // The page number is captured by value because the handlers run long after the loop has ended;
    // it selects the stack to re-stack.
    for (int page = 1; page <= 3; ++page) {
        PaintedScrollBar* s = page == 1 ? MeasureScroll : page == 2 ? DesignScroll : ListenScroll;
        connect(s, &PaintedScrollBar::ValueChanged, this,
                [this, page](qint32 v) { PanelScroll_ValueChanged(page, v); });
        connect(s, &PaintedScrollBar::ValueScrollChanged, this,
                [this, page] { PanelScroll_ValueScrollChanged(page); });
    }
    // Registered closed until the start state gives their table.
    for (PanelStack* stack : {MeasurePanels.get(), DesignPanels.get(), ListenPanels.get()})
        for (int i = 0; i < int(stack->Table.size()); ++i)
            stack->RegisterPanel(i, 0, true, float(kViewportWidth), float(kPanelClosed),
                                 float(kPanelClosed), 0, QString());
}

void SidePanelStacks::RegisterStartPanels(const DesignPageStart& d) {
    // The closed height is the same for every panel; only the open flag, the open height and the
    // caption come from the start state.
    const auto reg = [](PanelStack& stack, int i, const PanelStart& p) {
        stack.RegisterPanel(i, p.Open, true, float(kViewportWidth), float(kPanelClosed),
                            p.OpenHeight, 0, p.Caption);
    };
    for (int i = 0; i < 6; ++i) {
        reg(*DesignPanels, i, d.DesignPanels[std::size_t(i)]);
        ImageWinOpen[std::size_t(i)]->setText(d.DesignPanels[std::size_t(i)].Open ? "-" : "+");
    }
    for (int i = 0; i < 3; ++i) {
        reg(*MeasurePanels, i, d.MeasurePanels[std::size_t(i)]);
        ImageWinOpenMeasure[std::size_t(i)]->setText(d.MeasurePanels[std::size_t(i)].Open ? "-"
                                                                                          : "+");
    }
    for (int i = 0; i < 2; ++i) {
        reg(*ListenPanels, i, d.ListenPanels[std::size_t(i)]);
        ImageWinOpenListen[std::size_t(i)]->setText(d.ListenPanels[std::size_t(i)].Open ? "-"
                                                                                        : "+");
    }
}

bool SidePanelStacks::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    // Icons react to a single release, titles only to a double click. Label pointers that are
    // still null before Build() match nothing, as watched is a real object.
    for (int i = 0; i < 6; ++i)
        if ((watched == ImageWinOpen[std::size_t(i)] && t == QEvent::MouseButtonRelease) ||
            (watched == LabelParamTitle[std::size_t(i)] && t == QEvent::MouseButtonDblClick))
            ImageWinOpen_Click(i);
    for (int i = 0; i < 3; ++i)
        if ((watched == ImageWinOpenMeasure[std::size_t(i)] && t == QEvent::MouseButtonRelease) ||
            (watched == LabelParamTitleMeasure[std::size_t(i)] && t == QEvent::MouseButtonDblClick))
            ImageWinOpenMeasure_Click(i);
    for (int i = 0; i < 2; ++i)
        if ((watched == ImageWinOpenListen[std::size_t(i)] && t == QEvent::MouseButtonRelease) ||
            (watched == LabelParamTitleListen[std::size_t(i)] && t == QEvent::MouseButtonDblClick))
            ImageWinOpenListen_Click(i);
    // The base class returns false, so the label still receives the event after a toggle.
    return QObject::eventFilter(watched, event);
}

void SidePanelStacks::RestackPanels() { DesignPanels->RestackPanels(); }
void SidePanelStacks::RestackPanelsMeasure() { MeasurePanels->RestackPanels(); }
void SidePanelStacks::RestackPanelsListen() { ListenPanels->RestackPanels(); }

void SidePanelStacks::ImageWinOpen_Click(int Index) {
    // Read before the toggle: re-stacking can take the focus away from a box in the closing panel,
    // and the change is only seen by comparing with this.
    QWidget* const focus = QApplication::focusWidget();
    if (!FlipPanel(*DesignPanels, ImageWinOpen, Index)) return;
    if (Index == 2)
        m_panelLayout.LayoutTargetPanel();  // it re-stacks
    else
        RestackPanels();
    FocusAfterPanelToggle(*DesignPanels, Index, focus);
}

void SidePanelStacks::ImageWinOpenListen_Click(int Index) {
    QWidget* const focus = QApplication::focusWidget();
    if (!FlipPanel(*ListenPanels, ImageWinOpenListen, Index)) return;
    RestackPanelsListen();
    FocusAfterPanelToggle(*ListenPanels, Index, focus);
}

void SidePanelStacks::ImageWinOpenMeasure_Click(int Index) {
    QWidget* const focus = QApplication::focusWidget();
    if (!FlipPanel(*MeasurePanels, ImageWinOpenMeasure, Index)) return;
    RestackPanelsMeasure();
    FocusAfterPanelToggle(*MeasurePanels, Index, focus);
}

// The before pointer is only compared, never dereferenced, so it may be null when nothing had the
// focus.
void SidePanelStacks::FocusAfterPanelToggle(const PanelStack& stack, int index, QWidget* before) {
    // A closed panel took the focus with it (Qt passed it on along the focus chain) or keeps it
    // in a box now out of sight: the page takes it.
    const auto& panels = stack.Controls().Panels;
    const std::size_t i = std::size_t(index);
    QWidget* const frame = i < panels.size() ? panels[i].Frame : nullptr;
    QWidget* const now = QApplication::focusWidget();
    // Focus inside the panel counts only after closing; a panel just opened may keep the focus in
    // one of its boxes.
    const bool closed = i < stack.Table.size() && stack.Table[i].State == 0;
    if (now != before || (closed && frame && now && frame->isAncestorOf(now)))
        m_pageSwitcher->FocusPage();
}

void SidePanelStacks::PanelScroll_ValueChanged(int page, qint32 Value) {
    PaintedScrollBar* s = page == 1 ? MeasureScroll : page == 2 ? DesignScroll : ListenScroll;
    // The bar takes the value before the re-stack, so that the layout runs with the new position.
    // A thumb drag enters at the next method and skips this step.
    s->ScrollValue(Value);
    PanelScroll_ValueScrollChanged(page);
}

// A page without a stack, such as 0, is ignored.
void SidePanelStacks::PanelScroll_ValueScrollChanged(int page) {
    if (page == 1)
        RestackPanelsMeasure();
    else if (page == 2)
        RestackPanels();
    else if (page == 3)
        RestackPanelsListen();
}

}  // namespace eqwizard
