// rackpilot/mainwin/mainstate.h — state of the main window's subsystem that other windows read,
// and the services of later subsystems the main window and the tiles call.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/programimage.h"

namespace ModCommon {
extern qint32 SelectedColor;      // highlight of selected items, a Windows colour value
extern qint16 ConnectDialogOpen;  // -1 around the connect and change-link dialogs and removal
extern qint16 ConnectAll;         // -1: the connect dialog serves ConnectDevice only
extern qint16 ConnectDevice;
extern qint32 DragX, DragY;  // twips: where a tile's name label was grabbed
extern qint16 PopupOwner;    // who opened the shared popup menu
extern qint16 TestFormShown;
}  // namespace ModCommon

namespace ModRxTx {
extern qint16 ConnectPending;
// Unique ids (key) and link kinds (value) from index 1: devices released, devices removed.
extern StringPairList LanUdidList;
extern StringPairList RemovedUdidList;
}  // namespace ModRxTx

namespace ModDevice {
extern qint16 AeqLockState;    // -1 while the windows are locked for the AEQ tool
extern qint16 EditOpener;      // slot the edit window is opened for
extern qint16 ChangeIpDevice;  // slot the change-link dialog works on
}  // namespace ModDevice

namespace ModInterproc {
inline constexpr qint32 MaxClients = 33;
extern std::array<qint16, ModVar::kSlotCount> ClientFlags;  // 1 while the tool serves the slot
extern std::array<double, ModVar::kSlotCount> ClientTimes;  // last request counter per client
extern qint32 BridgePort;
}  // namespace ModInterproc

namespace ModMainWin {
// What the main window and the tiles call of other subsystems: discovery, meters, dialogs, the
// edit window and the processing senders. Each owner fills its entries; an empty one does
// nothing.
struct ServiceHooks {
    std::function<void()> CreateDiscovery;  // idle UDP listener
    std::function<void()> StartDiscovery;
    std::function<void()> StopDiscovery;
    std::function<void()> MeterTick;                  // every 100 ms
    std::function<void()> ShowConnectDialog;          // modal; connects ModCommon::ConnectDevice
    std::function<void()> ShowChangeIpDialog;         // modal; for ModDevice::ChangeIpDevice
    std::function<void(qint16 slot)> ShowEditWindow;  // shows or re-targets it for the slot
    std::function<void(qint16 slot)> BringEditWindowToFront;
    std::function<void(qint16 slot, qint16 channel)> SendMute;  // display, then CmdMute
    std::function<void(qint16 slot)> SendStandby;
    std::function<void(qint16 group, qint16 slot)> RefreshGroupWindow;
    std::function<void()> UnloadTestWindow;
};
extern ServiceHooks Services;

// Every entry of ServiceHooks by name; the composition root's test checks each is filled.
template <class Visit>
void ForEachHook(const ServiceHooks& h, Visit&& v) {
    v("ModMainWin::Services.CreateDiscovery", h.CreateDiscovery);
    v("ModMainWin::Services.StartDiscovery", h.StartDiscovery);
    v("ModMainWin::Services.StopDiscovery", h.StopDiscovery);
    v("ModMainWin::Services.MeterTick", h.MeterTick);
    v("ModMainWin::Services.ShowConnectDialog", h.ShowConnectDialog);
    v("ModMainWin::Services.ShowChangeIpDialog", h.ShowChangeIpDialog);
    v("ModMainWin::Services.ShowEditWindow", h.ShowEditWindow);
    v("ModMainWin::Services.BringEditWindowToFront", h.BringEditWindowToFront);
    v("ModMainWin::Services.SendMute", h.SendMute);
    v("ModMainWin::Services.SendStandby", h.SendStandby);
    v("ModMainWin::Services.RefreshGroupWindow", h.RefreshGroupWindow);
    v("ModMainWin::Services.UnloadTestWindow", h.UnloadTestWindow);
}
static_assert(sizeof(ServiceHooks) == 12 * sizeof(std::function<void()>),
              "a new entry of ServiceHooks belongs in ForEachHook too");
}  // namespace ModMainWin
