// The running tool's fixed side panels: the audio-interface panels of the measure and listen
// pages, the measure and import/export panels and the design page's device panel hold their
// controls below the title row, each visible on its open panel and none over another; the
// driver chooser still opens its menu from its panel; without a chosen interface the measure
// buttons say what to choose, under their own names.
#include <QLabel>
#include <QMenu>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/measure/measurepage.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace ToolTest;

class AsioPanelsTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        tool = StartTool();
        ASSERT_FALSE(HasFailure());
        w = tool->Wizard();
        ASSERT_TRUE(Exposed(w));
    }
    void TearDown() override {
        tool.reset();
        ToolFolderTest::TearDown();
    }
    // Shows page and opens panel of its stack by a click on the panel's icon when closed.
    void ShowOpen(int page, int panel) { ASSERT_TRUE(OpenPanel(w, page, panel)); }

    std::unique_ptr<EqWizardApp> tool;
    WizardWindow* w = nullptr;
};

TEST_F(AsioPanelsTest, ControlsSitInsideTheirOpenPanelsBelowTheTitleWithoutOverlap) {
    struct Panel {
        const char* name;
        int page, index;
        QWidget* frame;
        std::vector<QWidget*> controls;
    };
    const auto label = [this](const char* n) -> QWidget* { return w->Label(n); };
    const Panel panels[] = {
        {"measure: audio interface",
         1,
         0,
         w->Stacks.FrameParamMeasure[0],
         {label("CaptionMeasureAsioCard"), w->Controls.ComboAsio[0],
          label("CaptionMeasureMicInput"), w->Controls.ComboAsio[1],
          label("CaptionMeasureLineOutput"), w->Controls.ComboAsio[2], w->Controls.BtnCtrlPnl[0]}},
        {"measure: measure",
         1,
         1,
         w->Stacks.FrameParamMeasure[1],
         {w->Controls.BtnAsio[0], w->Controls.BtnAsio[1]}},
        {"measure: import/export",
         1,
         2,
         w->Stacks.FrameParamMeasure[2],
         {w->Image("ImageImportIr"), w->Image("ImageExportIr"), label("LabelImportExportIR")}},
        {"design: device",
         2,
         0,
         w->Stacks.FrameParam[0],
         {label("CaptionChannel"), w->Controls.ComboLabelChannel, label("CaptionIirMax"),
          w->Controls.ComboLabelIIRMax, label("CaptionFirMax"), w->Controls.ComboLabelFIRMax}},
        {"listen: audio interface",
         3,
         0,
         w->Stacks.FrameParamListen[0],
         {label("CaptionListenAsioCard"), w->Controls.ComboAsio[3], label("CaptionListenMicInput"),
          w->Controls.ComboAsio[4], label("CaptionListenLineOutput"), w->Controls.ComboAsio[5],
          w->Controls.BtnCtrlPnl[1]}},
    };
    const int titleRow = UiLayout::Px(240);
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        ShowOpen(p.page, p.index);
        ASSERT_TRUE(p.frame->isVisible());
        // Each is in view and within reach (a read-out with nothing to show yet aside).
        for (QWidget* c : p.controls) {
            const auto* l = qobject_cast<QLabel*>(c);
            if (!l || !l->text().isEmpty() || !l->pixmap().isNull()) {
                EXPECT_TRUE(UserDriver::Reachable(c));
            }
        }
        const QRect content = p.frame->rect().adjusted(0, titleRow, 0, 0);
        for (std::size_t i = 0; i < p.controls.size(); ++i) {
            QWidget* c = p.controls[i];
            SCOPED_TRACE(i);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->parentWidget(), p.frame);
            EXPECT_TRUE(c->isVisible());
            EXPECT_TRUE(content.contains(c->geometry()))
                << c->geometry().y() << " " << c->geometry().bottom() << " in " << content.y()
                << ".." << content.bottom();
            for (std::size_t k = 0; k < i; ++k)
                EXPECT_FALSE(c->geometry().intersects(p.controls[k]->geometry())) << k;
        }
    }

    // The driver chooser, re-parented into its panel, still opens the driver list below itself.
    ShowOpen(1, 0);
    QMenu* menu = w->PageMeasure->MenuAsio;
    ASSERT_TRUE(UserDriver::Click(w->Controls.ComboAsio[0]));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    EXPECT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->pos(),
              w->Controls.ComboAsio[0]->mapToGlobal(QPoint(0, w->Controls.ComboAsio[0]->height())));
    menu->hide();
}

// No sound card chosen (a first start): each measure button tells what to choose, under the
// name of what it was asked to do, opens nothing and ends unlit.
TEST_F(AsioPanelsTest, WithoutAChosenInterfaceEachMeasureButtonSaysWhatToChoose) {
    ASSERT_FALSE(w->Audio.Complete());
    ShowOpen(1, 1);
    const struct {
        int button;
        const char* title;
    } kCases[] = {{0, "Measure"}, {1, "Mic test"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.title);
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(UserDriver::Click(w->Controls.BtnAsio[std::size_t(c.button)]));
        const auto& shown = TestSupport::MessageBoxes().Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Text.toStdString(),
                  "Choose the sound card, its mic input and its line output first");
        EXPECT_EQ(shown[0].Title.toStdString(), c.title);
        EXPECT_EQ(w->Controls.BtnAsio[std::size_t(c.button)]->Status(), 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    TestSupport::MessageBoxes().Clear();
}

}  // namespace
