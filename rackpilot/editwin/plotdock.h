// rackpilot/editwin/plotdock.h — PlotDock: the edit window's channel plot window and the frame it
// docks in under the pages: creates the plot on first use, shows the frame only while it holds the
// plot on a channel page, keeps the frame's share of the height, and opens the all-channel view.
#pragma once
#include <QObject>

#include "rackpilot/link/installpaths.h"
#include "rackpilot/plots/plotdocking.h"

class ChannelPlotWindow;
struct EditWindowControls;

class PlotDock : public QObject {
public:
    // folders: the program's, services: the composition root's plot hooks; both handed to the
    // plot window.
    PlotDock(EditWindowControls& c, const InstallPaths::Folders& folders,
             const PlotDocking::ServiceHooks& services);
    ~PlotDock() override;

    ChannelPlotWindow* Plot();  // created on first use
    ChannelPlotWindow* Existing() const;
    // Puts the plot's enlarged handle back to normal, when there is a plot.
    void ResetCursor();
    // Unloads the plot window (the window closes).
    void Unload();
    // The frame shows while the plot is docked in it and the page shows a channel; on the level
    // and routing pages, and while the plot floats, the pages take its room. Shown again, it
    // takes back the height it had.
    void UpdateFrame();
    void SetShare(int px) { m_share = px; }
    // What the dock keeps of its plot windows: where the plot is, its unloading, its dB range.
    PlotDocking::ChannelPlotState& State() { return m_state; }
    // The all-channel view, modal; the channel plot is redrawn after it.
    void PlotClickView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // the docked plot's size

private:
    EditWindowControls& m_c;  // holds the plot window as ChannelPlot
    const InstallPaths::Folders& m_folders;
    const PlotDocking::ServiceHooks& m_services;
    int m_share = 0;          // the plot frame's height while it was last shown
    PlotDocking::ChannelPlotState m_state;
};
