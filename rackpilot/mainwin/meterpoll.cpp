/*
 * Polls the listed devices on a timer tick and turns each meter record into bars, clip flags,
 * temperatures and indicator colours. TimerVuMeter_Timer walks the slots; PollDevice does one
 * exchange per connected device, then hands the record, or an idle one, to the change follow-up
 * first and to the PrintMeter functions after it. Nothing is cached here between ticks: the state
 * lives in DeviceTables and in the LiveViews passed in. SetOutScale stands apart from the tick and
 * picks the meter scales for the output unit through OutputScaleCode.
 */
#include "rackpilot/mainwin/meterpoll.h"

#include <QTimer>
#include <algorithm>

#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/failurenotice.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/slotwindows.h"
#include "rackpilot/mainwin/autoupdates.h"

namespace MeterPoll {

using AutoUpdates::LiveViews;

namespace {
using BitBytes::GetBit;

// Colours are 0xBBGGRR, red in the lowest byte, so kSelected is red FA, green A0, blue 1C: an
// orange.
constexpr qint32 kBlue = 0xFF0000;
constexpr qint32 kRed = 0xFF;
constexpr qint32 kGreen = 0xFF00;
constexpr qint32 kDarkGrey = 0x404040;
constexpr qint32 kLightGrey = 0xE0E0E0;
constexpr qint32 kSelected = 0x1CA0FA;
// (120 - 120) / 2 is 0 dB and bit 7 is clear, so an idle compressor or limiter shows no gain
// change and not active.
constexpr quint8 kIdleGain = 120;
constexpr quint8 kIdleTemperature = 25;
constexpr int kMaxComparedGroupBands = 12;  // the input PEQ's bands

// Drops the two flag bits before the offset, giving -48 to 15: byte 0x70 has level bits 48, hence
// 0, with the clip bit set.
qint16 Level(quint8 b) { return qint16((b & 63) - 48); }

// The AEQ tool's window lock follows its connection; the connection ends with the last client.
void FollowAeqLock(LiveViews& v) {
    // Acts only when lock and connection disagree, so a steady connection does not call
    // LockAllWindows again on every tick.
    if (v.AeqConnected() == -1 && v.AeqLockState() == 0) {
        SlotWindows::LockAllWindows(DeviceSlots::Views, true);
        v.SetAeqLockState(-1);
    } else if (v.AeqConnected() != -1 && v.AeqLockState() == -1) {
        SlotWindows::LockAllWindows(DeviceSlots::Views, false);
        v.SetAeqLockState(0);
    }
    if (v.AeqConnected() != -1) return;
    // One client flag of 1 keeps the connection. With none left it is cleared here and the lock
    // released in the same pass, not a tick later.
    for (qint16 n = 1; n < DeviceTables::kSlotCount; ++n)
        if (v.ClientFlag(n) == 1) return;
    v.SetAeqConnected(0);
    if (v.AeqLockState() == -1) {
        SlotWindows::LockAllWindows(DeviceSlots::Views, false);
        v.SetAeqLockState(0);
    }
}

// Shapes come in pairs: indices 0 and 2 show the stored setting, 1 and 3 the state reported in
// byte 38. With an idle record the setting colours stay, while the state and protection shapes go
// dark grey.
void ShowEditIndicators(LiveViews& v, qint16 i, const MeterRecord& meters) {
    const auto& settings = DeviceTables::DeviceSettings[i];
    const bool sleep = GetBit(0, meters[38]) == 1, standby = GetBit(1, meters[38]) == 1;
    for (qint16 k : {0, 2}) {
        v.SetAutoSleepShape(
            k, settings[DeviceTables::SettingsField::kPowerSave] == 1 ? kBlue : kDarkGrey);
        v.SetAutoSleepShape(qint16(k + 1), sleep ? kSelected : kDarkGrey);
        v.SetAutoStandbyShape(
            k, settings[DeviceTables::SettingsField::kPowerSave + 2] == 1 ? kBlue : kDarkGrey);
        v.SetAutoStandbyShape(qint16(k + 1), standby ? kSelected : kDarkGrey);
    }
    for (qint16 o = 0; o < 4; ++o)
        v.SetProtectShape(o, GetBit(o, meters[37]) == 1 ? kRed : kDarkGrey);
    // Pages 0 to 3 are inputs, 4 to 7 outputs, 8 the level view of all eight channels; other
    // values draw no channel meters.
    const qint16 page = v.ShownChannel(i);
    if (page >= 0 && page <= 3)
        PrintMeterInput(v, i, page, meters);
    else if (page >= 4 && page <= 7)
        PrintMeterOutput(v, i, page, meters);
    else if (page == 8)
        PrintMeterLevels(v, i, meters);
    if (DeviceTables::DeviceTable[i].Connected == -1)
        v.SetStatusLabel(v.Texts().Table.Text("StrONLINE"), kGreen);
    else
        v.SetStatusLabel(v.Texts().Table.Text("StrOFFLINE"), kLightGrey);
}

void PollDevice(PlotCurves::CurveStore& curves, const BlockCommands::ServiceHooks& blockServices,
                LiveViews& v, qint16 i) {
    DeviceEntry& entry = DeviceTables::DeviceTable[i];
    const qint32 wanted = entry.EditOpen != 0 ? kSelected : kLightGrey;
    if (v.TileNameColor(i) != wanted) v.SetTileNameColor(i, wanted);
    // Status starts at -1 so that a device not asked this tick fails the reply test below and
    // shows the idle record.
    DeviceLink::DeviceReply reply{-1, {}};
    bool dropped = false;
    if (entry.Connected == -1) {
        reply = DeviceLink::Exchange(i, DeviceLink::CmdReadMeters, {});
        // Exchange can clear Connected, so it is read again here; entry is a reference into the
        // table and sees the change.
        dropped = entry.Connected != -1;
    }
    // Only a reply received this tick is this device's record; anything else shows idle.
    constexpr std::size_t kRecordStart = 4;
    // Overwritten only by a reply with status 0 and at least 4 + 50 = 54 bytes; the size test
    // keeps copy_n from reading past a short reply.
    MeterRecord meters = IdleMeterRecord();
    if (entry.Connected == -1 && reply.Status == 0 &&
        reply.Bytes.size() >= kRecordStart + meters.size())
        std::copy_n(reply.Bytes.begin() + kRecordStart, meters.size(), meters.begin());
    DeviceSlots::RefreshConnectState(i);
    // Bytes 48 and 49 are 0 in the idle record, so a failed poll reports no changes. The follow-up
    // is called ahead of the group comparison and the drawing below.
    if (const auto changes = ReportedChanges(meters); changes.Any())
        AutoUpdates::CheckDeviceChanges(curves, blockServices, v, i, changes);
    if (entry.EditOpen != 0) {
        for (qint16 ch = 0; ch < 4; ++ch) {
            BlockCommands::RefreshGroupPeqMask(blockServices, i, ch);
            SlotWindows::SyncChannelToggle(DeviceSlots::Views, i, ch);
        }
    }
    // Group bars and the PEQ comparison are updated with the edit window closed too, since groups
    // hold channels of several devices.
    for (qint16 ch = 0; ch < 4; ++ch) PrintMeterInputGroup(v, i, ch, meters);
    CheckSyncPEQGroup(v, i);
    if (entry.EditOpen != 0) ShowEditIndicators(v, i, meters);
    // The link layer tells the user itself only while the edit window is open. The device is
    // off-line now, so later ticks do not ask it again and this is said once; it is said after
    // the tick, which goes on with the other devices.
    if (dropped && entry.EditOpen != -1 && !ExchangeOutcome::MessagesHeld()) FailureNotice::Note(i);
}
}  // namespace

void TimerVuMeter_Timer(PlotCurves::CurveStore& curves,
                        const BlockCommands::ServiceHooks& blockServices, LiveViews& v,
                        QTimer* timer) {
    // The timer restart stays outside this test, so polling resumes by itself once the connect
    // dialog guard is no longer -1.
    if (v.ConnectDialogOpen() != -1) {
        FollowAeqLock(v);
        for (qint16 i = 1; i < DeviceTables::kSlotCount; ++i)
            if (DeviceTables::DeviceTable[i].Listed == -1) PollDevice(curves, blockServices, v, i);
    }
    if (timer) timer->start(kMeterIntervalMs);
}

MeterRecord IdleMeterRecord() {
    MeterRecord meters{};
    std::fill_n(meters.begin() + 24, 8, kIdleGain);
    std::fill_n(meters.begin() + 33, 4, kIdleTemperature);
    return meters;
}

AutoUpdates::DeviceChanges ReportedChanges(const MeterRecord& meters) {
    return {GetBit(1, meters[48]) == 1, GetBit(2, meters[48]) == 1, meters[49]};
}

// Clip and limit are collected over the three points first and then given to all three bars, so a
// clip at one point marks the whole channel. Input 2 has its points in bytes 2, 6 and 10.
void PrintMeterInput(LiveViews& v, qint16 idx, qint16 ch, const MeterRecord& meters) {
    if (ch < 0 || ch > 3) return;
    qint16 clip = 0, limit = 0;
    for (int k = 0; k < 3; ++k) {
        clip |= GetBit(6, meters[4 * k + ch]);
        limit |= GetBit(7, meters[4 * k + ch]);
    }
    for (qint16 k = 0; k < 3; ++k)
        v.MeterChannel(idx, ch, k, Level(meters[4 * k + ch]), clip, limit);
}

void PrintMeterOutput(LiveViews& v, qint16 idx, qint16 ch, const MeterRecord& meters) {
    if (ch < 4 || ch > 7) return;
    // Page 5 gives o = 1: points in bytes 13, 17 and 21, compressor 25, peak limiter 29, hard
    // limiter bit 1 of byte 32.
    const int o = ch - 4;
    qint16 clip = 0;
    for (int k = 0; k < 3; ++k) clip |= GetBit(6, meters[12 + 4 * k + o]);
    const qint16 comp = GetBit(7, meters[24 + o]) ? 4 : 0;
    const qint16 lim = GetBit(7, meters[28 + o]) ? 4 : 0;
    const qint16 hard = GetBit(o, meters[32]) ? 4 : 0;
    const qint16 limit = (comp || lim || hard) ? 1 : 0;
    for (qint16 k = 0; k < 3; ++k)
        v.MeterChannel(idx, ch, k, Level(meters[12 + 4 * k + o]), clip, limit);
    // Bit 7 is the active flag and must be masked off first: byte 236 is active with gain 108, so
    // (108 - 120) / 2.0 = -6 dB. Dividing by 2.0 keeps the half-dB steps.
    v.CompressorMeter(((meters[24 + o] & 127) - 120) / 2.0, comp);
    v.PeakLimiterMeter(((meters[28 + o] & 127) - 120) / 2.0, lim);
}

void PrintMeterLevels(LiveViews& v, qint16 idx, const MeterRecord& meters) {
    for (qint16 ch = 0; ch < 8; ++ch) {
        // Inputs show their first point, outputs their third (bytes 20 to 23). The flags go on as
        // 64 and 128, so a comparison with 1 would not match them.
        const quint8 b = ch < 4 ? meters[ch] : meters[20 + ch - 4];
        v.MeterLevel(idx, ch, Level(b), qint16(b & 64), qint16(b & 128));
    }
    for (qint16 k = 0; k < 4; ++k) v.SetTemperature(k, QString::number(meters[33 + k] & 127));
}

// The linear pieces meet at their bounds: -35 gives 15 * 7 = 105 by either neighbouring formula,
// and -10 gives 10 * 9 + 240 = 330.
qint32 GroupBarWidth(int L) {
    if (L <= -50) return -1;
    if (L < -35) return (L + 50) * 7;
    if (L < -20) return (L + 35) * 9 + 105;
    if (L < -5) return (L + 20) * 9 + 240;
    if (L < -2) return (L + 5) * 15 + 375;
    if (L < 0) return (L + 2) * 15 + 420;
    return 465;
}

void PrintMeterInputGroup(LiveViews& v, qint16 nD, qint16 nC, const MeterRecord& meters) {
    if (nC < 0 || nC > 3) return;
    // Numbers the channel across devices, so input 2 of device 3 is 14. The level below uses
    // offset 63, not the 48 of Level, which puts the top of the range at 0.
    const qint16 m = qint16(nD * 4 + nC);
    const int level = (meters[nC] & 63) - 63;
    const bool clip =
        GetBit(6, meters[nC]) || GetBit(6, meters[nC + 4]) || GetBit(6, meters[nC + 8]);
    for (qint16 g = 0; g < 8; ++g)
        if (v.GroupInUse(g) && v.GroupMember(g, m))
            v.GroupMeter(g, m, clip ? 3 : 0, GroupBarWidth(level));
}

// Marks each grouped channel of the device -1 when a compared band differs from the group's, else
// 0. The comparison stops at the first difference, and a group without bands counts as in step.
void CheckSyncPEQGroup(LiveViews& v, qint16 nD) {
    for (qint16 g = 0; g < 8; ++g) {
        if (!v.GroupInUse(g)) continue;
        for (qint16 m = qint16(nD * 4); m < nD * 4 + 4; ++m) {
            if (!v.GroupMember(g, m)) continue;
            const qint16 n = std::min<qint16>(v.GroupPeqCount(g), kMaxComparedGroupBands);
            bool same = true;
            for (qint16 k = 0; k < n && same; ++k)
                same = v.SameGroupPeqBand(g, nD, qint16(m & 3), k);
            v.SetChannelPeqOutOfStep(m, same ? 0 : -1);
        }
        // Comes after this device's members are marked, and also for a group in use that holds
        // none of them.
        v.RefreshSyncToGroup(g);
    }
}

qint16 OutputScaleCode(qint16 idx, qint16 ch, qint16 unit) {
    if (!DeviceTables::IsValidSlot(idx) || ch < 4 || ch > 7) return -1;
    qint16 load = BlockCommands::GetOutputMode(idx, qint16(ch - 4));
    // The meters know the line modes and 2 ohms per model; any other load (4 ohms included)
    // reads on the 8-ohm scale.
    const auto kept = [](qint16 model, qint16 code) {
        switch (model) {
            case 0: case 2: case 5: return code == 1 || code == 2;
            case 1: case 4: return code == 1 || code == 2 || code == 4;
            case 3: case 8: return code == 1 || code == 4;
            case 6: case 7: return code == 4;
            default: return false;
        }
    };
    // Model 0 does not keep load 4, so it falls to 0 and unit 3 gives scale 4; model 1 keeps it
    // and gets 6.
    if (!kept(DeviceTables::DeviceTable[idx].ModelCode, load)) load = 0;
    switch (unit) {
        case 2: return 2;
        case 3: return load == 0 ? 4 : load == 4 ? 6 : 2;
        case 5: return load == 1 || load == 2 ? 2 : 5;
        default: return -1;
    }
}

void SetOutScale(LiveViews& v, qint16 idx) {
    if (!DeviceTables::IsValidSlot(idx)) return;
    const DeviceEntry& e = DeviceTables::DeviceTable[idx];
    if (e.Listed == 0 || e.EditOpen == 0) return;
    const qint16 unit = v.OutputUnit();
    // The level meters are rescaled whichever page is shown; the channel meter needs an output
    // page. A code of -1 leaves a scale as it is.
    for (qint16 ch = 4; ch < 8; ++ch) {
        const qint16 code = OutputScaleCode(idx, ch, unit);
        if (code >= 0) v.MeterLevelScale(idx, ch, code);
    }
    const qint16 page = v.ShownChannel(idx);
    if (page < 4 || page > 7) return;
    const qint16 code = OutputScaleCode(idx, page, unit);
    if (code >= 0) v.MeterChannelScale(idx, page, code);
    v.RefreshDynamicsUnits(idx, page);
}

}  // namespace MeterPoll
