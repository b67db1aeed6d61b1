// rackpilot/link/deviceviews.h — the windows the slot operations drive. The device logic sees
// them only through these interfaces; the main window provides the real ones.
#pragma once
#include <QColor>
#include <QString>
#include <QtGlobal>
#include <memory>

struct LanguageTexts;

namespace DeviceSlots {

struct SlotState;
class TileSet;

// One device's tile window.
class DeviceTile {
public:
    virtual ~DeviceTile() = default;
    // The texts of the language the tile shows.
    virtual const LanguageTexts& Texts() const = 0;
    virtual void ShowTile() = 0;  // not modal
    virtual void SetTileEnabled(bool enabled) = 0;
    // Address label and address button (button state 0, the address as caption).
    virtual void SetAddress(const QString& address) = 0;
    virtual QString StatusCaption() const = 0;
    // Status label caption and background; connect button state and caption.
    virtual void SetStatus(qint16 state, const QString& caption, const QColor& background) = 0;
    virtual QString StatusToolTip() const = 0;
    virtual void SetStatusToolTip(const QString& text) = 0;
    virtual void SetNameLabel(const QString& name) = 0;
    // The device picture of the model code.
    virtual void ShowModel(qint16 model) {}
    // Edit picture and name colour: the device's edit window open or closed.
    virtual void ShowEditState(bool open) {}
    // eStatus of the master-mute and standby buttons: state and caption.
    virtual void SetMasterMuteStatus(qint16 state, const QString& caption) {}
    virtual void SetStandbyStatus(qint16 state, const QString& caption) {}
    // The presence marker: shown in its held look while the edit window's identify button is
    // held, hidden otherwise.
    virtual void ShowPresence(bool held) {}
    // Top-left corner in twips of the main window's client area.
    virtual void MoveTile(double top, double left) = 0;
};

// Windows outside the tiles: edit windows, group windows, the main window, the tile placement.
class DeviceViews {
public:
    virtual ~DeviceViews() = default;
    // The texts of the language the windows show.
    virtual const LanguageTexts& Texts() const = 0;
    virtual std::unique_ptr<DeviceTile> CreateTile(qint16 slot) = 0;
    // The tiles CreateTile made, owned by the window that made them.
    virtual TileSet& Tiles() = 0;
    // The page each slot shows in the edit window, owned by the window that owns the tiles.
    virtual SlotState& Slots() = 0;
    virtual void PlaceTile(qint16 slot) = 0;         // on its cell of the placement grid
    virtual void UnloadEditWindow(qint16 slot) = 0;  // closes the edit window showing the slot
    virtual void SetEditOnline(qint16 slot, const QString& caption, const QColor& background) = 0;
    virtual void SetEditWindowEnabled(qint16 slot, bool enabled) = 0;
    virtual void ShowMuteState(qint16 slot, qint16 channel, qint16 value) = 0;
    virtual void ShowStandbyState(qint16 slot) = 0;
    // Names of every member row of every group window in use, from the device table.
    virtual void RefreshGroupMemberNames() = 0;
    virtual void SetGroupWindowsEnabled(bool enabled) = 0;  // windows of groups in use
    virtual void SetMainWindowLockControl(bool enabled) = 0;
    // The input PEQ editor of the slot's edit window: its enable answer and grouped mark.
    virtual bool InputPeqEnabled(qint16 slot) = 0;
    virtual void SetInputPeqGrouped(qint16 slot, bool grouped) = 0;
    // Captions of the edit window's FIR panel: latency label 0..2, tap count, FIR name.
    virtual void SetFirLatencyCaption(qint16 slot, qint16 index, const QString& caption) {}
    virtual void SetFirTapsCaption(qint16 slot, const QString& caption) {}
    virtual void SetFirNameCaption(qint16 slot, const QString& caption) {}
};

}  // namespace DeviceSlots
