// rackpilot/plots/modexpandewin.h — module ModExpandeWin: the docking state of the response plot
// window and the lock flags the edit window sets for it.
#pragma once
#include <QtGlobal>

namespace ModExpandeWin {
extern qint16 PlotDockState;     // 2 while the plot window floats on its own, 0 while docked
extern qint16 PlotUnloadForced;  // -1 while the edit window unloads the plot window
extern qint16 PlotGuiLocked;     // -1 while the edit window's GUI lock is active
extern qint16 PlotEqLocked;      // -1 while the shown output page has its EQ locked
}  // namespace ModExpandeWin
