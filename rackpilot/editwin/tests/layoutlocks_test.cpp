// Model layout and lock state of the edit window.
#include "common/widgets/ucbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/tests/editwinfixture.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/meters/ucmeterlabel.h"
#include "rackpilot/widgets/uccombo.h"
#include "rackpilot/widgets/ucpeqout.h"

using UiLayout::Left;

namespace {
struct Columns {
    double meter1, column1, meter5, column5;
    bool fourOutputs, driveLink;
};

void ExpectLayout(FrmEditDevice& w, const Columns& c) {
    EXPECT_EQ(Left(w.UCMeterLevel[1]), c.meter1);
    for (QWidget* x :
         {static_cast<QWidget*>(w.Label15[1]), static_cast<QWidget*>(w.UCGains[1]), w.Frame4[1]})
        EXPECT_EQ(Left(x), c.column1);
    EXPECT_EQ(Left(w.UCMeterLevel[5]), c.meter5);
    for (QWidget* x : {static_cast<QWidget*>(w.Label15[5]), static_cast<QWidget*>(w.UCGains[5]),
                       w.Frame4[5], w.FrameG[5]})
        EXPECT_EQ(Left(x), c.column5);
    for (QWidget* x :
         {static_cast<QWidget*>(w.UCMeterLevel[2]), static_cast<QWidget*>(w.UCGains[3]),
          static_cast<QWidget*>(w.UCGains[6]), w.Frame4[7], w.FrameG[7],
          static_cast<QWidget*>(w.UCBlockInp[2]), static_cast<QWidget*>(w.UCBlockOut[3]),
          w.Frame9[2], static_cast<QWidget*>(w.UCComboInpSrc[1]),
          static_cast<QWidget*>(w.UCLatencyShow->LabelInfoOutLatencyFix[2]),
          static_cast<QWidget*>(w.UCLatencyShow->LabelInfoOutLatency[3]),
          w.UCLatencyShow->ShapeInfoOutLatency[3]})
        EXPECT_EQ(!x->isHidden(), c.fourOutputs);
    // The latency strip ends with its last shown cell.
    const QWidget* lastCell = w.UCLatencyShow->ShapeInfoOutLatency[c.fourOutputs ? 3 : 1];
    EXPECT_EQ(w.UCLatencyShow->width(), lastCell->geometry().right() + 1);
    EXPECT_EQ(!w.FrameGainCover23[0]->isHidden(), !c.fourOutputs);
    EXPECT_EQ(!w.FrameGainCover23[1]->isHidden(), !c.fourOutputs);
    EXPECT_EQ(!w.ImageLinkSpeakerDrive[0]->isHidden(), c.driveLink);
}
}  // namespace

TEST_F(EditWinTest, ModelLayoutMovesAndHidesChannelColumns) {
    ListDevice(kDev, 7);
    Open(kDev);
    const Columns twoOutputs{3660, 3510, 12240, 12090, false, false};
    ExpectLayout(W(), twoOutputs);
    ModVar::DeviceTable[kDev].ModelCode = 9;  // unknown model: nothing changes
    W().ArrangeModelLayout(kDev);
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
    ModVar::DeviceSettings[kDev][SF::kLockedFunctions + 1] = 0xA3;
    ModDevice::EditChannel[kDev] = 4;
    Open(kDev);
    EXPECT_FALSE(W().UCOutPeakLimiter->isEnabled());
    EXPECT_FALSE(W().UCOutRmsCmp->isEnabled());
    EXPECT_FALSE(W().UCGains[8]->isEnabled());
    EXPECT_FALSE(W().Frame3->isEnabled());
    EXPECT_FALSE(W().FramePar[4]->isEnabled());
    EXPECT_FALSE(W().ImageLocked[2]->isHidden());
    EXPECT_TRUE(W().FramePar[10]->isEnabled());    // delay is not locked
    EXPECT_TRUE(W().UCButtonAEQ->ClickEnabled());  // EQ lock, crossover mode 0 and free
    W().ChangePages(kDev, 8);
    for (int i = 4; i < 8; ++i) EXPECT_FALSE(W().UCGains[i]->isEnabled()) << i;
    EXPECT_TRUE(W().UCGains[0]->isEnabled());

    ModVar::ProgramImages[kDev][PF::kXoverMode] = 1;  // AEQ needs a free EQ outside mode 0
    W().ChangePages(kDev, 4);
    EXPECT_FALSE(W().UCButtonAEQ->ClickEnabled());

    ModVar::ProgramLists[kDev].AdminState = 1;  // admin lifts every function lock
    Open(kDev);
    EXPECT_TRUE(W().UCOutPeakLimiter->isEnabled());
    EXPECT_TRUE(W().UCGains[8]->isEnabled());
    EXPECT_TRUE(W().UCButtonAEQ->ClickEnabled());
    EXPECT_FALSE(W().ImageBtn[4]->isEnabled());  // no user GUI lock while admin edits
}

TEST_F(EditWinTest, GuiLockHideModeAndHiddenOutputs) {
    ModVar::DeviceSettings[kDev][SF::kUiLock] = 1;
    ModVar::DeviceSettings[kDev][SF::kLockedFunctions + 1] = 0x10;  // delay
    ModVar::DeviceSettings[kDev][SF::kLockedFunctions] = 0x08;      // hide locked parameters
    ModDevice::EditChannel[kDev] = 5;
    Open(kDev);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(W().FramePage[i]->isEnabled()) << i;
    EXPECT_TRUE(W().ImageBtn[15]->isEnabled());
    EXPECT_FALSE(W().ImageBtn[0]->isEnabled());
    EXPECT_FALSE(W().FrameCoverDelay->isHidden());  // hidden, not greyed
    EXPECT_TRUE(W().ImageLocked[0]->isHidden());

    // Hide all outputs while an output page is shown: the window goes to the routing page.
    ModVar::DeviceSettings[kDev][SF::kLockedFunctions] = 0x80;
    Open(kDev);
    EXPECT_EQ(ModDevice::EditChannel[kDev], 9);
    EXPECT_EQ(UiLayout::Width(W().FrameGain[3]), 8520);
    EXPECT_TRUE(W().UCOutLink->isHidden());
}
