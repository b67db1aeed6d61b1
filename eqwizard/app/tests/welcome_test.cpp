// The running tool's welcome page as a user meets it: title, mode choice, introduction and note
// shown; choosing AEQ mode 1 shows the loudspeaker geometry (the window laid out again), a
// click on a geometry shows its pictures, and mode 0 hides them again.
#include <QMenu>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/userdriver.h"

namespace {

using namespace ToolTest;

class WelcomeTest : public ToolFolderTest {
protected:
    void TearDown() override {
        tool.reset();
        ToolFolderTest::TearDown();
    }
    WizardWindow* Start() {
        tool = StartTool();
        WizardWindow* w = tool->Wizard();
        EXPECT_TRUE(w && UserDriver::WaitShown(w));
        return w;
    }
    // The geometry controls: heading, the three choices, the two pictures and their notes.
    static std::vector<QWidget*> Geometry(WizardWindow* w) {
        std::vector<QWidget*> out = {w->Label(QStringLiteral("CaptionGeometry")),
                                     w->Label(QStringLiteral("CaptionGeometryNote(0)")),
                                     w->Label(QStringLiteral("CaptionGeometryNote(1)"))};
        const DesignPage& d = *w->PageDesign;
        for (QWidget* l : d.Mode.LabelGeo) out.push_back(l);
        for (QWidget* i : d.Mode.ImageGeo) out.push_back(i);
        return out;
    }
    void ChooseMode(WizardWindow* w, int mode) {
        ASSERT_TRUE(UserDriver::Click(w->Controls.ComboAEQMode));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->GenericMenu->isVisible(); }, 2000));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(
            w->Context.Language.GetLangText(QStringLiteral("strCorrectionMode_%1").arg(mode))));
        ASSERT_EQ(w->DesignForm.AeqTypeParams.AeqMode, mode);
    }

    std::unique_ptr<EqWizardApp> tool;
};

TEST_F(WelcomeTest, ShowsTitleModeIntroductionAndTheGeometryInModeOne) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->PageDesign, nullptr);
    ASSERT_EQ(w->Navigation.CurrentPage, 0);
    ASSERT_EQ(w->DesignForm.AeqTypeParams.AeqMode, 0);

    std::vector<QWidget*> always = {
        w->Label(QStringLiteral("LabelTitle")), w->Label(QStringLiteral("CaptionMode")),
        w->Controls.ComboAEQMode, w->Label(QStringLiteral("CaptionWelcomeNote"))};
    for (int i = 0; i < 10; ++i)
        always.push_back(w->Label(QStringLiteral("CaptionIntroLine(%1)").arg(i)));
    for (QWidget* c : always) EXPECT_TRUE(UserDriver::Reachable(c));
    EXPECT_EQ(UserDriver::ShownText(w->Label(QStringLiteral("LabelTitle"))),
              w->Context.Language.GetLangText(QStringLiteral("StrInfoPage_0")));
    for (QWidget* c : Geometry(w))
        EXPECT_FALSE(c->isVisible()) << UserDriver::Describe(c).toStdString();
    EXPECT_TRUE(UserDriver::Sweep(w));
    // The introduction's last line names the button that begins the work, and a click on the
    // button of that caption shows the measure page.
    const QString begin = UserDriver::ShownText(w->Label(QStringLiteral("CaptionIntroLine(9)")));
    FlatPushButton* named = nullptr;
    for (FlatPushButton* b : w->Controls.BtnSelPage)
        if (begin.contains(QLatin1Char(' ') + UserDriver::ShownText(b) + QLatin1Char(' '))) named = b;
    ASSERT_EQ(named, w->Controls.BtnSelPage[1]) << begin.toStdString();

    // Mode 1: the geometry shows, and the window is laid out for it.
    const qint64 layouts = w->Layout.PlotResizeCalls;
    ChooseMode(w, 1);
    EXPECT_GT(w->Layout.PlotResizeCalls, layouts);
    for (QWidget* c : always) EXPECT_TRUE(UserDriver::Reachable(c));
    for (QWidget* c : Geometry(w)) EXPECT_TRUE(UserDriver::Reachable(c));
    EXPECT_TRUE(UserDriver::Sweep(w));

    // A geometry chosen by a click: its label lit, its pictures shown.
    const DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(UserDriver::Click(d.Mode.LabelGeo[2]));
    EXPECT_EQ(d.Mode.Geometry, 2);
    EXPECT_EQ(d.Mode.ImageGeo[0]->property("picture").toInt(), 2);
    EXPECT_EQ(d.Mode.ImageGeo[1]->property("picture").toInt(), 1);
    ASSERT_TRUE(UserDriver::Click(d.Mode.LabelGeo[0]));
    EXPECT_EQ(d.Mode.ImageGeo[0]->property("picture").toInt(), 0);
    EXPECT_EQ(d.Mode.ImageGeo[1]->property("picture").toInt(), 0);

    // Back to mode 0: the geometry goes again.
    ChooseMode(w, 0);
    for (QWidget* c : Geometry(w))
        EXPECT_FALSE(c->isVisible()) << UserDriver::Describe(c).toStdString();
    for (QWidget* c : always) EXPECT_TRUE(UserDriver::Reachable(c));
    ASSERT_TRUE(UserDriver::Click(named));
    EXPECT_EQ(w->Navigation.CurrentPage, 1);
}

}  // namespace
