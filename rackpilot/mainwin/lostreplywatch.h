// rackpilot/mainwin/lostreplywatch.h — the watch over amplifiers an unanswered exchange left
// off-line: each is probed on a connection and thread of its own until it answers, then its link
// is opened again and the blocks the lost command touched are read back and shown. Also the one
// way the windows show a slot again after such a read-back.
#pragma once
#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <array>
#include <memory>

#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/lostreply.h"
#include "rackpilot/link/sharedwindowstate.h"

class ModelProbe;

namespace AutoUpdates {
class LiveViews;
}

namespace AfterLostReply {

// Tile, edit window (when it shows the slot) and its plot, and the group windows of its member
// channels shown again through views with sending held off, then the model and lock state.
void ShowSlotAgain(AutoUpdates::LiveViews& views, qint16 slot);

// For the end of a change on a slot that was connected when it began: SettleLostReply keeping
// what the change's own steps confirmed (FIR curves read back into curves), then the slot shown
// again through views when anything was read back or it went off-line.
DeviceSlots::Settled SettleChange(const DeviceSlots::CurveStoreHooks& curves,
                                  AutoUpdates::LiveViews& views, qint16 slot,
                                  const DeviceSlots::HeldState& before);

// A change of one slot that may send several commands: takes what the program holds of a
// connected slot at the start; Settle (or the end of the scope) settles an exchange that failed
// on the way with SettleChange. Nothing is taken or settled for a slot that was not connected.
// curves and views (not owned) outlive the scope.
class ChangeScope {
public:
    ChangeScope(const DeviceSlots::CurveStoreHooks& curves, AutoUpdates::LiveViews& views,
                qint16 slot);
    ~ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;
    // Settles once: later calls, and the end of the scope, do nothing and give NothingLost.
    DeviceSlots::Settled Settle();

private:
    const DeviceSlots::CurveStoreHooks& m_curves;
    AutoUpdates::LiveViews& m_views;
    qint16 m_slot;
    bool m_online;
    DeviceSlots::HeldState m_before;
};

}  // namespace AfterLostReply

class LostReplyWatch : public QObject {
public:
    // shared (the main window's connect-dialog guard), curves (the store hooks of the main
    // window's curves, where read-back FIR taps have their curves) and views (where an amplifier
    // read back is shown again) outlive the watch.
    LostReplyWatch(const SharedWindowState& shared, const DeviceSlots::CurveStoreHooks& curves,
                   AutoUpdates::LiveViews& views, QObject* parent = nullptr);
    ~LostReplyWatch() override;

    // Short enough that an amplifier answering again is shown within a second.
    static constexpr int kTickMs = 200;
    static constexpr int kProbeConnectMs = 500;
    static constexpr int kProbeReplyMs = 500;
    // A serial amplifier is tried on the GUI thread itself (an identify can hold it for up to
    // three reply time-outs), so less often.
    static constexpr int kSerialTicks = 20;

    // One round: waits that no longer hold are dropped; a LAN amplifier that is not being probed
    // gets a probe; one whose probe answered (or a serial one, every kSerialTicks) is read back
    // when the program is idle (no exchange sequence, dialog or menu under way).
    void Tick();

private:
    bool Idle() const;
    void StartProbe(qint16 slot);
    void ReadBack(qint16 slot);

    const SharedWindowState& m_shared;
    const DeviceSlots::CurveStoreHooks& m_curves;
    AutoUpdates::LiveViews& m_views;
    QTimer m_timer;
    std::array<std::unique_ptr<ModelProbe>, DeviceTables::kSlotCount> m_probes;
    std::array<bool, DeviceTables::kSlotCount> m_answered{};
    int m_ticks = 0;
};
