// rackpilot/link/commonhelpers.h — module CommonHelpers: bits of bytes and 32-bit words, big-endian
// command bytes, lock and password decisions, level conversions, meter thresholds, the
// numeric key filter and small text helpers.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <span>

#include "common/device/programimage.h"
#include "rackpilot/link/starttables.h"

namespace CommonHelpers {

// Module state; defined in commonhelpers.cpp.
extern qint16 NoCommErrorBox;  // non-zero: a failed exchange shows no message
extern qint16 OutputUnit;      // unit of output levels: 2 volts rms, 3 watts, 5 dBu (start-up)
// Range of the search dialog, kept between openings: first address 0..3, last 4..7.
extern std::array<qint16, 8> SearchInit;
// Program folder and paths (set by InitInstallPaths).
extern QString AppPath;       // folder of the user's files and sessions, no trailing separator
extern QString DataPath;      // folder of the shipped data (language table, data/)
extern QString AeqPath;       // AppPath + "/AEQ"
extern QString LastPath;      // last used folder; default AppPath + "/Preset/"
extern qint16 TestMode;       // -1 once the hidden key pair was pressed on the start-up form
extern qint16 StartupFailed;  // -1 when the main window's start-up could not load its data
// Main window and dialogs.
extern qint32 SelectedColor;      // highlight of selected items, a Windows colour value
extern qint16 ConnectDialogOpen;  // -1 around the connect and change-link dialogs and removal
extern qint16 ConnectAll;         // -1: the connect dialog serves ConnectDevice only
extern qint16 ConnectDevice;
extern qint32 DragX, DragY;  // twips: where a tile's name label was grabbed
extern qint16 PopupOwner;    // who opened the shared popup menu
extern qint16 PopupArg;      // the popup owner's argument (channel, pair, output)
// dB ranges of the channel plot and of the all-channel plot (-30..+30 at start).
extern float PlotYMin, PlotYMax;
extern float ViewPlotYMin, ViewPlotYMax;
extern qint16 TestFormShown;
// Per slot: the link text ("USB", "IP:" and the address) and the program text of the edit
// window's title.
extern std::array<QString, DeviceTables::kSlotCount> LinkCaption;
extern std::array<QString, DeviceTables::kSlotCount> ProgramCaption;
// The crossover-mode question (CrossoverQuestion).
extern qint16 WarningNoShow;  // 1: do not ask again; 0 at start-up, never saved
extern qint16 IrFilterIndex;  // file type the IR open dialog offers first: 1 SMAART, 2 RiTA

// Every variable above back to its start-up value.
void ResetState();

// Bits. A 32-bit word is passed as four bytes (b3, b2, b1, b0), bits 0..7 in b0. Results that
// are true or false are exactly 1 or 0.
qint16 GetBit(int n, quint8 byte);            // n 0..7; 0 for any other n
qint16 GetBitPair(int i, quint8 byte);        // bits 2i, 2i+1 as 0..3; 0 outside 0..3
void SetBit(int n, qint16 on, quint8& byte);  // sets only for on == 1; -1 clears
qint16 GetBit32(int n, quint8 b3, quint8 b2, quint8 b1, quint8 b0);  // 0 outside 0..31
// b3..b0 (most significant first) with bit n set (on == 1) or cleared as SetBit does; unchanged
// for n outside 0..31.
std::array<quint8, 4> SetBit32(int n, qint16 on, quint8 b3, quint8 b2, quint8 b1, quint8 b0);
qint16 GetBitPair32(int i, quint8 b3, quint8 b2, quint8 b1, quint8 b0);  // 0 outside 0..15
// value rounded half-even as its 32-bit two's complement, most significant byte first (-1 gives
// FF FF FF FF; not a number gives 0).
std::array<quint8, 4> BigEndian32(double value);

// Locks and passwords of a slot. The Pwd checks give -1 or 0, the others 1 or 0.
qint16 IsProgramPwdAdminPwd(qint16 slot);     // image 1040..1045 == settings 39..44
qint16 IsTypedProgramPwd(qint16 slot);        // image 1040..1045 == DeviceTables::TypedProgramPwd
qint16 IsFunctionLocked(qint16 slot, int n);  // device lock word, settings 47 / 46
qint16 IsProgramFunctionLocked(qint16 slot, int n);  // program lock word, image 1047 / 1046
qint16 IsLockedAny(qint16 slot, int n);
qint16 IsAdminEditAllowed(qint16 slot);
qint16 IsProgramUnlocked(qint16 slot);

// Levels from dBu. Vrms to 2 decimals; watts to 2 decimals below 10 W, 1 decimal below 100 W,
// whole watts from 100 W; halves to the even digit.
double DbuToVrms(double dbu);
double DbuToWatt2Ohm(double dbu);
double DbuToWatt4Ohm(double dbu);
double DbuToWatt8Ohm(double dbu);

// The 13 segment thresholds (dB) of the slot's output meters, from its model and gain setting.
std::array<qint16, 13> GetAmpGainDb(qint16 slot);

// A number with the decimal separator LocaleFacts::DecimalComma gives and an optional decimal
// exponent ("1.5E3", "2.5E-1"). Malformed or non-finite text gives 0 with *ok false.
double ParseNumberText(const QString& text, bool* ok = nullptr);

QString TwoDigitText(int n);  // "07", "50"
QString ByteToHex(quint8 b);  // "0A"
// Index of the main peak: the largest value unless the deepest negative one is more than
// twice as large; then the smaller of the two indices. 0 for an empty array.
int FindPeakIndex(std::span<const double> a);

// Creates the folder when it does not exist (its parent must exist). True when it exists after.
bool EnsureFolder(const QString& path);

// First slot 1..32 that is not listed; 255 when all are taken.
qint16 FindFreeDeviceSlot();

// Enables (lock false) or disables (lock true) every device, edit and group window.
void LockAllWindows(bool lock);
// Keeps the grouped mark of the edit window's input PEQ in step with settings byte 86 + ch.
void SyncChannelToggle(qint16 slot, qint16 ch);

}  // namespace CommonHelpers
