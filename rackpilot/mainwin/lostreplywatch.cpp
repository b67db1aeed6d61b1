/*
 * Brings amplifiers that stopped answering back into step with the windows. ChangeScope takes the
 * held state before a change and settles a failed exchange after it; slots left waiting are picked
 * up by the timer of LostReplyWatch, which probes LAN devices and reads a slot back once it has
 * answered and the program is idle. Both paths show the result through ShowSlotAgain. m_answered
 * remembers an answer until a read-back may run.
 */
#include "rackpilot/mainwin/lostreplywatch.h"

#include <QApplication>
#include <vector>

#include "common/device/deviceframe.h"
#include "platform/tcplink.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/failurenotice.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/lostreply.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/mainwin/meterpoll.h"
#include "rackpilot/mainwin/modelprobe.h"

namespace AfterLostReply {

void ShowSlotAgain(AutoUpdates::LiveViews& views, qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return;
    {
        // Sending is held off only until this block closes; ApplyModelAndLockState below runs
        // outside it.
        const DeviceLink::NoSend quiet;
        DeviceSlots::RefreshTileStatus(slot);
        views.RefreshDeviceView(slot);
        if (views.ShownChannel(slot) < 8) {
            views.FillEditWindow(slot);
            views.RefreshChannelPlot(slot, views.SelectedChannel(slot));
        }
        for (qint16 g = 0; g < Grouping::kGroupCount; ++g) {
            if (!views.GroupInUse(g)) continue;
            for (qint16 ch = 0; ch < DeviceTables::kChannelCount; ++ch) {
                // Members are numbered device x 4 + channel, so channel 3 of slot 2 is member 11.
                // One member channel is enough to refresh the list for this slot, hence the break.
                if (!views.GroupMember(g, qint16(4 * slot + ch))) continue;
                views.RefreshGroupList(g, slot);
                break;
            }
        }
        MeterPoll::CheckSyncPEQGroup(views, slot);
    }
    views.ApplyModelAndLockState(slot);
}

DeviceSlots::Settled SettleChange(const DeviceSlots::CurveStoreHooks& curves,
                                  AutoUpdates::LiveViews& views, qint16 slot,
                                  const DeviceSlots::HeldState& before) {
    const DeviceSlots::Settled settled = DeviceSlots::SettleLostReply(curves, slot, before, false);
    if (settled != DeviceSlots::Settled::NothingLost) ShowSlotAgain(views, slot);
    return settled;
}

// m_online is declared before m_before and so is initialised first, which m_before relies on. The
// slot check comes before the table access and guards its index.
ChangeScope::ChangeScope(const DeviceSlots::CurveStoreHooks& curves, AutoUpdates::LiveViews& views,
                         qint16 slot)
    : m_curves(curves),
      m_views(views),
      m_slot(slot),
      m_online(DeviceTables::IsValidSlot(slot) && DeviceTables::DeviceTable[slot].Connected == -1),
      m_before(m_online ? DeviceSlots::TakeHeldState(slot) : DeviceSlots::HeldState{}) {}

ChangeScope::~ChangeScope() { Settle(); }

DeviceSlots::Settled ChangeScope::Settle() {
    if (!m_online) return DeviceSlots::Settled::NothingLost;
    // Cleared before settling, so that the destructor after an explicit Settle finds nothing left
    // to do.
    m_online = false;
    return SettleChange(m_curves, m_views, m_slot, m_before);
}

}  // namespace AfterLostReply

LostReplyWatch::LostReplyWatch(const SharedWindowState& shared,
                               const DeviceSlots::CurveStoreHooks& curves,
                               AutoUpdates::LiveViews& views, QObject* parent)
    : QObject(parent), m_shared(shared), m_curves(curves), m_views(views) {
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    m_timer.start(kTickMs);
}

LostReplyWatch::~LostReplyWatch() = default;

// A link failure's message alone on screen does not hold the read-back up: the window is to show
// what the amplifier holds while the message is read.
bool LostReplyWatch::Idle() const {
    return DeviceLink::Busy == 0 && DeviceLink::CommDisabled == 0 &&
           m_shared.ConnectDialogOpen == 0 &&
           (!QApplication::activeModalWidget() || FailureNotice::ShownAlone()) &&
           !QApplication::activePopupWidget();
}

void LostReplyWatch::Tick() {
    ++m_ticks;
    for (qint16 s = 1; s < DeviceTables::kSlotCount; ++s) {
        if (!DeviceSlots::IsWaiting(s)) {
            m_probes[s].reset();
            m_answered[s] = false;
            continue;
        }
        const bool lan = DeviceTables::DeviceTable[s].Link != 0;
        // 20 ticks of 200 ms give a serial slot one try every 4 seconds. The flag then stays set
        // until ReadBack finds the program idle.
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
    // The probe object is reused from tick to tick, and a running one is left alone, so a slot has
    // one probe under way at most.
    if (probe->Running()) return;
    const auto frame = DeviceFrame::Build(0, DeviceLink::CmdModelQuery, {});
    probe->Start(DeviceTables::DeviceTable[slot].Address, Platform::DevicePort(), kProbeConnectMs,
                 kProbeReplyMs, std::vector<quint8>(frame.begin(), frame.end()),
                 [this, slot](const ModelProbe::Result& r) {
                     if (r.Status != 0) return;  // asked again on a later tick
                     // Set before the attempt: if the program is busy, ReadBack returns without
                     // clearing it, and the next tick tries again without a new probe.
                     m_answered[slot] = true;
                     ReadBack(slot);
                 });
}

// Waits while the program is busy: a read-back in the middle of another sequence or under an
// open dialog would change the images that sequence works on.
void LostReplyWatch::ReadBack(qint16 slot) {
    if (!Idle() || !DeviceSlots::IsWaiting(slot)) return;
    // A slot still waiting after this attempt must answer a new probe, or wait for the next serial
    // turn, before it is tried again.
    m_answered[slot] = false;
    if (DeviceSlots::ReadBackWaiting(m_curves, slot, kProbeConnectMs))
        AfterLostReply::ShowSlotAgain(m_views, slot);
}
