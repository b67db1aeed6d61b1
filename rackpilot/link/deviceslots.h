// rackpilot/link/deviceslots.h — module DeviceSlots: model helpers and the slot operations that
// keep the tiles in step with the device table.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

#include "common/device/programimage.h"
#include "rackpilot/link/deviceviews.h"
#include "rackpilot/link/languagetable.h"

namespace DeviceSlots {

// The windows the operations drive (not owned); nullptr: no windows, the table alone changes.
extern DeviceViews* Views;

// Every variable above back to its start-up value (Views cleared).
void ResetState();

// The slot's tile in the tile set of Views: made when it has none (TileOf) or only when made
// (FindTile); nullptr without windows.
DeviceTile* TileOf(qint16 slot);
DeviceTile* FindTile(qint16 slot);

// The language table of Views' texts; without views one whose every text is "".
const LanguageTable::Table& ShownTable();

inline constexpr int kNameOffset = 3;  // device name: settings bytes 3..18, space padded
inline constexpr int kNameLength = 16;

// Model helpers. A slot outside 0..32 gives 0.
qint16 IsFourChannelModel(qint16 slot);  // 1 for model codes 0, 1, 2, 8
qint16 GetInputCount(qint16 slot);       // 4 for codes 0, 1, 2, 8; 2 for 3..7; else 0
qint16 GetOutputCount(qint16 slot);      // as GetInputCount
// 0 for every slot: the level meters use the result as a 6 dB step of their thresholds.
qint16 GetModelCode(qint16 slot);

// Device name kept in the settings block: the 16 bytes as Windows-1252, spaces trimmed.
QString GetDeviceName(qint16 slot);
QString GetDeviceNameByRef(qint16& slot);
// Name into settings bytes 3..18 (space padded, at most 16 characters) and, trimmed, into
// DeviceEntry.Name. False, and nothing changed, when a character has no single-byte form.
bool StoreDeviceName(qint16 slot, const QString& name);
// Pads name with spaces to 16 characters (the caller's text changes) and writes its first 16
// characters into the settings block only. False, and nothing changed, as StoreDeviceName.
bool SetDeviceName(qint16 slot, QString& name);

// "Device: <name> - <address>" (the name and address the tile shows) and a line end, in table's
// language: which amplifier a message is about. Empty for a slot outside 0..32.
QString DeviceLine(qint16 slot, const LanguageTable::Table& table);

// First slot 1..32 that is not listed; 255 when all are taken.
qint16 FindFreeDeviceSlot();

void ShowDeviceTile(qint16 slot);       // a listed slot's tile, shown not connected
void ClearDeviceSlot(qint16 slot);      // resets the slot's DeviceEntry; the slot shows no page
void RemoveDevice(qint16 slot);         // closes its edit window, clears the slot, drops the tile
void RefreshDeviceTile(qint16 slot);    // address, name and connect state on the tile
void RefreshTileStatus(qint16 slot);    // full tile refresh and the link modes
void RefreshConnectState(qint16 slot);  // on-line display of tile and edit window
void RefreshTileName(qint16 slot);      // name into DeviceEntry.Name, the tile and group windows

}  // namespace DeviceSlots
