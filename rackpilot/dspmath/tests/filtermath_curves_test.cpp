/*
 * Tests the curves FilterMath computes from a device's program image: one for each equaliser band
 * and two for each output's crossover. The tests write raw parameter bytes, run a Calc function on
 * a CurveStore and read the curve out of the store. Mark plants a value beforehand, which tells a
 * curve that was rewritten from one that was left alone. Band curves are cached by their bytes,
 * hence the tests with repeated bytes, a cleared cache and a second store.
 */
#include <algorithm>

#include "graphfixture.h"
#include "rackpilot/link/devicetables.h"

namespace T = FilterMath::PeqFilterType;

namespace {

// All 8193 points must be exactly zero; a curve that was never sized does not count as flat.
bool IsFlat(const PlotCurves::CurvePair& c) {
    const auto zero = [](float v) { return v == 0.0f; };
    return c.Magnitude.size() == 8193u && c.Phase.size() == 8193u &&
           std::all_of(c.Magnitude.begin(), c.Magnitude.end(), zero) &&
           std::all_of(c.Phase.begin(), c.Phase.end(), zero);
}

// Writes index 100, so the curve must already have its full size; the cache is not touched and
// still holds the bytes of the last computation.
void Mark(PlotCurves::CurvePair& c) {  // a value no computation produces
    c.Magnitude[100] = 1234.5f;
    c.Phase[100] = 1234.5f;
}
bool Marked(const PlotCurves::CurvePair& c) { return c.Magnitude[100] == 1234.5f; }

}  // namespace

class BandCurveTest : public GraphTest {};

TEST_F(BandCurveTest, UnchangedBytesRecomputeNothingAndTheBypassBitCounts) {
    // The five bytes are type, frequency with the high byte first (0x0BB8 = 3000), Q and gain,
    // where 42 is +6 dB and 0 is -15 dB; bit 0x80 of the gain byte is the bypass.
    SetBand(5, 7, {T::Bell, 0x0B, 0xB8, 30, 42});  // 3000 Hz, +6 dB
    FilterMath::CalcPeqBandResponse(curves, kDevice, 5, 7);
    PlotCurves::CurvePair& curve = Band(5, 7);
    EXPECT_NEAR(curve.Magnitude[GridPoint(3000)], 6.0, 1e-4);

    Mark(curve);
    FilterMath::CalcPeqBandResponse(curves, kDevice, 5, 7);
    EXPECT_TRUE(Marked(curve)) << "unchanged bytes must not recompute";

    SetBand(5, 7, {T::Bell, 0x0B, 0xB8, 30, 0x80 | 42});  // only the bypass bit
    FilterMath::CalcPeqBandResponse(curves, kDevice, 5, 7);
    EXPECT_TRUE(IsFlat(curve));

    SetBand(5, 7, {T::Bell, 0x0B, 0xB8, 30, 42});
    FilterMath::CalcPeqBandResponse(curves, kDevice, 5, 7);
    EXPECT_NEAR(curve.Magnitude[GridPoint(3000)], 6.0, 1e-4);
    // The neighbouring output's band of the same number is its own entry.
    EXPECT_TRUE(IsFlat(Band(6, 7)));
}

TEST_F(BandCurveTest, AClearedCacheRecomputesEvenAllZeroBytes) {
    // Another device's curve left in the slot; the new device's band bytes are all zero.
    for (qint16 channel : {1, 4}) {
        SCOPED_TRACE(channel);
        SetBand(channel, 0, {T::LowPass2nd, 0x03, 0xE8, 0, 30});
        FilterMath::CalcPeqBandResponse(curves, kDevice, channel, 0);
        Mark(Band(channel, 0));
        // Clearing must drop the validity, not only the stored bytes: if zeroed bytes still
        // counted as computed, the all-zero band set next would match them and the old low-pass
        // curve would stay.
        curves.ClearPeqCurveCache(kDevice);
        SetBand(channel, 0, {0, 0, 0, 0, 0});
        FilterMath::CalcPeqBandResponse(curves, kDevice, channel, 0);
        EXPECT_FALSE(Marked(Band(channel, 0)));
        // A Bell of -15 dB at 0 Hz: the curve is the new band's, not the old low-pass.
        EXPECT_NEAR(Band(channel, 0).Magnitude[8000], 0.0, 1e-3);
    }
}

// Each store keeps its own curves and what they were computed from: a band computed in one is
// neither drawn nor taken as computed in another.
TEST_F(BandCurveTest, AnotherStoreKeepsItsOwnCurvesAndCache) {
    auto other = std::make_unique<PlotCurves::CurveStore>();
    other->SizeDeviceCurves(kDevice, true);
    SetBand(5, 7, {T::Bell, 0x0B, 0xB8, 30, 42});  // 3000 Hz, +6 dB
    FilterMath::CalcPeqBandResponse(curves, kDevice, 5, 7);
    // Inputs come first, 4 channels x 12 bands = 48, then 22 bands for each output: channel 5 is
    // output 1, so its band 7 is curve 48 + 22 + 7 = 77.
    EXPECT_TRUE(IsFlat(other->Band(kDevice, 48 + 22 + 7)));
    EXPECT_FALSE(other->OutPeqCache(kDevice, 1, 7).Valid);

    FilterMath::CalcPeqBandResponse(*other, kDevice, 5, 7);
    EXPECT_NEAR(other->Band(kDevice, 48 + 22 + 7).Magnitude[GridPoint(3000)], 6.0, 1e-4);
    other->ClearPeqCurveCache(kDevice);
    EXPECT_TRUE(curves.OutPeqCache(kDevice, 1, 7).Valid);
}

TEST_F(BandCurveTest, BypassedAndUnknownTypesAreFlatAllPassHasPhaseOnly) {
    for (int type = 0; type <= 16; ++type) {
        SCOPED_TRACE(type);
        SetBand(0, 2, {quint8(type), 0x05, 0xDC, 20, 0x80 | 50});
        // The mark makes sure that the flat curve was written by this call and was not there
        // already.
        Mark(Band(0, 2));
        FilterMath::CalcPeqBandResponse(curves, kDevice, 0, 2);
        EXPECT_TRUE(IsFlat(Band(0, 2)));
    }
    for (int type : {17, 200, 255}) {  // not a type the device knows
        SCOPED_TRACE(type);
        SetBand(0, 3, {quint8(type), 0x05, 0xDC, 20, 50});
        Mark(Band(0, 3));
        FilterMath::CalcPeqBandResponse(curves, kDevice, 0, 3);
        EXPECT_TRUE(IsFlat(Band(0, 3)));
    }
    for (int type : {T::AllPass1st, T::AllPass2nd}) {
        SCOPED_TRACE(type);
        SetBand(4, 0, {quint8(type), 0x05, 0xDC, 20, 50});
        FilterMath::CalcPeqBandResponse(curves, kDevice, 4, 0);
        const PlotCurves::CurvePair& c = Band(4, 0);
        EXPECT_TRUE(
            std::all_of(c.Magnitude.begin(), c.Magnitude.end(), [](float v) { return v == 0.0f; }));
        EXPECT_LT(c.Phase[8000], -1.0);  // lagging towards the top of the grid
    }
}

TEST_F(BandCurveTest, FixedOrderTypesIgnoreTheQByte) {
    const int k = GridPoint(1500);
    struct Case {
        quint8 type;
        bool usesQ;
    };
    for (const Case& c :
         {Case{T::LowPass1st, false}, Case{T::HighPass1st, false}, Case{T::LowPass2nd, false},
          Case{T::HighPass2nd, false}, Case{T::LowPassVariQ, true}, Case{T::HighPassVariQ, true}}) {
        SCOPED_TRACE(int(c.type));
        SetBand(4, 1, {c.type, 0x05, 0xDC, 0, 30});  // Q 0.1
        FilterMath::CalcPeqBandResponse(curves, kDevice, 4, 1);
        const float lowQ = Band(4, 1).Magnitude[k];
        SetBand(4, 1, {c.type, 0x05, 0xDC, 38, 30});  // Q 2.0
        FilterMath::CalcPeqBandResponse(curves, kDevice, 4, 1);
        const float highQ = Band(4, 1).Magnitude[k];
        if (c.usesQ) {
            // At the corner the amplitude of a second-order section is its Q: byte 0 is Q 0.1, so
            // -20 dB, and byte 38 is Q 2.0, so +6.02 dB.
            EXPECT_NEAR(lowQ, 20 * std::log10(0.1), 1e-3);
            EXPECT_NEAR(highQ, 20 * std::log10(2.0), 1e-3);
        } else {
            EXPECT_EQ(lowQ, highQ);
            EXPECT_NEAR(lowQ, -3.01, 0.01);
        }
    }
}

class CrossoverCurveTest : public GraphTest {
protected:
    static constexpr int kOutput = 1;  // channel 5
    // The image keeps one byte per output for each field, so kOutput picks the second of four, and
    // the frequency's high and low bytes are four apart (386 and 390). The same code goes into all
    // four code fields, so it holds whichever of them the mode makes the calculation read.
    void SetSlopes(quint8 mode, quint8 code) {
        Image()[378 + kOutput] = mode;
        Image()[386 + kOutput] = 0x05, Image()[390 + kOutput] = 0xDC;  // 1500 Hz
        Image()[398 + kOutput] = 0x05, Image()[402 + kOutput] = 0xDC;
        for (int at : {382, 394, 406, 410}) Image()[at + kOutput] = code;
    }
    // Each output has two curves side by side, filter 0 the high-pass and filter 1 the low-pass:
    // output 1 owns curves 2 and 3.
    PlotCurves::CurvePair& Filter(int filter) {
        return curves.Crossover(kDevice, 2 * kOutput + filter);
    }
};

TEST_F(CrossoverCurveTest, LinkwitzRileyIsMinusSixDbAtTheCorner) {
    const int k = GridPoint(1500);
    struct Case {
        quint8 code;
        qint16 order;
        double q;
    };
    // Both codes run the same section twice, so the corner is at 2 x -3.01 = -6.02 dB: first-order
    // sections for code 3, second-order ones with Q 0.707 for code 7.
    for (const Case& c : {Case{3, 1, 1.0}, Case{7, 2, 0.707}}) {
        for (quint8 mode : {0, 2}) {
            for (int filter : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " mode " << int(mode)
                                                << " filter " << filter);
                SetSlopes(mode, c.code);
                FilterMath::CalcCrossoverResponse(curves, kDevice, 5, qint16(filter));
                EXPECT_NEAR(Filter(filter).Magnitude[k], -6.02, 0.1);
                // Twice the single section's dB at every point.
                const auto single = FilterMath::SectionMagnitudeDb(
                    FilterMath::CalcPassCoefs(c.order, filter == 0 ? 0 : 1, 1500, c.q));
                for (int i = 1; i <= 8192; i += 97)
                    ASSERT_NEAR(Filter(filter).Magnitude[i], 2 * single[i], 1e-4) << i;
            }
        }
    }
}

TEST_F(CrossoverCurveTest, CodesWithoutSectionsAndUnknownModesAreFlat) {
    struct Case {
        quint8 mode, code;
    };
    // Modes 3 and 9 are paired with codes 7 and 12, which do have sections in mode 0, so here it
    // is the mode that makes the curve flat.
    std::vector<Case> cases = {{0, 0}, {0, 13}, {0, 14}, {1, 23}, {2, 255}, {3, 7}, {9, 12}};
    for (quint8 code = 15; code <= 22; ++code) cases.push_back({1, code});
    for (const Case& c : cases) {
        for (int filter : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " code " << int(c.code)
                                            << " filter " << filter);
            SetSlopes(c.mode, c.code);
            Mark(Filter(filter));
            FilterMath::CalcCrossoverResponse(curves, kDevice, 5, qint16(filter));
            EXPECT_TRUE(IsFlat(Filter(filter)));
            // Marked again, as the first call has just left the curve flat and the second would
            // pass without writing anything.
            Mark(Filter(filter));
            FilterMath::CalcCrossoverResponseFir(curves, kDevice, 5, qint16(filter));
            EXPECT_TRUE(IsFlat(Filter(filter)));
        }
    }
}

TEST_F(CrossoverCurveTest, MultiSectionPhaseIsContinuousAndBothEntriesAgree) {
    for (quint8 code = 1; code <= 12; ++code) {
        SCOPED_TRACE(int(code));
        SetSlopes(0, code);
        FilterMath::CalcCrossoverResponse(curves, kDevice, 5, 1);
        // A copy, not a reference: the next call writes to the same curve.
        const PlotCurves::CurvePair lowPass = Filter(1);
        FilterMath::CalcCrossoverResponseFir(curves, kDevice, 5, 1);
        EXPECT_EQ(Filter(1).Magnitude, lowPass.Magnitude);
        EXPECT_EQ(Filter(1).Phase, lowPass.Phase);
        // A fold left in the phase would show as a step of about 2 pi = 6.28 between neighbours.
        for (int i = 1; i < 8000; ++i)
            ASSERT_LT(std::abs(lowPass.Phase[i] - lowPass.Phase[i - 1]), 0.5) << i;
    }
    // The eighth-order low-pass lags by nearly four half turns before the top of the grid.
    SetSlopes(0, 12);
    FilterMath::CalcCrossoverResponse(curves, kDevice, 5, 1);
    // A phase wrapped into (-pi, pi] could not get this low, so the limit also proves the
    // unwrapping.
    EXPECT_LT(Filter(1).Phase[8000], -3.0 * std::numbers::pi);
}

TEST_F(CrossoverCurveTest, SlotsWithoutCurvesAndBadArgumentsAreLeftAlone) {
    const qint16 unlisted = 9;
    // A byte other than 0 gives the calculation something to draw; ProgramImages outlives the
    // test, so the byte is set back to 0 below.
    DeviceTables::ProgramImages[unlisted][527] = T::Bell;
    FilterMath::CalcPeqBandResponse(curves, unlisted, 4, 0);
    FilterMath::CalcCrossoverResponse(curves, unlisted, 4, 0);
    EXPECT_EQ(curves.Band(unlisted, 48).Magnitude.size(), 1u);
    EXPECT_FALSE(curves.OutPeqCache(unlisted, 0, 0).Valid);
    DeviceTables::ProgramImages[unlisted][527] = 0;

    SetSlopes(0, 7);
    for (PlotCurves::CurvePair* c : {&Filter(0), &Filter(1)}) Mark(*c);
    // Channels run from 0 to 7, output bands from 0 to 21 and input bands from 0 to 11; these
    // calls go one past each, and one names slot 33.
    FilterMath::CalcCrossoverResponse(curves, kDevice, 8, 0);
    FilterMath::CalcCrossoverResponse(curves, 33, 5, 0);
    FilterMath::CalcPeqBandResponse(curves, kDevice, 4, 22);
    FilterMath::CalcPeqBandResponse(curves, kDevice, 0, 12);
    EXPECT_TRUE(Marked(Filter(0)));
    EXPECT_TRUE(Marked(Filter(1)));
}
