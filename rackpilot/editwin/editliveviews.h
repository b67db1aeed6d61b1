// rackpilot/editwin/editliveviews.h — the live views of the meter poll and the device change
// follow-up with the edit window's members served by the edit window: while the window shows
// the device, its meters, indicators and controls follow; every other member goes to the
// views given at construction (the main window's, the tool bridge's, the groups').
#pragma once
#include "rackpilot/mainwin/liveviews.h"

// Puts the edit window in front of an existing set of live views, so that the update code can work
// with a single LiveViews object. Members that concern the window are answered from m_w, the
// others are handed unchanged to m_next. The window members filter for themselves, which lets
// callers report on a device without first asking whether it is on show. Those without a device
// parameter cannot do so and act on whatever the window holds.
class DeviceEditWindow;

class EditLiveViews : public AutoUpdates::LiveViews {
public:
    // Only references are kept, so both objects must outlive this one. Nothing is read from the
    // window at construction.
    EditLiveViews(AutoUpdates::LiveViews& next, DeviceEditWindow& window)
        : m_next(next), m_w(window) {}

    const LanguageTexts& Texts() const override { return m_next.Texts(); }

    // Never null: the window is returned even while it is not loaded, so a non-null result does
    // not mean that a device is on show.
    BlockCommands::EditViews* EditWindow() override;
    // This and SelectedChannel are answered by the window itself, with the slot passed on
    // unchecked.
    qint16 ShownChannel(qint16 slot) override;
    qint16 SelectedChannel(qint16 slot) override;
    void RefreshDeviceView(qint16 device) override;
    void FillEditWindow(qint16 device) override;
    void RefreshChannelPlot(qint16 device, qint16 channel) override;
    // Gives an empty string for an invalid slot; otherwise it reads the device table, so the
    // window need not show the device.
    QString LinkCaption(qint16 device) override;
    void SetProgramCaption(qint16 device, const QString& caption) override;
    void SetEditCaption(qint16 device, const QString& caption) override;
    // The received image is only read; differing fields are copied from it into the live image.
    // The channel is the absolute number 4 to 7, not an output index from 0.
    void SyncCrossoverFromDevice(qint16 device, const DeviceTables::ProgramImage& received,
                                 qint16 channel, quint8 mode) override;
    // Can be called alone or as a step of SyncCrossoverFromDevice, and makes its own checks either
    // way.
    void SyncHpLpFromDevice(qint16 device, const DeviceTables::ProgramImage& received,
                            qint16 channel, qint16 which) override;
    void SyncFirHpLpFromDevice(qint16 device, const DeviceTables::ProgramImage& received,
                               qint16 channel) override;
    // Applies to a single bit, so the bypass of the other outputs is not touched even if it
    // differs in the received image.
    void SyncFirBypassFromDevice(qint16 device, const DeviceTables::ProgramImage& received,
                                 qint16 channel) override;
    void ShowCrossover(qint16 device, qint16 channel) override;
    void CalcOutputFir(qint16 device, qint16 channel) override;
    void ShowChannelNames(qint16 device) override;
    // Answered from the device slots, without regard to what the window shows.
    QString ChannelName(qint16 device, qint16 channel) override;
    void ApplyModelAndLockState(qint16 device) override;
    void RefreshMeterScales(qint16 device) override;
    // The index selects a toolbar entry: the colour goes to its caption, the tool tip to its
    // image.
    void SetLockButton(qint16 index, qint32 color, const QString& toolTip) override;
    // Like LinkGainEnabled, this accepts index 0 or 1 and ignores other values.
    void LinkGainStatus(qint16 index, qint16 status, const QString& caption) override;
    void LinkGainEnabled(qint16 index, bool enabled) override;
    void LinkUpload(qint16 side, quint8 linkByte, qint16 model) override;
    void RoutSetValues(qint16 cell, quint8 value, qint16 status) override;
    void SetAutoSleepShape(qint16 index, qint32 color) override;
    void SetAutoStandbyShape(qint16 index, qint32 color) override;
    // Takes index 0 to 3, while the window has eight shapes to colour.
    void SetProtectShape(qint16 index, qint32 color) override;
    void SetStatusLabel(const QString& caption, qint32 color) override;
    void SetTemperature(qint16 index, const QString& caption) override;
    // Feeds the meter panel, while MeterLevel feeds the separate meter of a channel. Only this one
    // carries a point.
    void MeterChannel(qint16 device, qint16 ch, qint16 point, qint16 db, qint16 clip,
                      qint16 limit) override;
    void MeterLevel(qint16 device, qint16 ch, qint16 db, qint16 clip, qint16 limit) override;
    // The scale is set apart from the level, once for the channel meters here and once for the
    // panel in MeterChannelScale.
    void MeterLevelScale(qint16 device, qint16 ch, qint16 code) override;
    void MeterChannelScale(qint16 device, qint16 ch, qint16 code) override;
    void RefreshDynamicsUnits(qint16 device, qint16 ch) override;
    // Neither this nor PeakLimiterMeter names a device or channel, so the caller has to choose the
    // reading that fits the window.
    void CompressorMeter(double db, qint16 led) override;
    void PeakLimiterMeter(double db, qint16 led) override;
    // Everything else is not the edit window's.
    void ShowGuiUpdating(bool visible) override { m_next.ShowGuiUpdating(visible); }
    // From here on the members are plain forwards: no check on slot, channel or window state is
    // added, so the next views receive the arguments exactly as given.
    qint16 ConnectDialogOpen() override { return m_next.ConnectDialogOpen(); }
    qint16 OutputUnit() override { return m_next.OutputUnit(); }
    qint32 TileNameColor(qint16 slot) override { return m_next.TileNameColor(slot); }
    void SetTileNameColor(qint16 slot, qint32 color) override {
        m_next.SetTileNameColor(slot, color);
    }
    // Getter and setter both go to the same next views, so a value set through this object is
    // looked up in the place it was written to. The lock state below works alike.
    qint16 AeqConnected() override { return m_next.AeqConnected(); }
    void SetAeqConnected(qint16 value) override { m_next.SetAeqConnected(value); }
    qint16 AeqLockState() override { return m_next.AeqLockState(); }
    void SetAeqLockState(qint16 value) override { m_next.SetAeqLockState(value); }
    qint16 ClientFlag(qint16 slot) override { return m_next.ClientFlag(slot); }
    qint16 AeqDevice() override { return m_next.AeqDevice(); }
    qint16 AeqChannel() override { return m_next.AeqChannel(); }
    void WriteBinIni(qint16 device, qint16 channel) override {
        m_next.WriteBinIni(device, channel);
    }
    // The reply byte is passed on by reference, so what the next views write into it reaches the
    // caller directly.
    qint16 NotifyTool(qint16 device, qint16 flags, quint8& replyByte5) override {
        return m_next.NotifyTool(device, flags, replyByte5);
    }
    QString HandOverPath() override { return m_next.HandOverPath(); }
    bool GroupInUse(qint16 group) override { return m_next.GroupInUse(group); }
    bool GroupMember(qint16 group, qint16 member) override {
        return m_next.GroupMember(group, member);
    }
    qint16 GroupPeqCount(qint16 group) override { return m_next.GroupPeqCount(group); }
    void SetChannelConflict(qint16 member, qint16 value) override {
        m_next.SetChannelConflict(member, value);
    }
    // The answer comes back unaltered; the edit window has no say in whether a group may act on a
    // channel.
    bool CanApplyToChannel(qint16 group, qint16 device, qint16 channel) override {
        return m_next.CanApplyToChannel(group, device, channel);
    }
    void SendChannelGain(qint16 group, qint16 device, qint16 channel) override {
        m_next.SendChannelGain(group, device, channel);
    }
    void SendChannelMute(qint16 group, qint16 device, qint16 channel) override {
        m_next.SendChannelMute(group, device, channel);
    }
    void ApplyChannelPeqBand(qint16 group, qint16 device, qint16 channel, qint16 band) override {
        m_next.ApplyChannelPeqBand(group, device, channel, band);
    }
    void SendChannelPeqEnable(qint16 group, qint16 device, qint16 channel) override {
        m_next.SendChannelPeqEnable(group, device, channel);
    }
    void SendChannelGroupBytes(qint16 device, qint16 channel) override {
        m_next.SendChannelGroupBytes(device, channel);
    }
    void SendDeviceGroupByte(qint16 device) override { m_next.SendDeviceGroupByte(device); }
    void RefreshGroupList(qint16 group, qint16 device) override {
        m_next.RefreshGroupList(group, device);
    }
    // Group meters do not depend on the edit window and are forwarded even while it is not loaded.
    void GroupMeter(qint16 group, qint16 member, qint16 lamp, qint32 width) override {
        m_next.GroupMeter(group, member, lamp, width);
    }
    bool SameGroupPeqBand(qint16 group, qint16 device, qint16 channel, qint16 band) override {
        return m_next.SameGroupPeqBand(group, device, channel, band);
    }
    void SetChannelPeqOutOfStep(qint16 member, qint16 value) override {
        m_next.SetChannelPeqOutOfStep(member, value);
    }
    void RefreshSyncToGroup(qint16 group) override { m_next.RefreshSyncToGroup(group); }

private:
    // The window is loaded and shows device.
    bool Shows(qint16 device) const;

    // Fixed at construction: a reference cannot be pointed at other views later.
    AutoUpdates::LiveViews& m_next;
    // The window object stays the same while its contents may be loaded or not, which is why the
    // members test Loaded() before they touch controls.
    DeviceEditWindow& m_w;
};
