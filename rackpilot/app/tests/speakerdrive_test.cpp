// The speaker drive on the open edit window: each model family's popup checking the stored load
// and the choice reaching the pair, and the limiter threshold in watts following the load.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/routingcell.h"
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/linkselector.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/signalgeneratorpanel.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {
namespace PF = DeviceTables::ProgramField;

// The speaker-drive popup of each model family: its items, the one checked for the stored load,
// and what the chosen item stores and sends.
class SpeakerDriveTest : public EditFramesTest, public testing::WithParamInterface<int> {};

struct DriveCase {
    quint8 modelByte;
    int output;
    quint8 storedByte;       // the output's pair byte before
    QStringList items;       // the popup's visible items
    int checked;             // the item carrying the check mark
    int chosen;              // the item chosen
    quint8 byteAfter;        // the pair byte after
    QStringList shownAfter;  // both outputs of the pair
};

const DriveCase kDriveCases[] = {
    // A load the family does not offer checks "8 Ohm"; the pair takes the same load.
    {0x80, 0, 0x44, {"70V (Hi-Z)", "8 Ohm", "4 Ohm"}, 1, 0, 0x22, {"70V (Hi-Z)", "70V (Hi-Z)"}},
    // Each output of the pair keeps its own load.
    {0x60, 1, 0x30, {"100V (Hi-Z)", "70V (Hi-Z)", "8 Ohm", "4 Ohm"}, 3, 1, 0x20,
     {"8 Ohm", "70V (Hi-Z)"}},
    {0x70, 0, 0x07, {"100V (Hi-Z)", "70V (Hi-Z)", "8 Ohm", "4 Ohm"}, 0, 0, 0x01,
     {"100V (Hi-Z)", "8 Ohm"}},
    {0x30, 1, 0x02, {"70V (Hi-Z)", "8 Ohm", "4 Ohm"}, 1, 2, 0x32, {"70V (Hi-Z)", "4 Ohm"}},
    {0x10, 2, 0x00, {"8 Ohm", "4 Ohm"}, 0, 1, 0x33, {"4 Ohm", "4 Ohm"}},
    // The checked item chosen again stores and sends its load again.
    {0x20, 3, 0x33, {"8 Ohm", "4 Ohm", "2 Ohm"}, 1, 1, 0x33, {"4 Ohm", "4 Ohm"}},
};

TEST_P(SpeakerDriveTest, TheFamilysPopupChecksTheStoredLoadAndTheChoiceReachesThePair) {
    const DriveCase& c = kDriveCases[GetParam()];
    AmpSim::Identity id = sim.GetIdentity();
    id.modelByte = c.modelByte;
    sim.SetIdentity(id);
    const int pairByte = PF::kOutputModes + c.output / 2;
    program[pairByte] = c.storedByte;
    ConnectAndEdit();
    ShowEditPage(9);
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(W().BlockOut[c.output]->LabelSpeakerDrive()));
    ASSERT_TRUE(Main().GenericMenu->isVisible());
    QStringList items;
    int checked = -1;
    for (QAction* a : Main().GenericMenuItem) {
        if (!a->isVisible()) continue;
        if (a->isChecked()) checked = int(items.size());
        items << a->text();
    }
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(checked, c.checked);
    ASSERT_TRUE(UserDriver::ChooseMenuItem(c.items[c.chosen]));
    EXPECT_EQ(Image()[pairByte], c.byteAfter);
    EXPECT_EQ(Sent(), QStringList({Frame(QStringLiteral("12 %1 %2")
                                             .arg(c.output / 2 * 2, 2, 16, QLatin1Char('0'))
                                             .arg(c.byteAfter, 2, 16, QLatin1Char('0'))
                                             .toUpper())}));
    const int first = c.output / 2 * 2;
    EXPECT_EQ(QStringList({W().BlockOut[first]->LabelSpeakerDriveFix()->text(),
                           W().BlockOut[first + 1]->LabelSpeakerDriveFix()->text()}),
              c.shownAfter);
}

INSTANTIATE_TEST_SUITE_P(Families, SpeakerDriveTest,
                         testing::Range(0, int(std::size(kDriveCases))));

// The limiter's threshold in watts follows the output's load: a new speaker drive changes the
// caption, and a typed wattage beyond the scale takes the top step; back in dBu a typed level
// takes its own step.
TEST_F(EditFramesTest, TheThresholdInWattsFollowsTheSpeakerDriveAndTypedLevelsTakeTheirStep) {
    ConnectAndEdit();
    DeviceEditWindow& w = W();
    const auto choose = [](QWidget* opener, const QString& item) {
        ASSERT_TRUE(UserDriver::Click(opener));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(item));
    };
    choose(Main().ImageBtnUnit, "Output units: Watt");
    ShowEditPage(4);
    PeakLimiterPanel* lim = w.OutPeakLimiter;
    EXPECT_EQ(lim->LabelCmpParFix(0)->text(), "[W@8]");

    ShowEditPage(9);
    ASSERT_TRUE(UserDriver::Click(w.BlockOut[0]->LabelSpeakerDrive()));
    ASSERT_TRUE(UserDriver::ChooseMenuItem("4 Ohm"));
    ShowEditPage(4);
    EXPECT_EQ(lim->LabelCmpParFix(0)->text(), "[W@4]");

    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(lim->ValueBox(0), "100000"));
    EXPECT_EQ(Sent(), QStringList({Frame("0B 00 00 00 A5")}));  // index 150 + 15

    choose(Main().ImageBtnUnit, "Output units: dBu");
    EXPECT_EQ(lim->LabelCmpParFix(0)->text(), "[dBu]");
    EXPECT_EQ(lim->ValueBox(0)->text(), "35");
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Type(lim->ValueBox(0), "20.05"));
    EXPECT_EQ(Sent(), QStringList({Frame("0B 00 00 00 5A")}));  // 20 dBu: index 75 + 15
    EXPECT_EQ(lim->ValueBox(0)->text(), "20");
}

}  // namespace
