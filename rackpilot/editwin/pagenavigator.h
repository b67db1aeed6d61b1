// rackpilot/editwin/pagenavigator.h — PageNavigator: which of the edit window's ten pages shows
// (0..3 inputs, 4..7 outputs, 8 level, 9 routing), the page frames and the standby cover over
// them, the output page's EQ view, and the page bar and block-title clicks that switch pages.
#pragma once
#include <QtGlobal>
#include <array>

struct EditWindowControls;
class PlotDock;

class PageNavigator {
public:
    PageNavigator(EditWindowControls& c, PlotDock& dock) : m_c(c), m_dock(dock) {}

    // The page bar, the strips' block titles and the EQ view buttons connected to the pages.
    void ConnectPageControls();
    void ChangePages(qint16 idx, qint16 nPg);
    // Page frame 0..2 (channel, level, routing) shown on top; the other two are hidden, so
    // none of their controls lies under it.
    void ShowPageFrame(int page);
    // The standby cover put up or taken down. While it is up the page frames beneath it are
    // hidden, so no click, Tab, key or wheel reaches their controls; taking it down shows them
    // again as they were, with their values.
    void ShowStandbyCover(bool shown);
    void SetPageChannel(qint16 idx, qint16 ch);

private:
    void BlockTitle_Click(int page);
    void PageBarClick(qint16 nPg);
    void EqOpenClick(int i);

    EditWindowControls& m_c;
    PlotDock& m_dock;
    std::array<bool, 3> m_pagesUnderCover{};  // the page frames the standby cover hid
};
