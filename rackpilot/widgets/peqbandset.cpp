/*
 * Holds the bands of one PEQ editor as five bytes each and edits them without touching a widget or
 * raising an event. Bands arriving through Store or StoreBytes are limited by InRange, while the
 * index setters do not check the range, so their callers must pass valid indexes. Bytes and
 * Flatten hand bands out in the byte order StoreBytes reads.
 */
#include "rackpilot/widgets/peqbandset.h"

#include <algorithm>

// A gain or Q index beyond its range (from the amplifier or a foreign program) is kept as the
// end the row shows, so the curve and every edit step from there and send an in-range band.
PeqBand PeqBandSet::InRange(const PeqBand& band) {
    PeqBand b = band;
    // The bypass bit is masked off before the limit and put back after it: gain byte 0xFF gives
    // index 127, is limited to 60 and is stored as 0xBC.
    const int gain = std::min(b.Gain & kGainMask, PeqModel::kGainIndexMax);
    b.Gain = quint8((b.Gain & kBypassBit) | gain);
    b.QIndex = quint8(std::min<int>(b.QIndex, PeqModel::kQIndexMax));
    return b;
}

bool PeqBandSet::Store(int b, const PeqBand& band) {
    if (!IsBand(b)) return false;
    At(b) = InRange(band);
    return true;
}

int PeqBandSet::StoreBytes(std::span<const quint8> bytes) {
    const int n = qMin(int(bytes.size() / 5), Count());
    for (int b = 0; b < n; ++b) {
        const auto d = bytes.subspan(5 * std::size_t(b), 5);
        At(b) = InRange({d[0], d[1], d[2], d[3], d[4]});
    }
    return n;
}

std::vector<quint8> PeqBandSet::Bytes(int first, int count) const {
    std::vector<quint8> bytes;
    bytes.reserve(5 * std::size_t(count));
    for (int b = first; b < first + count; ++b) {
        const PeqBand& band = Band(b);
        bytes.insert(bytes.end(), {band.Type, band.FreqHigh, band.FreqLow, band.QIndex, band.Gain});
    }
    return bytes;
}

void PeqBandSet::Flat(int b) {
    PeqBand& band = At(b);
    // The bypass set here survives SetGainIndex, which replaces only the low seven bits.
    if (band.Type >= kPeqLowPass1 && band.Type <= kPeqAllPass2) band.Gain |= kBypassBit;
    SetGainIndex(b, PeqModel::kGainIndexFlat);
}

std::vector<quint8> PeqBandSet::Flatten(int first, int count) {
    for (int b = first; b < first + count; ++b) Flat(b);
    return Bytes(first, count);
}

bool PeqBandSet::SetType(int b, int type) {
    if (type == Type(b)) return false;
    At(b).Type = quint8(type);
    SetGainIndex(b, PeqModel::kGainIndexFlat);
    return true;
}

void PeqBandSet::ToggleBypass(int b) { At(b).Gain ^= kBypassBit; }

void PeqBandSet::SetGainIndex(int b, int index) {
    PeqBand& band = At(b);
    band.Gain = quint8((band.Gain & kBypassBit) | (index & kGainMask));
}

void PeqBandSet::SetFrequency(int b, quint8 high, quint8 low) {
    At(b).FreqHigh = high;
    At(b).FreqLow = low;
}

void PeqBandSet::SetQIndex(int b, int index) { At(b).QIndex = quint8(index); }

bool PeqBandSet::StepQ(int b, bool up) {
    const int q = QIndex(b);
    // Testing before the step keeps the index in range; the false result tells the caller to stop
    // repeating.
    if (up ? q >= PeqModel::kQIndexMax : q <= 0) return false;
    SetQIndex(b, q + (up ? 1 : -1));
    return true;
}

PeqModel::Frequency PeqBandSet::LimitFrequency(int b) {
    const PeqModel::Frequency f = PeqModel::ShownFrequency(Band(b).FreqHigh, Band(b).FreqLow);
    // Written back, so the next event sends the frequency that is shown.
    SetFrequency(b, f.High, f.Low);
    return f;
}
