// Locks on the open edit window: every lockable output function, greyed or hidden, takes no
// edit on any of its controls, and the window locked as a whole takes no click.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <functional>

#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/ucdlf.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/ucgate.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/editwin/uclink.h"
#include "rackpilot/editwin/ucnoisegen.h"
#include "rackpilot/editwin/ucrout.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/plots/frmplotedit.h"
#include "common/widgets/ucbutton.h"
#include "rackpilot/widgets/uccombo.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/widgets/ucpeqout.h"

namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;

// Every lockable output function locked for the user (greyed, or hidden with "HIDE LOCKED
// PARAM."): whatever the user does to the locked controls sends nothing and leaves the program
// as it was.
class LockedEditsTest : public EditFramesTest, public testing::WithParamInterface<bool> {};

TEST_P(LockedEditsTest, ALockedOutputFunctionTakesNoEditOnAnyOfItsControls) {
    const bool hide = GetParam();
    settings[SF::kLockedFunctions] = hide ? 0x08 : 0;  // function 11
    settings[SF::kLockedFunctions + 1] = 0xFF;         // functions 0..7
    program[ModVar::TableByte(PF::kOutPeqFreqHigh, 0, 0)] = 3;  // output 1, band 0: 1 kHz
    program[ModVar::TableByte(PF::kOutPeqFreqLow, 0, 0)] = 232;
    program[ModVar::TableByte(PF::kOutPeqQ, 0, 0)] = 20;
    program[ModVar::TableByte(PF::kOutPeqGain, 0, 0)] = 30;
    ConnectAndEdit();
    FrmEditDevice& w = W();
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
        {"limiter switch", 4, click(w.UCOutPeakLimiter->OnOffButton())},
        {"limiter threshold", 4, type(w.UCOutPeakLimiter->Text1(0), "10")},
        {"compressor switch", 4, click(w.UCOutRmsCmp->OnOffButton())},
        {"speaker drive", 9, click(w.UCBlockOut[0]->LabelSpeakerDrive())},
        {"crossover mode", 4, click(w.UCComboXoverMode)},
        {"delay typed", 4, type(w.TextDly, "5")},
        {"gain typed", 4, type(w.UCGains[8]->Text1(0), "-6")},
        {"polarity", 4, click(w.UCBtnPolarity)},
        {"level page fader", 8, type(w.UCGains[4]->Text1(0), "-6")},
        {"mixing level", 9, type(w.UCRout1[0]->Text1(), "-6")},
        {"mixing switch", 9, click(w.UCRout1[0]->Image1())},
        {"equalizer switch", 4, click(w.UCBtnOutPEQByp)},
        {"equalizer mode", 4, click(w.UCComboEqMode[0])},
        {"equalizer file", 4, click(w.ImageLoadEQ[0])},
        {"FIR file", 4, click(w.ImageLoadFIR)},
        {"band handle on the plot", 4,
         [&] {
             FrmPlotEdit* plot = w.PlotWindow();
             ASSERT_NE(plot, nullptr);
             (void)UserDriver::Click(plot->LabelCursor);
             QLabel* handle = plot->Label5[12];  // output 1's band 0
             const QPoint grab(handle->width() / 2, handle->height() / 2);
             // Greyed, the handle is there but does not move; hidden, the plot is covered.
             EXPECT_EQ(bool(UserDriver::Drag(handle, grab, grab + QPoint(20, -40))), !hide);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ShowEditPage(c.page);
        const ModVar::ProgramImage before = Image();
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
    program[ModVar::TableByte(PF::kInPeqFreqHigh, 0, 0)] = 3;  // input A, band 0: 1 kHz
    program[ModVar::TableByte(PF::kInPeqFreqLow, 0, 0)] = 232;
    program[ModVar::TableByte(PF::kInPeqQ, 0, 0)] = 20;
    program[ModVar::TableByte(PF::kInPeqGain, 0, 0)] = 30;
    ConnectAndEdit();
    FrmEditDevice& w = W();
    int dialogs = 0;
    struct Case {
        const char* what;
        qint16 page;
        QWidget* control;
        QWidget* at = nullptr;  // clicked at the centre of this child of the control
    };
    const Case kCases[] = {
        {"input A mute block", 9, w.UCBlockInp[0], w.UCBlockInp[0]->LabelBlockMuteFix()},
        {"output 1 mute block", 9, w.UCBlockOut[0], w.UCBlockOut[0]->LabelBlockMuteFix()},
        {"output 1 speaker drive", 9, w.UCBlockOut[0]->LabelSpeakerDrive()},
        {"mixing cell switch", 9, w.UCRout1[0]->Image1()},
        {"latency link cell", 9, w.UCLatencyShow->LabelInfoOutLatency[0]},
        {"input link button", 9, w.UCInpLink->Label1(0)},
        {"whole-device mute", 9, w.UCBtnMute[10]},
        {"input A gate switch", 0, w.UCInpGate->OnOffButton()},
        {"toolbar Load", 4, w.ImageBtn[0]},
        {"toolbar Store", 4, w.ImageBtn[2]},
        {"toolbar Copy", 4, w.ImageBtn[16]},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ShowEditPage(c.page);
        const ModVar::ProgramImage before = Image();
        const ModVar::SettingsBlock settingsBefore = ModVar::DeviceSettings[kSlot];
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
        EXPECT_EQ(ModVar::DeviceSettings[kSlot], settingsBefore);
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        dialogs = 0;
    }

    // The plot beside the locked pages stays usable to look at, but its band handles hold.
    ShowEditPage(0);
    FrmPlotEdit* plot = w.PlotWindow();
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(UserDriver::Click(plot->LabelCursor));
    QLabel* handle = plot->Label5[0];
    sim.ClearLog();
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    EXPECT_TRUE(UserDriver::Drag(handle, grab, grab + QPoint(20, -40)));
    EXPECT_EQ(Sent(), QStringList());
    EXPECT_EQ(Image()[ModVar::TableByte(PF::kInPeqGain, 0, 0)], 30);
}

}  // namespace
