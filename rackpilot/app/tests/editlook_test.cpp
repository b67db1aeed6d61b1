// The edit window as a user meets it: what its page bar shows, and the padlocks of locked
// output blocks.
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/ucpeaklimiter.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/widgets/ucbtnpage.h"
#include "rackpilot/widgets/uilayout.h"

namespace {

class EditWindowLookTest : public EditProgramTest {};

// The page bar's group captions stand under its buttons, where a user reads them.
TEST_F(EditWindowLookTest, ThePageBarShowsItsGroupCaptions) {
    ConnectAndEdit();
    UCBtnPage* bar = W().UCButtonPage;
    for (int k : {0, 4, 8, 9}) {
        const UCBtnPage::GroupCaption& g = bar->Group(k);
        SCOPED_TRACE(g.Text.toStdString());
        ASSERT_TRUE(g.Visible);
        const QPoint centre(UiLayout::Px(g.Rect.center().x()), UiLayout::Px(g.Rect.center().y()));
        EXPECT_TRUE(UserDriver::Reachable(bar, centre));
    }
}

// A locked compressor or limiter stays on show but takes no input: its padlock must be in sight.
TEST_F(EditWindowLookTest, LockedOutputDynamicsShowTheirPadlocks) {
    settings[ModVar::SettingsField::kLockedFunctions + 1] = 0x03;  // limiter and compressor
    ConnectAndEdit();
    ShowEditPage(4);
    for (Dynamics::OutputDynamicsBlock* block :
         {static_cast<Dynamics::OutputDynamicsBlock*>(W().UCOutRmsCmp),
          static_cast<Dynamics::OutputDynamicsBlock*>(W().UCOutPeakLimiter)}) {
        SCOPED_TRACE(block->TitleText().toStdString());
        EXPECT_FALSE(block->isEnabled());
        EXPECT_TRUE(UserDriver::Reachable(block->ImageLocked()));
    }
}

}  // namespace
