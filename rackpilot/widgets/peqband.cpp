/*
 * Translates the index bytes of a band into decibels, Q, bandwidth, hertz and label texts, and
 * typed numbers back into indexes. A filter type leads to a Q class, and the class decides which
 * number an index means. The way back searches the same step formulas for the nearest value, so
 * display and entry agree on the steps. Nothing here keeps state between calls.
 */
#include "rackpilot/widgets/peqband.h"

#include <cmath>

#include "common/device/qvalues.h"
#include "platform/vbnum.h"
#include "rackpilot/link/starttables.h"

namespace PeqModel {
namespace {
// The Q table of the PEQ bands, shared with the response computation.
const auto& PeqQTable = Platform::kDeviceQValues;

struct TypeInfo {
    const char* Short;
    const char* LongEn;
    const char* LongZh;
    bool Gain;
    bool Q;
};
// The row number is the type code, so rows must stay in the order of PeqFilterType. A missing row
// would still compile and leave null labels at the end.
constexpr std::array<TypeInfo, kTypeCount> kTypes = {{
    {"Bell", "Bell", "贝尔滤波器", true, true},
    {"HS-1", "Hi-Shelving 1st", "1阶高雪弗滤波器", true, false},
    {"HS-2", "Hi-Shelving 2nd", "2阶高雪弗滤波器", true, false},
    {"HSVQ", "Hi-Shelving VariQ", "可变Q高雪弗滤波器", true, true},
    {"LS1", "Lo-Shelving 1st", "1阶低雪弗滤波器", true, false},
    {"LS2", "Lo-Shelving 2nd", "2阶低雪弗滤波器", true, false},
    {"LSVQ", "Lo-Shelving VariQ", "可变Q低雪弗滤波器", true, true},
    {"LP-1", "Low Pass 1st", "1阶低通滤波器", false, false},
    {"LP-2", "Low Pass 2nd", "2阶低通滤波器", false, false},
    {"LPVQ", "Low Pass VariQ", "可变Q低通滤波器", false, true},
    {"HP-1", "High Pass 1st", "1阶高通滤波器", false, false},
    {"HP-2", "High Pass 2nd", "2阶高通滤波器", false, false},
    {"HPVQ", "High Pass VariQ", "可变Q高通滤波器", false, true},
    {"BP", "Band Pass Filter", "带通滤波器", true, true},
    {"Notch", "Notch Filter", "陷波滤波器", false, true},
    {"AP-1", "All Pass 1st", "1阶全通滤波器", false, false},
    {"AP-2", "All Pass 2nd", "2阶全通滤波器", false, true},
}};

// Guards every read of kTypes; for an unknown code the labels are empty and both capability tests
// give false.
bool ValidType(int type) { return type >= 0 && type < kTypeCount; }

// Nearest step of x among values(0..last), ascending: the first exact match wins; between two
// steps the upper one only when strictly nearer; past the ends the end steps.
template <typename F>
qint16 NearestStep(double x, int last, F value) {
    int lower = 0;
    for (int i = 0; i <= last; ++i) {
        const double v = value(i);
        if (v == x) return qint16(i);
        // For 1.3 dB the steps around it are 1.0 (index 32) and 1.5 (index 33); 0.2 is less than
        // 0.3, so 33 wins. At 1.25 the distances are equal and 32 stays.
        if (v > x) return qint16(v - x < x - value(lower) ? i : lower);
        lower = i;
    }
    return qint16(last);
}
}  // namespace

QString ShortLabel(int type) {
    return ValidType(type) ? QString::fromUtf8(kTypes[type].Short) : QString();
}

QString LongLabel(int type, qint16 language) {
    if (!ValidType(type)) return QString();
    return QString::fromUtf8(language == 1 ? kTypes[type].LongZh : kTypes[type].LongEn);
}

bool TypeHasGain(int type) { return ValidType(type) && kTypes[type].Gain; }

bool TypeHasQ(int type) { return ValidType(type) && kTypes[type].Q; }

PeqQClass QClassOf(int type) {
    switch (type) {
        case kPeqBell:
            return PeqQClass::Bell;
        case kPeqBandPass:
        case kPeqNotch:
            return PeqQClass::Integer;
        case kPeqAllPass1:
        case kPeqAllPass2:
            return PeqQClass::AllPass;
        default:
            return PeqQClass::Linear;
    }
}

double QValue(PeqQClass c, int index) {
    // Limits the index before any table read. The Bell class reads five entries further on, so the
    // table must reach at least entry kQIndexMax + 5.
    const int i = qBound(0, index, kQIndexMax);
    switch (c) {
        case PeqQClass::Bell:
            return PeqQTable[i + 5];
        case PeqQClass::Integer:
            return i + 4;
        case PeqQClass::AllPass:
            return PeqQTable[i];
        case PeqQClass::Linear:
            break;
    }
    // Linear steps run from 0.1 at index 0 to 5.1 at index 100.
    return 0.1 + 0.05 * i;
}

qint16 GainDbToIndex(double db) {
    // Dividing by 2.0 keeps the half-decibel steps, which integer division would lose: index 31 is
    // 0.5 dB.
    return NearestStep(db, kGainIndexMax, [](int i) { return i / 2.0 - 15; });
}

qint16 QToIndex(double q, PeqQClass c) {
    return NearestStep(q, kQIndexMax, [c](int i) { return QValue(c, i); });
}

qint16 QTextToIndex(int type, double q) { return QToIndex(q, QClassOf(type)); }

// The Q is already rounded to one decimal before the search. One octave gives 1.414, rounded to
// 1.4, which is index 26 in the Linear class.
qint16 BwTextToIndex(int type, double octaves) { return QToIndex(BwToQ(octaves), QClassOf(type)); }

double Log10(double x) { return x <= 0 ? -200 : std::log(x) / std::log(10.0); }

double QToBw(double q) {
    const double q2 = q * q;
    if (q2 == 0) return 0.0001;
    const double a = (2 * q2 + 1) / (2 * q2);
    const double r = (2 * q2 + 1) / q2;
    const double b = std::sqrt(r * r / 4 - 1);
    const double n = Log10(a + b) / Log10(2);
    // Catches a q so small that the divisions overflow to infinity.
    if (!std::isfinite(n)) return 0.0001;
    return Platform::RoundHalfEven(n, q < 10 ? 2 : 3);
}

double BwToQ(double octaves) {
    const double p = std::pow(2.0, octaves);
    if (p - 1 == 0) return 128;
    const double q = std::sqrt(p) / (p - 1);
    // A very large bandwidth makes p infinite and the quotient not a number, which ends here as
    // 128.
    if (!std::isfinite(q)) return 128;
    return Platform::RoundHalfEven(q, 1);
}

QString GainText(int gainIndex) { return Platform::NumberToText(gainIndex / 2.0 - 15); }

QString QIndexToText(int type, int qIndex) {
    return Platform::NumberToText(QValue(QClassOf(type), qIndex));
}

QString QIndexToBwText(int type, int qIndex) {
    return Platform::NumberToText(QToBw(QValue(QClassOf(type), qIndex)));
}

Frequency ShownFrequency(int high, int low) {
    // Limits first and splits afterwards, so the bytes match the shown number: bytes 0 and 10
    // become 20 Hz with bytes 0 and 20, and 255 and 255 become 20000 Hz with 78 and 32.
    const int hz = qBound(kFreqMin, high * 256 + low, kFreqMax);
    return {hz, quint8(hz / 256), quint8(hz % 256)};
}

Frequency TypedFrequency(double hz) {
    // Limiting before the conversion keeps a huge entry from overflowing int. An entry of 1000.9
    // gives 1000, bytes 3 and 232.
    const int f = int(std::floor(qBound(double(kFreqMin), hz, double(kFreqMax))));
    return {f, quint8(f / 256), quint8(f % 256)};
}

std::array<quint8, 4> SplitToBytes(double value) {
    // The limits matter because converting a double outside the quint32 range is undefined. 1000.5
    // rounds to the even 1000 and yields 0, 0, 3, 232.
    const double r = qBound(0.0, Platform::RoundHalfEven(value, 0), 4294967295.0);
    const quint32 v = quint32(r);
    return {quint8(v >> 24), quint8(v >> 16), quint8(v >> 8), quint8(v)};
}

}  // namespace PeqModel
