// Where the keyboard focus goes as the user moves about the tool: entering a page, or closing
// the side panel that held the focus, leaves it on the page's first control, never in a plot's
// limit box (Qt's own next focus, its text selected, so that typed digits replaced the limit).
#include <QApplication>
#include <QLineEdit>
#include <map>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/verify/verifyplot.h"

namespace {

using namespace ToolTest;

class PageFocusTest : public ReadyToolTest {
protected:
    // Every plot's limit boxes with the text each shows.
    static std::map<QLineEdit*, QString> LimitBoxes(WizardWindow* w) {
        std::vector<QWidget*> plots(w->MeasurePlots.begin(), w->MeasurePlots.end());
        plots.insert(plots.end(), w->DesignPlots.begin(), w->DesignPlots.end());
        plots.insert(plots.end(), w->ListenPlots.begin(), w->ListenPlots.end());
        plots.insert(plots.end(), w->VerifyPlots.begin(), w->VerifyPlots.end());
        std::map<QLineEdit*, QString> boxes;
        for (QWidget* p : plots)
            if (p)
                for (QLineEdit* e : p->findChildren<QLineEdit*>()) boxes[e] = e->text();
        return boxes;
    }
    // The focus is off every limit box, and digits typed with Enter change none of them.
    static testing::AssertionResult DigitsLeaveTheAxesAlone(WizardWindow* w) {
        const auto before = LimitBoxes(w);
        if (before.count(qobject_cast<QLineEdit*>(QApplication::focusWidget())))
            return testing::AssertionFailure()
                   << "focus in "
                   << UserDriver::Describe(QApplication::focusWidget()).toStdString();
        for (int key : {Qt::Key_5, Qt::Key_0, Qt::Key_Return})
            if (auto r = UserDriver::Key(w, key); !r) return r;
        if (LimitBoxes(w) != before) return testing::AssertionFailure() << "a limit changed";
        return testing::AssertionSuccess();
    }
};

TEST_F(PageFocusTest, FocusGoesToThePagesFirstControlNeverToALimitBox) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    QWidget* const closer = Stack(w, 2).Controls().Panels[1].Icon;

    // The IR window panel closed while its stop box held the focus.
    ASSERT_TRUE(OpenPanel(w, 2, 1));
    ASSERT_TRUE(UserDriver::Type(d.TextIrCutWin[1], QStringLiteral("90")));
    ASSERT_EQ(QApplication::focusWidget(), d.TextIrCutWin[1]);
    ASSERT_TRUE(UserDriver::Click(closer));
    EXPECT_TRUE(DigitsLeaveTheAxesAlone(w));

    // The IR page entered from that box: its panels hold no box, the page takes the keys.
    ASSERT_TRUE(OpenPanel(w, 2, 1));
    ASSERT_TRUE(UserDriver::Type(d.TextIrCutWin[1], QStringLiteral("80")));
    ASSERT_TRUE(ShowPage(w, 1));
    EXPECT_EQ(QApplication::focusWidget(), w->PageFrame(1));
    EXPECT_TRUE(DigitsLeaveTheAxesAlone(w));

    // Back on the design page the focus is on the IR window's start, its topmost box.
    ASSERT_TRUE(ShowPage(w, 2));
    EXPECT_EQ(QApplication::focusWidget(), d.TextIrCutWin[0]);
    EXPECT_EQ(d.TextIrCutWin[0]->selectedText(), QString());
}

}  // namespace
