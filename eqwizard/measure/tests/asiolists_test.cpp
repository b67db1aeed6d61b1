// The audio interface lists on the six combos: saved indexes kept only while they fit the lists
// the interfaces report, the selection prompt and empty combos otherwise.
#include <gtest/gtest.h>

#include "eqwizard/measure/audiochoice.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "platform/audio/audiodevicelist.h"

namespace {

using eqwizard::ChoiceBox;

TEST(AsioListsTest, SavedIndexesAreKeptOnlyWhenTheyFitTheLists) {
    Platform::AudioDeviceList devices;
    const qint16 sim = qint16(devices.GetDriverNames().size() - 1);  // the simulation, last
    // As the language load builds it: the text, then " ...". The prompt adds nothing more.
    const QString prompt = QStringLiteral("CHOOSE ...");
    struct Case {
        const char* what;
        qint16 driver, input, output;
        int inputs, outputs;
        qint16 wantDriver, wantInput, wantOutput;
        const char* caption[3];  // driver, input, output combos (both pages alike)
        bool inputEnabled, outputEnabled;
    };
    const Case kCases[] = {
        {"driver out of range", qint16(sim + 1), 0, 0, 2, 2, -1, -1, -1,
         {"CHOOSE ...", "", ""}, false, false},
        {"input beyond the list", sim, 5, 1, 4, 2, sim, -1, 1,
         {"Simulated interface", "CHOOSE ...", "Output 2"}, true, true},
        // An interface without outputs cannot measure: it does not open.
        {"no outputs", sim, 3, 0, 4, 0, -1, -1, -1, {"CHOOSE ...", "", ""}, false, false},
        {"both kept", sim, 3, 1, 4, 2, sim, 3, 1,
         {"Simulated interface", "Input 4", "Output 2"}, true, true},
        {"nothing chosen", -1, -1, -1, 2, 2, -1, -1, -1, {"CHOOSE ...", "", ""}, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Platform::SimulatedInterfaceConfig config = Platform::DefaultSimulation();
        config.Inputs = c.inputs;
        config.Outputs = c.outputs;
        devices.SetSimulation(config);
        std::array<std::unique_ptr<ChoiceBox>, 6> owned;
        eqwizard::AudioCombos combos{};
        for (int i = 0; i < 6; ++i) {
            owned[std::size_t(i)] = std::make_unique<ChoiceBox>();
            owned[std::size_t(i)]->Initialize(QString(), 10, QString(), 0, 0, i % 3 == 0, 345, 3285);
            combos[std::size_t(i)] = owned[std::size_t(i)].get();
        }
        eqwizard::AudioChoice choice;
        choice.DriverIndex = c.driver;
        choice.InputChannel = c.input;
        choice.OutputChannel = c.output;
        eqwizard::ListAudio(devices, choice, combos, prompt);
        EXPECT_EQ(choice.DriverIndex, c.wantDriver);
        EXPECT_EQ(choice.InputChannel, c.wantInput);
        EXPECT_EQ(choice.OutputChannel, c.wantOutput);
        for (int page = 0; page < 2; ++page)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(combos[std::size_t(page * 3 + k)]->MyCaption, c.caption[k]) << page << k;
        EXPECT_EQ(combos[1]->myEnable, c.inputEnabled);
        EXPECT_EQ(combos[5]->myEnable, c.outputEnabled);
    }
}

}  // namespace
