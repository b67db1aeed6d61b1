// rackpilot/link/factorydefaults.h — the state a slot gets before anything is read from its
// device (default settings, factory program, flat FIRs) and the FIR and program facts the edit
// window shows. Nothing here talks to a device.
//
// Slots are 0..32; ch is an output channel 4..7 (output ch - 4). A model code is DeviceEntry's
// model code of the slot, passed in by the caller. Calls with a slot or channel out of range change
// nothing and return false (or an empty / zero value).
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

#include "common/device/programimage.h"

namespace DeviceSlots {

struct CurveStoreHooks;  // projectslot.h
// Environment settings holding the default passwords, six ASCII digits each.
inline constexpr const char* kAdminPasswordVariable = "RACKPILOT_ADMIN_PASSWORD";
inline constexpr const char* kUserPasswordVariable = "RACKPILOT_USER_PASSWORD";
inline constexpr const char* kPasswordFallback = "000000";  // when a variable is unset or invalid

using PasswordBytes = std::array<quint8, 6>;
PasswordBytes DefaultAdminPassword();
PasswordBytes DefaultUserPassword();

// Windows-1252 codes of text padded with spaces to n bytes. Text beyond n characters is cut;
// a character without a single-byte form becomes '?'.
std::vector<quint8> TextToBytes(const QString& text, int n);

// Default settings block (model name as device name, 192.168.0.100, the default passwords...).
// An unknown model code gives a blank device name. Load* puts it into the slot's image.
DeviceTables::SettingsBlock DefaultSettings(quint8 modelCode);
bool LoadDefaultSettings(qint16 slot, quint8 modelCode);
// Factory program. Each output's bands take the defaults of the EQ mode the slot's image has
// (byte 524; mode 0 for a slot out of range), then every EQ mode bit becomes 0. Load* puts it
// into the slot's image; FIR tap records are not touched.
DeviceTables::ProgramImage FactoryPreset(qint16 slot, quint8 modelCode);
bool LoadFactoryPreset(qint16 slot, quint8 modelCode);
// The output's FIR becomes a unit impulse named "FLAT" in the image and the tap record; the tap
// count becomes 1 only for FIR type 4. Its FIR response curves in curves become PointCount + 1
// zeros.
bool ResetFirToFlat(const CurveStoreHooks& curves, qint16 slot, qint16 ch);

// FIR name (16 characters) and program name (image bytes 0..15), trimmed of spaces.
QString GetFirName(qint16 slot, qint16 ch);
QString GetProgramName(qint16 slot);
// Latency in ms (samples x 0.0208, unrounded) that FIR latency label 0..2 shows: label 2 always,
// label 1 only for FIR types below 3, label 0 only while the output's FIR bypass bit is clear;
// 0 otherwise.
double FirLatencyValue(qint16 slot, qint16 ch, qint16 labelIndex);
// The FIR tap count of the image (high x 256 + low).
int FirTapCount(qint16 slot, qint16 ch);
}  // namespace DeviceSlots
