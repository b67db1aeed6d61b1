/*
 * Answers the automatic updates' questions about the main window, the tool session and the channel
 * groups, and carries their changes back. It keeps no copy of any state: a call reads or writes
 * what stands behind m_main at that moment, or goes on to m_groups. Group and member numbers are
 * checked here before they index a table in this code; calls handed to Grouping or to a hook pass
 * their numbers on as they came. In the tables read here a set flag is -1, not 1, so the tests
 * compare with -1.
 */
#include "rackpilot/app/appliveviews.h"

#include <QLabel>

#include "platform/color.h"
#include "rackpilot/groups/grouping.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/mainwin/devicetilewidget.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/rackmainwindow.h"
#include "rackpilot/mainwin/toolbridge.h"

namespace {
// Counted from zero, so a reply must have at least six bytes before this one is read.
constexpr int kReplyFlagByte = 5;

// The numbers are signed, so both ends are tested: -1 would otherwise index in front of the table.
bool ValidGroup(qint16 g) { return g >= 0 && g < Grouping::kGroupCount; }
bool ValidMember(qint16 m) { return m >= 0 && m < GroupRecord::kMembers; }
}  // namespace

const LanguageTexts& AppLiveViews::Texts() const { return m_main.Language.Texts; }

void AppLiveViews::ShowGuiUpdating(bool visible) {
    if (m_main.LabelGuiUpdating) m_main.LabelGuiUpdating->setVisible(visible);
}
qint16 AppLiveViews::ConnectDialogOpen() { return m_main.Shared().ConnectDialogOpen; }
qint16 AppLiveViews::OutputUnit() { return m_main.Shared().OutputUnit; }

// Red sits in the lowest byte and blue in the third: pure red gives 255, pure blue 16711680. A
// slot without a tile or name label gives 0, the same value as black.
qint32 AppLiveViews::TileNameColor(qint16 slot) {
    const DeviceTileWidget* tile = m_main.Tile(slot);
    if (!tile || !tile->LabelName) return 0;
    const QColor c = tile->LabelName->palette().color(QPalette::WindowText);
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Works on a copy of the label's palette and changes only the text role, so the label's other
// colours stay as they were.
void AppLiveViews::SetTileNameColor(qint16 slot, qint32 color) {
    DeviceTileWidget* tile = m_main.Tile(slot);
    if (!tile || !tile->LabelName) return;
    QPalette p = tile->LabelName->palette();
    p.setColor(QPalette::WindowText, Platform::ColorFromVb(quint32(color)));
    tile->LabelName->setPalette(p);
}

qint16 AppLiveViews::AeqConnected() { return m_main.Tool.AeqConnected; }
void AppLiveViews::SetAeqConnected(qint16 value) { m_main.Tool.AeqConnected = value; }
qint16 AppLiveViews::AeqLockState() { return m_main.Tool.AeqLockState; }
void AppLiveViews::SetAeqLockState(qint16 value) { m_main.Tool.AeqLockState = value; }
// Without a server there is no client to ask about, and the answer is 0.
qint16 AppLiveViews::ClientFlag(qint16 slot) {
    return m_main.Tool.Server ? m_main.Tool.Server->ClientFlag(slot) : 0;
}
qint16 AppLiveViews::AeqDevice() { return m_main.Tool.AeqDevice; }
qint16 AppLiveViews::AeqChannel() { return m_main.Tool.AeqChannel; }

// A failed write is only logged; the caller gets no result and goes on.
void AppLiveViews::WriteBinIni(qint16 device, qint16 channel) {
    if (!Handover::WriteBinIni(m_main.Tool, m_main.Folders().HandOverPath, device, channel,
                               m_main.Language.Table().Language))
        qWarning("rackpilot: slot %d: the hand-over file could not be written", int(device));
}

// Returns 0 when the notice was accepted and -1 when it was not. The reply byte is cleared first,
// so a refused notice or a reply of five bytes or fewer leaves it at 0. The flags are cut to one
// byte on the way: -1 is sent as 255.
qint16 AppLiveViews::NotifyTool(qint16 device, qint16 flags, quint8& replyByte5) {
    replyByte5 = 0;
    const Handover::NoticeAnswer answer = Handover::NotifyTool(m_main.Tool, device, quint8(flags));
    if (!answer.Accepted) return -1;
    const QByteArray& reply = answer.Reply;
    if (reply.size() > kReplyFlagByte) replyByte5 = quint8(reply[kReplyFlagByte]);
    return 0;
}

QString AppLiveViews::HandOverPath() { return m_main.Folders().HandOverPath; }

// A number outside the table counts as a group that is not in use.
bool AppLiveViews::GroupInUse(qint16 g) {
    return ValidGroup(g) && m_main.Groups.GroupTable[g].InUse == -1;
}
// Looks at the member flag alone; whether the group itself is in use is a separate question,
// answered by GroupInUse.
bool AppLiveViews::GroupMember(qint16 g, qint16 m) {
    return ValidGroup(g) && ValidMember(m) && m_main.Groups.GroupTable[g].Members[m] == -1;
}
qint16 AppLiveViews::GroupPeqCount(qint16 g) {
    return ValidGroup(g) ? m_main.Groups.GroupTable[g].PeqCount : 0;
}
void AppLiveViews::SetChannelConflict(qint16 m, qint16 value) {
    if (ValidMember(m)) m_main.Groups.ChannelConflict[m] = value;
}
bool AppLiveViews::CanApplyToChannel(qint16 g, qint16 d, qint16 ch) {
    return Grouping::CanApplyToChannel(m_main.Groups, g, d, ch);
}
// Goes through the hook because sending also needs the edit window's views, which this class does
// not hold; RackpilotApp::WireGroups binds them. The same holds for the mute, PEQ band and PEQ
// enable calls below.
void AppLiveViews::SendChannelGain(qint16 g, qint16 d, qint16 ch) {
    Hooks::Call(m_main.GroupServices.SendChannelGain, "Grouping::GroupServices.SendChannelGain", g,
                d, ch);
}
void AppLiveViews::SendChannelMute(qint16 g, qint16 d, qint16 ch) {
    Hooks::Call(m_main.GroupServices.SendChannelMute, "Grouping::GroupServices.SendChannelMute", g,
                d, ch);
}
void AppLiveViews::ApplyChannelPeqBand(qint16 g, qint16 d, qint16 ch, qint16 band) {
    Hooks::Call(m_main.GroupServices.ApplyChannelPeqBand,
                "Grouping::GroupServices.ApplyChannelPeqBand", g, d, ch, band);
}
void AppLiveViews::SendChannelPeqEnable(qint16 g, qint16 d, qint16 ch) {
    Hooks::Call(m_main.GroupServices.SendChannelPeqEnable,
                "Grouping::GroupServices.SendChannelPeqEnable", g, d, ch);
}
// Needs neither group state nor views, so it is called directly instead of through a hook.
void AppLiveViews::SendChannelGroupBytes(qint16 d, qint16 ch) {
    Grouping::SendChannelGroupBytes(d, ch);
}
void AppLiveViews::SendDeviceGroupByte(qint16 d) { Grouping::SendDeviceGroupByte(d); }
void AppLiveViews::RefreshGroupList(qint16 g, qint16 d) {
    Hooks::Call(m_main.GroupServices.RefreshGroupList, "Grouping::GroupServices.RefreshGroupList",
                g, d);
}
void AppLiveViews::SetChannelPeqOutOfStep(qint16 m, qint16 value) {
    if (ValidMember(m)) m_main.Groups.ChannelPeqOutOfStep[m] = value;
}
// Only the group number is checked here; member, lamp and width go on unchanged.
void AppLiveViews::GroupMeter(qint16 g, qint16 m, qint16 lamp, qint32 width) {
    if (ValidGroup(g)) m_groups.GroupMeter(g, m, lamp, width);
}
// The member's input band and input PEQ bypass bit, the bytes the group fan-out writes.
bool AppLiveViews::SameGroupPeqBand(qint16 g, qint16 d, qint16 ch, qint16 band) {
    return Grouping::SameAsGroupBand(m_main.Groups, g, d, ch, band);
}
void AppLiveViews::RefreshSyncToGroup(qint16 g) {
    if (ValidGroup(g)) m_groups.RefreshSyncToGroup(g);
}
