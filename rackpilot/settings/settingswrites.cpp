/*
 * Sends the amplifier the settings a dialog hands over and brings the local copies in line with
 * the outcome. The writes go through Run, which sorts a result into acknowledged, dropped or
 * failed; Done or Confirmed then turns that into a yes or no and tells the user about a failure. A
 * multi-step method stops at the first step refused, so earlier steps may already be on the device
 * and in the copies. Each step supplies a held check, which reads the shared device tables after a
 * read-back. The IP read stands apart: it makes its own exchange and hands back raw bytes.
 */
#include "rackpilot/settings/settingswrites.h"

#include <algorithm>
#include <functional>

#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/lostreply.h"
#include "rackpilot/link/slotcaptions.h"
#include "rackpilot/link/slotwindows.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/linkfailure.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/mainwin/lostreplywatch.h"

namespace SettingsWrites {
namespace {
namespace SF = DeviceTables::SettingsField;
namespace PF = DeviceTables::ProgramField;

// CommDisabled means "disabled" at -1, not at any non-zero value. The slot is validated before it
// indexes DeviceTable, so the order of the terms matters.
bool WillSend(qint16 slot) {
    return DeviceLink::CommDisabled != -1 && DeviceTables::IsValidSlot(slot) &&
           DeviceTables::DeviceTable[slot].Connected != 0;
}

// The settings copy holds bytes at offset.
bool SettingsHold(qint16 slot, int offset, std::span<const quint8> bytes) {
    // No bounds are checked here: offset plus the length of bytes must stay inside the slot's
    // settings block.
    const auto& s = DeviceTables::DeviceSettings[slot];
    return std::equal(bytes.begin(), bytes.end(), s.begin() + offset);
}

// After a read-back: the copy of channel ch's name is the name these six bytes write.
bool ChannelNameHeld(qint16 slot, qint16 ch, const QByteArray& six) {
    // six must hold at least six bytes, since copy_n takes the array's size and not the input's.
    // The comparison is made on decoded, trimmed text, so "AB" followed by four spaces matches a
    // stored "AB".
    std::array<quint8, 6> bytes{};
    std::copy_n(six.begin(), bytes.size(), bytes.begin());
    return DeviceSlots::GetChannelName(slot, ch) == Platform::DecodeCp1252Name(bytes).trimmed();
}

// The device form of a name: Windows-1252 bytes, space padded. The names of the channels a
// two-channel model hides are written back as they were read, any Windows-1252 letter included.
QByteArray Padded(const QString& text, int length) {
    // The QByteArray constructor copies the data, so the result stays valid after the vector is
    // gone.
    const std::vector<quint8> bytes = DeviceSlots::TextToBytes(text, length);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}
}  // namespace

// Runs send (which returns the exchange's result) with the link layer's message held back. An
// exchange a connected amplifier left unanswered is settled: found again, what the command touched
// is read back, and the step counts as acknowledged when held() then finds its values in the
// copies (the reply was lost, not the command).
Sent Writer::Run(qint16 slot, const std::function<qint16()>& send,
                 const std::function<bool()>& held) {
    // Sampled before sending, because a failed exchange can change the connection state. It is
    // what later separates an acknowledged zero from the zero of a write that was never sent.
    const bool willSend = WillSend(slot);
    AfterLostReply::ChangeScope change(m_curves, m_views, slot);
    // The inner lambda limits Quiet to the send itself; its hold on messages ends before Settle
    // runs below.
    const qint16 r = [&] {
        const ExchangeOutcome::Quiet quiet;
        return send();
    }();
    if (r == 0) return willSend ? Sent::Acknowledged : Sent::Dropped;
    // held is asked only after a read-back. Without one the copies are old, and a value that
    // already matched them would pass as confirmed although the device never answered.
    const bool readBack = change.Settle() == DeviceSlots::Settled::ReadBack;
    return readBack && held() ? Sent::Acknowledged : Sent::Failed;
}

Sent Writer::Exchange(qint16 slot, quint8 cmd, const std::array<quint8, 8>& p,
                      const std::function<bool()>& held) {
    // The lambdas may capture by reference because Run calls them before it returns.
    return Run(
        slot,
        [&] {
            return DeviceLink::SendCommand(slot, cmd, p[0], p[1], p[2], p[3], p[4], p[5], p[6],
                                           p[7]);
        },
        held);
}

Sent Writer::WriteBlock(qint16 slot, quint32 address, std::span<const quint8> bytes,
                        const std::function<bool()>& held) {
    // A block of unsuitable size counts as Failed, not Dropped, so Done and Confirmed both stop
    // the caller although nothing was sent.
    if (bytes.empty() || bytes.size() >= DeviceLink::kMaxWritePayload) return Sent::Failed;
    return Run(
        slot, [&] { return DeviceLink::SendWriteBlock(slot, address, bytes); }, held);
}

Sent Writer::WriteSettings(qint16 slot, int offset, std::span<const quint8> bytes) {
    // The capture copies the span, which is a pointer and a length and not the bytes. The caller's
    // array has to live until this call returns.
    return WriteBlock(slot, quint32(offset), bytes,
                      [=] { return SettingsHold(slot, offset, bytes); });
}

void Writer::ReportFailed(qint16 slot) const {
    const LanguageTable::Table& table = m_views.Texts().Table;
    ReportLinkFailure(slot, table.Text("StrSettingsNotApplied"), table);
}

bool Writer::Done(qint16 slot, Sent s) const {
    // Dropped passes together with Acknowledged, so callers go on to store the new values in the
    // copies even when nothing was sent.
    if (s != Sent::Failed) return true;
    ReportFailed(slot);
    return false;
}

bool Writer::Confirmed(qint16 slot, Sent s) const {
    if (s == Sent::Acknowledged) return true;
    // A dropped write gets its own message box: no exchange failed, so the link failure report
    // would not fit. Both cases return false, which keeps the callers from touching the copies.
    if (s == Sent::Failed) {
        ReportFailed(slot);
    } else {
        const LanguageTable::Table& table = m_views.Texts().Table;
        Platform::MsgBox(table.Text("StrSettingNotConfirmed"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Exclamation, table.Text("StrAPPLY"));
    }
    return false;
}

std::optional<std::array<quint8, 12>> ReadIpSettings(qint16 slot) {
    if (!WillSend(slot)) return std::nullopt;
    const DeviceLink::DeviceReply r = DeviceLink::Exchange(slot, DeviceLink::CmdReadIpSettings, {});
    // Four leading bytes plus twelve of payload make 16; a shorter reply would let the copy below
    // read past its end.
    if (r.Status != 0 || r.Bytes.size() < 16) return std::nullopt;
    std::array<quint8, 12> out{};
    std::copy_n(r.Bytes.begin() + 4, 12, out.begin());
    return out;
}

bool Writer::SendLanSettings(qint16 slot, const LanValues& v) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    const auto& m = v.Mask;
    const auto& g = v.Gateway;
    const auto& ip = v.Ip;
    // Mask, gateway and address go out as separate commands, and the address with the mode is sent
    // only once the other two have passed. A failure at the mask or gateway therefore leaves the
    // address command unsent.
    if (!Done(slot,
              Exchange(slot, DeviceLink::CmdSetSubnetMask, {m[0], m[1], m[2], m[3], 0, 0, 0, 0},
                       [&] { return SettingsHold(slot, SF::kNetMask, m); })))
        return false;
    if (!Done(slot, Exchange(slot, DeviceLink::CmdSetGateway, {g[0], g[1], g[2], g[3], 0, 0, 0, 0},
                             [&] { return SettingsHold(slot, SF::kGateway, g); })))
        return false;
    if (!Done(slot, Exchange(slot, DeviceLink::CmdSetIpAddress,
                             {ip[0], ip[1], ip[2], ip[3], v.Mode, 0, 0, 0}, [&] {
                                 return SettingsHold(slot, SF::kIpAddress, ip) &&
                                        DeviceTables::DeviceSettings[slot][SF::kLanMode] == v.Mode;
                             })))
        return false;
    // If the gateway step fails after the mask was accepted, this point is not reached and none of
    // the values are stored here, the mask included.
    auto& s = DeviceTables::DeviceSettings[slot];
    s[SF::kLanMode] = v.Mode;
    for (int k = 0; k < 4; ++k) {
        s[SF::kIpAddress + k] = ip[k];
        s[SF::kNetMask + k] = m[k];
        s[SF::kGateway + k] = g[k];
    }
    return true;
}

int Writer::WriteLabels(qint16 slot, const MainWindowState::DialogHooks& dialogs,
                        const QString& deviceName, const std::array<QString, 8>& names) {
    if (!DeviceTables::IsValidSlot(slot)) return 0;
    const QByteArray dev = Padded(deviceName, SF::kDeviceNameLength);
    if (!Done(slot, WriteSettings(slot, SF::kDeviceName,
                                  std::span(reinterpret_cast<const quint8*>(dev.constData()),
                                            std::size_t(dev.size())))))
        return 0;
    // Store first, display second: the edit title is built from the slot's table entry, not from
    // deviceName.
    DeviceSlots::StoreDeviceName(slot, deviceName);
    DeviceSlots::RefreshTileName(slot);
    Hooks::Call(dialogs.SetEditTitle, "MainWindowState::Dialogs.SetEditTitle", slot,
                SlotCaptions::EditTitle(DeviceTables::DeviceTable[slot]));

    // Inputs at 213, outputs at 524: the device keeps each channel's six characters together.
    const std::array<quint32, 2> address = {192 + PF::kInputNames, 192 + PF::kOutputNames};
    // Side 0 covers names 0..3 and side 1 names 4..7. For side 1 and k = 2 this is names[6],
    // placed at bytes 12..17 of the 24-byte block, so it lands at device address 524 + 12 = 536.
    for (int side = 0; side < 2; ++side) {
        QByteArray bytes;
        for (int k = 0; k < 4; ++k) bytes += Padded(names[std::size_t(4 * side + k)], 6);
        const auto held = [&] {
            for (int k = 0; k < 4; ++k)
                if (!ChannelNameHeld(slot, qint16(4 * side + k), bytes.mid(6 * k, 6))) return false;
            return true;
        };
        // The return value counts finished parts: a failure on the inputs gives 1 (the device
        // name), one on the outputs gives 2.
        if (!Done(slot, WriteBlock(slot, address[std::size_t(side)],
                                   std::span(reinterpret_cast<const quint8*>(bytes.constData()),
                                             std::size_t(bytes.size())),
                                   held)))
            return 1 + side;
        for (int k = 0; k < 4; ++k)
            DeviceSlots::SetChannelName(slot, names[std::size_t(4 * side + k)],
                                        qint16(4 * side + k));
    }
    m_views.ShowChannelNames(slot);
    return 3;
}

bool Writer::SendAmpGain(qint16 slot, quint8 byte) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    if (!Done(slot, Exchange(slot, DeviceLink::CmdSetAmpGain, {byte, 0, 0, 0, 0, 0, 0, 0}, [&] {
                  return DeviceTables::ProgramImages[slot][PF::kAmpGain] == byte;
              })))
        return false;
    // The refresh receives only the slot, not the byte, so the image has to be updated before it.
    DeviceTables::ProgramImages[slot][PF::kAmpGain] = byte;
    m_views.RefreshMeterScales(slot);
    return true;
}

bool Writer::SendPowerSave(qint16 slot, const std::array<quint8, 4>& values) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    auto& s = DeviceTables::DeviceSettings[slot];
    const auto span = std::span(values);
    // The second pair of values goes first. With {1, 10, 0, 5}, command A carries 0 and 5 for the
    // last two bytes, then command B carries 1 and 10 for the first two.
    if (!Done(slot,
              Exchange(slot, DeviceLink::CmdPowerSaveA, {values[2], values[3], 0, 0, 0, 0, 0, 0},
                       [&] { return SettingsHold(slot, SF::kPowerSave + 2, span.last(2)); })))
        return false;
    // Stored before the next command, so if that one fails the copy still shows the half that went
    // through.
    s[SF::kPowerSave + 2] = values[2];
    s[SF::kPowerSave + 3] = values[3];
    if (!Done(slot,
              Exchange(slot, DeviceLink::CmdPowerSaveB, {values[0], values[1], 0, 0, 0, 0, 0, 0},
                       [&] { return SettingsHold(slot, SF::kPowerSave, span.first(2)); })))
        return false;
    s[SF::kPowerSave] = values[0];
    s[SF::kPowerSave + 1] = values[1];
    return true;
}

bool Writer::WriteRecallMode(qint16 slot, quint8 options) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    const std::array<quint8, 1> b = {options};
    if (!Done(slot, WriteSettings(slot, SF::kRecallOptions, b))) return false;
    DeviceTables::DeviceSettings[slot][SF::kRecallOptions] = options;
    return true;
}

bool Writer::WriteLockedFunctions(qint16 slot, const std::array<quint8, 2>& bits) {
    if (!DeviceTables::IsValidSlot(slot)) return false;
    // bits[0] is the byte for functions 8..15, so locking function 11 alone sends 0x08 followed by
    // 0.
    if (!Confirmed(slot, WriteSettings(slot, SF::kLockedFunctions, bits))) return false;
    DeviceTables::DeviceSettings[slot][SF::kLockedFunctions] = bits[0];
    DeviceTables::DeviceSettings[slot][SF::kLockedFunctions + 1] = bits[1];
    return true;
}

bool Writer::WriteLockByte(qint16 slot, int offset, quint8 value) {
    // Only the two lock offsets are accepted, so a wrong offset cannot overwrite some other
    // setting.
    if (!DeviceTables::IsValidSlot(slot) ||
        (offset != SF::kUiLock && offset != SF::kFrontPanelLock))
        return false;
    const std::array<quint8, 1> b = {value};
    if (!Confirmed(slot, WriteSettings(slot, offset, b))) return false;
    DeviceTables::DeviceSettings[slot][offset] = value;
    return true;
}

bool Writer::WritePassword(qint16 slot, int offset, const std::array<quint8, 6>& bytes) {
    if (!DeviceTables::IsValidSlot(slot) ||
        (offset != SF::kUserPassword && offset != SF::kAdminPassword))
        return false;
    // Until the device confirms, the copy keeps the old password; a dropped write leaves it in
    // place too.
    if (!Confirmed(slot, WriteSettings(slot, offset, bytes))) return false;
    std::copy(bytes.begin(), bytes.end(), DeviceTables::DeviceSettings[slot].begin() + offset);
    return true;
}

bool Writer::ResetChannelGroup(qint16 slot, qint16 ch, Grouping::GroupState& groups) {
    // The range matters for the copies: the second set of band masks starts four bytes after the
    // first, so a ch of 4 would hit channel 0's second mask.
    if (!DeviceTables::IsValidSlot(slot) || ch < 0 || ch > 3) return false;
    auto& s = DeviceTables::DeviceSettings[slot];
    if (!Done(slot, Exchange(slot, DeviceLink::CmdGain, {4, quint8(ch), 0, 120, 0, 0, 0, 0},
                             [&] { return s[SF::kGroupGain + ch] == 120; })))
        return false;
    s[SF::kGroupGain + ch] = 120;
    if (DeviceTables::DeviceTable[slot].EditOpen == -1)
        BlockCommands::ShowGroupGain(m_views.EditWindow(), slot, ch);

    // The group writes send the copy's bytes: set first, and back before a failure is settled.
    const quint8 maskA = s[SF::kGroupBandMasks + ch];
    const quint8 maskB = s[SF::kGroupBandMasks + 4 + ch];
    s[SF::kGroupBandMasks + ch] = 0;
    s[SF::kGroupBandMasks + 4 + ch] = 0;
    if (!Done(slot, Run(
                        slot,
                        [&] {
                            const qint16 r = Grouping::SendChannelGroupBytes(slot, ch);
                            if (r != 0) {
                                // Put back inside send, before Run settles the failure. Restored
                                // later, the old masks would overwrite what a read-back had just
                                // fetched, and held would judge the wrong values. If the amplifier
                                // is not read back, the copy simply keeps its former masks.
                                s[SF::kGroupBandMasks + ch] = maskA;
                                s[SF::kGroupBandMasks + 4 + ch] = maskB;
                            }
                            return r;
                        },
                        [&] {
                            return s[SF::kGroupBandMasks + ch] == 0 &&
                                   s[SF::kGroupBandMasks + 4 + ch] == 0;
                        })))
        return false;
    SlotWindows::SyncChannelToggle(DeviceSlots::Views, slot, ch);
    groups.ChannelConflict[std::size_t(slot * 4 + ch)] = 0;

    // The whole byte is saved although one bit changes, because it is sent as a unit with the
    // other channels' bits. The failure path restores it before settling, as with the masks, and
    // held then looks at this channel's bit alone.
    const quint8 groupsBefore = s[SF::kDeviceGroupBits];
    BitBytes::SetBit(ch, 0, s[SF::kDeviceGroupBits]);
    return Done(slot, Run(
                          slot,
                          [&] {
                              const qint16 r = Grouping::SendDeviceGroupByte(slot);
                              if (r != 0) s[SF::kDeviceGroupBits] = groupsBefore;
                              return r;
                          },
                          [&] { return BitBytes::GetBit(ch, s[SF::kDeviceGroupBits]) == 0; }));
}

}  // namespace SettingsWrites
