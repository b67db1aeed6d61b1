// Model layout and lock state of the edit window.
#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/tests/editwinfixture.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/widgets/outputpeqeditor.h"

using UiLayout::Left;

namespace {
struct Columns {
    double meter1, column1, meter5, column5;
    bool fourOutputs, driveLink;
};

void ExpectLayout(DeviceEditWindow& w, const Columns& c) {
    EXPECT_EQ(Left(w.LevelMeters[1]), c.meter1);
    for (QWidget* x : {static_cast<QWidget*>(w.ChannelCaptions[1]),
                       static_cast<QWidget*>(w.GainFaders[1]), w.FrameMute[1]})
        EXPECT_EQ(Left(x), c.column1);
    EXPECT_EQ(Left(w.LevelMeters[5]), c.meter5);
    for (QWidget* x : {static_cast<QWidget*>(w.ChannelCaptions[5]),
                       static_cast<QWidget*>(w.GainFaders[5]), w.FrameMute[5], w.FrameG[5]})
        EXPECT_EQ(Left(x), c.column5);
    for (QWidget* x :
         {static_cast<QWidget*>(w.LevelMeters[2]), static_cast<QWidget*>(w.GainFaders[3]),
          static_cast<QWidget*>(w.GainFaders[6]), w.FrameMute[7], w.FrameG[7],
          static_cast<QWidget*>(w.BlockInp[2]), static_cast<QWidget*>(w.BlockOut[3]),
          w.FrameMixer[2], static_cast<QWidget*>(w.ComboInpSrc[1]),
          static_cast<QWidget*>(w.LatencyInfo->LabelInfoOutLatencyFix[2]),
          static_cast<QWidget*>(w.LatencyInfo->LabelInfoOutLatency[3]),
          w.LatencyInfo->ShapeInfoOutLatency[3]})
        EXPECT_EQ(!x->isHidden(), c.fourOutputs);
    // The latency strip ends with its last shown cell.
    const QWidget* lastCell = w.LatencyInfo->ShapeInfoOutLatency[c.fourOutputs ? 3 : 1];
    EXPECT_EQ(w.LatencyInfo->width(), lastCell->geometry().right() + 1);
    EXPECT_EQ(!w.FrameTwoChannelCover[0]->isHidden(), !c.fourOutputs);
    EXPECT_EQ(!w.FrameTwoChannelCover[1]->isHidden(), !c.fourOutputs);
    EXPECT_EQ(!w.ImageLinkSpeakerDrive[0]->isHidden(), c.driveLink);
}
}  // namespace

TEST_F(EditWinTest, ModelLayoutMovesAndHidesChannelColumns) {
    ListDevice(kDev, 7);
    Open(kDev);
    const Columns twoOutputs{3660, 3510, 12240, 12090, false, false};
    ExpectLayout(W(), twoOutputs);
    DeviceTables::DeviceTable[kDev].ModelCode = 9;  // unknown model: nothing changes
    BlockCommands::ArrangeModelLayout(W(), kDev);
    ExpectLayout(W(), twoOutputs);
    ListDevice(kDev, 8);  // a four-output model after a two-output one: all back in place
    Open(kDev);
    ExpectLayout(W(), {1350, 1170, 9900, 9750, true, true});
    ListDevice(kDev, 4);  // two outputs but the output 1-2 speaker-drive link stays
    Open(kDev);
    ExpectLayout(W(), {3660, 3510, 12240, 12090, false, true});
}

TEST_F(EditWinTest, LockedFunctionsDisableTheirControlsUnlessAdmin) {
    // Functions 0 limiter, 1 compressor, 5 gain/polarity, 7 EQ in the device lock word.
    DeviceTables::DeviceSettings[kDev][SF::kLockedFunctions + 1] = 0xA3;
    slotState.EditChannel[kDev] = 4;
    Open(kDev);
    EXPECT_FALSE(W().OutPeakLimiter->isEnabled());
    EXPECT_FALSE(W().OutRmsCmp->isEnabled());
    EXPECT_FALSE(W().GainFaders[8]->isEnabled());
    EXPECT_FALSE(W().FramePolarity->isEnabled());
    EXPECT_FALSE(W().FramePar[4]->isEnabled());
    EXPECT_FALSE(W().ImageLocked[2]->isHidden());
    EXPECT_TRUE(W().FramePar[10]->isEnabled());  // delay is not locked
    EXPECT_TRUE(W().ButtonAEQ->ClickEnabled());  // EQ lock, crossover mode 0 and free
    W().Pages().ChangePages(kDev, 8);
    for (int i = 4; i < 8; ++i) EXPECT_FALSE(W().GainFaders[i]->isEnabled()) << i;
    EXPECT_TRUE(W().GainFaders[0]->isEnabled());

    DeviceTables::ProgramImages[kDev][PF::kXoverMode] = 1;  // AEQ needs a free EQ outside mode 0
    W().Pages().ChangePages(kDev, 4);
    EXPECT_FALSE(W().ButtonAEQ->ClickEnabled());

    DeviceTables::ProgramLists[kDev].AdminState = 1;  // admin lifts every function lock
    Open(kDev);
    EXPECT_TRUE(W().OutPeakLimiter->isEnabled());
    EXPECT_TRUE(W().GainFaders[8]->isEnabled());
    EXPECT_TRUE(W().ButtonAEQ->ClickEnabled());
    EXPECT_FALSE(
        W().ToolbarImages[EditToolbar::UiLock]->isEnabled());  // no user GUI lock while admin edits
}

TEST_F(EditWinTest, GuiLockHideModeAndHiddenOutputs) {
    DeviceTables::DeviceSettings[kDev][SF::kUiLock] = 1;
    DeviceTables::DeviceSettings[kDev][SF::kLockedFunctions + 1] = 0x10;  // delay
    DeviceTables::DeviceSettings[kDev][SF::kLockedFunctions] = 0x08;      // hide locked parameters
    slotState.EditChannel[kDev] = 5;
    Open(kDev);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(W().FramePage[i]->isEnabled()) << i;
    EXPECT_TRUE(W().ToolbarImages[EditToolbar::FrontPanelLock]->isEnabled());
    EXPECT_FALSE(W().ToolbarImages[EditToolbar::Load]->isEnabled());
    EXPECT_FALSE(W().FrameCoverDelay->isHidden());  // hidden, not greyed
    EXPECT_TRUE(W().ImageLocked[0]->isHidden());

    // Hide all outputs while an output page is shown: the window goes to the routing page.
    DeviceTables::DeviceSettings[kDev][SF::kLockedFunctions] = 0x80;
    Open(kDev);
    EXPECT_EQ(slotState.EditChannel[kDev], 9);
    EXPECT_EQ(UiLayout::Width(W().FrameGain[3]), 8520);
    EXPECT_TRUE(W().OutLink->isHidden());
}
