/*
 * Tests and changes single bits of a 32-bit value held as four bytes, and packs numbers into four
 * bytes. SetBitInBuffer and ValueToBytes leave their results in the shared DeviceLink::WorkBytes,
 * so they must be read before another call overwrites them. FillMasks has to run first: with empty
 * masks IsBitSet answers 0 and SetBitInBuffer zeroes the whole addressed byte.
 */
#include "eqwizard/shell/wizardcommonhelpers.h"

#include <QLocale>
#include <cmath>

#include "eqwizard/shell/devicelinkbuffers.h"
#include "platform/vbnum.h"

namespace eqwizard::CommonHelpers {

QString BaseFolder;
QString AeqFolder;
std::array<qint32, 8> SetMask{};
std::array<qint32, 8> ClearMask{};
qint32 WarningAnswer = 7;
qint16 WarningNoShow = 0;

void ResetState() {
    BaseFolder.clear();
    AeqFolder.clear();
    SetMask = {};
    ClearMask = {};
    WarningAnswer = 7;
    WarningNoShow = 0;
}

void FillMasks() {
    for (int i = 0; i < 8; ++i) {
        SetMask[std::size_t(i)] = 1 << i;
        ClearMask[std::size_t(i)] = 255 - (1 << i);
    }
}

qint16 IsBitSet(qint16 bitIndex, quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    if (bitIndex < 0 || bitIndex > 31) return 0;
    // Bit 10 falls in group 1, which is b1, and is tested there with mask 4.
    const std::array<quint8, 4> bytes{b0, b1, b2, b3};  // by bit group, least significant first
    const quint8 b = bytes[std::size_t(bitIndex / 8)];
    return (b & SetMask[std::size_t(bitIndex % 8)]) != 0 ? 1 : 0;
}

void SetBitInBuffer(qint16 bitIndex, qint16 setFlag, quint8 b3, quint8 b2, quint8 b1, quint8 b0) {
    auto& w = DeviceLink::WorkBytes;
    w[0] = b3;
    w[1] = b2;
    w[2] = b1;
    w[3] = b0;
    if (bitIndex < 0 || bitIndex > 31) return;
    // WorkBytes runs the other way, most significant first: bit 10 gives index 2, where b1 was
    // copied, and mask position 2.
    const std::size_t at = std::size_t(3 - bitIndex / 8);
    const std::size_t k = std::size_t(bitIndex % 8);
    int v = w[at] & ClearMask[k];
    if (setFlag == 1) v |= SetMask[k];
    w[at] = quint8(v);
}

bool ValueToBytes(double value, qint16 start) {
    // A negative start is refused before the cast to an unsigned type, where it would turn into a
    // huge index.
    if (!std::isfinite(value) || start < 0 || std::size_t(start) + 4 > DeviceLink::WorkBytes.size())
        return false;
    const double r = Platform::RoundHalfEven(value);
    // Low 32 bits of the whole number in two's complement, most significant byte first.
    const double wrapped = r - 4294967296.0 * std::floor(r / 4294967296.0);
    // wrapped lies in 0..4294967295, so the cast is defined: -2 becomes 4294967294, stored as FF
    // FF FF FE.
    const quint32 u = quint32(wrapped);
    for (int i = 0; i < 4; ++i)
        DeviceLink::WorkBytes[std::size_t(start + i)] = quint8((u >> (24 - 8 * i)) & 0xFF);
    return true;
}

}  // namespace eqwizard::CommonHelpers

namespace eqwizard::LocaleFacts {

qint32 DecimalComma = 0;

QString GetLocaleText(qint32 locale, qint32 infoType) {
    Q_UNUSED(locale);
    constexpr qint32 kDecimalSeparator = 14;
    if (infoType != kDecimalSeparator) return {};
    return QLocale::system().decimalPoint();
}

}  // namespace eqwizard::LocaleFacts
