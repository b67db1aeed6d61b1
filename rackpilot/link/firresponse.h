// rackpilot/link/firresponse.h — the response curves of an output's FIR tap table.
#pragma once
#include <QtGlobal>
#include <array>
#include <span>

#include "common/device/programimage.h"
#include "platform/fft.h"

namespace DeviceSlots {
inline constexpr int kFirResponseLength = 16384;  // taps zero-padded to this many points
inline constexpr int kFirResponsePoints =
    kFirResponseLength / 2 + 1;  // 0..8192, k x 48000/16384 Hz

// The 512 coefficients of a tap record (see TapCode::ValueOf).
std::array<double, DeviceTables::kFirTapCount> FirCoefficients(
    const DeviceTables::FirTapRecord& record);

// Magnitude (dB) and continuous phase (radians) of the coefficients at 48 kHz, points k = 0..8192
// at k x 2.9296875 Hz. The linear phase of a delay of peak samples (the main peak's tap) is
// removed from the phase. magnitudeDb and phase need kFirResponsePoints values each; returns
// false and writes nothing when either is shorter.
// This form plans a transform for the call; repeated callers keep a plan and use the next one.
bool ComputeFirResponse(std::span<const double> coefficients, int peak,
                        std::span<float> magnitudeDb, std::span<float> phase);
// The same on a plan of kFirResponseLength points kept by the caller (its buffers are the only
// scratch: one pass over the transform's output): planning costs far more than the transform.
// False, writing nothing, for a plan of another length.
bool ComputeFirResponse(Platform::RealFftPlan& plan, std::span<const double> coefficients, int peak,
                        std::span<float> magnitudeDb, std::span<float> phase);
}  // namespace DeviceSlots
