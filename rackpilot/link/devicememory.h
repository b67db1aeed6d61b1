// rackpilot/link/devicememory.h — block reads and writes of the amplifier's memory (addresses in
// memorymap.h), the FIR tap tables' device form and the FIR facts the edit window shows.
//
// Slots are 0..32; ch is an output channel 4..7 (output o = ch - 4); p is a program memory 0..49
// (0..50 for the name read). An argument out of range is refused: nothing is sent or changed and
// the routine returns false (or (0, 0), or nothing).
//
// A read has succeeded when its exchange returned 0 and the slot is still connected; every read
// on a slot that is not connected fails, as does every read while DeviceLink::CommDisabled is -1
// (nothing was exchanged, so there are no data). A failed read changes no target.
#pragma once
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>

#include "rackpilot/link/devicetables.h"

namespace DeviceSlots {

struct CurveStoreHooks;  // projectslot.h
class DeviceViews;

// Writes bytes 0..length-1 to device memory from address, in pieces of 192 bytes on a LAN link
// and 48 on a serial one, then the remainder. True when every piece succeeded (also when
// nothing needed sending); false at the first failed piece: earlier pieces stay written,
// later ones are not sent. Refused when bytes holds fewer than length bytes or length < 0.
// *acknowledged (when given) receives the bytes the device took: the pieces before a failure.
bool WriteBlock(qint16 slot, qint32 address, qint32 length, std::span<const quint8> bytes,
                qint32* acknowledged = nullptr);

// Settings block (one 192-byte read) / live program block (six) into the slot's image.
bool ReadSettingsBlock(qint16 slot);
bool ReadProgramBlock(qint16 slot);
// The same reads returning the block, to compare with the slot's image (left as it is);
// nullopt when the read failed.
std::optional<DeviceTables::SettingsBlock> ReadSettingsCopy(qint16 slot);
std::optional<DeviceTables::ProgramImage> ReadProgramCopy(qint16 slot);
// Pack the slot's settings / program and write it at 0 / 192.
bool WriteSettingsBlock(qint16 slot);
bool WriteProgramBlock(qint16 slot);
bool WriteProgramBlock(qint16 slot, const DeviceTables::ProgramImage& program);

// Name (16 characters, untrimmed) and flag byte of program memory p into the slot's
// ProgramListRecord.
bool ReadStoredProgramName(qint16 slot, qint16 p);
// Program block of program memory p in memory form (bytes 1152.. zero); nullopt at the first
// failed piece.
std::optional<DeviceTables::ProgramImage> ReadStoredProgram(qint16 slot, qint16 p);
// Packs program and writes it as program memory p; the result of that write.
bool WriteStoredProgram(qint16 slot, qint16 p, const DeviceTables::ProgramImage& program);
// Password (first byte 0: none) and lock bits of a stored program (program bytes 1040..1047).
struct StoredProgramPwd {
    std::array<quint8, DeviceTables::kPasswordLength> Pwd{};
    std::array<quint8, 2> LockBits{};
    bool operator==(const StoredProgramPwd&) const = default;
};
// Password and lock bits of program memory p; nullopt when the read failed.
std::optional<StoredProgramPwd> ReadStoredProgramPwd(qint16 slot, qint16 p);

// Live taps of the output into its FirTaps record, as their 24-bit patterns (TapCode;
// a written tap, pattern or signed code, goes out as its low 24 bits); then its response curves
// in curves unless the output's crossover mode (image byte 378 + o) is 2.
bool ReadFirTaps(const CurveStoreHooks& curves, qint16 slot, qint16 ch);
// The output's FirTaps record as its live taps. The device takes them into use only with
// CmdFirLoad, which the caller sends. *acknowledgedTaps (when given) receives how many taps,
// from the first, the device took.
bool WriteFirTaps(qint16 slot, qint16 ch, qint32* acknowledgedTaps = nullptr);
// Taps of output o of program memory p (the record's name empty); nullopt when the read failed.
std::optional<DeviceTables::FirTapRecord> ReadFirTapsForBackup(qint16 slot, qint16 p, qint16 ch);

// Firmware version pair (settings bytes 91, 92); (0, 0) when the read failed.
std::array<quint8, 2> ReadFirmwareVersion(qint16 slot);

// The output's FIR curves (PointCount + 1 points each) from its FirTaps record, through the
// curve store (curves.FirResponse): magnitude in dB and unwrapped phase in radians without the
// delay of the main peak.
void ComputeFirResponse(const CurveStoreHooks& curves, qint16 slot, qint16 ch);

// Captions of the edit window's FIR panel on views (none when nullptr): latency label i (0..2)
// in ms to 2 decimals, the tap count, and the FIR name, which also becomes the name of the
// output's FirTaps record.
void ShowFirLatency(DeviceViews* views, qint16 slot, qint16 ch, qint16 i);
void ShowFirTaps(DeviceViews* views, qint16 slot, qint16 ch);
void ShowFirName(DeviceViews* views, qint16 slot, qint16 ch);

}  // namespace DeviceSlots
