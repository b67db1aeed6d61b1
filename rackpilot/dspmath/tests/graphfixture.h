// Shared fixture of the response-curve tests: a built plot grid, one listed device slot with a
// zeroed image and band cache, and no services filled.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "common/device/programimage.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/devicetables.h"

class GraphTest : public testing::Test {
protected:
    static constexpr qint16 kDevice = 3;

    std::unique_ptr<PlotCurves::CurveStore> m_curves = std::make_unique<PlotCurves::CurveStore>();
    PlotCurves::CurveStore& curves = *m_curves;

    void SetUp() override {
        curves.Reset();
        curves.SizeDeviceCurves(kDevice, true);
        Reset();
    }
    void TearDown() override {
        Reset();
        curves.Reset();
    }

    static DeviceTables::ProgramImage& Image() { return DeviceTables::ProgramImages[kDevice]; }

    // Writes one band's five bytes (type, frequency high, low, Q index, gain) into the image.
    static void SetBand(qint16 channel, qint16 band, std::array<quint8, 5> bytes) {
        const bool input = channel < 4;
        const int element = (input ? channel : channel - 4) + 4 * band;
        const std::array<int, 5> bases = input ? std::array<int, 5>{84, 132, 180, 228, 276}
                                               : std::array<int, 5>{527, 615, 703, 791, 879};
        for (int i = 0; i < 5; ++i) Image()[bases[i] + element] = bytes[i];
    }

    PlotCurves::CurvePair& Band(qint16 channel, qint16 band) {
        const int slot = channel < 4 ? channel * 12 + band : 48 + (channel - 4) * 22 + band;
        return curves.Band(kDevice, slot);
    }

    // The grid point of a frequency that lies on the grid (multiples of 375 Hz for whole hertz).
    static int GridPoint(double hz) {
        const int k = int(std::lround(hz / PlotCurves::kPointSpacingHz));
        EXPECT_EQ(double(PlotCurves::FreqAxis()[k]), hz);
        return k;
    }

    // H(e^jw) of a section evaluated directly.
    static std::complex<double> Response(const FilterMath::BiquadCoefs& s, double hz) {
        const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / 48000.0);
        return (s.B0 + s.B1 * z1 + s.B2 * z1 * z1) / (1.0 - s.Fb1 * z1 - s.Fb2 * z1 * z1);
    }

private:
    void Reset() {
        Image().fill(0);
        curves.ClearPeqCurveCache(kDevice);
        curves.Services = {};
    }
};
