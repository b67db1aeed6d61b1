// Docking state and lock flags of the response plot window.
#include "rackpilot/plots/modexpandewin.h"

namespace ModExpandeWin {
qint16 PlotDockState = 0;
qint16 PlotUnloadForced = 0;
qint16 PlotGuiLocked = 0;
qint16 PlotEqLocked = 0;
}  // namespace ModExpandeWin
