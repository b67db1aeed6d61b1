// The band state behind the PEQ editors, without a widget.
#include "rackpilot/widgets/peqbandset.h"

#include <gtest/gtest.h>

namespace {
PeqBand Bell(quint8 gain) { return {kPeqBell, 0x03, 0xE8, 40, gain}; }  // 1000 Hz
}  // namespace

TEST(PeqBandSetTest, BytesInAndOut) {
    PeqBandSet set(2);
    // Two whole bands and a partial third: the partial one is ignored.
    const std::vector<quint8> in{1, 0x00, 0x64, 5, 0x9E, 7, 0x4E, 0x20, 9, 0x1E, 0xAA, 0xBB};
    // A band is five bytes: type, frequency high, frequency low, Q index, gain. The gain byte
    // holds the gain index plus 128 when the band is bypassed, so 0x9E = 128 + 30 is a bypassed
    // band at 0 dB.
    EXPECT_EQ(set.StoreBytes(in), 2);
    EXPECT_EQ(set.Bytes(0, 2), std::vector<quint8>(in.begin(), in.begin() + 10));
    EXPECT_EQ(set.GainIndex(0), 30);
    EXPECT_EQ(set.Bypass(0), 1);
    EXPECT_EQ(set.Bypass(1), 0);
    EXPECT_FALSE(set.Store(2, Bell(30)));
    EXPECT_FALSE(set.Store(-1, Bell(30)));
    EXPECT_EQ(set.Bytes(1, 1), std::vector<quint8>({7, 0x4E, 0x20, 9, 0x1E}));
}

TEST(PeqBandSetTest, FlatBypassesTheTypesWithoutGain) {
    struct Case {
        quint8 type, gain;  // gain byte before
        quint8 flatGain;    // gain byte after
    };
    // Types that can be flat at 0 dB keep their bypass flag and get index 30. The others would
    // still shape the signal at 0 dB, so they are bypassed: low pass 12 becomes 158. Band pass is
    // among these, although TypeHasGain is true for it.
    const Case kCases[] = {{kPeqBell, 50, 30},           {kPeqBell, 128 + 10, 128 + 30},
                           {kPeqLoShelvingVariQ, 0, 30}, {kPeqLowPass1, 12, 128 + 30},
                           {kPeqBandPass, 40, 128 + 30}, {kPeqAllPass2, 128 + 3, 128 + 30}};
    PeqBandSet set(std::size(kCases));
    for (int b = 0; b < set.Count(); ++b)
        set.Store(b, {kCases[b].type, 0x03, 0xE8, 40, kCases[b].gain});
    const std::vector<quint8> bytes = set.Flatten(0, set.Count());
    for (int b = 0; b < set.Count(); ++b) {
        // Flatten both changes the stored bands and returns their bytes, so the two results must
        // agree.
        SCOPED_TRACE(b);
        EXPECT_EQ(bytes[5 * b + 4], kCases[b].flatGain);
        EXPECT_EQ(set.Band(b).Gain, kCases[b].flatGain);
        EXPECT_EQ(bytes[5 * b], kCases[b].type);
    }
}

TEST(PeqBandSetTest, RowEditsKeepTheOtherFields) {
    PeqBandSet set(1);
    set.Store(0, Bell(128 + 44));
    EXPECT_FALSE(set.SetType(0, kPeqBell));  // same type: nothing changes
    EXPECT_EQ(set.GainIndex(0), 44);
    EXPECT_TRUE(set.SetType(0, kPeqHiShelving2));  // a new type starts at 0 dB, bypass kept
    EXPECT_EQ(set.Band(0), (PeqBand{kPeqHiShelving2, 0x03, 0xE8, 40, 128 + 30}));
    // The bypass flag survives the new gain: the byte goes to 128 + 60, and the toggle then leaves
    // 60.
    set.SetGainIndex(0, 60);
    set.ToggleBypass(0);
    EXPECT_EQ(set.Band(0).Gain, 60);

    set.SetQIndex(0, 99);
    // The result tells whether the index moved; at either end the step is refused and the index
    // stays.
    EXPECT_TRUE(set.StepQ(0, true));
    EXPECT_FALSE(set.StepQ(0, true));  // 100 is the top
    EXPECT_EQ(set.QIndex(0), 100);
    set.SetQIndex(0, 0);
    EXPECT_FALSE(set.StepQ(0, false));
    EXPECT_EQ(set.QIndex(0), 0);

    set.ToggleEqBypass();
    EXPECT_EQ(set.EqBypass(), 1);
    set.SetEqBypass(0);
    EXPECT_EQ(set.EqBypass(), 0);
}

TEST(PeqBandSetTest, StoredFrequencyOutsideTheRangeIsCorrected) {
    struct Case {
        quint8 high, low;
        int hz;
        quint8 newHigh, newLow;
    };
    const Case kCases[] = {{0x00, 0x05, 20, 0x00, 0x14},
                           {0x61, 0xA8, 20000, 0x4E, 0x20},
                           {0x03, 0xE8, 1000, 0x03, 0xE8}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.hz);
        PeqBandSet set(1);
        // SetFrequency stores the bytes as given; LimitFrequency then corrects the stored bytes as
        // well as its result. 0x61A8 is 25000 and becomes 20000 = 0x4E20.
        set.SetFrequency(0, c.high, c.low);
        EXPECT_EQ(set.LimitFrequency(0).Hz, c.hz);
        EXPECT_EQ(set.Band(0).FreqHigh, c.newHigh);
        EXPECT_EQ(set.Band(0).FreqLow, c.newLow);
    }
}
