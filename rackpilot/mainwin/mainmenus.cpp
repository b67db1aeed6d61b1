#include "rackpilot/mainwin/mainmenus.h"

#include "platform/msgbox.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modgriglia.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/projectfile.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/frmadddevice.h"
#include "rackpilot/mainwin/frmconnect.h"
#include "rackpilot/mainwin/mainstate.h"

namespace MainActions {
namespace {
constexpr qint16 kNoFreeSlot = 255;
constexpr qint16 kLan = 2;
constexpr int kStandbyByte = ModVar::SettingsField::kStandby;

QString Text(const char* key) { return ModLanguage::GetString(QLatin1String(key)); }

class BusyScope {
public:
    BusyScope() { ModRxTx::Busy = -1; }
    ~BusyScope() { ModRxTx::Busy = 0; }
};

bool AnyListed() {
    for (qint16 d = 1; d < ModVar::kSlotCount; ++d)
        if (ModVar::DeviceTable[d].Listed == -1) return true;
    return false;
}

// Standby state from settings byte 61 (1 = standby) to the display and the device; a device
// that is not connected keeps the new state and gets nothing.
void SetStandbyAll(quint8 from, quint8 to) {
    const BusyScope busy;
    for (qint16 d = 1; d < ModVar::kSlotCount; ++d) {
        if (ModVar::DeviceTable[d].Listed != -1) continue;
        quint8& standby = ModVar::DeviceSettings[d][kStandbyByte];
        if (standby != from) continue;
        standby = to;
        if (ModDevice::Views) ModDevice::Views->ShowStandbyState(d);
        ModRxTx::SendCommand(d, ModRxTx::CmdStandby, standby, 0, 0, 0, 0, 0, 0, 0);
    }
}

enum class SearchResult { Known, Added, NoFreeSlot };

// A search result goes into the first free slot unless a listed LAN device has its address or
// its unique id.
SearchResult ListSearchResult(const DeviceEntry& r) {
    for (qint16 d = 1; d < ModVar::kSlotCount; ++d) {
        const DeviceEntry& e = ModVar::DeviceTable[d];
        if (e.Listed == -1 && e.Link == kLan && e.Address == r.Address) return SearchResult::Known;
    }
    // An amplifier listed under its unique id but found at another address has moved (or was
    // found twice): a second tile would stand for the same amplifier. A listed entry that is
    // not connected follows it to the address found, as discovery's silent refresh does.
    for (qint16 d = 1; d < ModVar::kSlotCount && !r.UniqueId.isEmpty(); ++d) {
        DeviceEntry& e = ModVar::DeviceTable[d];
        if (e.Listed != -1 || e.Link != kLan || e.UniqueId != r.UniqueId) continue;
        if (e.Connected != -1) {
            e.Address = r.Address;
            ModDevice::RefreshDeviceTile(d);
        }
        return SearchResult::Known;
    }
    for (qint16 d = 1; d < ModVar::kSlotCount; ++d) {
        DeviceEntry& e = ModVar::DeviceTable[d];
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
        ModDevice::ResetDeviceCurves(d);
        ModDevice::InitNewDevice(d);
        ModGriglia::AssignFreeCell(d);
        ModDevice::ShowDeviceTile(d);
        return SearchResult::Added;
    }
    return SearchResult::NoFreeSlot;
}

void ReleaseGroupsOf(qint16 d) {
    for (qint16 g = 0; g < ModGroup::kGroupCount; ++g) {
        const GroupRecord& rec = ModGroup::GroupTable[g];
        if (rec.InUse != -1) continue;
        bool member = false;
        for (qint16 c = 0; c < ModVar::kChannelCount; ++c) {
            const int m = d * ModVar::kChannelCount + c;
            if (rec.Members[m] != -1) continue;
            member = true;
            const bool conflict = ModGroup::ChannelConflict[m] == -1;
            ModGroup::ChannelConflict[m] = 0;
            if (conflict) continue;
            ModCommon::SetBit(c, 0, ModVar::DeviceSettings[d][ModVar::SettingsField::kDeviceGroupBits]);
            ModGroup::SendDeviceGroupByte(d);
        }
        if (member)
            Hooks::Call(ModGroup::GroupServices.RefreshListFrmGroup,
                        "ModGroup::GroupServices.RefreshListFrmGroup", g, d);
    }
}

void DisconnectDevice(qint16 d) {
    ReleaseGroupsOf(d);
    ModCommon::LastResult = ModRxTx::SendCommand(d, ModRxTx::CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
    DeviceEntry& e = ModVar::DeviceTable[d];
    e.Connected = 0;
    ModVar::TypedProgramPwd[d].fill(0);  // typed program passwords last one connection
    if (e.Link == 0) {
        if (ModRxTx::SerialLink.IsOpen()) ModRxTx::SerialLink.Close();
        e.ComPort = 0;
    } else {
        if (ModRxTx::TcpLink.IsConnected(d)) ModRxTx::TcpLink.Close(d);
        ModRxTx::AddStringPair(ModRxTx::LanUdidList, e.UniqueId, QStringLiteral("LAN"));
    }
    ModDevice::RefreshConnectState(d);
}

void AfterProjectLoaded() {
    std::array<qint16, ModGroup::kGroupCount> inUse{};
    for (int g = 0; g < ModGroup::kGroupCount; ++g) {
        inUse[g] = ModGroup::GroupTable[g].InUse;
        ModGroup::GroupTable[g].InUse = 0;
    }
    for (qint16 d = 1; d < ModVar::kSlotCount; ++d) {
        DeviceEntry& e = ModVar::DeviceTable[d];
        if (e.Listed == 0) continue;
        e.Connected = e.EditOpen = 0;
        ModDevice::ShowDeviceTile(d);
    }
    for (int g = 0; g < ModGroup::kGroupCount; ++g) ModGroup::GroupTable[g].InUse = inUse[g];
    for (qint16 g = 0; g < ModGroup::kGroupCount; ++g) {
        if (ModGroup::GroupTable[g].InUse != -1) continue;
        ModGroup::WindowGroup = g;
        Hooks::Call(ModGroup::GroupServices.ShowGroupWindow,
                    "ModGroup::GroupServices.ShowGroupWindow", g);
    }
}
}  // namespace

void ImageAdd_Click() {
    const qint16 s = ModCommon::FindFreeDeviceSlot();
    ModDevice::AddDeviceSlot = s;
    if (s == kNoFreeSlot) {
        Platform::MsgBox(Text("StrCantaddnewDevicemaxdevicenumberreached"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Information, Text("StrAddevice"));
        return;
    }
    const BusyScope busy;
    ModDevice::AddDeviceOk = 0;
    {
        FrmAddDevice dialog;
        dialog.exec();
    }
    if (ModDevice::AddDeviceOk == -1) {
        ModGriglia::AssignFreeCell(s);
        ModDevice::ShowDeviceTile(s);
    }
}

void ImgSearchDev_Click() {
    {
        const BusyScope busy;
        ModCommon::SearchCancelled = -1;
        Hooks::Call(ModMainWin::Dialogs.ShowSearchDialog, "ModMainWin::Dialogs.ShowSearchDialog");
    }
    if (ModCommon::SearchCancelled == -1) {
        ModCommon::SearchCancelled = 0;
        return;
    }
    bool added = false;
    bool skipped = false;
    for (int r = 1; r < ModVar::kSlotCount; ++r) {
        const DeviceEntry& result = ModVar::SearchTable[r];
        if (result.Listed != -1) continue;
        const SearchResult listed = ListSearchResult(result);
        added = added || listed == SearchResult::Added;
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
    ModCommon::SearchCancelled = 0;
}

void ImageConnect_Click() {
    if (AnyListed()) OpenConnectDialog(0);
}

void ImageDisconnect_Click() {
    bool any = false;
    for (qint16 d = 1; d < ModVar::kSlotCount; ++d) {
        const DeviceEntry& e = ModVar::DeviceTable[d];
        any = any || (e.Listed == -1 && e.Connected == -1);
    }
    if (!any) return;
    const auto answer = Platform::MsgBox(
        Text("StrDisconnectAll") + QStringLiteral(", \r\n") + ModLanguageStrings::AreYouSure,
        Platform::MsgButtons::YesNo, Platform::MsgIcon::Question, Text("StrDisconnectlc"));
    if (answer != Platform::MsgResult::Yes) return;
    const BusyScope busy;
    for (qint16 d = 1; d < ModVar::kSlotCount; ++d) {
        const DeviceEntry& e = ModVar::DeviceTable[d];
        if (e.Listed == -1 && e.Connected == -1) DisconnectDevice(d);
    }
}

void ImagePowerOn_Click() { SetStandbyAll(1, 0); }
void ImageStandby_Click() { SetStandbyAll(0, 1); }

void ImageButton_Click(qint16 index) {
    switch (index) {
    case 0: {
        bool free = false;
        for (const GroupRecord& g : ModGroup::GroupTable) free = free || g.InUse == 0;
        if (!free) {
            Platform::MsgBox(Text("StrCantaddnewGroupmaxGroupnumberreached"),
                             Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                             Text("StrAddGroup"));
            return;
        }
        const BusyScope busy;
        ModGroup::AddGroupMode = 0;
        Hooks::Call(ModMainWin::Dialogs.ShowAddGroupDialog,
                    "ModMainWin::Dialogs.ShowAddGroupDialog");
        return;
    }
    case 1: {
        // Discovery keeps away from the slots the load is about to replace.
        const BusyScope busy;
        if (ModDevice::LoadProject() == -1) AfterProjectLoaded();
        return;
    }
    case 2: {
        const BusyScope busy;
        ModDevice::SaveProject();
        return;
    }
    case 7: {
        if (AnyListed()) {
            const auto answer = Platform::MsgBox(
                Text("StrAllsettingsnotsavedwillbelost") + QStringLiteral(", ") +
                    Text("Strdoyouwanttocontinue"),
                Platform::MsgButtons::YesNo, Platform::MsgIcon::Exclamation,
                Text("StrNewProjectlc"));
            if (answer != Platform::MsgResult::Yes) return;
        }
        const BusyScope busy;
        ModDevice::NewProject();
        return;
    }
    default: return;
    }
}

void LabelButtonLanguage_Click(int x, int y) {
    auto& menu = ModMainWin::GenericMenu;
    for (int i = 0; i < ModMainWin::kGenericMenuItems; ++i) {
        menu[i].Visible = i < 2;
        menu[i].Checked = i < 2 && ModLanguage::Language == i;
    }
    menu[0].Caption = QStringLiteral("English | 英語");
    menu[1].Caption = QStringLiteral("Chinese | 中文");
    ModCommon::PopupOwner = kOwnerLanguage;
    Hooks::Call(ModMainWin::Dialogs.PopupGenericMenu, "ModMainWin::Dialogs.PopupGenericMenu", x, y);
}

void SetLanguage(qint16 k) {
    if (k < 0 || k > 1 || ModLanguage::Language == k) return;
    ModLanguage::Language = k;
    ModLanguageStrings::SetLanguageTexts();
    const auto& hooks = ModMainWin::Dialogs;
    for (qint16 d = 1; d < ModVar::kSlotCount; ++d) {
        const DeviceEntry& e = ModVar::DeviceTable[d];
        if (e.Listed == -1)
            Hooks::Call(hooks.RefreshTileLanguage, "ModMainWin::Dialogs.RefreshTileLanguage", d);
        if (e.EditOpen == -1) Hooks::Call(hooks.InitEditGui, "ModMainWin::Dialogs.InitEditGui", d);
    }
    for (qint16 g = 0; g < ModGroup::kGroupCount; ++g)
        if (ModGroup::GroupTable[g].InUse == -1)
            Hooks::Call(ModGroup::GroupServices.InitFrmGroup,
                        "ModGroup::GroupServices.InitFrmGroup", g);
}

void GenericMenuItem_Click(qint16 index) {
    const qint16 owner = ModCommon::PopupOwner;
    if (owner == kOwnerLanguage) {
        SetLanguage(index);
        return;
    }
    const auto& handlers = ModMainWin::Dialogs.PopupHandlers;
    if (owner < 0 || owner >= qint16(handlers.size())) return;
    if (handlers[owner]) handlers[owner](index);
}

}  // namespace MainActions
