// The IR window and correction panels of the running tool worked by a user: the automatic window
// switched on shows the engine's window and a taper change takes that window over; the FIR and IIR
// switches, steppers and boxes clicked and typed reach the engine; and what was set this way is
// the design of the next start.
#include <QLineEdit>
#include <QMenu>

#include "eqwizard/app/tests/paramdump.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designcontrols.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/widgets/ucbutton.h"
#include "platform/aeq/aeqengine.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/widgets/ucupdown.h"
#include "rackpilot/widgets/uilayout.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ToolTest;
namespace R = eqwizard::AeqResults;

class CorrectionUseTest : public ToolFolderTest {
protected:
    void TearDown() override {
        tool.reset();
        TestSupport::MessageBoxes().Clear();
        ToolFolderTest::TearDown();
    }
    FrmWizard* Start() {
        tool = StartReady();
        FrmWizard* w = tool->Wizard();
        return w && w->PageDesign ? w : nullptr;
    }
    bool Idle() { return QTest::qWaitFor([&] { return !tool->Engine()->Busy(); }, 60000); }
    const Platform::AeqInputs& In() { return tool->Engine()->Inputs(); }
    // The pixel of a stepper's half (0 down, 1 up).
    static QPoint Half(UCUpDown* s, int i) {
        const QPointF c = s->FaceTwips(i).center();
        return QPoint(UiLayout::Px(c.x()), UiLayout::Px(c.y()));
    }
    // An edge in seconds as its box shows it: ms in single precision.
    static QString EdgeText(double s) { return QString::number(double(float(s) * 1000.0f), 'g', 7); }

    std::unique_ptr<EqWizardApp> tool;
};

// The automatic window is the one the engine chose for the response; switching it on shows that
// window (boxes and plot markers), and a taper typed then keeps it as the manual window.
TEST_F(CorrectionUseTest, AutomaticWindowShowsTheEnginesWindowAndTheTaperKeepsIt) {
    FrmWizard* w = Start();
    ASSERT_TRUE(w);
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(OpenPanel(w, 2, 1));
    ASSERT_TRUE(In().irCut.AutoWindow);
    ASSERT_TRUE(UserDriver::Type(d.TextIrCutWin[0], "-30"));
    ASSERT_TRUE(Idle());
    ASSERT_FALSE(In().irCut.AutoWindow);
    EXPECT_EQ(w->UCLabelAutotIrCutWin->Status(), 0);
    const double autoStart = R::AutoCutStart0, autoStop = R::AutoCutStop0;
    ASSERT_NE(EdgeText(autoStart), "-30");
    ASSERT_NE(EdgeText(autoStart), "-20");  // the start-up default

    struct Step {
        const char* what;
        QWidget* control;
        const char* typed;  // nullptr: a click
        bool automatic;
        QString start, stop;  // the boxes afterwards
    };
    const Step steps[] = {
        {"automatic on", w->UCLabelAutotIrCutWin, nullptr, true, EdgeText(autoStart), EdgeText(autoStop)},
        {"automatic off", w->UCLabelAutotIrCutWin, nullptr, false, "-30", "100"},
        {"automatic on again", w->UCLabelAutotIrCutWin, nullptr, true, EdgeText(autoStart), EdgeText(autoStop)},
        {"taper typed", d.TextTaper, "37", false, EdgeText(autoStart), EdgeText(autoStop)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(s.typed ? UserDriver::Type(s.control, QString::fromLatin1(s.typed))
                            : UserDriver::Click(s.control));
        ASSERT_TRUE(Idle());
        EXPECT_EQ(In().irCut.AutoWindow, s.automatic);
        EXPECT_EQ(w->UCLabelAutotIrCutWin->Status(), s.automatic ? 1 : 0);
        EXPECT_EQ(d.TextIrCutWin[0]->text(), s.start);
        EXPECT_EQ(d.TextIrCutWin[1]->text(), s.stop);
        EXPECT_NEAR(ModAEQPlotCalcolate::IrCutStart, s.start.toDouble() / 1000, 1e-6);  // marker
    }
    // The shown window became the manual one; the taper went to its step of 5.
    EXPECT_NEAR(In().irCut.Start0, autoStart, 1e-6);
    EXPECT_NEAR(In().irCut.Stop0, autoStop, 1e-6);
    EXPECT_EQ(In().irCut.Taper, 35);
    EXPECT_EQ(w->UCUpDownTaper->Value(), 7);
    ASSERT_TRUE(UserDriver::Click(w->UCUpDownTaper, Half(w->UCUpDownTaper, 1)));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(In().irCut.Taper, 40);
    EXPECT_EQ(d.TextTaper->text(), "40");
}

}  // namespace
