// rackpilot/mainwin/discovery.h — the main window's discovery: its UDP discovery object `UDP`
// and the announce handler behind it, and the opener of the connect dialog for one device.
#pragma once
#include <QObject>
#include <QtGlobal>
#include <functional>

#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/udpannounce.h"

// The discovery entries of MainWindowState::ServiceHooks: Create makes the idle `UDP` object (a
// child of owner named "UDP") with the handler connected to it; Start listens on the announcement
// port; Stop stops it and ends the model probes still running.
struct DiscoveryControl {
    std::function<void()> Create, Start, Stop;
};
// An unset ShowConnectDialog in services becomes ShowConnectDialog below with shared and
// mainServices (the main window's). owner, shared, lists, mainServices and table (the announce
// handler's) must outlive the functions' use.
DiscoveryControl MakeDiscovery(QObject& owner, SharedWindowState& shared, DiscoveryLists& lists,
                               const MainWindowState::ServiceHooks& mainServices,
                               const DeviceSlots::CurveStoreHooks& curves,
                               const LanguageTable::Table& table, AnnounceServices services = {});

// The connect dialog for one device (mainServices.ShowConnectDialog), modal, with the meter poll
// and the announce handler kept away meanwhile (shared.ConnectDialogOpen and Busy at -1).
void ShowConnectDialog(SharedWindowState& shared, const MainWindowState::ServiceHooks& mainServices,
                       qint16 slot);
