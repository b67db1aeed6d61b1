/*
 * Checks how the curves of a channel or group are added up into the total that the plot shows. The
 * tests fill the curve store with constant curves, set switches in the device image or answers in
 * the Services callbacks, run the sum and look at a few points of the total. Magnitudes are dB and
 * simply add, while phases go in as radians and come out as wrapped degrees. The store must be
 * sized for a device before its sums mean anything, which the last test covers along with the
 * shrinking back.
 */
#include <set>

#include "graphfixture.h"

namespace T = FilterMath::PeqFilterType;

namespace {

// Constant curves let a test look at any point, and assign sets the full 8193 points whatever size
// the curve had before.
void Fill(PlotCurves::CurvePair& c, float magnitude, float phase) {
    c.Magnitude.assign(8193, magnitude);
    c.Phase.assign(8193, phase);
}

}  // namespace

class ChannelSumTest : public GraphTest {
protected:
    static constexpr int kOutput = 2;  // channel 6
    static constexpr qint16 kChannel = 4 + kOutput;

    void SetUp() override {
        GraphTest::SetUp();
        // A gain word counts tenths of a dB from 600, so 600 is 0 dB and the totals show just the
        // curve terms. The base SetUp runs first, as it prepares the image these calls write to.
        SetGain(kChannel, 600);
        SetGain(1, 600);
    }
    // Inputs keep high bytes from 46 and low bytes from 50, outputs from 357 and 361. For channel
    // 6 and word 700 this writes 2 to byte 359 and 188 to byte 363.
    static void SetGain(qint16 channel, int word) {
        const bool input = channel < 4;
        const int at = input ? channel : channel - 4;
        Image()[(input ? 46 : 357) + at] = quint8(word >> 8);
        Image()[(input ? 50 : 361) + at] = quint8(word & 0xFF);
    }
    // Terms whose magnitudes tell the sum which of them it holds.
    void FillOutputTerms() {
        // Each term has its own decimal place: bands 0 to 14 add 15, bands 15 to 21 add 700, the
        // crossover filters 1000 and 10000, the FIR 100000. A total such as 100715 therefore reads
        // as both EQ parts and the FIR, with no crossover.
        for (int b = 0; b < 22; ++b) Fill(Band(kChannel, b), b < 15 ? 1.0f : 100.0f, 0.0f);
        Fill(curves.Crossover(kDevice, 2 * kOutput), 1000.0f, 0.0f);
        Fill(curves.Crossover(kDevice, 2 * kOutput + 1), 10000.0f, 0.0f);
        Fill(curves.Fir(kDevice, kOutput), 100000.0f, 0.0f);
    }
    const PlotCurves::CurvePair& Total(qint16 channel) { return curves.Channel(kDevice, channel); }
    // The other bits of the byte belong to other channels and are kept.
    static void SetBit(int at, int bit, bool on) {
        Image()[at] = quint8(on ? Image()[at] | (1 << bit) : Image()[at] & ~(1 << bit));
    }
};

TEST_F(ChannelSumTest, OutputEqCrossoverAndFirByMode) {
    FillOutputTerms();
    struct Case {
        const char* what;
        bool targetMode, peqBypass, targetBypass;
        quint8 crossoverMode;
        bool firBypass;
        float magnitude;
    };
    // With 22 bands one bypass drops all 715. In the 15 + 7 split the PEQ bypass drops 15 and the
    // target bypass 700, so 111715 becomes 111700 or 111015. The FIR bypass counts in mode 0 alone
    // of the modes tried with it.
    const Case kCases[] = {
        {"22 PEQ, all on", false, false, false, 0, false, 111715},
        {"22 PEQ ignores the target bypass", false, false, true, 0, false, 111715},
        {"22 PEQ bypassed", false, true, false, 0, false, 111000},
        {"15 + 7, PEQ bypassed", true, true, false, 0, false, 111700},
        {"15 + 7, target bypassed", true, false, true, 0, false, 111015},
        {"15 + 7, both bypassed", true, true, true, 0, false, 111000},
        {"IIR + FIR honours the FIR bypass", false, false, false, 0, true, 11715},
        {"FIR + IIR ignores the FIR bypass", false, false, false, 1, true, 111715},
        {"MIR: FIR without crossover", false, false, false, 2, true, 100715},
        {"unknown mode: EQ only", false, false, false, 3, false, 715},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SetBit(524, kOutput, c.targetMode);
        SetBit(525, kOutput, c.peqBypass);
        SetBit(526, kOutput, c.targetBypass);
        SetBit(415, kOutput, c.firBypass);
        Image()[378 + kOutput] = c.crossoverMode;
        PlotCurves::CalcChannelCurve(curves, kDevice, kChannel);
        // Exact comparison works because these sums are whole numbers small enough for a float to
        // hold without rounding.
        EXPECT_EQ(Total(kChannel).Magnitude[0], c.magnitude);
        EXPECT_EQ(Total(kChannel).Magnitude[5000], c.magnitude);
    }
}

// Below -60 dB the phase of a FIR is left out of the total in modes 0 and 1, while mode 2 takes it
// at each point. The limit itself still counts: point 10 at -60 keeps its phase and point 11 at
// -60.001 loses it.
TEST_F(ChannelSumTest, FirPhaseGateAtMinusSixtyDb) {
    PlotCurves::CurvePair& fir = curves.Fir(kDevice, kOutput);
    Fill(fir, -100.0f, 1.0f);
    fir.Magnitude[10] = -60.0f;
    fir.Magnitude[11] = -60.001f;
    fir.Magnitude[12] = 3.0f;
    const float oneRadian = float(57.2957795130823);
    for (quint8 mode : {0, 1, 2}) {
        SCOPED_TRACE(int(mode));
        Image()[378 + kOutput] = mode;
        PlotCurves::CalcChannelCurve(curves, kDevice, kChannel);
        const PlotCurves::CurvePair& total = Total(kChannel);
        const bool gated = mode != 2;
        EXPECT_FLOAT_EQ(total.Phase[0], oneRadian);  // 0 Hz always takes the phase
        EXPECT_FLOAT_EQ(total.Phase[10], oneRadian);
        EXPECT_FLOAT_EQ(total.Phase[11], gated ? 0.0f : oneRadian);
        EXPECT_FLOAT_EQ(total.Phase[12], oneRadian);
        EXPECT_FLOAT_EQ(total.Phase[13], gated ? 0.0f : oneRadian);
        EXPECT_FLOAT_EQ(total.Magnitude[11], -60.001f);  // magnitude added everywhere
        EXPECT_FLOAT_EQ(total.Magnitude[13], -100.0f);
    }
}

TEST_F(ChannelSumTest, GainPolarityAndInputEqBypass) {
    struct Case {
        qint16 channel;
        int gainWord;
        bool inverted;
        float magnitude;
    };
    // Word 420 is (420 - 600) / 10 = -18 dB and 720 is +12 dB. An inverted polarity turns the
    // phase by half a circle and leaves the magnitude alone.
    for (const Case& c : {Case{1, 600, false, 0.0f}, Case{1, 420, true, -18.0f},
                          Case{kChannel, 720, true, 12.0f}, Case{kChannel, 600, false, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.channel << " " << c.gainWord);
        SetGain(c.channel, c.gainWord);
        SetBit(c.channel < 4 ? 54 : 377, c.channel < 4 ? c.channel : c.channel - 4, c.inverted);
        PlotCurves::CalcChannelCurve(curves, kDevice, c.channel);
        // A set keeps distinct values, so a size of one means that the whole curve is flat, and
        // its first element is that level.
        std::set<float> magnitudes(Total(c.channel).Magnitude.begin(),
                                   Total(c.channel).Magnitude.end());
        std::set<float> phases(Total(c.channel).Phase.begin(), Total(c.channel).Phase.end());
        ASSERT_EQ(magnitudes.size(), 1u);
        ASSERT_EQ(phases.size(), 1u);
        EXPECT_NEAR(*magnitudes.begin(), c.magnitude, 1e-5);
        // The absolute value is used because +180 and -180 degrees are the same angle.
        EXPECT_NEAR(std::abs(*phases.begin()), c.inverted ? 180.0 : 0.0, 1e-4);
    }

    // Input EQ: its 12 band curves unless the input's PEQ bypass bit is set.
    SetGain(1, 600);
    // Removes the polarity left by the second case, which would add 180 degrees to the phase
    // expected below.
    SetBit(54, 1, false);
    // Twelve bands of 0.5 dB and 0.01 rad add up to 6 dB and 0.12 rad, about 6.9 degrees. The 99
    // dB in input 2 would stand out if the sum picked up a foreign band.
    for (int b = 0; b < 12; ++b) Fill(Band(1, b), 0.5f, 0.01f);
    Fill(Band(2, 0), 99.0f, 0.0f);  // another input's band
    PlotCurves::CalcChannelCurve(curves, kDevice, 1);
    EXPECT_FLOAT_EQ(Total(1).Magnitude[300], 6.0f);
    EXPECT_NEAR(Total(1).Phase[300], 0.12 * 57.2957795130823, 1e-4);
    SetBit(83, 1, true);
    PlotCurves::CalcChannelCurve(curves, kDevice, 1);
    EXPECT_FLOAT_EQ(Total(1).Magnitude[300], 0.0f);
}

// Hiding needs lock 11 together with lock 5 for the gain or lock 3 for the EQ. A hidden gain takes
// the polarity with it, and a hidden EQ also takes the crossover and FIR terms, leaving just the
// 10 dB of gain. An admin gets the full 111725.
TEST_F(ChannelSumTest, LockedOutputsHideGainOrEq) {
    FillOutputTerms();
    SetGain(kChannel, 700);  // +10 dB
    SetBit(377, kOutput, true);
    struct Case {
        const char* what;
        qint16 admin;
        std::set<qint16> locked;
        float magnitude;
        float phase;
    };
    const Case kCases[] = {
        {"nothing locked", 0, {}, 111725, 180},
        {"gain hidden: 0 dB start, no polarity", 0, {5, 11}, 111715, 0},
        {"EQ hidden: gain, polarity", 0, {3, 11}, 10, 180},
        {"both hidden", 0, {3, 5, 11}, 0, 0},
        {"locks without hide", 0, {3, 5}, 111725, 180},
        {"admin sees everything", 1, {3, 5, 11}, 111725, 180},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        curves.Services.IsAdminEditAllowed = [&c](qint16 d) {
            EXPECT_EQ(d, kDevice);
            return c.admin;
        };
        // The sum asks about one lock number at a time, so the answer comes from membership in the
        // set of the current case.
        curves.Services.IsLockedAny = [&c](qint16, qint16 n) {
            return qint16(c.locked.count(n) ? 1 : 0);
        };
        PlotCurves::CalcChannelCurve(curves, kDevice, kChannel);
        EXPECT_EQ(Total(kChannel).Magnitude[4000], c.magnitude);
        EXPECT_NEAR(std::abs(Total(kChannel).Phase[4000]), c.phase, 1e-4);
    }
    // Inputs are never hidden.
    SetBit(54, 0, true);
    SetGain(0, 700);
    PlotCurves::CalcChannelCurve(curves, kDevice, 0);
    EXPECT_FLOAT_EQ(Total(0).Magnitude[4000], 10.0f);
}

TEST_F(ChannelSumTest, ImportedResponseOnlyWithShownFlagOne) {
    Fill(curves.Ir(kDevice, 1), -3.0f, 4.0f);  // 4 rad wraps to 4 - 2 pi
    qint16 shown = 2;
    // The flag is captured by reference, so changing it later alters the answer without installing
    // the callback again.
    curves.Services.IrShownFlag = [&shown](qint16 d, qint16 ch) {
        return d == kDevice && ch == 1 ? shown : qint16(0);
    };
    // The flag is 2 here, nonzero but not 1, and the response must stay out of the sum.
    PlotCurves::CalcChannelCurve(curves, kDevice, 1);
    EXPECT_EQ(Total(1).Magnitude[50], 0.0f);

    shown = 1;
    PlotCurves::CalcChannelCurve(curves, kDevice, 1);
    // 4 rad is more than half a turn, so the total shows 4 - 2 pi = -2.283 rad, about -130.8
    // degrees.
    const double wrapped = (4.0 - 2 * std::numbers::pi) * 57.2957795130823;
    EXPECT_EQ(Total(1).Magnitude[50], -3.0f);
    EXPECT_NEAR(Total(1).Phase[50], wrapped, 1e-4);
}

TEST_F(ChannelSumTest, RefreshSumsBeforeTheRedrawAndUnlistedSlotsStayAlone) {
    SetGain(kChannel, 650);
    std::vector<std::pair<qint16, qint16>> redraws;
    curves.Services.RefreshPlotEditor = [this, &redraws](qint16 d, qint16 ch) {
        // This check runs inside the callback, so it fails if the redraw is requested before the
        // sum is finished. Word 650 gives the expected 5 dB.
        EXPECT_FLOAT_EQ(Total(ch).Magnitude[1], 5.0f);  // the new total is in place
        redraws.emplace_back(d, ch);
    };
    PlotCurves::RefreshChannelPlot(curves, kDevice, kChannel);
    PlotCurves::RefreshChannelPlot(curves, kDevice, 8);
    // Channel 8 is past the last output and must not reach the callback, so one redraw is recorded
    // for two calls.
    EXPECT_EQ(redraws, (std::vector<std::pair<qint16, qint16>>{{kDevice, kChannel}}));

    PlotCurves::CalcChannelCurve(curves, 7, 4);  // never listed
    // The curves of a device that was never listed hold a single point, and the sum must not grow
    // them.
    EXPECT_EQ(curves.Channel(7, 4).Magnitude.size(), 1u);
}

// Group bands come from the Services callbacks instead of a device image. Both callbacks read the
// fixture's members when called, so a test can change a band or the bypass between two
// calculations.
class GroupCurveTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        // The five bytes are type, frequency high, frequency low, Q and gain; 0x05, 0xDC is 1500
        // Hz.
        bands.fill({T::Bell, 0x05, 0xDC, 20, 30});
        curves.Services.GroupPeqBand = [this](qint16 g, qint16 b) {
            EXPECT_EQ(g, 2);
            return bands[b];
        };
        curves.Services.GroupPeqBypass = [this](qint16) { return bypass; };
    }
    std::array<std::array<quint8, 5>, 12> bands{};
    quint8 bypass = 0;
    PlotCurves::CurvePair& GroupBand(int band) { return curves.GroupBand(2, band); }
};

TEST_F(GroupCurveTest, GroupBandsFollowTheChannelRules) {
    // The same bytes give the same curve as a channel band.
    for (int type = 0; type <= 16; ++type) {
        SCOPED_TRACE(type);
        bands[4] = {quint8(type), 0x05, 0xDC, 20, 44};
        PlotCurves::CalcGroupPeqBandResponse(curves, 2, 4);
        SetBand(0, 4, bands[4]);
        FilterMath::CalcPeqBandResponse(curves, kDevice, 0, 4);
        // Compared exactly, without a tolerance: the same bytes must take the same arithmetic for
        // a group as for a channel.
        EXPECT_EQ(GroupBand(4).Magnitude, Band(0, 4).Magnitude);
        EXPECT_EQ(GroupBand(4).Phase, Band(0, 4).Phase);
        // An all-pass turns the phase only, so its magnitude is 0 dB at each point whatever the
        // gain byte says.
        if (type >= T::AllPass1st) {
            EXPECT_EQ(std::set<float>(GroupBand(4).Magnitude.begin(), GroupBand(4).Magnitude.end()),
                      std::set<float>{0.0f});
        }
    }
    // The top bit of the gain byte is the bypass, turning 44 into 172. A bypassed band must be
    // flat in phase as well as magnitude.
    bands[4][4] |= 0x80;
    PlotCurves::CalcGroupPeqBandResponse(curves, 2, 4);
    EXPECT_EQ(std::set<float>(GroupBand(4).Magnitude.begin(), GroupBand(4).Magnitude.end()),
              std::set<float>{0.0f});
    EXPECT_EQ(std::set<float>(GroupBand(4).Phase.begin(), GroupBand(4).Phase.end()),
              std::set<float>{0.0f});
}

TEST_F(GroupCurveTest, GroupTotalAndItsBypass) {
    for (int b = 0; b < 12; ++b) Fill(GroupBand(b), 1.5f, 0.1f);
    std::vector<qint16> redraws;
    curves.Services.RefreshGroupPlotWindow = [&redraws](qint16 g) { redraws.push_back(g); };
    PlotCurves::RefreshGroupPlot(curves, 2);
    // Twelve bands of 1.5 dB give 18 dB, and 12 times 0.1 rad is 1.2 rad, about 68.8 degrees.
    EXPECT_FLOAT_EQ(curves.Group(2).Magnitude[700], 18.0f);
    EXPECT_NEAR(curves.Group(2).Phase[700], 1.2 * 57.2957795130823, 1e-3);

    bypass = 1;
    PlotCurves::RefreshGroupPlot(curves, 2);
    const PlotCurves::CurvePair& total = curves.Group(2);
    EXPECT_EQ(std::set<float>(total.Magnitude.begin(), total.Magnitude.end()),
              std::set<float>{0.0f});
    EXPECT_EQ(std::set<float>(total.Phase.begin(), total.Phase.end()), std::set<float>{0.0f});
    EXPECT_EQ(GroupBand(3).Magnitude[700], 1.5f);  // band curves untouched
    PlotCurves::RefreshGroupPlot(curves, 8);
    // The bypassed refresh still asks for a redraw, so that the flat total gets shown; group 8 is
    // out of range and adds none.
    EXPECT_EQ(redraws, (std::vector<qint16>{2, 2}));
}

TEST_F(GraphTest, DeviceCurvesGrowWhileListedAndShrinkWhenNot) {
    const qint16 d = 12;
    // The references are taken before the resize and used after it, so sizing must change the
    // curves in place and not replace the pairs. Band 135 is the last one: 4 inputs of 12 bands
    // and 4 outputs of 22 make 136.
    PlotCurves::CurvePair& band = curves.Band(d, 135);
    PlotCurves::CurvePair& fir = curves.Fir(d, 3);
    curves.SizeDeviceCurves(d, true);
    EXPECT_EQ(band.Magnitude.size(), 8193u);
    EXPECT_EQ(curves.Ir(d, 0).Phase.size(), 8193u);
    EXPECT_EQ(curves.Crossover(d, 7).Phase.size(), 8193u);
    EXPECT_EQ(curves.Band(d + 1, 0).Magnitude.size(), 1u);  // the next slot
    fir.Magnitude[5] = 2.5f;
    curves.SizeDeviceCurves(d, true);  // full curves keep what they hold
    EXPECT_EQ(fir.Magnitude[5], 2.5f);
    curves.SizeDeviceCurves(d, false);
    // Shrinking leaves one point of value zero, not the first point of the old curve.
    EXPECT_EQ(fir.Magnitude, PlotCurves::Curve{0.0f});
    EXPECT_EQ(curves.Channel(d, 7).Phase, PlotCurves::Curve{0.0f});
    curves.SizeDeviceCurves(33, true);  // not a slot: nothing happens
}
