// rackpilot/link/connectsequence.h — the two fillings of a device slot: defaults when a device
// is listed, and the read of everything the amplifier holds when it is connected for reading;
// the channel names kept in the program image.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

#include "common/device/programimage.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"

namespace DeviceSlots {

struct CurveStoreHooks;  // projectslot.h

// Prepares a newly listed slot: factory program names, default settings, factory program, flat
// FIRs and their curves, no imported responses, empty channel curves and view words. A model
// code outside 0..8 gets the program names only. The curves are curves' (the main window's
// store). Sends nothing.
void InitNewDevice(const CurveStoreHooks& curves, qint16 slot);

// Reads settings, live program, the 50 program names and flags and the taps of the four outputs
// into the slot (89 block reads), then DeviceTables::FwVersionText ("3.10") and the group step
// on groups through groupServices (the main window's). True only when every read succeeded; it
// stops at the first failed settings, program or tap read, so a failed read never leads to group
// writes or a version text from stale data. The FIR curves are computed in curves.
bool ReadAllFromDevice(qint16 slot, Grouping::GroupState& groups,
                       const Grouping::GroupServiceHooks& groupServices,
                       const CurveStoreHooks& curves);
// The group claims this program's copy of slot holds before a read or load of its amplifier:
// members claimed without conflict whose bit is set (a lost link never released them). Such a
// bit is this program's own, not another controller's. ReadAllFromDevice takes one itself.
class OwnGroupClaims {
public:
    OwnGroupClaims(qint16 slot, const Grouping::GroupState& groups);
    // True when input ch of slot carries a group bit that is another controller's claim.
    bool ClaimedElsewhere(qint16 slot, qint16 ch) const;

private:
    qint16 m_slot;
    std::array<bool, 4> m_left{};  // per input: the set bit is this program's own
};

// Brings the groups in step with the device just read: member channels whose group bit the
// device already had (another controller's, by own) are marked in conflict; the others get the
// bit, the group's gain, mute and PEQ bands and their band masks. Every group window in use is
// refreshed.
void SyncGroupsAfterRead(qint16 slot, const OwnGroupClaims& own, Grouping::GroupState& groups,
                         const Grouping::GroupServiceHooks& groupServices);

// Group bit of input ch on a device that joins its groups: when the device already carries the
// bit (settings byte 90) as another controller's claim (own tells), the member slot x 4 + ch is
// marked in conflict in groups and false returned; otherwise its conflict mark is cleared, the bit
// set and written to the device, and true returned.
bool ClaimGroupChannel(qint16 slot, qint16 ch, const OwnGroupClaims& own,
                       Grouping::GroupState& groups);

// Name of channel 0..7 (inputs 0..3, outputs 4..7), spaces trimmed; "" for another channel.
QString GetChannelName(qint16 slot, qint16 ch);
// Stores up to 6 characters (Windows-1252, '?' where there is none), space padded.
void SetChannelName(qint16 slot, const QString& text, qint16 ch);

}  // namespace DeviceSlots
