// rackpilot/mainwin/mainstate.h — module MainWindowState: the services of later subsystems the main
// window and the tiles call. Its popup menu and dialog hooks are in dialogstate.h.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

#include "common/device/programimage.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/handover.h"

namespace MainWindowState {
// What the main window and the tiles call of other subsystems: discovery, meters, dialogs, the
// edit window and the processing senders. The main window holds the table and hands it to its
// tiles and the edit window; the composition root fills it. An empty entry does nothing.
struct ServiceHooks {
    std::function<void()> CreateDiscovery;  // idle UDP listener
    std::function<void()> StartDiscovery;
    std::function<void()> StopDiscovery;
    std::function<void()> MeterTick;                      // every 100 ms
    std::function<void(qint16 slot)> ShowConnectDialog;   // modal; connects the slot
    std::function<void(qint16 slot)> ShowChangeIpDialog;  // modal; how the slot is reached
    std::function<void(qint16 slot)> ShowEditWindow;  // shows or re-targets it for the slot
    std::function<void(qint16 slot)> BringEditWindowToFront;
    std::function<void(qint16 slot, qint16 channel)> SendMute;  // display, then CmdMute
    std::function<void(qint16 slot)> SendStandby;
    std::function<void(qint16 group, qint16 slot)> RefreshGroupWindow;
    std::function<void()> UnloadTestWindow;    // closes both engineering windows
    std::function<void()> ShowTestWindow;      // the engineering window, or it to the front if open
    std::function<void()> ShowTestReadWindow;  // the read-back window, or it to the front
};

// Every entry of ServiceHooks by name; the composition root's test checks each is filled.
template <class Visit>
void ForEachHook(const ServiceHooks& h, Visit&& v) {
    v("MainWindowState::Services.CreateDiscovery", h.CreateDiscovery);
    v("MainWindowState::Services.StartDiscovery", h.StartDiscovery);
    v("MainWindowState::Services.StopDiscovery", h.StopDiscovery);
    v("MainWindowState::Services.MeterTick", h.MeterTick);
    v("MainWindowState::Services.ShowConnectDialog", h.ShowConnectDialog);
    v("MainWindowState::Services.ShowChangeIpDialog", h.ShowChangeIpDialog);
    v("MainWindowState::Services.ShowEditWindow", h.ShowEditWindow);
    v("MainWindowState::Services.BringEditWindowToFront", h.BringEditWindowToFront);
    v("MainWindowState::Services.SendMute", h.SendMute);
    v("MainWindowState::Services.SendStandby", h.SendStandby);
    v("MainWindowState::Services.RefreshGroupWindow", h.RefreshGroupWindow);
    v("MainWindowState::Services.UnloadTestWindow", h.UnloadTestWindow);
    v("MainWindowState::Services.ShowTestWindow", h.ShowTestWindow);
    v("MainWindowState::Services.ShowTestReadWindow", h.ShowTestReadWindow);
}
static_assert(sizeof(ServiceHooks) == 14 * sizeof(std::function<void()>),
              "a new entry of ServiceHooks belongs in ForEachHook too");
}  // namespace MainWindowState
