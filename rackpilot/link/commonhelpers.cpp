/*
 * Holds the window and path variables shared across the program and the small calculations that
 * work on the slot tables. The lock and password tests read the settings block and program image
 * of a slot, reject an invalid slot first and build on the bit helpers and ProgramPwdEquals. The
 * level functions share Vrms and RoundWatts, so their rounding agrees. The window functions at the
 * end reach the user interface through DeviceSlots and skip tiles or views that do not exist.
 */
#include "rackpilot/link/commonhelpers.h"

#include <QDir>
#include <algorithm>
#include <cmath>

#include "platform/vbnum.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/localefacts.h"

namespace CommonHelpers {

qint16 NoCommErrorBox = 0;
qint16 OutputUnit = 5;
std::array<qint16, 8> SearchInit = kDefaultSearchRange;
QString AppPath;
QString DataPath;
QString AeqPath;
QString LastPath;
qint16 TestMode = 0;
qint16 StartupFailed = 0;
qint32 SelectedColor = 0;
qint16 ConnectDialogOpen = 0;
qint16 ConnectAll = 0;
qint16 ConnectDevice = 0;
qint32 DragX = 0, DragY = 0;
qint16 PopupOwner = 0;
qint16 PopupArg = 0;
float PlotYMin = -30, PlotYMax = 30;
float ViewPlotYMin = -30, ViewPlotYMax = 30;
qint16 TestFormShown = 0;
std::array<QString, DeviceTables::kSlotCount> LinkCaption;
std::array<QString, DeviceTables::kSlotCount> ProgramCaption;
qint16 WarningNoShow = 0;
qint16 IrFilterIndex = 1;

// The values repeat the initializers above; a variable added or changed there needs the same
// change here, or a reset differs from a fresh start.
void ResetState() {
    NoCommErrorBox = 0;
    OutputUnit = 5;
    SearchInit = kDefaultSearchRange;
    AppPath.clear();
    DataPath.clear();
    AeqPath.clear();
    LastPath.clear();
    TestMode = 0;
    StartupFailed = 0;
    SelectedColor = 0;
    ConnectDialogOpen = 0;
    ConnectAll = 0;
    ConnectDevice = 0;
    DragX = DragY = 0;
    PopupOwner = 0;
    PopupArg = 0;
    PlotYMin = -30;
    PlotYMax = 30;
    ViewPlotYMin = -30;
    ViewPlotYMax = 30;
    TestFormShown = 0;
    LinkCaption = {};
    ProgramCaption = {};
    WarningNoShow = 0;
    IrFilterIndex = 1;
}

namespace {
// Settings block bytes.
constexpr int kAdminPwd = 39;        // 39..44
constexpr int kDeviceLockHigh = 46;  // bits 8..15
constexpr int kDeviceLockLow = 47;   // bits 0..7
constexpr int kGroupBandsB = 86;     // + input channel
// Program image bytes.
constexpr int kProgramPwd = 1040;  // 1040..1045; first byte 0 = no password
constexpr int kProgramLockHigh = 1046;
constexpr int kProgramLockLow = 1047;
constexpr int kAmpGain = 1026;

quint32 Word(quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    // Each byte is widened before its shift, because 0x80 shifted by 24 would not fit a signed
    // int.
    return (quint32(b3) << 24) | (quint32(b2) << 16) | (quint32(b1) << 8) | b0;
}

// 0 dBu is 0.7746 V, the voltage that gives 1 mW in 600 ohms.
double Vrms(double dbu) { return 0.7746 * std::pow(10.0, dbu / 20.0); }

double RoundWatts(double p) {
    const double a = std::fabs(p);
    // The number of decimals follows from the value before rounding, so 9.996 is still rounded to
    // two decimals and gives 10.
    return Platform::RoundHalfEven(p, a < 10 ? 2 : a < 100 ? 1 : 0);
}

// The slot must already be checked, and other must point to at least kPasswordLength bytes.
bool ProgramPwdEquals(qint16 slot, const quint8* other) {
    const auto& image = DeviceTables::ProgramImages[slot];
    return std::equal(image.begin() + kProgramPwd,
                      image.begin() + kProgramPwd + DeviceTables::kPasswordLength, other);
}

}  // namespace

qint16 GetBit(int n, quint8 byte) {
    if (n < 0 || n > 7) return 0;
    return (byte & SetMask[n]) ? 1 : 0;
}

qint16 GetBitPair(int i, quint8 byte) {
    if (i < 0 || i > 3) return 0;
    // Pair 2 of 0x30 is bits 4 and 5, which gives 3.
    return qint16((byte >> (2 * i)) & 3);
}

void SetBit(int n, qint16 on, quint8& byte) {
    if (n < 0 || n > 7) return;
    byte = on == 1 ? quint8(byte | SetMask[n]) : quint8(byte & ClearMask[n]);
}

qint16 GetBit32(int n, quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    if (n < 0 || n > 31) return 0;
    return (Word(b3, b2, b1, b0) >> n) & 1 ? 1 : 0;
}

std::array<quint8, 4> SetBit32(int n, qint16 on, quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    std::array<quint8, 4> a{b3, b2, b1, b0};
    // The array starts with the highest byte, so the index runs backwards: bit 10 is bit 2 of
    // a[2], which is b1.
    if (n >= 0 && n <= 31) SetBit(n % 8, on, a[std::size_t(3 - n / 8)]);
    return a;
}

qint16 GetBitPair32(int i, quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    if (i < 0 || i > 15) return 0;
    return qint16((Word(b3, b2, b1, b0) >> (2 * i)) & 3);
}

std::array<quint8, 4> BigEndian32(double value) {
    double r = std::isfinite(value) ? Platform::RoundHalfEven(value) : 0.0;
    // Reducing the value first matters because converting a double outside the range of quint32 is
    // undefined. -2 becomes 4294967294 and leaves as FF FF FF FE.
    r = std::fmod(r, 4294967296.0);  // the low 32 bits, two's complement for negatives
    if (r < 0) r += 4294967296.0;
    const quint32 w = quint32(r);
    std::array<quint8, 4> bytes{};
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = quint8(w >> (24 - 8 * i));
    return bytes;
}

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
    // Only 16 lock bits are stored; the upper two bytes are passed as 0, so n from 16 to 31 reads
    // as not locked.
    return GetBit32(n, 0, 0, s[kDeviceLockHigh], s[kDeviceLockLow]);
}

qint16 IsProgramFunctionLocked(qint16 slot, int n) {
    if (!DeviceTables::IsValidSlot(slot)) return 0;
    const auto& image = DeviceTables::ProgramImages[slot];
    return GetBit32(n, 0, 0, image[kProgramLockHigh], image[kProgramLockLow]);
}

qint16 IsLockedAny(qint16 slot, int n) {
    // Each check gives 0 for an invalid slot, so such a slot counts as not locked.
    return (IsFunctionLocked(slot, n) == 1 || IsProgramFunctionLocked(slot, n) == 1) ? 1 : 0;
}

// Admin state is required in every case here; a typed program password alone is not enough, unlike
// in IsProgramUnlocked.
qint16 IsAdminEditAllowed(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot) || DeviceTables::ProgramLists[slot].AdminState != 1)
        return 0;
    // The first password byte alone decides whether a password is set; the other five are not
    // looked at.
    const bool noPwd = DeviceTables::ProgramImages[slot][kProgramPwd] == 0;
    return (noPwd || IsProgramPwdAdminPwd(slot) != 0 || IsTypedProgramPwd(slot) != 0) ? 1 : 0;
}

qint16 IsProgramUnlocked(qint16 slot) {
    if (!DeviceTables::IsValidSlot(slot)) return 0;
    const bool noPwd = DeviceTables::ProgramImages[slot][kProgramPwd] == 0;
    // Admin state opens a protected program only if its password equals the device's admin
    // password. Otherwise the program's own password must have been typed.
    const bool admin =
        IsProgramPwdAdminPwd(slot) != 0 && DeviceTables::ProgramLists[slot].AdminState == 1;
    return (noPwd || admin || IsTypedProgramPwd(slot) != 0) ? 1 : 0;
}

double DbuToVrms(double dbu) { return Platform::RoundHalfEven(Vrms(dbu), 2); }
// Power is the voltage squared over the load, taken from the unrounded voltage so that only the
// result is rounded. 40 dBu is 77.46 V, which gives 750 W into 8 ohms.
double DbuToWatt2Ohm(double dbu) { return RoundWatts(Vrms(dbu) * Vrms(dbu) * 0.5); }
double DbuToWatt4Ohm(double dbu) { return RoundWatts(Vrms(dbu) * Vrms(dbu) * 0.25); }
double DbuToWatt8Ohm(double dbu) { return RoundWatts(Vrms(dbu) * Vrms(dbu) * 0.125); }

std::array<qint16, 13> GetAmpGainDb(qint16 slot) {
    struct Gains {
        int g0, g1, g2;
    };
    // Per model code: the three amplifier gains in dB.
    constexpr std::array<Gains, 9> kGains = {{{23, 29, 35},
                                              {18, 24, 30},
                                              {21, 27, 33},
                                              {27, 33, 39},
                                              {18, 24, 30},
                                              {21, 27, 33},
                                              {29, 35, 41},
                                              {31, 37, 43},
                                              {26, 32, 38}}};
    std::array<qint16, 13> out{};
    if (!DeviceTables::IsValidSlot(slot)) return out;
    const int code = DeviceTables::DeviceTable[slot].ModelCode;
    // A model code outside the table gets zero gains, which leaves just the base of 18 or 12 in G.
    const Gains g = (code >= 0 && code < int(kGains.size())) ? kGains[code] : Gains{0, 0, 0};
    const quint8 setting = DeviceTables::ProgramImages[slot][kAmpGain];
    const bool b0 = GetBit(0, setting), b1 = GetBit(1, setting), b2 = GetBit(2, setting);
    // Bit 0 picks the base, 18 or 12. Bit 2 selects g0 but counts only with bit 0 set, where it
    // takes precedence over bit 1; otherwise bit 1 chooses between g1 and g2. Model code 0 with
    // setting 1 gives 18 + 29 = 47.
    const int G = b0 ? 18 + (b2 ? g.g0 : !b1 ? g.g1 : g.g2) : 12 + (!b1 ? g.g1 : g.g2);
    // The first nine thresholds fall by 3 dB and the last four by 6 dB. For G = 47 they run 47, 44
    // and so on to 23, then 17, 11, 5 and -1.
    for (int i = 0; i < 13; ++i) out[i] = qint16(i <= 8 ? G - 3 * i : G - 24 - 6 * (i - 8));
    return out;
}

double ParseNumberText(const QString& text, bool* ok) {
    const QChar separator = LocaleFacts::DecimalSeparator();
    const auto v = Platform::ParseNumber(text, separator);
    if (ok) *ok = v.has_value();
    // The value is 0 both for malformed text and for a real zero; only *ok tells them apart.
    return v.value_or(0);
}

QString TwoDigitText(int n) {
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString ByteToHex(quint8 b) {
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

int FindPeakIndex(std::span<const double> a) {
    double max = 0, min = 0;
    int imax = 0, imin = 0;
    for (int i = 0; i < int(a.size()); ++i) {
        // The strict comparisons keep the first of several equal peaks.
        if (a[i] > max) {
            max = a[i];
            imax = i;
        } else if (a[i] < min) {
            min = a[i];
            imin = i;
        }
    }
    // With max 0.4, a min of -0.8 still gives the positive peak, since half of it is not larger. A
    // min of -1.0 gives the earlier of the two positions.
    return -(min / 2) <= max ? imax : std::min(imax, imin);
}

bool EnsureFolder(const QString& path) {
    QDir dir(path);
    return dir.exists() || QDir().mkdir(path);
}

qint16 FindFreeDeviceSlot() {
    // The search starts at 1, so slot 0 is never handed out. Callers have to test for 255 before
    // they use the result as an index.
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot)
        if (DeviceTables::DeviceTable[slot].Listed == 0) return slot;
    return 255;
}

void LockAllWindows(bool lock) {
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot) {
        const DeviceEntry& e = DeviceTables::DeviceTable[slot];
        if (e.Listed == 0) continue;
        if (DeviceSlots::Tiles[slot]) DeviceSlots::Tiles[slot]->SetTileEnabled(!lock);
        // An edit window is touched only while its slot is marked open, and only once the views
        // exist.
        if (e.EditOpen != 0 && DeviceSlots::Views)
            DeviceSlots::Views->SetEditWindowEnabled(slot, !lock);
    }
    if (!DeviceSlots::Views) return;
    DeviceSlots::Views->SetGroupWindowsEnabled(!lock);
    DeviceSlots::Views->SetMainWindowLockControl(!lock);
}

void SyncChannelToggle(qint16 slot, qint16 ch) {
    if (!DeviceTables::IsValidSlot(slot) || ch < 0 || ch > 3) return;
    // The edit window shows one channel at a time, so a change to another channel has nothing to
    // update.
    if (DeviceSlots::EditChannel[slot] != ch || !DeviceSlots::Views) return;
    const qint16 g = GetBit(0, DeviceTables::DeviceSettings[slot][kGroupBandsB + ch]);
    const bool enabled = DeviceSlots::Views->InputPeqEnabled(slot);
    // An enabled PEQ stands for an ungrouped channel, so the views are called only when the group
    // bit and the window disagree.
    if (g == 1 && enabled)
        DeviceSlots::Views->SetInputPeqGrouped(slot, true);
    else if (g == 0 && !enabled)
        DeviceSlots::Views->SetInputPeqGrouped(slot, false);
}

}  // namespace CommonHelpers
