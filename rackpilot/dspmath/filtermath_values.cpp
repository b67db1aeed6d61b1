// Device codes to filter values: the PEQ band and crossover bytes of a ProgramImage.
#include <algorithm>

#include "common/device/programimage.h"
#include "common/device/qvalues.h"
#include "rackpilot/dspmath/bandcurve.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/starttables.h"

namespace {

// The five band tables in PeqBand order.
constexpr std::array<int, 5> kInputBandTables = {
    DeviceTables::ProgramField::kInPeqType, DeviceTables::ProgramField::kInPeqFreqHigh,
    DeviceTables::ProgramField::kInPeqFreqLow, DeviceTables::ProgramField::kInPeqQ,
    DeviceTables::ProgramField::kInPeqGain};
// The order fixes the meaning of PeqBandBytes: 0 type, 1 and 2 frequency high and low, 3 Q index,
// 4 gain with the bypass bit. ValuesFromBytes reads by these positions.
constexpr std::array<int, 5> kOutputBandTables = {
    DeviceTables::ProgramField::kOutPeqType, DeviceTables::ProgramField::kOutPeqFreqHigh,
    DeviceTables::ProgramField::kOutPeqFreqLow, DeviceTables::ProgramField::kOutPeqQ,
    DeviceTables::ProgramField::kOutPeqGain};

// Two separate limits: kMaxQIndex caps the byte itself, and kLastQIndex caps the table lookup,
// which a bell band reaches with 5 added to its index.
constexpr int kLastQIndex = int(Platform::kDeviceQValues.size()) - 1;
constexpr int kMaxQIndex = BlockRanges::kPeqQIndexMax;
constexpr int kMaxGainIndex = BlockRanges::kPeqGainIndexMax;  // +15 dB

// A Q index from a device or a file may lie beyond the table: it reads as the last entry.
double TableQ(int index) { return Platform::kDeviceQValues[std::min(index, kLastQIndex)]; }

}  // namespace

namespace BandCurve {

// Computes two positions that run in different orders: the curve slot goes band by band within a
// channel, the image element channel by channel within a band. Input channel 2, band 3 gives slot
// 2 * 12 + 3 = 27 and element 2 + 4 * 3 = 14.
std::optional<BandLocation> LocateBand(qint16 channel, qint16 band) {
    if (channel >= 0 && channel <= 3 && band >= 0 && band <= 11)
        return BandLocation{true, channel, band, channel * 12 + band, channel + 4 * band};
    if (channel >= 4 && channel <= 7 && band >= 0 && band <= 21) {
        const int o = channel - 4;
        // Output slots follow the 48 input slots. The stored channel is the output number 0..3,
        // not 4..7: channel 5, band 3 gives slot 48 + 22 + 3 = 73 and element 13.
        return BandLocation{false, o, band, 48 + o * 22 + band, o + 4 * band};
    }
    return std::nullopt;
}

PeqBandBytes ReadBandBytes(const DeviceTables::ProgramImage& image, const BandLocation& at) {
    const auto& bases = at.Input ? kInputBandTables : kOutputBandTables;
    PeqBandBytes bytes;
    for (int i = 0; i < 5; ++i) bytes[i] = image[bases[i] + at.Element];
    return bytes;
}

// Frequency bytes 3 and 232 give 3 * 256 + 232 = 1000 Hz. A gain byte of 158 has bit 7 set, so the
// band is bypassed, and its low bits hold 30, which is 30 / 2 - 15 = 0 dB.
FilterMath::FilterValues ValuesFromBytes(const PeqBandBytes& bytes) {
    namespace T = FilterMath::PeqFilterType;
    // The type decides how the Q index reads. Index 10 is table entry 15 for a bell, 14 for band
    // pass and notch, table entry 10 for an all-pass, and 0.1 + 0.05 * 10 = 0.6 for the rest.
    const int type = bytes[0];
    // Frequency, gain and Q index beyond their ranges read as the ends the band rows show.
    const int qIndex = std::min<int>(bytes[3], kMaxQIndex);
    FilterMath::FilterValues v;
    v.Freq =
        std::clamp(bytes[1] * 256 + bytes[2], BlockRanges::kPeqFreqMin, BlockRanges::kPeqFreqMax);
    v.Gain = std::min(bytes[4] & 0x7F, kMaxGainIndex) / 2.0 - 15.0;
    if (type == T::Bell)
        v.Q = TableQ(qIndex + 5);
    else if (type == T::BandPass || type == T::Notch)
        v.Q = qIndex + 4;
    else if (type == T::AllPass1st || type == T::AllPass2nd)
        v.Q = TableQ(qIndex);
    else
        v.Q = 0.1 + 0.05 * qIndex;
    v.Code = qint16(type);
    v.Bypass = (bytes[4] & 0x80) ? 1 : 0;
    return v;
}

}  // namespace BandCurve

namespace FilterMath {

FilterValues GetPeqBandValues(qint16 device, qint16 channel, qint16 band) {
    const auto at = BandCurve::LocateBand(channel, band);
    if (device < 0 || device >= DeviceTables::kSlotCount || !at) return {};
    return BandCurve::ValuesFromBytes(
        BandCurve::ReadBandBytes(DeviceTables::ProgramImages[device], *at));
}

// Reads one crossover filter of an output. Filter 0 is the high pass and any other value the low
// pass. Unlike a PEQ band, the frequency is taken as stored, without a clamp.
FilterValues GetCrossoverValues(qint16 device, qint16 output, qint16 filter) {
    using namespace DeviceTables::ProgramField;
    if (device < 0 || device >= DeviceTables::kSlotCount || output < 4 || output > 7) return {};
    const auto& image = DeviceTables::ProgramImages[device];
    const int o = output - 4;
    const bool highPass = filter == 0;
    FilterValues v;
    v.Freq = highPass ? image[kHighPassFreqHigh + o] * 256.0 + image[kHighPassFreqLow + o]
                      : image[kLowPassFreqHigh + o] * 256.0 + image[kLowPassFreqLow + o];
    // Gain, Q and bypass are fixed, since a crossover has no such bytes here; CrossoverSections
    // uses only Freq and Code.
    v.Gain = 0.0;
    v.Q = 1.0;
    v.Bypass = 0;
    // Modes 0 and 1 share one pair of slope codes and mode 2 has its own. Any other mode byte
    // reads as code 0, which gives a flat curve.
    const int mode = image[kXoverMode + o];
    if (mode == 0 || mode == 1)
        v.Code = image[(highPass ? kHighPassSlope : kLowPassSlope) + o];
    else if (mode == 2)
        v.Code = image[(highPass ? kFirHighPassSlope : kFirLowPassSlope) + o];
    else
        v.Code = 0;
    return v;
}

}  // namespace FilterMath
