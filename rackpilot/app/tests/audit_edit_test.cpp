// The edit window as a user meets it: what its page bar shows.
#include "rackpilot/app/tests/editprogramfixture.h"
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

}  // namespace
