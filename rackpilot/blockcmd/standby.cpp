// Standby state (settings byte 61) and the hand-offs to the plot editor's filter handles.
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/blockcmd/blockpattern.h"
#include "rackpilot/blockcmd/blocktexts.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/hooks.h"

namespace BlockCommands {
namespace {
constexpr int kStandby = DeviceTables::SettingsField::kStandby;
constexpr int kStandbyPage = 3;  // FramePage elements: 0 channel, 1 level, 2 routing, 3 standby

// The page frame the shown page brings back, or -1 for none.
int PageFrame(qint16 page) {
    if (page >= 0 && page <= 7) return 0;
    if (page == 8) return 1;
    if (page == 9) return 2;
    return -1;
}
}  // namespace

qint16 SendStandby(qint16 device) {
    if (!IsSlot(device)) return -1;
    return Send(device, DeviceLink::CmdStandby, {Settings(device)[kStandby]});
}

// A state other than 0 and 1 (from a device) keeps the page selectors, lights no page and
// shows the unknown-code caption and no picture.
void ShowStandbyState(EditViews* views, qint16 device) {
    if (!IsSlot(device)) return;
    const DeviceEntry& entry = DeviceTables::DeviceTable[device];
    if (entry.Listed != -1) return;
    const qint16 s = Settings(device)[kStandby];
    if (DeviceSlots::DeviceTile* tile = DeviceSlots::TileOf(device))
        tile->SetStandbyStatus(s, CodeText(tile->Texts().OffOnNames, s));
    if (entry.EditOpen != -1 || !views) return;
    const bool standby = s == 1;
    views->SetVisible(EditElement::FrameBtnIcon, 0, !standby);
    views->SetVisible(EditElement::PageBar, 0, !standby);
    views->SetVisible(EditElement::FramePage, kStandbyPage, standby);
    if (standby) views->BringToFront(EditElement::FramePage, kStandbyPage);
    views->StandbyPicture(s == 0 || s == 1 ? s : -1);
    if (s == 0) {
        const int frame = PageFrame(views->ShownChannel(device));
        if (frame >= 0) views->BringToFront(EditElement::FramePage, frame);
    }
}

void SyncStandbyFromDevice(EditViews* views, qint16 device,
                           const DeviceTables::SettingsBlock& received) {
    if (!SyncAllowed(device)) return;
    quint8& live = Settings(device)[kStandby];
    if (live == received[kStandby]) return;
    live = received[kStandby];
    ShowStandbyState(views, device);
}

void RefreshPlotCursors(const ServiceHooks& services, qint16 device, qint16 channel) {
    if (!IsSlot(device) || channel < 0 || channel > 7) return;
    Hooks::Call(services.SetLabelCursor, "BlockCommands::Services.SetLabelCursor",
                DeviceTables::ProgramLists[device].CursorOn[channel]);
    PlaceAllPlotCursors(services, device, channel);
}

void PlaceAllPlotCursors(const ServiceHooks& services, qint16 device, qint16 channel) {
    Hooks::Call(services.SetAllPosCursor, "BlockCommands::Services.SetAllPosCursor", device,
                channel);
}

}  // namespace BlockCommands
