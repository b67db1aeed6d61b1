/*
 * Connects UDP announcements to the handler that processes them. The returned functions find the
 * UDP object by its name under owner, so Start and Stop do nothing until Create has run. The
 * connect dialog opener raises two shared flags around the dialog call.
 */
#include "rackpilot/mainwin/discovery.h"

#include <memory>

#include "platform/udpdiscovery.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {
const QString kUdpName = QStringLiteral("UDP");

Platform::UdpDiscovery* Udp(QObject& owner) {
    return owner.findChild<Platform::UdpDiscovery*>(kUdpName, Qt::FindDirectChildrenOnly);
}
}  // namespace

DiscoveryControl MakeDiscovery(QObject& owner, SharedWindowState& shared, DiscoveryLists& lists,
                               const MainWindowState::ServiceHooks& mainServices,
                               const DeviceSlots::CurveStoreHooks& curves,
                               const LanguageTable::Table& table, AnnounceServices services) {
    // Done before Create copies services, so the handler gets this default too.
    if (!services.ShowConnectDialog)
        services.ShowConnectDialog = [&shared, &mainServices](qint16 slot) {
            ShowConnectDialog(shared, mainServices, slot);
        };
    DiscoveryControl control;
    // The handler lives as long as the UDP object's connection; Stop reaches it through this.
    auto current = std::make_shared<std::weak_ptr<UdpAnnounce>>();
    // Create and Stop share current; its weak pointer lets the handler die with the UDP object
    // even while these functions are kept.
    control.Create = [&owner, &lists, &curves, &table, services, current] {
        if (Udp(owner)) return;
        auto* udp = new Platform::UdpDiscovery(&owner);
        udp->setObjectName(kUdpName);
        auto handler = std::make_shared<UdpAnnounce>(lists, curves, table, services);
        *current = handler;
        QObject::connect(udp, &Platform::UdpDiscovery::DeviceAnnounce, udp,
                         [handler](const QString& host, const QByteArray& msg, bool reachable) {
                             handler->UDP_DeviceAnnounce(host, msg, reachable);
                         });
    };
    control.Start = [&owner] {
        Platform::UdpDiscovery* udp = Udp(owner);
        if (udp && udp->Start() != 0)
            qWarning("rackpilot: cannot listen for announcements on UDP port %u",
                     unsigned(Platform::UdpPort()));
    };
    control.Stop = [&owner, current] {
        // Listening ends first, so the probes are stopped once no new announcements come in.
        if (Platform::UdpDiscovery* udp = Udp(owner)) udp->Stop();
        if (const auto handler = current->lock()) handler->StopProbes();
    };
    return control;
}

void ShowConnectDialog(SharedWindowState& shared, const MainWindowState::ServiceHooks& mainServices,
                       qint16 slot) {
    // Both flags go up before the call because a modal dialog runs its own event loop, in which
    // timers and sockets still fire.
    shared.ConnectDialogOpen = -1;
    DeviceLink::Busy = -1;
    Hooks::Call(mainServices.ShowConnectDialog, "MainWindowState::Services.ShowConnectDialog",
                slot);
    // Cleared to 0, not to the earlier value: a caller that had set Busy itself finds it cleared
    // afterwards.
    DeviceLink::Busy = 0;
    shared.ConnectDialogOpen = 0;
}
