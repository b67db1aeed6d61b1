// rackpilot/editwin/editdeviceviews.h — the slot operations' window views with the edit window's
// members served by the one edit window (close on device removal, on-line status, window
// enable, FIR panel captions); every other member goes to the views given at construction.
#pragma once
#include "rackpilot/link/deviceviews.h"

class EditWindowHost;

class EditDeviceViews : public DeviceSlots::DeviceViews {
public:
    EditDeviceViews(DeviceSlots::DeviceViews& next, EditWindowHost& host)
        : m_next(next), m_host(host) {}

    void UnloadEditWindow(qint16 slot) override;
    void SetEditOnline(qint16 slot, const QString& caption, const QColor& background) override;
    void SetEditWindowEnabled(qint16 slot, bool enabled) override;
    void SetFirLatencyCaption(qint16 slot, qint16 index, const QString& caption) override;
    void SetFirTapsCaption(qint16 slot, const QString& caption) override;
    void SetFirNameCaption(qint16 slot, const QString& caption) override;
    // The tile, and the open window when it shows slot, whoever changed the state.
    void ShowStandbyState(qint16 slot) override;

    // Not the edit window's.
    const LanguageTexts& Texts() const override { return m_next.Texts(); }
    std::unique_ptr<DeviceSlots::DeviceTile> CreateTile(qint16 slot) override {
        return m_next.CreateTile(slot);
    }
    DeviceSlots::TileSet& Tiles() override { return m_next.Tiles(); }
    DeviceSlots::SlotState& Slots() override { return m_next.Slots(); }
    void PlaceTile(qint16 slot) override { m_next.PlaceTile(slot); }
    void ShowMuteState(qint16 slot, qint16 channel, qint16 value) override {
        m_next.ShowMuteState(slot, channel, value);
    }
    void RefreshGroupMemberNames() override { m_next.RefreshGroupMemberNames(); }
    void SetGroupWindowsEnabled(bool enabled) override { m_next.SetGroupWindowsEnabled(enabled); }
    void SetMainWindowLockControl(bool enabled) override {
        m_next.SetMainWindowLockControl(enabled);
    }
    bool InputPeqEnabled(qint16 slot) override { return m_next.InputPeqEnabled(slot); }
    void SetInputPeqGrouped(qint16 slot, bool grouped) override {
        m_next.SetInputPeqGrouped(slot, grouped);
    }

private:
    bool Shows(qint16 slot) const;

    DeviceSlots::DeviceViews& m_next;
    EditWindowHost& m_host;
};
