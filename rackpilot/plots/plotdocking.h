// rackpilot/plots/plotdocking.h — module PlotDocking: what the edit window keeps of its channel
// response window beyond the window's own life (docking, unloading, dB range), the window style
// rule; and what the window needs of the windows above it (the edit window, the main window).
#pragma once
#include <QtGlobal>
#include <functional>

class QWidget;

namespace PlotDocking {
// Held by the edit window's plot dock, which hands it to each channel plot window it creates, so
// it outlasts an unloaded plot window.
struct ChannelPlotState {
    qint16 DockState = 0;      // 0 docked in the edit window's plot frame, 2 floating
    qint16 PlotUnloading = 0;  // -1 while the edit window unloads the plot window
    // The channel plot's dB range; -30..+30 at start and at each PlotInitialize.
    float PlotYMin = -30, PlotYMax = 30;
};

// Docked (dockState 0): a plain child without caption or frame. Floating: a captioned tool
// window with a sizing frame.
void ApplyWindowStyle(QWidget* w, qint16 dockState);
// The opener's docking of the plot window w into frame: state.DockState 0, child style, the
// frame's size, at 0, 0 of the frame, shown. Without a frame the window is left as it is.
void DockWindow(QWidget* w, QWidget* frame, ChannelPlotState& state);

// The composition root owns and fills them; each channel plot window is handed them.
struct ServiceHooks {
    // The edit window's frame that hosts the docked plot; the main window, parent of the
    // floating plot. Both may answer nullptr (no such window now).
    std::function<QWidget*()> FrameParPlot;
    std::function<QWidget*()> MainWindow;
    // A band dragged on the plot: (handle 0..33, frequency Hz, gain index 0..60, flag 0).
    std::function<void(qint16 band, qint16 freq, qint16 gain, qint16 flag)> ReceivePEQFromPlot;
    // A Q handle dragged: (handle 0..33, Q index 0..100, flag 0).
    std::function<void(qint16 band, qint16 q, qint16 flag)> ReceivePEQFromPlotQ;
    // The VIEW button: the all-channel window, modally; the channel redrawn after it.
    std::function<void()> PlotClickView;
    // True while the plot's handles ignore the mouse (the user-interface lock or the output's EQ
    // lock the edit window shows). Empty: false.
    std::function<bool()> HandlesLocked;
};

template <class Visit>
void ForEachHook(const ServiceHooks& h, Visit&& v) {
    v("PlotDocking::Services.FrameParPlot", h.FrameParPlot);
    v("PlotDocking::Services.MainWindow", h.MainWindow);
    v("PlotDocking::Services.ReceivePEQFromPlot", h.ReceivePEQFromPlot);
    v("PlotDocking::Services.ReceivePEQFromPlotQ", h.ReceivePEQFromPlotQ);
    v("PlotDocking::Services.PlotClickView", h.PlotClickView);
    v("PlotDocking::Services.HandlesLocked", h.HandlesLocked);
}
static_assert(sizeof(ServiceHooks) == 6 * sizeof(std::function<void()>),
              "a new entry of ServiceHooks belongs in ForEachHook too");
}  // namespace PlotDocking
