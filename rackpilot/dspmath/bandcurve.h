// rackpilot/dspmath/bandcurve.h — band curve steps shared by the channel bands (FilterMath)
// and the group bands (PlotCurves). Not part of either module's interface.
#pragma once
#include <QtGlobal>
#include <array>
#include <optional>

#include "common/device/programimage.h"
#include "rackpilot/dspmath/filtermath.h"

namespace BandCurve {

// The five PeqBand bytes: type, frequency high, frequency low, Q index, gain (bit 7 bypass).
using PeqBandBytes = std::array<quint8, 5>;

// Where a channel's band lives: its band slot in the CurveStore (12 x input + band, or
// 48 + 22 x output + band) and its element c + 4 x band in the image's band tables.
struct BandLocation {
    bool Input = true;
    int Channel = 0;  // input 0..3 or output 0..3
    int Band = 0;
    int BandSlot = 0;
    int Element = 0;
};
// Channel 0..3 with band 0..11 or channel 4..7 with band 0..21; nothing for anything else.
std::optional<BandLocation> LocateBand(qint16 channel, qint16 band);
PeqBandBytes ReadBandBytes(const DeviceTables::ProgramImage& image, const BandLocation& at);

// Frequency, gain, Q by the type's Q class, type code and bypass of one band's bytes.
FilterMath::FilterValues ValuesFromBytes(const PeqBandBytes& bytes);

// Designs the band's section and writes its magnitude (dB) and
// unwrapped phase (radians) into curve, resized to PlotCurves::kPoints, and records the section
// the curve came from (ChannelResponse::Record). A bypassed band, and a type beyond the last
// PeqFilterType, is flat: 0 dB and 0 rad.
void Compute(const FilterMath::FilterValues& values, PlotCurves::CurvePair& curve);

// True when both curves of the pair hold every plot point.
inline bool IsFull(const PlotCurves::CurvePair& c) {
    return c.Magnitude.size() == std::size_t(PlotCurves::kPoints) &&
           c.Phase.size() == std::size_t(PlotCurves::kPoints);
}

// Both curves of the pair set to kPoints zeros.
inline void SetFlat(PlotCurves::CurvePair& c) {
    c.Magnitude.assign(PlotCurves::kPoints, 0.0f);
    c.Phase.assign(PlotCurves::kPoints, 0.0f);
}

}  // namespace BandCurve
