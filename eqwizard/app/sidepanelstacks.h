// eqwizard/app/sidepanelstacks.h — SidePanelStacks: the side panel stacks of the measure, design
// and listen pages: built with their viewports, panels and scroll bars, registered from the start
// state, a panel opened or closed by its icon or title, scrolled, and re-stacked.
#pragma once
#include <QObject>
#include <array>
#include <memory>

class QLabel;
class QWidget;
class PaintedScrollBar;

namespace eqwizard {

class DesignPanelLayout;
class PageSwitcher;
class PanelStack;
struct DesignPageStart;

class SidePanelStacks : public QObject {
    Q_OBJECT
public:
    // The stacks of pages 1..3 of pages; a toggled design panel 2 is laid out by panelLayout,
    // and the keyboard focus a closed panel took goes to the page through pages (made before
    // this part: hence a reference to the pointer).
    SidePanelStacks(const std::array<QWidget*, 4>& pages, DesignPanelLayout& panelLayout,
                    const std::unique_ptr<PageSwitcher>& pageSwitcher);
    ~SidePanelStacks() override;

    // The three stacks, their panels registered closed until the start state gives their table.
    void Build();
    // The start state's open panels and heights registered, the icons showing "-" or "+".
    void RegisterStartPanels(const DesignPageStart& start);

    void RestackPanels();
    void RestackPanelsMeasure();
    void RestackPanelsListen();
    // Toggles design-page panel Index (icon click or title double-click) and re-stacks.
    void ImageWinOpen_Click(int Index);
    void ImageWinOpenMeasure_Click(int Index);
    // Opens or closes listen panel Index (icon click or title double click).
    void ImageWinOpenListen_Click(int Index);
    // After panel index of stack opened or closed, with before the focus widget ahead of it.
    void FocusAfterPanelToggle(const PanelStack& stack, int index, QWidget* before);
    // A scroll step of page 1..3's panel stack (the value is taken over), or a thumb drag.
    void PanelScroll_ValueChanged(int page, qint32 Value);
    void PanelScroll_ValueScrollChanged(int page);

    // Panel stacks of pages 1..3: viewport, moving container, panels, scroll bar.
    QWidget* FrameParamFixMeasure = nullptr;
    QWidget* FrameParamFix = nullptr;
    QWidget* FrameParamFixListen = nullptr;
    QWidget* FrameParamMovableMeasure = nullptr;
    QWidget* FrameParamMovable = nullptr;
    QWidget* FrameParamMovableListen = nullptr;
    std::array<QWidget*, 3> FrameParamMeasure{};
    std::array<QWidget*, 6> FrameParam{};
    std::array<QWidget*, 2> FrameParamListen{};
    std::array<QLabel*, 6> LabelParamTitle{};
    std::array<QLabel*, 6> ImageWinOpen{};
    std::array<QLabel*, 3> LabelParamTitleMeasure{};
    std::array<QLabel*, 3> ImageWinOpenMeasure{};
    std::array<QLabel*, 2> LabelParamTitleListen{};
    std::array<QLabel*, 2> ImageWinOpenListen{};
    PaintedScrollBar* MeasureScroll = nullptr;
    PaintedScrollBar* DesignScroll = nullptr;
    PaintedScrollBar* ListenScroll = nullptr;
    std::unique_ptr<PanelStack> MeasurePanels, DesignPanels, ListenPanels;

signals:
    // A stack's scroll bar came or went: the window lays out the page again.
    void PlotLayoutNeeded();

protected:
    // Panel toggles: a click on the icon or a double click on the title.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<PanelStack> MakePanelStack(QWidget* page, int panels, QWidget*& viewport,
                                               QWidget*& mobile, PaintedScrollBar*& scroll,
                                               QWidget** frames, QLabel** titles, QLabel** icons);

    const std::array<QWidget*, 4>& m_pages;
    DesignPanelLayout& m_panelLayout;
    const std::unique_ptr<PageSwitcher>& m_pageSwitcher;
};

}  // namespace eqwizard
