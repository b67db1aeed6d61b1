/*
 * Answers lock and password questions from the per-slot tables alone; nothing is sent to the
 * amplifier or changed. The two password comparisons feed the edit checks, and the two lock words
 * are combined in IsLockedAny. Answers are therefore as current as the slot's settings, program
 * image, typed password and AdminState.
 */
#include "rackpilot/link/lockrules.h"

#include <algorithm>

#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicetables.h"

namespace LockRules {

namespace {
// Settings block bytes.
constexpr int kAdminPwd = 39;        // 39..44
constexpr int kDeviceLockHigh = 46;  // bits 8..15
constexpr int kDeviceLockLow = 47;   // bits 0..7
// Program image bytes.
constexpr int kProgramPwd = 1040;  // 1040..1045; first byte 0 = no password
constexpr int kProgramLockHigh = 1046;
constexpr int kProgramLockLow = 1047;

// Compares all kPasswordLength bytes, so other must point to at least that many. The slot is not
// checked here; callers do that first.
bool ProgramPwdEquals(qint16 slot, const quint8* other) {
    const auto& image = DeviceTables::ProgramImages[slot];
    return std::equal(image.begin() + kProgramPwd,
                      image.begin() + kProgramPwd + DeviceTables::kPasswordLength, other);
}
}  // namespace

qint16 IsProgramPwdAdminPwd(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return 0;
    return ProgramPwdEquals(slot, DeviceTables::DeviceSettings[slot].data() + kAdminPwd) ? -1 : 0;
}

qint16 IsTypedProgramPwd(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return 0;
    return ProgramPwdEquals(slot, DeviceTables::TypedProgramPwd[slot].data()) ? -1 : 0;
}

qint16 IsFunctionLocked(qint16 slot, int n) {
    if (!DeviceTables::IsValidSlot(slot)) return 0;
    const auto& s = DeviceTables::DeviceSettings[slot];
    // Bytes go in most significant first, the unused upper two as 0: n = 10 is bit 2 of settings
    // byte 46.
    return BitBytes::GetBit32(n, 0, 0, s[kDeviceLockHigh], s[kDeviceLockLow]);
}

qint16 IsProgramFunctionLocked(qint16 slot, int n) {
    if (!DeviceTables::IsValidSlot(slot)) return 0;
    const auto& image = DeviceTables::ProgramImages[slot];
    return BitBytes::GetBit32(n, 0, 0, image[kProgramLockHigh], image[kProgramLockLow]);
}

qint16 IsLockedAny(qint16 slot, int n) {
    return (IsFunctionLocked(slot, n) == 1 || IsProgramFunctionLocked(slot, n) == 1) ? 1 : 0;
}

// Administrator login is required on every path here, even for a program without a password;
// IsProgramUnlocked asks for it only when the administrator password is what matches.
qint16 IsAdminEditAllowed(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot) || DeviceTables::ProgramLists[slot].AdminState != 1)
        return 0;
    const bool noPwd = DeviceTables::ProgramImages[slot][kProgramPwd] == 0;
    return (noPwd || IsProgramPwdAdminPwd(slot) != 0 || IsTypedProgramPwd(slot) != 0) ? 1 : 0;
}

qint16 IsProgramUnlocked(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return 0;
    const bool noPwd = DeviceTables::ProgramImages[slot][kProgramPwd] == 0;
    // The program carrying the administrator password opens it only while the administrator is
    // logged in; otherwise the user must have typed that password.
    const bool admin =
        IsProgramPwdAdminPwd(slot) != 0 && DeviceTables::ProgramLists[slot].AdminState == 1;
    return (noPwd || admin || IsTypedProgramPwd(slot) != 0) ? 1 : 0;
}

}  // namespace LockRules
