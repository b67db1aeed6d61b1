// rackpilot/widgets/peqband.h — the 5-byte PEQ band, its filter types and Q classes, and the
// pure conversions between band bytes and the numbers and texts the PEQ editors show.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

#include "rackpilot/link/blockranges.h"

// One band as the device, the files and the editors' events carry it, in this byte order.
struct PeqBand {
    quint8 Type = 0;      // PeqFilterType
    quint8 FreqHigh = 0;  // Hz = FreqHigh × 256 + FreqLow
    quint8 FreqLow = 0;
    quint8 QIndex = 0;  // 0..100, read by the type's PeqQClass
    quint8 Gain = 0;    // bits 0-6 gain index 0..60 (dB = index / 2 − 15); bit 7 bypassed
    bool operator==(const PeqBand&) const = default;
};

enum PeqFilterType : quint8 {
    kPeqBell = 0,
    kPeqHiShelving1 = 1,
    kPeqHiShelving2 = 2,
    kPeqHiShelvingVariQ = 3,
    kPeqLoShelving1 = 4,
    kPeqLoShelving2 = 5,
    kPeqLoShelvingVariQ = 6,
    kPeqLowPass1 = 7,
    kPeqLowPass2 = 8,
    kPeqLowPassVariQ = 9,
    kPeqHighPass1 = 10,
    kPeqHighPass2 = 11,
    kPeqHighPassVariQ = 12,
    kPeqBandPass = 13,
    kPeqNotch = 14,
    kPeqAllPass1 = 15,
    kPeqAllPass2 = 16,
};

enum class PeqQClass { Bell, Linear, Integer, AllPass };

namespace PeqModel {

inline constexpr int kTypeCount = BlockRanges::kPeqTypeMax + 1;
inline constexpr int kGainIndexMax = BlockRanges::kPeqGainIndexMax;
inline constexpr int kGainIndexFlat = 30;  // 0 dB
inline constexpr int kQIndexMax = BlockRanges::kPeqQIndexMax;
inline constexpr int kFreqMin = BlockRanges::kPeqFreqMin;
inline constexpr int kFreqMax = BlockRanges::kPeqFreqMax;

// Short label of a type, as a band row shows it ("Bell", "HS-1", "LS1", ...).
QString ShortLabel(int type);
// Long label of a type for the type menu: Chinese for language 1 only, English otherwise.
QString LongLabel(int type, qint16 language);

// Whether a type uses the gain, and whether its Q (and bandwidth) can be edited.
bool TypeHasGain(int type);
bool TypeHasQ(int type);
PeqQClass QClassOf(int type);  // every code outside 0 and 13..16 reads as Linear
// Q of index i (0..100) in a class; the Bell and all-pass classes read the Q table.
double QValue(PeqQClass c, int index);

// Nearest-step scans: ties keep the lower index; values past the ends give the end indexes.
qint16 GainDbToIndex(double db);
qint16 QToIndex(double q, PeqQClass c);
qint16 QTextToIndex(int type, double q);
qint16 BwTextToIndex(int type, double octaves);

// Bandwidth in octaves of quality q, rounded to 2 decimals below Q 10 and to 3 from Q 10 on
// (halves to even); 0.0001 when the arithmetic fails (q = 0).
double QToBw(double q);
// Quality of a bandwidth in octaves, rounded to 1 decimal (halves to even); 128 when the
// arithmetic fails (0 octaves).
double BwToQ(double octaves);
double Log10(double x);  // −200 for x ≤ 0

// Number texts as the user sees them (shortest form, regional decimal separator).
QString GainText(int gainIndex);
QString QIndexToText(int type, int qIndex);
QString QIndexToBwText(int type, int qIndex);

// A stored frequency, limited to 20..20000 Hz for display, with the bytes that hold the
// limited value (the rows write them back).
struct Frequency {
    int Hz = 0;
    quint8 High = 0;
    quint8 Low = 0;
};
Frequency ShownFrequency(int high, int low);
// A typed frequency: limited to 20..20000 first, then the fraction dropped.
Frequency TypedFrequency(double hz);

// value rounded to a whole number (halves to even) as a 32-bit big-endian number, most
// significant byte first. Precondition: 0 ≤ value < 2^32 after rounding; outside it the
// value is limited to that range.
std::array<quint8, 4> SplitToBytes(double value);

}  // namespace PeqModel
