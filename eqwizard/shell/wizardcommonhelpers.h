// eqwizard/shell/wizardcommonhelpers.h — module eqwizard::CommonHelpers: the tool's folders, the
// byte-mask tables, the bit and byte helpers shared by the device image and the bridge frames, and
// the store-confirmation answer.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

namespace eqwizard::CommonHelpers {

extern QString BaseFolder;               // the folder above the tool's own Bin folder
extern QString AeqFolder;                // BaseFolder + "/AEQ"
extern std::array<qint32, 8> SetMask;    // 1, 2, 4, ... 128 once filled
extern std::array<qint32, 8> ClearMask;  // 254, 253, ... 127 once filled
extern qint32 WarningAnswer;             // 6 yes, 7 no (the caller sets 7 before showing)
extern qint16 WarningNoShow;             // 1: do not ask again in this run

// Every variable above back to its start-up value (masks empty, folders empty).
void ResetState();

// Fills SetMask and ClearMask; the first step of the start-up.
void FillMasks();

// 1 when bit bitIndex (0..31) of the value b3 b2 b1 b0 (most significant first) is set, else 0;
// 0 for any other index.
qint16 IsBitSet(qint16 bitIndex, quint8 b3, quint8 b2, quint8 b1, quint8 b0);

// Copies b3..b0 into DeviceLink::WorkBytes 0..3, then clears bit bitIndex (0..31) and sets it again
// only when setFlag is exactly 1. Another index leaves the plain copy.
void SetBitInBuffer(qint16 bitIndex, qint16 setFlag, quint8 b3, quint8 b2, quint8 b1, quint8 b0);

// Writes value, rounded half to even, as four big-endian bytes (its low 32 bits in two's
// complement) into DeviceLink::WorkBytes start..start+3. False, nothing written, when the four
// bytes do not fit the work area or value is not finite.
bool ValueToBytes(double value, qint16 start);

}  // namespace eqwizard::CommonHelpers

namespace eqwizard::LocaleFacts {

extern qint32 DecimalComma;  // 1 when the user's decimal separator is not "."

// The user's locale text of one kind; only kind 14 (the decimal separator) is known, any other
// gives "". locale is ignored: it is always the user's.
QString GetLocaleText(qint32 locale, qint32 infoType);

}  // namespace eqwizard::LocaleFacts
