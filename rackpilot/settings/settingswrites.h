// rackpilot/settings/settingswrites.h — what the settings dialog's Apply and reset steps send to
// the amplifier, and how each step's outcome reaches the device copies and the user.
//
// Every write takes the values to send and changes a device copy (SettingsBlock, ProgramImage)
// only for the steps that went through, so a page whose Apply failed still differs from the copy
// and stays marked. A failed exchange is settled first: when the amplifier, found again, holds
// what the step asked (only its answer was lost), the step counts as done. Otherwise the writes
// stop at that step and the failure is reported once, naming the device (the link layer's own
// message is held back meanwhile). A write that the link layer
// drops without sending (device off-line, sending disabled) counts as done, as for every other
// edit, except for passwords and lock bits: those need the device's answer.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>
#include <span>

#include "rackpilot/link/grouprecord.h"

namespace DeviceSlots {
struct CurveStoreHooks;
}
namespace AutoUpdates {
class LiveViews;
}
namespace MainWindowState {
struct DialogHooks;
}

namespace SettingsWrites {

enum class Sent { Acknowledged, Dropped, Failed };

// Reply bytes 4..15 of command 0x16 (IP address, mask, gateway as the amplifier uses them);
// nullopt when the read failed or was not sent. The link layer reports a failure itself.
std::optional<std::array<quint8, 12>> ReadIpSettings(qint16 slot);

struct LanValues {
    quint8 Mode = 0;  // 0 static IP, 1 DHCP
    std::array<quint8, 4> Ip{}, Mask{}, Gateway{};
};

// The writes of the settings and password dialogs; a slot read back after a lost reply (its FIR
// curves into curves), and the names and meter scales a write changes, are shown through views
// (curves and views not owned), the messages in the language of views' texts.
class Writer {
public:
    Writer(const DeviceSlots::CurveStoreHooks& curves, AutoUpdates::LiveViews& views)
        : m_curves(curves), m_views(views) {}

    // The one message of a failed Apply: the device, that the settings were not applied, and that
    // the link was closed.
    void ReportFailed(qint16 slot) const;

    // One command to slot with the link layer's failure message held back. When a connected
    // amplifier leaves it unanswered, the amplifier is found again and what the command touched is
    // read back (off-line, it waits to be read back once it answers); the command then counts as
    // acknowledged when held() finds what it asked for in the fresh copies.
    Sent Exchange(qint16 slot, quint8 cmd, const std::array<quint8, 8>& p,
                  const std::function<bool()>& held);
    // Block write (command 0x15) of bytes (1..400) at device address, as Exchange.
    Sent WriteBlock(qint16 slot, quint32 address, std::span<const quint8> bytes,
                    const std::function<bool()>& held);
    // WriteBlock of bytes at offset of the settings block, held when the copy has them there.
    Sent WriteSettings(qint16 slot, int offset, std::span<const quint8> bytes);
    // Commands 0x18 (mask), 0x19 (gateway), 0x17 (address, mode in p5); settings bytes 25..37 take
    // the values once all three went through. False after a reported failure.
    bool SendLanSettings(qint16 slot, const LanValues& v);

    // Device name (16 bytes at 3) and the eight channel names (24 bytes at 213 for the inputs, 24
    // at 524 for the outputs, six per channel, space padded); each part reaches the copies, the
    // tile and the edit window (its title through dialogs, the main window's hooks) when its write
    // went through. Names come trimmed; the shown ones are plain ASCII (the caller checks them),
    // and every one goes as Windows-1252. Returns the parts written, 0..3; below 3 the failure was
    // reported.
    int WriteLabels(qint16 slot, const MainWindowState::DialogHooks& dialogs,
                    const QString& deviceName, const std::array<QString, 8>& names);

    // Command 0x27 with the whole byte; program byte 1026 and the meter scales follow.
    bool SendAmpGain(qint16 slot, quint8 byte);
    // Commands 0x24 (standby on, delay) and 0x25 (sleep on, delay); values are settings bytes
    // 62..65 in order (sleep on, sleep delay, standby on, standby delay).
    bool SendPowerSave(qint16 slot, const std::array<quint8, 4>& values);
    // One-byte write at 56.
    bool WriteRecallMode(qint16 slot, quint8 options);
    // Two-byte write at 46 (bits 8..15, then 0..7). Needs the device's answer.
    bool WriteLockedFunctions(qint16 slot, const std::array<quint8, 2>& bits);
    // One-byte write of the user-interface lock (54) or front-panel lock (55). Needs the device's
    // answer.
    bool WriteLockByte(qint16 slot, int offset, quint8 value);
    // Six-byte write of a password at 48 (user) or 39 (administrator). Needs the device's answer.
    bool WritePassword(qint16 slot, int offset, const std::array<quint8, 6>& bytes);

    // Clears the group settings the device keeps for input ch (0..3): group gain 120 (command
    // 0x04), both band masks (two-byte write at 82 + 2 ch), the channel's bit of byte 90 (one-byte
    // write), and the channel's conflict mark in groups; the edit window follows.
    bool ResetChannelGroup(qint16 slot, qint16 ch, Grouping::GroupState& groups);

private:
    Sent Run(qint16 slot, const std::function<qint16()>& send, const std::function<bool()>& held);
    // Ordinary settings: done unless s failed, which is reported.
    bool Done(qint16 slot, Sent s) const;
    // Passwords and lock bits: done only with the device's answer; a failure or a dropped write
    // is reported.
    bool Confirmed(qint16 slot, Sent s) const;

    const DeviceSlots::CurveStoreHooks& m_curves;
    AutoUpdates::LiveViews& m_views;
};

}  // namespace SettingsWrites
