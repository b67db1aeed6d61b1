// rackpilot/app/appliveviews.h — the program's LiveViews: the main window's labels, tiles and
// tool session, and the channel group records. The edit window's members keep their do-nothing
// defaults while no edit window is open.
#pragma once
#include "rackpilot/mainwin/liveviews.h"

class GroupWindowSet;
class RackMainWindow;

// Holds two references and owns nothing, so the main window and the group windows must both exist
// before it is built and for as long as it is called. RackpilotApp gives it to an EditLiveViews
// together with the edit window, and hands that object, not this one, to the code that needs live
// views.
class AppLiveViews : public AutoUpdates::LiveViews {
public:
    AppLiveViews(RackMainWindow& main, GroupWindowSet& groups) : m_main(main), m_groups(groups) {}

    const LanguageTexts& Texts() const override;

    void ShowGuiUpdating(bool visible) override;
    qint16 ConnectDialogOpen() override;
    qint16 OutputUnit() override;
    qint32 TileNameColor(qint16 slot) override;
    // The colour has red in its lowest byte, as TileNameColor returns it.
    void SetTileNameColor(qint16 slot, qint32 color) override;

    qint16 AeqConnected() override;
    // A connected tool is stored as -1; the announce handling in RackpilotApp compares with
    // exactly that value, so a 1 would not count as connected.
    void SetAeqConnected(qint16 value) override;
    qint16 AeqLockState() override;
    void SetAeqLockState(qint16 value) override;
    qint16 ClientFlag(qint16 slot) override;
    qint16 AeqDevice() override;
    qint16 AeqChannel() override;
    void WriteBinIni(qint16 device, qint16 channel) override;
    // Gives 0 for an accepted notice and -1 otherwise; replyByte5 is written in both cases.
    qint16 NotifyTool(qint16 device, qint16 flags, quint8& replyByte5) override;
    QString HandOverPath() override;

    bool GroupInUse(qint16 group) override;
    // Members are numbered four to a device: input 3 of device 2 is member 11.
    bool GroupMember(qint16 group, qint16 member) override;
    qint16 GroupPeqCount(qint16 group) override;
    void SetChannelConflict(qint16 member, qint16 value) override;
    bool CanApplyToChannel(qint16 group, qint16 device, qint16 channel) override;
    void SendChannelGain(qint16 group, qint16 device, qint16 channel) override;
    void SendChannelMute(qint16 group, qint16 device, qint16 channel) override;
    void ApplyChannelPeqBand(qint16 group, qint16 device, qint16 channel, qint16 band) override;
    void SendChannelPeqEnable(qint16 group, qint16 device, qint16 channel) override;
    void SendChannelGroupBytes(qint16 device, qint16 channel) override;
    void SendDeviceGroupByte(qint16 device) override;
    void RefreshGroupList(qint16 group, qint16 device) override;
    void SetChannelPeqOutOfStep(qint16 member, qint16 value) override;
    void GroupMeter(qint16 group, qint16 member, qint16 lamp, qint32 width) override;
    bool SameGroupPeqBand(qint16 group, qint16 device, qint16 channel, qint16 band) override;
    void RefreshSyncToGroup(qint16 group) override;

private:
    RackMainWindow& m_main;
    GroupWindowSet& m_groups;
};
