/*
 * Checks how the bytes of a device's program image become filter values. Each test writes raw
 * bytes into the fixture's image, then reads them back through GetPeqBandValues for an equaliser
 * band or GetCrossoverValues for an output's high-pass or low-pass. Channels 0 to 3 are inputs
 * with 12 bands, channels 4 to 7 outputs with 22.
 */
#include "graphfixture.h"

namespace T = FilterMath::PeqFilterType;

using ValuesTest = GraphTest;

// Frequency is high * 256 + low, so 0x03 and 0xE8 give 1000. Gain is (index - 30) / 2 dB in the
// low seven bits, with bypass in the top bit: 0xBC is 0x80 + 60, hence +15 dB bypassed. The Q
// scale depends on the type; the VariQ rows fit 0.1 + 0.05 * index, so index 12 gives 0.7.
TEST_F(ValuesTest, PeqBandBytesToValues) {
    struct Case {
        const char* what;
        qint16 channel, band;
        std::array<quint8, 5> bytes;  // type, frequency high, low, Q index, gain
        double freq, gain, q;
        qint16 bypass;
    };
    const Case kCases[] = {
        {"1000 Hz, 0 dB", 0, 0, {T::Bell, 0x03, 0xE8, 16, 30}, 1000, 0, 1.0, 0},
        {"20000 Hz, -15 dB", 7, 21, {T::Bell, 0x4E, 0x20, 0, 0}, 20000, -15, 0.4, 0},
        {"+15 dB", 5, 3, {T::Bell, 0, 100, 0, 60}, 100, 15, 0.4, 0},
        {"0xBC: +15 dB bypassed", 2, 11, {T::HiShelving1st, 0, 100, 0, 0xBC}, 100, 15, 0.1, 1},
        {"band pass Q index + 4", 1, 4, {T::BandPass, 0, 50, 10, 30}, 50, 0, 14, 0},
        {"notch Q index + 4", 6, 9, {T::Notch, 0, 50, 10, 31}, 50, 0.5, 14, 0},
        {"all pass 2nd", 4, 15, {T::AllPass2nd, 1, 0, 21, 30}, 256, 0, 1.0, 0},
        {"all pass 1st", 3, 0, {T::AllPass1st, 1, 0, 0, 30}, 256, 0, 0.27, 0},
        {"low pass VariQ", 0, 5, {T::LowPassVariQ, 1, 0, 12, 30}, 256, 0, 0.7, 0},
        {"low pass VariQ index 0", 4, 0, {T::LowPassVariQ, 1, 0, 0, 30}, 256, 0, 0.1, 0},
        {"Bell index 100", 0, 1, {T::Bell, 1, 0, 100, 30}, 256, 0, 128, 0},
        // Bytes from elsewhere: Q indexes above 100 read as 100, gain indexes above 60 as 60.
        {"Bell index 101", 0, 1, {T::Bell, 1, 0, 101, 30}, 256, 0, 128, 0},
        {"Bell index 255", 4, 1, {T::Bell, 1, 0, 255, 30}, 256, 0, 128, 0},
        {"all pass index 106", 4, 2, {T::AllPass1st, 1, 0, 106, 30}, 256, 0, 96, 0},
        {"type 17 index 255, gain 127", 4, 2, {17, 1, 0, 255, 127}, 256, 15, 5.1, 0},
        {"gain 61 bypassed", 3, 6, {T::Bell, 1, 0, 16, 0x80 | 61}, 256, 15, 1.0, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Image().fill(0);
        SetBand(c.channel, c.band, c.bytes);
        const FilterMath::FilterValues v = FilterMath::GetPeqBandValues(kDevice, c.channel, c.band);
        EXPECT_EQ(v.Freq, c.freq);
        EXPECT_EQ(v.Gain, c.gain);
        // Q needs a tolerance because values such as 0.7 have no exact binary form; whole hertz
        // and half decibels do.
        EXPECT_NEAR(v.Q, c.q, 1e-12);
        EXPECT_EQ(v.Code, c.bytes[0]);
        EXPECT_EQ(v.Bypass, c.bypass);
    }
}

// Each of the five bytes has its own table, indexed by base + channel + 4 * band: 527 + 3 + 4 * 21
// = 614. The literal addresses check the layout independently of the arithmetic in SetBand.
TEST_F(ValuesTest, BandTablesKeepTheChannelsSideBySide) {
    // Output 3 band 21 at 614/702/790/878/966; input 2 band 3 at 98/146/194/242/290.
    Image()[614] = T::Notch, Image()[702] = 0x4E, Image()[790] = 0x20, Image()[878] = 7,
    Image()[966] = 40;
    const FilterMath::FilterValues out = FilterMath::GetPeqBandValues(kDevice, 7, 21);
    EXPECT_EQ(out.Code, T::Notch);
    EXPECT_EQ(out.Freq, 20000);
    EXPECT_EQ(out.Q, 11);
    EXPECT_EQ(out.Gain, 5);
    Image()[98] = T::BandPass, Image()[146] = 0x03, Image()[194] = 0xE8, Image()[242] = 1,
    Image()[290] = 0x80 | 20;
    const FilterMath::FilterValues in = FilterMath::GetPeqBandValues(kDevice, 2, 3);
    EXPECT_EQ(in.Code, T::BandPass);
    EXPECT_EQ(in.Freq, 1000);
    EXPECT_EQ(in.Q, 5);
    EXPECT_EQ(in.Gain, -5);
    EXPECT_EQ(in.Bypass, 1);
}

// The non-zero fill exposes a missing bounds check. Band 12 of input 3 would land at 84 + 3 + 48 =
// 135, inside the next table, and read 0x55 instead of failing visibly.
TEST_F(ValuesTest, ArgumentsOutOfRangeGiveTheAllZeroRecord) {
    Image().fill(0x55);
    struct Case {
        qint16 device, channel, band;
    };
    for (const Case& c : {Case{kDevice, 8, 0}, Case{kDevice, -1, 0}, Case{kDevice, 3, 12},
                          Case{kDevice, 4, 22}, Case{33, 4, 0}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.device << "/" << c.channel << "/" << c.band);
        const FilterMath::FilterValues v =
            FilterMath::GetPeqBandValues(c.device, c.channel, c.band);
        EXPECT_EQ(v.Freq, 0);
        EXPECT_EQ(v.Gain, 0);
        EXPECT_EQ(v.Q, 0);
        EXPECT_EQ(v.Code, 0);
        EXPECT_EQ(v.Bypass, 0);
    }
}

// Crossover settings are groups of four bytes, one per output, so channel 6 uses offset 2 in each
// group.
TEST_F(ValuesTest, CrossoverSlopeByModeAndFrequencies) {
    const int o = 2;                                   // output 6
    Image()[386 + o] = 0x00, Image()[390 + o] = 80;    // high-pass 80 Hz
    Image()[398 + o] = 0x4E, Image()[402 + o] = 0x20;  // low-pass 20000 Hz
    Image()[382 + o] = 7, Image()[394 + o] = 12;       // IIR slopes
    Image()[406 + o] = 15, Image()[410 + o] = 22;      // FIR-mode slopes
    struct Case {
        quint8 mode;
        qint16 filter, code;
        double freq;
    };
    // Modes 0 and 1 take the IIR slope and mode 2 the FIR one. Any other tested mode gives slope
    // code 0 but still reports the frequency.
    const Case kCases[] = {{0, 0, 7, 80},     {0, 1, 12, 20000}, {1, 0, 7, 80},
                           {1, 2, 12, 20000},  // any non-zero filter is the low-pass
                           {2, 0, 15, 80},    {2, 1, 22, 20000}, {3, 0, 0, 80},
                           {255, 1, 0, 20000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " filter " << c.filter);
        Image()[378 + o] = c.mode;
        const FilterMath::FilterValues v = FilterMath::GetCrossoverValues(kDevice, 6, c.filter);
        EXPECT_EQ(v.Code, c.code);
        EXPECT_EQ(v.Freq, c.freq);
        EXPECT_EQ(v.Q, 1.0);
        EXPECT_EQ(v.Gain, 0.0);
        EXPECT_EQ(v.Bypass, 0);
    }
    EXPECT_EQ(FilterMath::GetCrossoverValues(kDevice, 3, 0).Freq, 0);  // not an output
}
