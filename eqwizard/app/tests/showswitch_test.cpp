// The design page's SHOW switches as a user meets them: captioned SHOW from the start (the
// caption their clicks keep), and a click switches the correction points on and off.
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/userdriver.h"

namespace {

using namespace ToolTest;

TEST_F(ToolFolderTest, ShowSwitchesStartAsShowAndKeepTheirCaption) {
    const auto tool = StartTool();
    ASSERT_FALSE(HasFailure());
    WizardWindow* w = tool->Wizard();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::WaitShown(w));
    const QString show = w->Context.Language.GetLangText(QStringLiteral("StrSHOW"));
    ASSERT_FALSE(show.isEmpty());
    for (FlatPushButton* b : w->Controls.LabelShow) EXPECT_EQ(b->Caption(), show);

    // The correction panel opened on the design page: the magnitude switch is there.
    ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSelPage[2]));
    ASSERT_TRUE(UserDriver::Click(w->Stacks.ImageWinOpen[4]));
    FlatPushButton* magn = w->Controls.LabelShow[0];
    ASSERT_TRUE(UserDriver::Reachable(magn));
    const qint16 before = w->PlotState.ShowCorrPoints[0];
    ASSERT_TRUE(UserDriver::Click(magn));
    EXPECT_NE(w->PlotState.ShowCorrPoints[0], before);
    EXPECT_EQ(magn->Status(), w->PlotState.ShowCorrPoints[0] != 0 ? 1 : 0);
    EXPECT_EQ(magn->Caption(), show);
}

}  // namespace
