/*
 * Carries out operations on one amplifier slot: naming, showing, clearing and removing it, and
 * refreshing its windows. Callers pass a slot number; the code changes the shared device table and
 * settings image, then repaints through Views, so it also runs with no windows. The name lives
 * twice, as padded bytes in the settings block and as trimmed text in the table, and
 * RefreshTileName copies the first over the second. Repainting uses FindTile, which makes no tile;
 * ShowDeviceTile uses TileOf, which does.
 */
#include "rackpilot/link/deviceslots.h"

#include "platform/cp1252.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/slotstate.h"
#include "rackpilot/link/tileset.h"

namespace DeviceSlots {

DeviceViews* Views = nullptr;

void ResetState() { Views = nullptr; }

DeviceTile* TileOf(qint16 slot) { return Views ? Views->Tiles().Get(slot) : nullptr; }
DeviceTile* FindTile(qint16 slot) { return Views ? Views->Tiles().Find(slot) : nullptr; }

namespace {
constexpr int kMasterMuteByte = 60;   // settings block
constexpr int kInputLinkByte = 1027;  // program image: bit pair per input
constexpr int kOutputLinkByte = 1028;

const QColor kOfflineBack{224, 224, 224};
const QColor kOnlineBack{0, 255, 0};

// Answers nullptr both for a slot out of range and for one not listed, so callers need a single
// check before using the entry.
DeviceEntry* ListedEntry(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return nullptr;
    DeviceEntry& e = DeviceTables::DeviceTable[slot];
    return e.Listed != 0 ? &e : nullptr;
}

// Strips only the space character, so other white space in a name survives. A text of nothing but
// spaces gives an empty one, because the second loop stops at b.
QString TrimSpaces(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

// Writes name (at most 16 characters, space padded) into settings bytes 3..18.
bool WriteNameBytes(qint16 slot, const QString& name) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    // Cuts to 16 characters before encoding, so a character beyond the sixteenth cannot cause a
    // refusal. The settings bytes are touched only after encoding has succeeded, which keeps the
    // old name whole on failure.
    const auto bytes = Platform::EncodeCp1252(name.left(kNameLength));
    if (!bytes) return false;
    auto& settings = DeviceTables::DeviceSettings[slot];
    // Writes the full field, so no rest of a longer old name remains: "Amp" becomes three letters
    // and 13 spaces.
    for (int i = 0; i < kNameLength; ++i)
        settings[kNameOffset + i] = i < int(bytes->size()) ? (*bytes)[i] : quint8(' ');
    return true;
}

QString OnlineText(int state, const LanguageTable::Table& table) {
    return table.Text(state ? "StrONLINE" : "StrOFFLINE");
}

// With stopWhenShown, a tile that already has the right caption ends the call, and the edit window
// is then not repainted either. Without a tile that shortcut cannot apply, and an open edit window
// is still updated.
void ShowStatus(qint16 slot, const DeviceEntry& e, bool stopWhenShown) {
    const int s = e.Connected != 0 ? 1 : 0;
    DeviceTile* tile = FindTile(slot);
    // The tile shows its own texts; without one, the windows' language.
    const QString caption = OnlineText(s, tile ? tile->Texts().Table : ShownTable());
    if (stopWhenShown && tile && tile->StatusCaption() == caption) return;
    const QColor& back = s ? kOnlineBack : kOfflineBack;
    if (tile) tile->SetStatus(qint16(s), caption, back);
    if (e.EditOpen != 0 && Views) Views->SetEditOnline(slot, caption, back);
}

void EnsureStatusToolTip(qint16 slot) {
    DeviceTile* tile = FindTile(slot);
    if (!tile) return;
    const QString tip = tile->Texts().Table.Text("StrConnectToolTip");
    if (tile->StatusToolTip() != tip) tile->SetStatusToolTip(tip);
}

// Unpacks two packed bytes into eight modes: entries 0..3 come from the input byte and 4..7 from
// the output byte. The slot is not checked here; the caller must have done so.
void RefreshLinkModes(qint16 slot) {
    const auto& image = DeviceTables::ProgramImages[slot];
    auto& modes = DeviceTables::ProgramLists[slot].LinkMode;
    for (int i = 0; i < 4; ++i) {
        modes[i] = BitBytes::GetBitPair32(i, 0, 0, 0, image[kInputLinkByte]);
        modes[4 + i] = BitBytes::GetBitPair32(i, 0, 0, 0, image[kOutputLinkByte]);
    }
}

// Listed is not looked at: a cleared slot has model code 0 and therefore counts as four channels.
qint16 ChannelCount(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return 0;
    switch (DeviceTables::DeviceTable[slot].ModelCode) {
        case 0:
        case 1:
        case 2:
        case 8:
            return 4;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            return 2;
        default:
            return 0;
    }
}
}  // namespace

qint16 IsFourChannelModel(qint16 slot) { return ChannelCount(slot) == 4 ? 1 : 0; }
qint16 GetInputCount(qint16 slot) { return ChannelCount(slot); }
qint16 GetOutputCount(qint16 slot) { return ChannelCount(slot); }
qint16 GetModelCode(qint16) { return 0; }

QString GetDeviceName(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return QString();
    const auto& settings = DeviceTables::DeviceSettings[slot];
    return TrimSpaces(Platform::DecodeCp1252Name(
        std::span<const quint8>(settings).subspan(kNameOffset, kNameLength)));
}

QString GetDeviceNameByRef(qint16& slot) { return GetDeviceName(slot); }

bool StoreDeviceName(qint16 slot, const QString& name) {
    // The settings bytes go first because only that step can refuse the name; the table entry then
    // follows or stays as it was.
    if (!WriteNameBytes(slot, name)) return false;
    DeviceTables::DeviceTable[slot].Name = TrimSpaces(name);
    return true;
}

bool SetDeviceName(qint16 slot, QString& name) {
    // Padding does not shorten, so a longer text keeps its length and only its first 16 characters
    // are written. The caller's text is replaced only after the write succeeded.
    const QString padded = name.leftJustified(kNameLength, QLatin1Char(' '));
    if (!WriteNameBytes(slot, padded)) return false;
    name = padded;
    return true;
}

qint16 FindFreeDeviceSlot() {
    // Starts at 1, so slot 0 is never handed out. The result 255 lies outside the table and must
    // be tested before it is used as an index.
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot)
        if (DeviceTables::DeviceTable[slot].Listed == 0) return slot;
    return 255;
}

void ShowDeviceTile(qint16 slot) {
    DeviceEntry* e = ListedEntry(slot);
    if (!e) return;
    e->Connected = 0;
    e->EditOpen = 0;
    if (!Views) return;
    // The tile must exist before PlaceTile moves it to its cell, hence TileOf, which makes a
    // missing one.
    if (DeviceTile* tile = TileOf(slot)) tile->ShowTile();
    Views->PlaceTile(slot);
}

// Resets the entry, the shown page and the typed password; the settings, program and tap images of
// the slot keep their contents. Listed becoming 0 is what lets FindFreeDeviceSlot offer the slot
// again.
void ClearDeviceSlot(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    DeviceEntry& e = DeviceTables::DeviceTable[slot];
    e.Connected = e.Listed = e.Link = e.ModelCode = e.EditOpen = e.SlotIndex = e.ComPort = 0;
    e.AuxByte = 0;
    e.Address.clear();
    e.Name.clear();
    e.UniqueId.clear();
    e.PendingProgramFile.clear();
    e.TileWindow = e.TileCell = e.AuxCell = e.EditWindow = 255;
    e.Variant = 6;
    if (Views) Views->Slots().EditChannel[slot] = 9;
    DeviceTables::TypedProgramPwd[slot].fill(0);  // a password typed for the device that was here
}

void RemoveDevice(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    DeviceEntry& e = DeviceTables::DeviceTable[slot];
    // The edit window has to close before ClearDeviceSlot, which sets EditOpen to 0 and so loses
    // the sign that one is open.
    if (e.EditOpen == -1) {
        if (Views) Views->UnloadEditWindow(slot);
        e.EditOpen = 0;
    }
    ClearDeviceSlot(slot);
    if (Views) Views->Tiles().Drop(slot);
}

void RefreshDeviceTile(qint16 slot) {
    const DeviceEntry* e = ListedEntry(slot);
    if (!e) return;
    if (DeviceTile* tile = FindTile(slot)) {
        tile->SetAddress(e->Address);
        tile->ShowModel(e->ModelCode);
    }
    RefreshTileName(slot);
    RefreshConnectState(slot);
}

void RefreshTileStatus(qint16 slot) {
    const DeviceEntry* e = ListedEntry(slot);
    if (!e) return;
    DeviceTile* tile = FindTile(slot);
    if (tile) tile->SetAddress(e->Address);
    // Passes false so that status and edit window are repainted even when the tile's caption is
    // already right.
    ShowStatus(slot, *e, false);
    if (tile) tile->SetNameLabel(GetDeviceName(slot));
    if (Views) {
        // Channel 9 is paired here with the master mute byte of the settings block.
        Views->ShowMuteState(slot, 9, DeviceTables::DeviceSettings[slot][kMasterMuteByte]);
        Views->ShowStandbyState(slot);
    }
    RefreshLinkModes(slot);
    EnsureStatusToolTip(slot);
}

const LanguageTable::Table& ShownTable() {
    // The static empty table lets the function return a reference that stays valid while there are
    // no views.
    static const LanguageTable::Table kNone;
    return Views ? Views->Texts().Table : kNone;
}

QString DeviceLine(qint16 slot, const LanguageTable::Table& table) {
    if (!DeviceTables::IsValidSlot(slot)) return {};
    const DeviceEntry& e = DeviceTables::DeviceTable[slot];
    QString device = e.Name.trimmed();
    // The separator appears only between two texts: with an empty name the address follows the
    // label directly.
    if (!e.Address.isEmpty())
        device += (device.isEmpty() ? QString() : QStringLiteral(" - ")) + e.Address;
    return table.Text("StrDeviceLC") + QStringLiteral(": ") + device + QStringLiteral("\r\n");
}

void RefreshConnectState(qint16 slot) {
    const DeviceEntry* e = ListedEntry(slot);
    if (!e) return;
    EnsureStatusToolTip(slot);
    // Passes true, so repeated calls with an unchanged state leave the tile's status alone.
    ShowStatus(slot, *e, true);
}

void RefreshTileName(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot) || DeviceTables::DeviceTable[slot].Listed != -1) return;
    const QString name = GetDeviceNameByRef(slot);
    DeviceTables::DeviceTable[slot].Name = name;
    if (DeviceTile* tile = FindTile(slot)) tile->SetNameLabel(name);
    // Comes last because the group windows take their names from the device table, which was
    // updated just above.
    if (Views) Views->RefreshGroupMemberNames();
}

}  // namespace DeviceSlots
