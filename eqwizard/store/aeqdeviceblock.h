// eqwizard/store/aeqdeviceblock.h — the 13312-byte correction block that opens every stored
// AEQ file: the FIR taps and IIR sections in the device's number format, big-endian, with the
// store time. Only its BlockCodec encoding is ever written.
//
//   0 marker 33 | 1 model | 2 day | 3 month | 4..5 year | 6 hour | 7 minute
//   8..9 tap count n (<= 4096) | 10 + 3i tap i, 24-bit two's complement, MSB first
//   12298..12299 section count m (<= 50) | 12300 + i frequency high byte | 12350 + i low byte
//   12400 + i Q code | 12450 + i gain code | 12500..13311 zero
#pragma once
#include <QDateTime>
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

namespace AeqDeviceBlock {

inline constexpr std::size_t kSize = 13312;
inline constexpr std::size_t kMaxTaps = 4096;
inline constexpr std::size_t kMaxSections = 50;
inline constexpr quint8 kMarker = 33;
inline constexpr int kTapCountAt = 8, kTapsAt = 10, kSectionCountAt = 12298;
inline constexpr int kFreqHighAt = 12300, kFreqLowAt = 12350, kQAt = 12400, kGainAt = 12450;

// A correction as the engine delivers it.
struct Correction {
    std::vector<double> FirTaps;
    std::vector<qint32> IirFreq, IirQCode, IirGainCode;  // equal lengths
};

// The block for correction type corrType (0 FIR, 1 IIR, 2 FIR + IIR; the other part stays
// zero), stamped with model and when (seconds dropped); the taps coded by
// TapCode::FromValues. Taps past 4096 and sections past 50
// are left out.
std::vector<quint8> Build(quint8 model, const QDateTime& when, qint32 corrType,
                          const Correction& c);

// What a stored block holds.
struct Decoded {
    quint8 Model = 0;
    qint16 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;
    std::vector<quint32> TapCodes;                       // n 24-bit patterns
    std::vector<qint32> IirFreq, IirQCode, IirGainCode;  // m sections each
};
// nullopt unless block is exactly 13312 bytes with n <= 4096 and m <= 50.
std::optional<Decoded> Parse(std::span<const quint8> block);

}  // namespace AeqDeviceBlock
