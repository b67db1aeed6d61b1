// The crossover edits of one output of a stereo pair in the running program, through the edit
// window: the partner output takes the part edited only while it is in the same crossover mode;
// in another mode it receives no frame and keeps its own settings, in the program and in the
// amplifier.
#include <functional>

#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/crossoverwindowfixture.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using ProgramTesting::Hex;

struct LinkCase {
    const char* name;
    quint8 sourceMode, targetMode;                // crossover modes of outputs 1 and 2
    std::function<void(DeviceEditWindow&)> edit;  // on output 1's page
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class CrossoverLinkTest : public CrossoverWindowTest, public testing::WithParamInterface<LinkCase> {
protected:
    // Crossover bytes of output 2 (index 1) in the image's layout, the bypass and low-latency
    // bits among them.
    static std::vector<quint8> SecondOutputSection(const DeviceTables::ProgramImage& image) {
        std::vector<quint8> out;
        for (int base :
             {PF::kXoverMode, PF::kHighPassSlope, PF::kHighPassFreqHigh, PF::kHighPassFreqLow,
              PF::kLowPassSlope, PF::kLowPassFreqHigh, PF::kLowPassFreqLow, PF::kFirHighPassSlope,
              PF::kFirLowPassSlope, PF::kFirTapCountHigh, PF::kFirTapCountLow, PF::kFirType})
            out.push_back(image[base + 1]);
        out.push_back(quint8(image[PF::kFirBypass] & 0x02));
        out.push_back(quint8(image[PF::kLowLatency] & 0x02));
        return out;
    }
    // The amplifier's live program in the image's layout.
    DeviceTables::ProgramImage AmplifierProgram() {
        const auto block = sim.Memory(192, DeviceTables::kProgramBlockSize);
        DeviceTables::ProgramImage amp{};
        DeviceTables::UnpackProgram(
            std::span<const quint8, DeviceTables::kProgramBlockSize>(block.data(), block.size()),
            amp);
        return amp;
    }
    // Crossover commands and tap writes the amplifier received for output 2.
    std::vector<std::string> FramesForSecondOutput() {
        std::vector<std::string> out;
        for (const auto& f : DeviceFrames()) {
            const quint8 cmd = f[3];
            const bool command = cmd == DeviceLink::CmdHpLpFilter ||
                                 cmd == DeviceLink::CmdFirLoad || cmd == DeviceLink::CmdFirBypass ||
                                 cmd == DeviceLink::CmdXoverMode;
            const bool taps = cmd == DeviceLink::CmdWriteBlock &&
                              Address(f) >= kTapsAddress + kTapBytes &&
                              Address(f) < kTapsAddress + 2 * kTapBytes;
            if ((command && f[4] == 1) || taps) out.push_back(Hex(f).toStdString());
        }
        return out;
    }
};

TEST_P(CrossoverLinkTest, APartnerInAnotherModeReceivesNothingAndKeepsItsSettings) {
    const LinkCase& c = GetParam();
    program[PF::kOutputLink] = 0x0A;  // outputs 1 and 2 a stereo pair
    program[PF::kXoverMode + 0] = c.sourceMode;
    program[PF::kXoverMode + 1] = c.targetMode;
    program[PF::kFirBypass] = 0x00;
    program[PF::kFirType + 0] = 1;  // a designed low-pass FIR on output 1 (mode 1)
    program[PF::kFirFreq2 + 0] = 0x03;
    program[PF::kFirFreq2 + 4] = 0xE8;
    program[PF::kFirTapCountLow + 0] = 100;
    program[PF::kFirWindow + 0] = 1;
    program[PF::kFirAttenuation + 0] = 59;
    ConnectAndEdit();
    ShowOutput(0);
    const auto imageBefore = SecondOutputSection(Image());
    const auto ampBefore = SecondOutputSection(AmplifierProgram());
    sim.ClearLog();

    c.edit(W());

    const auto partner = FramesForSecondOutput();
    if (c.sourceMode == c.targetMode) {
        // The same edit on a partner in the same mode reaches it.
        EXPECT_FALSE(partner.empty());
        return;
    }
    EXPECT_TRUE(partner.empty()) << partner.front();
    EXPECT_EQ(SecondOutputSection(Image()), imageBefore);
    EXPECT_EQ(SecondOutputSection(AmplifierProgram()), ampBefore);
}

void ClickFirBypass(DeviceEditWindow& w) { ASSERT_TRUE(UserDriver::Click(w.BtnFirByp)); }
void TypeHighPass(DeviceEditWindow& w) { ASSERT_TRUE(UserDriver::Type(w.TextHpLp[0], "200")); }
void TypeTaps(DeviceEditWindow& w) { ASSERT_TRUE(UserDriver::Type(w.TextTaps, "200")); }
void TypeMirLowPass(DeviceEditWindow& w) { ASSERT_TRUE(UserDriver::Type(w.TextHpLp[5], "900")); }

// Modes: 0 IIR + FIR, 1 FIR + IIR, 2 MIR. Each part edit once into a partner in the same mode
// and once into one in another mode.
const LinkCase kLinkCases[] = {
    {"FirBypassIntoSameMode", 0, 0, ClickFirBypass},
    {"FirBypassIntoMir", 0, 2, ClickFirBypass},
    {"FirBypassIntoFirPlusIir", 0, 1, ClickFirBypass},
    {"IirHighPassIntoSameMode", 0, 0, TypeHighPass},
    {"IirHighPassIntoMir", 0, 2, TypeHighPass},
    {"OutputFirIntoSameMode", 1, 1, TypeTaps},
    {"OutputFirIntoIirPlusFir", 1, 0, TypeTaps},
    {"MirLowPassIntoSameMode", 2, 2, TypeMirLowPass},
    {"MirLowPassIntoIirPlusFir", 2, 0, TypeMirLowPass},
};
INSTANTIATE_TEST_SUITE_P(Links, CrossoverLinkTest, testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
