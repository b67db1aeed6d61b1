// The output meters' scale in the running program under the unit "Watt": the load of an output
// picks its scale only where the meters know that load for the model (line modes in volts, 2 ohms
// in watts at 2 ohms); every other load, 4 ohms included, reads in watts at 8 ohms.
#include <QAction>

#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/meters/channelmeter.h"

namespace {
namespace PF = DeviceTables::ProgramField;

struct ScaleCase {
    const char* name;
    quint8 modelByte;
    quint8 pairByte;      // the load of outputs 1 and 2 the amplifier holds
    const char* chosen;   // a load then chosen for output 1 from its speaker-drive popup, or null
    const char* level;    // output 1's level meter unit caption
    const char* channel;  // and its page's channel meter's
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class OutputScaleTest : public EditProgramTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(OutputScaleTest, TheLoadPicksTheScaleOnlyWhereTheModelsMetersKnowIt) {
    const ScaleCase& c = GetParam();
    AmpSim::Identity id = sim.GetIdentity();
    id.modelByte = c.modelByte;
    sim.SetIdentity(id);
    program[PF::kOutputModes] = c.pairByte;
    ConnectAndEdit();
    ShowEditPage(4);
    ASSERT_TRUE(UserDriver::Click(Main().ImageBtnUnit));
    ASSERT_TRUE(UserDriver::ChooseMenuItem("Output units: Watt"));
    if (c.chosen) {
        ShowEditPage(9);  // the block diagram
        ASSERT_TRUE(UserDriver::Click(W().BlockOut[0]->LabelSpeakerDrive()));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(c.chosen));
        ASSERT_EQ(W().BlockOut[0]->LabelSpeakerDriveFix()->text(), c.chosen);
        ShowEditPage(4);
    }
    EXPECT_EQ(W().LevelMeters[4]->Face().ScaleCaptions[15], QString::fromLatin1(c.level));
    EXPECT_EQ(W().MeterPanel->Face().ScaleCaptions[15], QString::fromLatin1(c.channel));
}

const ScaleCase kScaleCases[] = {
    {"FourOhmsChosen", 0x20, 0x00, "4 Ohm", "W @8Ohm", "Watt @8Ohm"},
    {"TwoOhmsChosenOnAModelWhoseMetersLackThem", 0x20, 0x00, "2 Ohm", "W @8Ohm", "Watt @8Ohm"},
    {"TwoOhmsHeld", 0x10, 0x44, nullptr, "W @2Ohm", "Watt @2Ohm"},
    {"HundredVoltLineHeld", 0x10, 0x11, nullptr, "Vrms", "Vrms"},
    {"EightOhmsHeld", 0x10, 0x00, nullptr, "W @8Ohm", "Watt @8Ohm"},
};
INSTANTIATE_TEST_SUITE_P(Loads, OutputScaleTest, testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
