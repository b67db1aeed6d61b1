#include "rackpilot/mainwin/lostreplywatch.h"

#include <QApplication>
#include <vector>

#include "platform/tcplink.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/link/deviceframe.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/lostreply.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/mainwin/meterpoll.h"
#include "rackpilot/mainwin/modelprobe.h"

namespace AfterLostReply {

void ShowSlotAgain(qint16 slot) {
    if (!ModVar::IsValidSlot(slot)) return;
    ModAutoUpdate::LiveViews fallback;
    ModAutoUpdate::LiveViews& views = ModAutoUpdate::Views ? *ModAutoUpdate::Views : fallback;
    const qint16 before = ModRxTx::CommDisabled;
    ModRxTx::CommDisabled = -1;
    ModDevice::RefreshTileStatus(slot);
    views.RefreshDeviceView(slot);
    if (ModDevice::EditChannel[slot] < 8) {
        views.FillEditWindow(slot);
        ModGraph::RefreshChannelPlot(slot, ModDevice::SelChannel[slot]);
    }
    for (qint16 g = 0; g < ModGroup::kGroupCount; ++g) {
        if (!views.GroupInUse(g)) continue;
        for (qint16 ch = 0; ch < ModVar::kChannelCount; ++ch) {
            if (!views.GroupMember(g, qint16(4 * slot + ch))) continue;
            views.RefreshListFrmGroup(g, slot);
            break;
        }
    }
    MeterPoll::CheckSyncPEQGroup(slot);
    ModRxTx::CommDisabled = before;
    views.ApplyModelAndLockState(slot);
}

ModDevice::Settled SettleChange(qint16 slot, const ModDevice::HeldState& before) {
    const ModDevice::Settled settled = ModDevice::SettleLostReply(slot, before, false);
    if (settled != ModDevice::Settled::NothingLost) ShowSlotAgain(slot);
    return settled;
}

ChangeScope::ChangeScope(qint16 slot)
    : m_slot(slot),
      m_online(ModVar::IsValidSlot(slot) && ModVar::DeviceTable[slot].Connected == -1),
      m_before(m_online ? ModDevice::TakeHeldState(slot) : ModDevice::HeldState{}) {}

ChangeScope::~ChangeScope() { Settle(); }

ModDevice::Settled ChangeScope::Settle() {
    if (!m_online) return ModDevice::Settled::NothingLost;
    m_online = false;
    return SettleChange(m_slot, m_before);
}

}  // namespace AfterLostReply

LostReplyWatch::LostReplyWatch(QObject* parent) : QObject(parent) {
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    m_timer.start(kTickMs);
}

LostReplyWatch::~LostReplyWatch() = default;

bool LostReplyWatch::Idle() {
    return ModRxTx::Busy == 0 && ModRxTx::CommDisabled == 0 && ModCommon::ConnectDialogOpen == 0 &&
           !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void LostReplyWatch::Tick() {
    ++m_ticks;
    for (qint16 s = 1; s < ModVar::kSlotCount; ++s) {
        if (!ModDevice::IsWaiting(s)) {
            m_probes[s].reset();
            m_answered[s] = false;
            continue;
        }
        const bool lan = ModVar::DeviceTable[s].Link != 0;
        if (!lan && m_ticks % kSerialTicks == 0) m_answered[s] = true;
        if (m_answered[s])
            ReadBack(s);
        else if (lan)
            StartProbe(s);
    }
}

void LostReplyWatch::StartProbe(qint16 slot) {
    auto& probe = m_probes[slot];
    if (!probe) probe = std::make_unique<ModelProbe>();
    if (probe->Running()) return;
    const auto frame = DeviceFrame::Build(0, ModRxTx::CmdModelQuery, {});
    probe->Start(ModVar::DeviceTable[slot].Address, Platform::DevicePort(), kProbeConnectMs,
                 kProbeReplyMs, std::vector<quint8>(frame.begin(), frame.end()),
                 [this, slot](const ModelProbe::Result& r) {
                     if (r.Status != 0) return;  // asked again on a later tick
                     m_answered[slot] = true;
                     ReadBack(slot);
                 });
}

// Waits while the program is busy: a read-back in the middle of another sequence or under an
// open dialog would change the images that sequence works on.
void LostReplyWatch::ReadBack(qint16 slot) {
    if (!Idle() || !ModDevice::IsWaiting(slot)) return;
    m_answered[slot] = false;
    if (ModDevice::ReadBackWaiting(slot, kProbeConnectMs)) AfterLostReply::ShowSlotAgain(slot);
}
