// Where the keyboard focus goes as the user moves about the tool: entering a page, or closing
// the side panel that held the focus, leaves it on the page itself, never in a number box (a
// plot's limit box, Qt's own next focus with its text selected, or a panel's box), so that stray
// digits change no value and start no computation.
#include <QApplication>
#include <QLineEdit>
#include <map>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/verify/verifyplot.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/engine/aeqengine.h"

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

TEST_F(PageFocusTest, FocusGoesToThePageNeverToALimitBox) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    DesignPage& d = *w->PageDesign;
    QWidget* const closer = Stack(w, 2).Controls().Panels[1].Icon;

    // The IR window panel closed while its stop box held the focus.
    ASSERT_TRUE(OpenPanel(w, 2, 1));
    ASSERT_TRUE(UserDriver::Type(d.IrCut.TextIrCutWin[1], QStringLiteral("90")));
    ASSERT_EQ(QApplication::focusWidget(), d.IrCut.TextIrCutWin[1]);
    ASSERT_TRUE(UserDriver::Click(closer));
    EXPECT_TRUE(DigitsLeaveTheAxesAlone(w));

    // The IR page entered from that box: its panels hold no box, the page takes the keys.
    ASSERT_TRUE(OpenPanel(w, 2, 1));
    ASSERT_TRUE(UserDriver::Type(d.IrCut.TextIrCutWin[1], QStringLiteral("80")));
    ASSERT_TRUE(ShowPage(w, 1));
    EXPECT_EQ(QApplication::focusWidget(), w->PageFrame(1));
    EXPECT_TRUE(DigitsLeaveTheAxesAlone(w));

    // Back on the design page, whose open IR window panel has boxes, the page takes the keys.
    ASSERT_TRUE(ShowPage(w, 2));
    EXPECT_EQ(QApplication::focusWidget(), w->PageFrame(2));
    EXPECT_TRUE(DigitsLeaveTheAxesAlone(w));
}

// Every box of the window with the text it shows.
std::map<QLineEdit*, QString> AllBoxes(WizardWindow* w) {
    std::map<QLineEdit*, QString> boxes;
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) boxes[e] = e->text();
    return boxes;
}

// Digits typed then: no box takes them, no message comes up, no computation starts.
testing::AssertionResult StrayDigitsChangeNothing(WizardWindow* w, Platform::AeqEngine& engine) {
    const auto before = AllBoxes(w);
    const quint64 runs = engine.Generation();
    TestSupport::MessageBoxes().Clear();
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        return testing::AssertionFailure()
               << "focus in " << UserDriver::Describe(QApplication::focusWidget()).toStdString();
    for (int key : {Qt::Key_7, Qt::Key_7, Qt::Key_Return, Qt::Key_7, Qt::Key_7})
        if (auto r = UserDriver::Key(w, key); !r) return r;
    for (const auto& [box, text] : AllBoxes(w))
        if (before.count(box) && before.at(box) != text)
            return testing::AssertionFailure()
                   << UserDriver::Describe(box).toStdString() << ": "
                   << before.at(box).toStdString() << " -> " << text.toStdString();
    if (engine.Generation() != runs) return testing::AssertionFailure() << "a computation started";
    if (!TestSupport::MessageBoxes().Shown().empty())
        return testing::AssertionFailure()
               << "message: " << TestSupport::MessageBoxes().Shown()[0].Text.toStdString();
    return testing::AssertionSuccess();
}

TEST_F(PageFocusTest, StrayDigitsAfterEnteringAPageOrClosingAPanelChangeNothing) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    Platform::AeqEngine& engine = *tool->Engine();
    DesignPage& d = *w->PageDesign;
    // Every panel of the design page open (the correction range's boxes among them), then the
    // page entered from another.
    PanelStack& stack = Stack(w, 2);
    for (int p = 0; p < int(stack.Table.size()); ++p)
        if (stack.Controls().Panels[std::size_t(p)].Icon) {
            ASSERT_TRUE(OpenPanel(w, 2, p));
        }
    ASSERT_TRUE(ShowPage(w, 1));
    ASSERT_TRUE(ShowPage(w, 2));
    EXPECT_TRUE(StrayDigitsChangeNothing(w, engine));

    // The TARGET panel closed while its level box held the focus.
    int target = -1;
    for (int p = 0; p < int(stack.Table.size()); ++p)
        if (QWidget* f = stack.Controls().Panels[std::size_t(p)].Frame;
            f && f->isAncestorOf(d.Target.TextTargetLevel))
            target = p;
    ASSERT_GE(target, 0);
    ASSERT_TRUE(UserDriver::Click(d.Target.TextTargetLevel));
    ASSERT_EQ(QApplication::focusWidget(), d.Target.TextTargetLevel);
    ASSERT_TRUE(UserDriver::Click(stack.Controls().Panels[std::size_t(target)].Icon));
    ASSERT_EQ(stack.Table[std::size_t(target)].State, 0);
    EXPECT_TRUE(StrayDigitsChangeNothing(w, engine));
}

}  // namespace
