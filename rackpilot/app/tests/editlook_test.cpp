// The edit window as a user meets it: what its page bar shows, and the padlocks of locked
// output blocks.
#include "common/widgets/uilayout.h"
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {

class EditWindowLookTest : public EditProgramTest {};

// The page bar's group captions stand under its buttons, where a user reads them.
TEST_F(EditWindowLookTest, ThePageBarShowsItsGroupCaptions) {
    ConnectAndEdit();
    EditPageBar* bar = W().PageBar;
    for (int k : {0, 4, 8, 9}) {
        const EditPageBar::GroupCaption& g = bar->Group(k);
        SCOPED_TRACE(g.Text.toStdString());
        ASSERT_TRUE(g.Visible);
        const QPoint centre(UiLayout::Px(g.Rect.center().x()), UiLayout::Px(g.Rect.center().y()));
        EXPECT_TRUE(UserDriver::Reachable(bar, centre));
    }
}

// The level page's speaker-drive panel carries its title once, in whatever letter case.
TEST_F(EditWindowLookTest, TheSpeakerDrivePanelShowsItsTitleOnce) {
    ConnectAndEdit();
    ShowEditPage(8);
    QStringList shown;
    for (QLabel* label : W().findChildren<QLabel*>())
        if (label->isVisible() &&
            UserDriver::ShownText(label).compare(Texts().SpeakerDrive, Qt::CaseInsensitive) == 0)
            shown << UserDriver::Describe(label);
    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(UserDriver::Reachable(W().PanelCaptions[15]));
}

// A locked compressor or limiter stays on show but takes no input: its padlock must be in sight.
TEST_F(EditWindowLookTest, LockedOutputDynamicsShowTheirPadlocks) {
    settings[DeviceTables::SettingsField::kLockedFunctions + 1] = 0x03;  // limiter and compressor
    ConnectAndEdit();
    ShowEditPage(4);
    for (Dynamics::OutputDynamicsBlock* block :
         {static_cast<Dynamics::OutputDynamicsBlock*>(W().OutRmsCmp),
          static_cast<Dynamics::OutputDynamicsBlock*>(W().OutPeakLimiter)}) {
        SCOPED_TRACE(block->TitleText().toStdString());
        EXPECT_FALSE(block->isEnabled());
        EXPECT_TRUE(UserDriver::Reachable(block->ImageLocked()));
    }
}

// Locked delay, crossover and EQ sections stay on show with their padlocks, each padlock in
// sight and inside the section it marks.
TEST_F(EditWindowLookTest, LockedOutputSectionsShowTheirPadlocksInsideTheSection) {
    settings[DeviceTables::SettingsField::kLockedFunctions + 1] = 0x98;  // EQ, delay and crossover
    ConnectAndEdit();
    ShowEditPage(4);
    struct Case {
        const char* section;
        QWidget* lock;
        QWidget* frame;
    };
    const Case cases[] = {{"delay", W().ImageLocked[0], W().FramePar[10]},
                          {"crossover", W().ImageLocked[1], W().FrameXover},
                          {"EQ", W().ImageLocked[2], W().FramePar[4]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_FALSE(c.frame->isEnabled());
        ASSERT_TRUE(UserDriver::Reachable(c.lock));
        const QRect lock(c.lock->mapTo(W().window(), QPoint(0, 0)), c.lock->size());
        const QRect frame(c.frame->mapTo(W().window(), QPoint(0, 0)), c.frame->size());
        EXPECT_TRUE(frame.contains(lock)) << "padlock " << lock.x() << "," << lock.y() << " "
                                          << lock.width() << "x" << lock.height() << ", section "
                                          << frame.x() << "," << frame.y() << " " << frame.width()
                                          << "x" << frame.height();
    }
}

}  // namespace
