// Locks on the open edit window: every lockable output function, greyed or hidden, takes no
// edit on any of its controls, and the window locked as a whole takes no click.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <functional>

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
namespace SF = DeviceTables::SettingsField;

// Every lockable output function locked for the user (greyed, or hidden with "HIDE LOCKED
// PARAM."): whatever the user does to the locked controls sends nothing and leaves the program
// as it was.
class LockedEditsTest : public EditFramesTest, public testing::WithParamInterface<bool> {};

TEST_P(LockedEditsTest, ALockedOutputFunctionTakesNoEditOnAnyOfItsControls) {
    const bool hide = GetParam();
    settings[SF::kLockedFunctions] = hide ? 0x08 : 0;  // function 11
    settings[SF::kLockedFunctions + 1] = 0xFF;         // functions 0..7
    program[DeviceTables::TableByte(PF::kOutPeqFreqHigh, 0, 0)] = 3;  // output 1, band 0: 1 kHz
    program[DeviceTables::TableByte(PF::kOutPeqFreqLow, 0, 0)] = 232;
    program[DeviceTables::TableByte(PF::kOutPeqQ, 0, 0)] = 20;
    program[DeviceTables::TableByte(PF::kOutPeqGain, 0, 0)] = 30;
    ConnectAndEdit();
    DeviceEditWindow& w = W();
    const auto click = [](auto control) {
        return [control] { (void)UserDriver::Click(control); };
    };
    const auto type = [](QLineEdit* box, const char* text) {
        return [box, text] { (void)UserDriver::Type(box, QString::fromLatin1(text)); };
    };
    struct Case {
        const char* what;
        qint16 page;
        std::function<void()> act;
    };
    const Case kCases[] = {
        {"limiter switch", 4, click(w.OutPeakLimiter->OnOffButton())},
        {"limiter threshold", 4, type(w.OutPeakLimiter->ValueBox(0), "10")},
        {"compressor switch", 4, click(w.OutRmsCmp->OnOffButton())},
        {"speaker drive", 9, click(w.BlockOut[0]->LabelSpeakerDrive())},
        {"crossover mode", 4, click(w.ComboXoverMode)},
        {"delay typed", 4, type(w.TextDly, "5")},
        {"gain typed", 4, type(w.GainFaders[8]->ValueBox(0), "-6")},
        {"polarity", 4, click(w.BtnPolarity)},
        {"level page fader", 8, type(w.GainFaders[4]->ValueBox(0), "-6")},
        {"mixing level", 9, type(w.MixerCells[0]->ValueBox(), "-6")},
        {"mixing switch", 9, click(w.MixerCells[0]->SwitchImage())},
        {"equalizer switch", 4, click(w.BtnOutPEQByp)},
        {"equalizer mode", 4, click(w.ComboEqMode[0])},
        {"equalizer file", 4, click(w.ImageLoadEQ[0])},
        {"FIR file", 4, click(w.ImageLoadFIR)},
        {"band handle on the plot", 4,
         [&] {
             ChannelPlotWindow* plot = w.PlotWindow();
             ASSERT_NE(plot, nullptr);
             (void)UserDriver::Click(plot->LabelCursor);
             QLabel* handle = plot->BandHandle[12];  // output 1's band 0
             const QPoint grab(handle->width() / 2, handle->height() / 2);
             // Greyed, the handle is there but does not move; hidden, the plot is covered.
             EXPECT_EQ(bool(UserDriver::Drag(handle, grab, grab + QPoint(20, -40))), !hide);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ShowEditPage(c.page);
        const DeviceTables::ProgramImage before = Image();
        sim.ClearLog();
        c.act();
        if (Main().GenericMenu->isVisible()) {
            ADD_FAILURE() << "a menu opened";
            Main().GenericMenu->close();
        }
        EXPECT_EQ(Sent(), QStringList());
        EXPECT_EQ(Image(), before);
        EXPECT_TRUE(TestSupport::FileDialogs().Asked().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(GreyedAndHidden, LockedEditsTest, testing::Bool());

// The whole window locked for the user ("GUI" lock): no click on any page or on the locked
// toolbar buttons changes the program, sends a command or opens a dialog.
TEST_F(EditFramesTest, TheLockedWindowTakesNoClick) {
    settings[SF::kUiLock] = 1;
    program[DeviceTables::TableByte(PF::kInPeqFreqHigh, 0, 0)] = 3;  // input A, band 0: 1 kHz
    program[DeviceTables::TableByte(PF::kInPeqFreqLow, 0, 0)] = 232;
    program[DeviceTables::TableByte(PF::kInPeqQ, 0, 0)] = 20;
    program[DeviceTables::TableByte(PF::kInPeqGain, 0, 0)] = 30;
    ConnectAndEdit();
    DeviceEditWindow& w = W();
    int dialogs = 0;
    struct Case {
        const char* what;
        qint16 page;
        QWidget* control;
        QWidget* at = nullptr;  // clicked at the centre of this child of the control
    };
    const Case kCases[] = {
        {"input A mute block", 9, w.BlockInp[0], w.BlockInp[0]->LabelBlockMuteFix()},
        {"output 1 mute block", 9, w.BlockOut[0], w.BlockOut[0]->LabelBlockMuteFix()},
        {"output 1 speaker drive", 9, w.BlockOut[0]->LabelSpeakerDrive()},
        {"mixing cell switch", 9, w.MixerCells[0]->SwitchImage()},
        {"latency link cell", 9, w.LatencyInfo->LabelInfoOutLatency[0]},
        {"input link button", 9, w.InpLink->LinkButton(0)},
        {"whole-device mute", 9, w.BtnMute[10]},
        {"input A gate switch", 0, w.InpGate->OnOffButton()},
        {"toolbar Load", 4, w.ToolbarImages[EditToolbar::Load]},
        {"toolbar Store", 4, w.ToolbarImages[EditToolbar::Store]},
        {"toolbar Copy", 4, w.ToolbarImages[EditToolbar::CopyChannels]},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ShowEditPage(c.page);
        const DeviceTables::ProgramImage before = Image();
        const DeviceTables::SettingsBlock settingsBefore = DeviceTables::DeviceSettings[kSlot];
        sim.ClearLog();
        UserDriver::WhenModal([&dialogs](QWidget* dialog) {
            ++dialogs;
            dialog->close();
        });
        // Greyed, not hidden: each is there to be clicked.
        EXPECT_TRUE(c.at ? UserDriver::Click(c.control, c.at->geometry().center())
                         : UserDriver::Click(c.control));
        UserDriver::CancelWaits();
        if (Main().GenericMenu->isVisible()) {
            ADD_FAILURE() << "a menu opened";
            Main().GenericMenu->close();
        }
        EXPECT_EQ(dialogs, 0);
        EXPECT_EQ(Sent(), QStringList());
        EXPECT_EQ(Image(), before);
        EXPECT_EQ(DeviceTables::DeviceSettings[kSlot], settingsBefore);
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        dialogs = 0;
    }

    // The plot beside the locked pages stays usable to look at, but its band handles hold.
    ShowEditPage(0);
    ChannelPlotWindow* plot = w.PlotWindow();
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    QLabel* handle = plot->BandHandle[0];
    sim.ClearLog();
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    EXPECT_TRUE(UserDriver::Drag(handle, grab, grab + QPoint(20, -40)));
    EXPECT_EQ(Sent(), QStringList());
    EXPECT_EQ(Image()[DeviceTables::TableByte(PF::kInPeqGain, 0, 0)], 30);
}

}  // namespace
