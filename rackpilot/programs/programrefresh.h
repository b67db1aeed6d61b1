// rackpilot/programs/programrefresh.h — what follows a whole-program change of a device: the tile,
// the edit window and the plot shown again with sending held off, then the lock state and the
// edit window's title.
#pragma once
#include <QString>
#include <QtGlobal>

namespace AutoUpdates {
class LiveViews;
}
namespace PlotCurves {
class CurveStore;
}

namespace Programs {

// Tile status, device view and, when the window shows a channel page, the channel controls
// and its plot (its total recomputed in curves), all with DeviceLink::CommDisabled at -1; then the
// model and lock state.
void RefreshAfterProgramChange(PlotCurves::CurveStore& curves, qint16 device,
                               AutoUpdates::LiveViews& views);

// The program part of the edit window's title becomes programCaption; the title is rebuilt
// from the device name, the link part and it.
void SetProgramTitle(qint16 device, const QString& programCaption, AutoUpdates::LiveViews& views);

// " - P<n + 1>: <name of memory n, trailing blanks removed>" for n = settings byte 38 AND 127.
QString MemoryProgramCaption(qint16 device);

// True while the device's link is up (its DeviceEntry is marked connected).
bool IsConnected(qint16 device);

}  // namespace Programs
