/*
 * Checks the bytes that the factory preset, the default settings and the start tables hold, and
 * the helpers that read names and FIR values back out. The Load functions write into a slot of the
 * global tables, which the fixture clears before and after each test, while FactoryPreset and
 * DefaultSettings return a value. Frequencies and gains are split into a high and a low byte held
 * apart, and the tests join them again. Password defaults come from environment variables, which a
 * guard puts back.
 */
#include "rackpilot/link/factorydefaults.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <string>

#include "common/device/programimage.h"
#include "common/device/qvalues.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/levelunits.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/link/tests/devicestatefixture.h"

namespace {
namespace P = DeviceTables::ProgramField;
using DeviceTables::TableByte;

// The high bytes and the low bytes stand in two separate runs, indexed alike. A gain of 600 is 2
// in the first and 88 in the second: 2 * 256 + 88.
int Word(const DeviceTables::ProgramImage& image, int high, int low, int ch) {
    return image[high + ch] * 256 + image[low + ch];
}

// Zero bytes are kept, so an expected text containing them must be built with its length; a plain
// literal would end at the first one.
std::string Text(std::span<const quint8> bytes) { return {bytes.begin(), bytes.end()}; }

// Restores an environment variable the test changes.
class EnvGuard {
public:
    // An unset variable and an empty one compare equal as a QByteArray, so whether it was set is
    // kept separately. The name is held as a pointer and has to outlive the guard.
    explicit EnvGuard(const char* name)
        : m_name(name), m_set(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name)) {}
    ~EnvGuard() { m_set ? qputenv(m_name, m_value) : qunsetenv(m_name); }

private:
    const char* m_name;
    bool m_set;
    QByteArray m_value;
};

// The curve store wired as the program wires it.
class FactoryDefaultsTest : public DeviceStateTest {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore store;
    void SetUp() override {
        DeviceStateTest::SetUp();
        store.DeviceHooks = PlotCurves::StoreHooks(store);
    }
};
}  // namespace

TEST_F(FactoryDefaultsTest, FactoryPresetLevelsFiltersAndBypasses) {
    ASSERT_TRUE(DeviceSlots::LoadFactoryPreset(4, 0));
    const auto& image = DeviceTables::ProgramImages[4];
    for (int ch = 0; ch < 4; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(Word(image, P::kInputGainHigh, P::kInputGainLow, ch), 600);
        EXPECT_EQ(Word(image, P::kOutputGainHigh, P::kOutputGainLow, ch), 600);
        EXPECT_EQ(Word(image, P::kLowPassFreqHigh, P::kLowPassFreqLow, ch), 20000);
        EXPECT_EQ(Word(image, P::kHighPassFreqHigh, P::kHighPassFreqLow, ch), 20);
        // The low bytes follow the four high bytes directly, hence the + 4: 3000 is 11 * 256 +
        // 184.
        EXPECT_EQ(Word(image, P::kFirFreq1, P::kFirFreq1 + 4, ch), 3000);
        EXPECT_EQ(Word(image, P::kFirFreq2, P::kFirFreq2 + 4, ch), 1000);
        for (int k = 0; k < 12; ++k) EXPECT_EQ(image[TableByte(P::kInPeqGain, ch, k)], 30);
        for (int k = 0; k < 22; ++k) EXPECT_EQ(image[TableByte(P::kOutPeqGain, ch, k)], 30);
        EXPECT_EQ(image[TableByte(P::kInPeqType, ch, 0)], 6);
        EXPECT_EQ(image[TableByte(P::kInPeqType, ch, 5)], 0);
        EXPECT_EQ(image[TableByte(P::kInPeqType, ch, 11)], 3);
        // Bands are stored in groups of four channels, so band 11 of a channel is 4 * 11 + ch
        // places in.
        EXPECT_EQ(Word(image, P::kInPeqFreqHigh, P::kInPeqFreqLow, 4 * 11 + ch), 4000);
        EXPECT_EQ(image[P::kCompThreshold + ch], 170);
    }
    for (int bypass : {83, 415, 525, 526}) EXPECT_EQ(image[bypass], 15) << bypass;
    EXPECT_EQ(Text(std::span(image).first(16)), "FACTORY PRESET  ");
    EXPECT_EQ(Text(std::span(image).subspan(17, 4)), std::string("\0\1\4\5", 4));
    EXPECT_EQ(Text(std::span(image).subspan(324, 8)),
              std::string("\x9E\x1E\x9E\x1E\x1E\x9E\x1E\x9E", 8));
    // Outputs are numbered 4 to 7 in these calls, so 7 is output 3.
    EXPECT_EQ(DeviceSlots::GetFirName(4, 7), "FLAT");
    EXPECT_EQ(DeviceSlots::GetProgramName(4), "FACTORY PRESET");
    // Channel index 2 is named from one, as CH-3, and filled to six characters with blanks.
    std::string name;
    for (int k = 0; k < 6; ++k) name += char(image[TableByte(P::kOutputNames, 2, k)]);
    EXPECT_EQ(name, "CH-3  ");
}

TEST_F(FactoryDefaultsTest, ThresholdsFollowTheModel) {
    struct Case {
        quint8 model, threshold;
    };
    // Models 2, 3 and 5 get 165, while 0, 8 and 200 get 170.
    for (const Case& c :
         {Case{0, 170}, Case{2, 165}, Case{3, 165}, Case{5, 165}, Case{8, 170}, Case{200, 170}}) {
        const DeviceTables::ProgramImage preset = DeviceSlots::FactoryPreset(1, c.model);
        EXPECT_EQ(preset[P::kCompThreshold + 3], c.threshold) << int(c.model);
        EXPECT_EQ(preset[P::kPeakThreshold], c.threshold) << int(c.model);
    }
    EXPECT_EQ(DeviceTables::ProgramImages[1], DeviceTables::ProgramImage{});  // the slot untouched
}

TEST_F(FactoryDefaultsTest, OutputBandsFollowTheEqModeTheSlotHadBefore) {
    // The preset clears this byte, so the old mode must be read before it is overwritten;
    // otherwise output 1 would get the 22-band frequencies.
    DeviceTables::ProgramImages[2][P::kOutputEqMode] = 0b0010;  // output 1 in 15 + 7 band mode
    ASSERT_TRUE(DeviceSlots::LoadFactoryPreset(2, 0));
    const auto& image = DeviceTables::ProgramImages[2];
    auto frequency = [&](int o, int k) {
        return image[TableByte(P::kOutPeqFreqHigh, o, k)] * 256 +
               image[TableByte(P::kOutPeqFreqLow, o, k)];
    };
    EXPECT_EQ(image[P::kOutputEqMode], 0);
    EXPECT_EQ(frequency(1, 0), 31);
    EXPECT_EQ(frequency(1, 14), 16000);
    // Band 15 opens the second group, seven bands from 62 to 4000, after the fifteen from 31 to
    // 16000.
    EXPECT_EQ(frequency(1, 15), 62);
    EXPECT_EQ(frequency(1, 21), 4000);
    EXPECT_EQ(image[TableByte(P::kOutPeqQ, 1, 15)], 21);
    EXPECT_EQ(frequency(0, 0), 20);
    EXPECT_EQ(frequency(0, 21), 20000);
    EXPECT_EQ(image[TableByte(P::kOutPeqQ, 0, 21)], 56);
}

TEST_F(FactoryDefaultsTest, DefaultSettingsHoldModelNameNetworkAndPasswordSettings) {
    EnvGuard admin(DeviceSlots::kAdminPasswordVariable);
    EnvGuard user(DeviceSlots::kUserPasswordVariable);
    // Both ways a password is chosen appear in one load: the admin variable holds six digits and
    // is used, the user variable is unset and gives the fallback.
    qputenv(DeviceSlots::kAdminPasswordVariable, "135790");
    qunsetenv(DeviceSlots::kUserPasswordVariable);
    ASSERT_TRUE(DeviceSlots::LoadDefaultSettings(6, 2));
    const auto& s = DeviceTables::DeviceSettings[6];
    EXPECT_EQ(Text(std::span(s).subspan(3, 16)), "Valdor 4-300    ");
    EXPECT_EQ(Text(std::span(s).subspan(26, 12)),
              std::string("\xC0\xA8\x00\x64\xFF\xFF\xFF\x00\xC0\xA8\x00\x01", 12));
    EXPECT_EQ(Text(std::span(s).subspan(39, 6)), "135790");
    EXPECT_EQ(Text(std::span(s).subspan(48, 6)), DeviceSlots::kPasswordFallback);
    EXPECT_EQ(Text(std::span(s).first(3)), std::string("\0\0\1", 3));
    EXPECT_EQ(Text(std::span(s).subspan(56, 14)),
              std::string("\xF0\0\1\0\0\1\0\0\0\0\x78\x78\x78\x78", 14));
    EXPECT_EQ(s[25], 1);
    EXPECT_TRUE(std::all_of(s.begin() + 70, s.end(), [](quint8 b) { return b == 0; }));

    // A value that is not six digits is not used; an unknown model leaves the name blank.
    qputenv(DeviceSlots::kUserPasswordVariable, "12345x");
    // The value 12345x has the right length, so only a check of its characters can refuse it.
    const DeviceTables::SettingsBlock defaults = DeviceSlots::DefaultSettings(9);
    EXPECT_EQ(Text(std::span(defaults).subspan(48, 6)), DeviceSlots::kPasswordFallback);
    EXPECT_EQ(Text(std::span(defaults).subspan(3, 16)), std::string(16, ' '));
    EXPECT_EQ(DeviceTables::DeviceSettings[6], s);
}

TEST_F(FactoryDefaultsTest, ResetFirToFlatSetsTheTapCountOnlyForType4) {
    auto& image = DeviceTables::ProgramImages[3];
    for (int o = 0; o < 4; ++o) {
        // Output 1 alone is type 4, and each output starts at 2 * 256 + 0 = 512 taps, so the
        // difference after the resets comes from the type.
        image[P::kFirType + o] = quint8(o == 1 ? 4 : 2);
        image[P::kFirTapCountHigh + o] = 2;
        image[P::kFirTapCountLow + o] = 0;
        image[P::kFirLatencyHigh + o] = 1;
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(3, o)].Taps.fill(77);
    }
    auto& curves = store.Fir(3, 2);
    curves.Magnitude.assign(5, -3.0f);  // a stale curve of another length
    curves.Phase.assign(PlotCurves::kPoints, 1.0f);
    ASSERT_TRUE(DeviceSlots::ResetFirToFlat(store.DeviceHooks, 3, 5));  // output 1, type 4
    ASSERT_TRUE(DeviceSlots::ResetFirToFlat(store.DeviceHooks, 3, 6));  // output 2, type 2
    // Type 4 drops to a single tap, the one that carries the flat response; type 2 keeps its 512
    // with the rest set to zero.
    EXPECT_EQ(DeviceSlots::FirTapCount(3, 5), 1);
    EXPECT_EQ(DeviceSlots::FirTapCount(3, 6), 512);
    EXPECT_EQ(DeviceSlots::FirTapCount(3, 4), 512);  // untouched output
    EXPECT_EQ(image[P::kFirLatencyHigh + 2], 0);
    EXPECT_EQ(image[P::kFirLatencyHigh + 0], 1);
    const auto& record = DeviceTables::FirTaps[DeviceTables::FirTapIndex(3, 2)];
    // 2097152 is 2^21, which stands for 1.0 in the taps, so this one tap alone passes the signal
    // unchanged.
    EXPECT_EQ(record.Taps[0], 2097152);
    EXPECT_TRUE(
        std::all_of(record.Taps.begin() + 1, record.Taps.end(), [](qint32 t) { return t == 0; }));
    EXPECT_EQ(record.Name, "FLAT");
    EXPECT_EQ(DeviceSlots::GetFirName(3, 6), "FLAT");
    EXPECT_EQ(curves.Magnitude, PlotCurves::Curve(PlotCurves::kPoints, 0.0f));
    EXPECT_EQ(curves.Phase, PlotCurves::Curve(PlotCurves::kPoints, 0.0f));
    // Both calls are out of range: 8 is past the last output, 7, and slot 33 is past 32.
    EXPECT_FALSE(DeviceSlots::ResetFirToFlat(store.DeviceHooks, 3, 8));
    EXPECT_FALSE(DeviceSlots::ResetFirToFlat(store.DeviceHooks, 33, 4));
}

TEST_F(FactoryDefaultsTest, FirLatencyShownPerLabel) {
    auto& image = DeviceTables::ProgramImages[1];
    image[P::kFirLatencyLow + 2] = 100;  // output 2: 100 samples
    struct Case {
        quint8 type, bypass;
        qint16 label;
        double ms;
    };
    // 100 samples show as 2.08 ms, which is 100 / 48 rounded to two decimals. Type 3 brings label
    // 1 to 0, the bypass bit of this output (4 is bit 2) brings label 0 to 0, label 2 ignores
    // both, and label 3 gives 0.
    const Case kCases[] = {{0, 0, 2, 2.08}, {0, 0, 1, 2.08}, {3, 0, 1, 0.0},  {3, 0, 2, 2.08},
                           {0, 0, 0, 2.08}, {0, 4, 0, 0.0},  {0, 4, 2, 2.08}, {0, 0, 3, 0.0}};
    for (const Case& c : kCases) {
        image[P::kFirType + 2] = c.type;
        image[P::kFirBypass] = c.bypass;
        EXPECT_DOUBLE_EQ(DeviceSlots::FirLatencyValue(1, 6, c.label), c.ms)
            << int(c.type) << " " << int(c.bypass) << " " << c.label;
    }
}

TEST_F(FactoryDefaultsTest, NamesAreTrimmedOfSpacesOnly) {
    auto& image = DeviceTables::ProgramImages[0];
    const std::string program = "  Live\tset 1   ";
    std::fill_n(image.begin(), 16, quint8(' '));
    std::copy(program.begin(), program.end(), image.begin());
    EXPECT_EQ(DeviceSlots::GetProgramName(0), "Live\tset 1");
    // The bytes follow Windows-1252: the euro sign becomes 0x80, a character the code page lacks
    // becomes a question mark, and a short text is filled with blanks. A longer one is cut, as
    // ABCDEFGH to ABCD.
    const auto bytes = DeviceSlots::TextToBytes(QString::fromUtf8("Caf\u00e9 \u20ac\u4E2D"), 8);
    EXPECT_EQ(Text(bytes), std::string("Caf\xE9 \x80?\x20", 8));
    EXPECT_EQ(Text(DeviceSlots::TextToBytes("ABCDEFGH", 4)), "ABCD");
}

TEST(StartTablesTest, DefaultsAndTablesHoldTheirValues) {
    auto hz = [](int k) {
        return DeviceSlots::OutPeqDefaultsHi[k] * 256 + DeviceSlots::OutPeqDefaultsLo[k];
    };
    EXPECT_EQ(hz(19), 11300);
    EXPECT_EQ(hz(21), 20000);
    // A second set for the 15 + 7 layout starts at index 22: its fifteen bands end at 22 + 14 =
    // 36, and the last of its seven is 22 + 21 = 43.
    EXPECT_EQ(hz(22), 31);
    EXPECT_EQ(hz(36), 16000);
    EXPECT_EQ(hz(43), 4000);
    // Bands 1 to 10 double from 25 to 12800; the first and last, 250 and 4000, stand outside that
    // run.
    const int input[12] = {250, 25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12800, 4000};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(DeviceSlots::InPeqDefaultsHi[k] * 256 + DeviceSlots::InPeqDefaultsLo[k],
                  input[k]);
    EXPECT_EQ(Platform::kDeviceQValues.size(), 106u);
    EXPECT_EQ(Platform::kDeviceQValues[25], 1.26);
    EXPECT_EQ(Platform::kDeviceQValues[26], 1.3);
    EXPECT_EQ(Platform::kDeviceQValues[105], 128.0);
    EXPECT_EQ(LevelUnits::OutputUnitNames[5 - 2], "Output units: dBu");
    EXPECT_EQ(ChannelMarks::ChannelLetters[8], "L");
    EXPECT_EQ(ChannelMarks::ChannelLetters[9], "R");
    EXPECT_EQ(ChannelMarks::ConstTableA[7], 0x0080FFu);  // 255, 128, 0 with red in the low byte
}
