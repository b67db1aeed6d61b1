/*
 * Carries out the main window's commands on the shared device and group tables: adding, searching,
 * connecting, disconnecting, standby, project load, save and new, and the choice of language.
 * Flags such as Listed, Connected and InUse hold -1 for yes and 0 for no, and the device loops
 * start at slot 1. Work that changes several slots mostly runs under BusyScope, which other parts
 * of the program test before they touch the same slots. Windows are reached through hooks, and
 * popup choices come back through GenericMenuItem_Click, which sends them to their owner.
 */
#include "rackpilot/mainwin/mainmenus.h"

#include "platform/msgbox.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagestate.h"
#include "rackpilot/link/projectfile.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/tilegrid.h"
#include "rackpilot/mainwin/adddevicedialog.h"
#include "rackpilot/mainwin/connectdialog.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/discoverylists.h"
#include "rackpilot/mainwin/mainstate.h"

namespace MainActions {
namespace {
// What FindFreeDeviceSlot gives when no slot is left.
constexpr qint16 kNoFreeSlot = 255;
constexpr qint16 kLan = 2;
constexpr int kStandbyByte = DeviceTables::SettingsField::kStandby;

// Marks the program as busy for one scope; LostReplyWatch, for one, puts off its read-backs
// meanwhile. The end writes 0 and not the earlier value, so an inner scope would also end the busy
// state of the one around it: do not nest them.
class BusyScope {
public:
    BusyScope() { DeviceLink::Busy = -1; }
    ~BusyScope() { DeviceLink::Busy = 0; }
};

bool AnyListed() {
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d)
        if (DeviceTables::DeviceTable[d].Listed == -1) return true;
    return false;
}

// Standby state from settings byte 61 (1 = standby) to the display and the device; a device
// that is not connected keeps the new state and gets nothing.
void SetStandbyAll(quint8 from, quint8 to) {
    const BusyScope busy;
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) {
        if (DeviceTables::DeviceTable[d].Listed != -1) continue;
        quint8& standby = DeviceTables::DeviceSettings[d][kStandbyByte];
        // A device already in the wanted state is passed over and gets no command.
        if (standby != from) continue;
        // Stored before the display is told, since ShowStandbyState is given only the slot number.
        standby = to;
        if (DeviceSlots::Views) DeviceSlots::Views->ShowStandbyState(d);
        DeviceLink::SendCommand(d, DeviceLink::CmdStandby, standby, 0, 0, 0, 0, 0, 0, 0);
    }
}

enum class SearchResult { Known, Added, NoFreeSlot };

// A search result goes into the first free slot unless a listed LAN device has its address or
// its unique id.
SearchResult ListSearchResult(const DeviceSlots::CurveStoreHooks& curves, const DeviceEntry& r) {
    // Three passes, each over the whole table: same address, same unique id, then a free slot.
    // Adding comes last so that an amplifier already listed in slot 9 is not added again to a free
    // slot 3.
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) {
        const DeviceEntry& e = DeviceTables::DeviceTable[d];
        if (e.Listed == -1 && e.Link == kLan && e.Address == r.Address) return SearchResult::Known;
    }
    // An amplifier listed under its unique id but found at another address has moved (or was
    // found twice): a second tile would stand for the same amplifier. A listed entry that is
    // not connected follows it to the address found, as discovery's silent refresh does.
    for (qint16 d = 1; d < DeviceTables::kSlotCount && !r.UniqueId.isEmpty(); ++d) {
        DeviceEntry& e = DeviceTables::DeviceTable[d];
        // A result without a unique id never gets here; otherwise it would match any LAN entry
        // that has no id either.
        if (e.Listed != -1 || e.Link != kLan || e.UniqueId != r.UniqueId) continue;
        // A connected entry keeps its address, because its open link belongs to that address.
        if (e.Connected != -1) {
            e.Address = r.Address;
            DeviceSlots::RefreshDeviceTile(d);
        }
        return SearchResult::Known;
    }
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) {
        DeviceEntry& e = DeviceTables::DeviceTable[d];
        if (e.Listed != 0) continue;
        e.Address = r.Address;
        e.Link = r.Link;
        e.ModelCode = r.ModelCode;
        e.Variant = r.Variant;
        e.UniqueId = r.UniqueId;
        e.Name = r.Name;
        e.SlotIndex = r.SlotIndex;
        e.ComPort = r.ComPort;
        e.AuxByte = r.AuxByte;
        e.Listed = -1;
        e.Connected = e.EditOpen = 0;
        e.TileCell = e.AuxCell = 255;
        e.TileWindow = e.EditWindow = 255;
        // These calls get only the slot number, so the entry must be complete before them, and the
        // cell is assigned before the tile is shown.
        DeviceSlots::ResetDeviceCurves(curves, d);
        DeviceSlots::InitNewDevice(curves, d);
        TileGrid::AssignFreeCell(d);
        DeviceSlots::ShowDeviceTile(d);
        return SearchResult::Added;
    }
    return SearchResult::NoFreeSlot;
}

// Takes the channels of device d out of group operation: clears conflict marks and group bits and
// refreshes the lists concerned. The Members flags are left alone, so the groups still name the
// device afterwards.
void ReleaseGroupsOf(Grouping::GroupState& groups, const Grouping::GroupServiceHooks& groupServices,
                     qint16 d) {
    for (qint16 g = 0; g < Grouping::kGroupCount; ++g) {
        const GroupRecord& rec = groups.GroupTable[g];
        if (rec.InUse != -1) continue;
        bool member = false;
        for (qint16 c = 0; c < DeviceTables::kChannelCount; ++c) {
            // Device 2, channel 1 gives 2 x 4 + 1 = member 9.
            const int m = d * DeviceTables::kChannelCount + c;
            if (rec.Members[m] != -1) continue;
            member = true;
            // Read before the mark is cleared. A channel in conflict needs nothing more; for the
            // others the channel's bit in the device's group byte is set to 0 and the byte is
            // sent.
            const bool conflict = groups.ChannelConflict[m] == -1;
            groups.ChannelConflict[m] = 0;
            if (conflict) continue;
            BitBytes::SetBit(
                c, 0,
                DeviceTables::DeviceSettings[d][DeviceTables::SettingsField::kDeviceGroupBits]);
            Grouping::SendDeviceGroupByte(d);
        }
        // One refresh per group, however many channels of the device belong to it.
        if (member)
            Hooks::Call(groupServices.RefreshGroupList, "Grouping::GroupServices.RefreshGroupList",
                        g, d);
    }
}

void DisconnectDevice(DiscoveryLists& lists, Grouping::GroupState& groups,
                      const Grouping::GroupServiceHooks& groupServices, qint16 d) {
    // The group bytes and CmdRelease both travel over the link, so they go out before Connected is
    // cleared and the link is closed.
    ReleaseGroupsOf(groups, groupServices, d);
    DeviceLink::SendCommand(d, DeviceLink::CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
    DeviceEntry& e = DeviceTables::DeviceTable[d];
    e.Connected = 0;
    DeviceTables::TypedProgramPwd[d].fill(0);  // typed program passwords last one connection
    // There is one SerialLink for the whole program, while TcpLink keeps a connection per slot,
    // hence the slot argument only in the other branch.
    if (e.Link == 0) {
        if (DeviceLink::SerialLink.IsOpen()) DeviceLink::SerialLink.Close();
        e.ComPort = 0;
    } else {
        if (DeviceLink::TcpLink.IsConnected(d)) DeviceLink::TcpLink.Close(d);
        DeviceLink::AddStringPair(lists.LanUdidList, e.UniqueId, QStringLiteral("LAN"));
    }
    DeviceSlots::RefreshConnectState(d);
}

void AfterProjectLoaded(Grouping::GroupState& groups,
                        const Grouping::GroupServiceHooks& groupServices) {
    // The InUse flags are set aside and zeroed so that the tiles are shown with no group in use.
    // They must be put back before the last loop, which opens a window for each group in use.
    std::array<qint16, Grouping::kGroupCount> inUse{};
    for (int g = 0; g < Grouping::kGroupCount; ++g) {
        inUse[g] = groups.GroupTable[g].InUse;
        groups.GroupTable[g].InUse = 0;
    }
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) {
        DeviceEntry& e = DeviceTables::DeviceTable[d];
        if (e.Listed == 0) continue;
        // A loaded device starts off-line and without an edit window, whatever the loaded entry
        // said.
        e.Connected = e.EditOpen = 0;
        DeviceSlots::ShowDeviceTile(d);
    }
    for (int g = 0; g < Grouping::kGroupCount; ++g) groups.GroupTable[g].InUse = inUse[g];
    for (qint16 g = 0; g < Grouping::kGroupCount; ++g) {
        if (groups.GroupTable[g].InUse != -1) continue;
        Hooks::Call(groupServices.ShowGroupWindow, "Grouping::GroupServices.ShowGroupWindow", g);
    }
}
}  // namespace

void ImageAdd_Click(AddDeviceChoice& choice, const MainWindowState::DialogHooks& dialogs,
                    const DeviceSlots::CurveStoreHooks& curves, const LanguageTable::Table& table) {
    const LanguageTable::TextOf Text{table};
    // The slot is chosen before the dialog opens and handed to it; the tile for that slot is
    // placed only when the dialog is accepted.
    const qint16 s = DeviceSlots::FindFreeDeviceSlot();
    if (s == kNoFreeSlot) {
        Platform::MsgBox(Text("StrCantaddnewDevicemaxdevicenumberreached"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Information, Text("StrAddevice"));
        return;
    }
    const BusyScope busy;
    bool added = false;
    {
        // The inner block destroys the dialog before the tile is placed and shown.
        AddDeviceDialog dialog(s, choice, dialogs, curves, table);
        added = dialog.exec() == QDialog::Accepted;
    }
    if (added) {
        TileGrid::AssignFreeCell(s);
        DeviceSlots::ShowDeviceTile(s);
    }
}

void ImgSearchDev_Click(const MainWindowState::DialogHooks& dialogs,
                        const DeviceSlots::CurveStoreHooks& curves,
                        const LanguageTable::Table& table) {
    const LanguageTable::TextOf Text{table};
    std::optional<DeviceTables::SearchResults> results;
    {
        // Busy covers the dialog alone; listing the results and the closing message run after it
        // has been lifted.
        const BusyScope busy;
        results =
            Hooks::CallOr(std::optional<DeviceTables::SearchResults>(), dialogs.ShowSearchDialog,
                          "MainWindowState::Dialogs.ShowSearchDialog");
    }
    // No results table at all ends silently. A table without a new entry goes on and brings the
    // "no new devices" message.
    if (!results) return;
    bool added = false;
    bool skipped = false;
    for (int r = 1; r < DeviceTables::kSlotCount; ++r) {
        const DeviceEntry& result = (*results)[r];
        if (result.Listed != -1) continue;
        // Called on a line of its own: inside the || expressions below it would be skipped once
        // the flag is true, and later results would not be listed.
        const SearchResult listed = ListSearchResult(curves, result);
        added = added || listed == SearchResult::Added;
        // Being left out outweighs being added: with three new amplifiers and one free slot, one
        // is added and the message reports the full table.
        skipped = skipped || listed == SearchResult::NoFreeSlot;
    }
    // Amplifiers found but left out for want of a slot are not "no new devices".
    if (skipped)
        Platform::MsgBox(Text("StrCantaddnewDevicemaxdevicenumberreached"),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         Text("StrSearchdeviceslc"));
    else if (!added)
        Platform::MsgBox(Text("StrNonewDevicesfound"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, Text("StrSearchdeviceslc"));
}

void ImageConnect_Click(SharedWindowState& shared, DiscoveryLists& lists,
                        Grouping::GroupState& groups,
                        const Grouping::GroupServiceHooks& groupServices,
                        const MainWindowState::DialogHooks& dialogs, PlotCurves::CurveStore& curves,
                        const LanguageTable::Table& table) {
    // Without a listed device the click does nothing.
    if (AnyListed())
        OpenConnectDialog(shared, lists, groups, groupServices, dialogs, curves, std::nullopt,
                          table);
}

void ImageDisconnect_Click(DiscoveryLists& lists, Grouping::GroupState& groups,
                           const Grouping::GroupServiceHooks& groupServices,
                           const LanguageTexts& texts) {
    const LanguageTable::TextOf Text{texts.Table};
    bool any = false;
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) {
        const DeviceEntry& e = DeviceTables::DeviceTable[d];
        any = any || (e.Listed == -1 && e.Connected == -1);
    }
    // With no device connected there is nothing to ask about.
    if (!any) return;
    const auto answer = Platform::MsgBox(
        Text("StrDisconnectAll") + QStringLiteral(", \r\n") + texts.AreYouSure,
        Platform::MsgButtons::YesNo, Platform::MsgIcon::Question, Text("StrDisconnectlc"));
    if (answer != Platform::MsgResult::Yes) return;
    // Raised only after the question has been answered, so the open message box does not keep the
    // program marked as busy.
    const BusyScope busy;
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) {
        const DeviceEntry& e = DeviceTables::DeviceTable[d];
        if (e.Listed == -1 && e.Connected == -1) DisconnectDevice(lists, groups, groupServices, d);
    }
}

// The standby byte is 1 in standby, so power on turns 1 into 0 and standby turns 0 into 1.
void ImagePowerOn_Click() { SetStandbyAll(1, 0); }
void ImageStandby_Click() { SetStandbyAll(0, 1); }

// index is a command code: 0 adds a group, 1 loads a project, 2 saves it, 7 starts a new one;
// other values do nothing.
void ImageButton_Click(const QString& userFolder, qint16 index, Grouping::GroupState& groups,
                       const Grouping::GroupServiceHooks& groupServices,
                       const MainWindowState::DialogHooks& dialogs,
                       const DeviceSlots::CurveStoreHooks& curves,
                       const LanguageTable::Table& table) {
    const LanguageTable::TextOf Text{table};
    switch (index) {
    case 0: {
        bool free = false;
        // One unused entry in the group table is enough; the dialog opens only if there is one.
        for (const GroupRecord& g : groups.GroupTable) free = free || g.InUse == 0;
        if (!free) {
            Platform::MsgBox(Text("StrCantaddnewGroupmaxGroupnumberreached"),
                             Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                             Text("StrAddGroup"));
            return;
        }
        const BusyScope busy;
        Hooks::Call(dialogs.ShowAddGroupDialog, "MainWindowState::Dialogs.ShowAddGroupDialog");
        return;
    }
    case 1: {
        // Discovery keeps away from the slots the load is about to replace.
        const BusyScope busy;
        // Only a result of -1 leads to the tiles and group windows being shown anew.
        if (DeviceSlots::LoadProject(userFolder, groups, groupServices, curves, table) == -1)
            AfterProjectLoaded(groups, groupServices);
        return;
    }
    case 2: {
        const BusyScope busy;
        DeviceSlots::SaveProject(userFolder, groups, curves, table);
        return;
    }
    case 7: {
        // The question is left out when no device is listed. Busy is raised after the answer, just
        // before the tables are replaced.
        if (AnyListed()) {
            const auto answer = Platform::MsgBox(
                Text("StrAllsettingsnotsavedwillbelost") + QStringLiteral(", ") +
                    Text("Strdoyouwanttocontinue"),
                Platform::MsgButtons::YesNo, Platform::MsgIcon::Exclamation,
                Text("StrNewProjectlc"));
            if (answer != Platform::MsgResult::Yes) return;
        }
        const BusyScope busy;
        DeviceSlots::NewProject(groups, groupServices, curves);
        return;
    }
    default: return;
    }
}

void LabelButtonLanguage_Click(int x, int y, const MainWindowState::DialogHooks& dialogs,
                               const LanguageTable::Table& table) {
    MainWindowState::GenericMenuItems menu;
    // The shared menu has more entries than there are languages, so those from 2 on are hidden.
    // The position of an entry is its language number: with Language 1 the second entry is
    // checked, and choosing it later passes 1 to SetLanguage.
    for (int i = 0; i < MainWindowState::kGenericMenuItems; ++i) {
        menu[i].Visible = i < 2;
        menu[i].Checked = i < 2 && table.Language == i;
    }
    menu[0].Caption = QStringLiteral("English | 英語");
    menu[1].Caption = QStringLiteral("Chinese | 中文");
    Hooks::Call(dialogs.PopupGenericMenu, "MainWindowState::Dialogs.PopupGenericMenu", x, y,
                kOwnerLanguage, qint16(0), menu);
}

void SetLanguage(qint16 k, const Grouping::GroupState& groups,
                 const Grouping::GroupServiceHooks& groupServices,
                 const MainWindowState::DialogHooks& dialogs, LanguageState& language) {
    // A number without a language, or the language already shown, changes nothing and refreshes no
    // window.
    if (k < 0 || k > 1 || language.Table().Language == k) return;
    // Switched before the hooks run, since they get only a slot or group number and no texts.
    language.SetLanguage(k);
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) {
        const DeviceEntry& e = DeviceTables::DeviceTable[d];
        if (e.Listed == -1)
            Hooks::Call(dialogs.RefreshTileLanguage, "MainWindowState::Dialogs.RefreshTileLanguage",
                        d);
        if (e.EditOpen == -1)
            Hooks::Call(dialogs.InitEditGui, "MainWindowState::Dialogs.InitEditGui", d);
    }
    for (qint16 g = 0; g < Grouping::kGroupCount; ++g)
        if (groups.GroupTable[g].InUse == -1)
            Hooks::Call(groupServices.InitGroupWindow, "Grouping::GroupServices.InitGroupWindow",
                        g);
}

void GenericMenuItem_Click(qint16 owner, qint16 arg, qint16 index,
                           const Grouping::GroupState& groups,
                           const Grouping::GroupServiceHooks& groupServices,
                           const MainWindowState::DialogHooks& dialogs, LanguageState& language) {
    // Handled before the range check, so this owner needs no entry in PopupHandlers; it is also
    // the one that needs the changeable language state.
    if (owner == kOwnerLanguage) {
        SetLanguage(index, groups, groupServices, dialogs, language);
        return;
    }
    const auto& handlers = dialogs.PopupHandlers;
    // An owner number outside the handler table, or one whose handler is not set, is ignored.
    if (owner < 0 || owner >= qint16(handlers.size())) return;
    if (handlers[owner]) handlers[owner](index, arg);
}

}  // namespace MainActions
