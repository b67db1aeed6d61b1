// The tool's shell as a user meets it in the window the tool opens: the mouse wheel over the
// listen page's session list, and the correction and smoothing grids' bandwidth and smoothing
// menus and the design plots' kind menu answering the control that opened them.
#include <QMenu>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "platform/twips.h"

namespace {

using namespace ToolTest;

class ShellUseTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        Start();
    }
    void TearDown() override {
        EndTool(tool);
        ToolFolderTest::TearDown();
    }
    void Start() {
        tool = StartTool();
        w = tool ? tool->Wizard() : nullptr;
        ASSERT_TRUE(Exposed(w));
    }
    // The pointer rests over c at px; true once two housekeeping ticks have followed it.
    testing::AssertionResult RestOver(QWidget* c, QPoint px) {
        auto r = UserDriver::Hover(c, px);
        if (!r) return r;
        const qint64 ticks = w->Pointer->PointerTicks;
        if (!QTest::qWaitFor([&] { return w->Pointer->PointerTicks > ticks + 1; }, 2000))
            return testing::AssertionFailure() << "no housekeeping tick";
        return testing::AssertionSuccess();
    }

    std::unique_ptr<EqWizardApp> tool;
    WizardWindow* w = nullptr;
};

// A session of seven corrections: over its list the wheel moves the list one row a notch.
TEST_F(ShellUseTest, WheelOverALongSessionListScrollsTheList) {
    const QString folder = w->Context.AeqFolder + QStringLiteral("/Sessions/Room");
    ASSERT_TRUE(QDir().mkpath(folder));
    SessionStore::StoreInputs in = w->Store.CurrentStoreInputs();
    in.CorrectionType = in.Project.Design.Mode.CorrectionType = 1;
    in.Correction = {};
    in.Correction.IirFreq = {1000};
    in.Correction.IirQCode = {20};
    in.Correction.IirGainCode = {24};
    QString why;
    for (int i = 1; i <= 7; ++i)
        ASSERT_TRUE(SessionStore::StoreAeq(folder + QStringLiteral("/take%1").arg(i), in, &why))
            << why.toStdString();
    // The next start lists the session; the user chooses it on the listen page.
    EndTool(tool);
    Start();
    ASSERT_TRUE(ShowPage(w, 3));
    ASSERT_TRUE(OpenPanel(w, 3, 1));
    ASSERT_TRUE(UserDriver::Click(w->Controls.ComboSession));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Room")));
    GridTabFile* list = w->GridTabSession;
    ASSERT_GE(list->LastIndex(), 6);
    ASSERT_FALSE(list->ScrollBar()->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Intake.PlotsReadoutReady; }, 60000));

    const QPoint over(Platform::TwipsToPx(600), Platform::TwipsToPx(700));
    ASSERT_TRUE(RestOver(list, over));
    EXPECT_TRUE(w->Pointer->WheelOnGridTabSession);
    EXPECT_FALSE(w->Pointer->WheelOnPanels);
    const qint32 row = list->ScrollBar()->ScrollValue();
    ASSERT_LT(row, list->ScrollBar()->ScrollMax());
    ASSERT_TRUE(UserDriver::Wheel(list, -1, over));
    EXPECT_EQ(list->ScrollBar()->ScrollValue(), row + 1);
    ASSERT_TRUE(UserDriver::Wheel(list, 1, over));
    EXPECT_EQ(list->ScrollBar()->ScrollValue(), row);
}

// Each bandwidth or smoothing choice lands in the row of the grid whose cell opened the menu,
// the magnitude or the phase grid, and in no other grid.
TEST_F(ShellUseTest, GridMenusAnswerTheGridThatOpenedThem) {
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(OpenDesignPanels(w));
    if (!w->DesignForm.AeqTypeParams.PhaseCorr->Enabled) {
        ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelOptionCorr[1]));
    }
    ASSERT_TRUE(w->PanelLayout.FramePhase->isVisible());
    for (GridTab* g : {d.CorrBands.GridAEQMagn, d.CorrBands.GridAEQPhase})
        if (g->RowsInUse() == 0 || g->CellText(0, 1).isEmpty()) {
            ASSERT_TRUE(TypeRow(w, g, 0, {"2000", nullptr, "50"}));
        }
    struct Case {
        GridTab* grid;
        GridTab* other;
        int column;
        QString first, second;  // the item chosen (the second when the first is shown)
    };
    const Case kCases[] = {
        {d.CorrBands.GridAEQMagn, d.CorrBands.GridAEQPhase, 2, "1/3", "1/6"},
        {d.CorrBands.GridAEQPhase, d.CorrBands.GridAEQMagn, 2, "1/3", "1/6"},
        {d.Smoothing.GridSmoothMagn, d.Smoothing.GridSmoothPhase, 3, "1/12", "1/24"},
        {d.Smoothing.GridSmoothPhase, d.Smoothing.GridSmoothMagn, 3, "1/12", "1/24"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.grid->objectName().toStdString());
        ASSERT_GE(c.grid->RowsInUse(), 1);
        const QString chosen = c.grid->CellText(0, c.column) == c.first ? c.second : c.first;
        const QString otherBefore = c.other->CellText(0, c.column);
        ASSERT_TRUE(UserDriver::Click(c.grid->Cell(0, c.column)));
        QMenu* menu = c.column == 2 ? w->BWCorrMenu : w->SmothingOctMenu;
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(c.column == 2 ? chosen + QStringLiteral(" Oct")
                                                             : chosen));
        EXPECT_EQ(c.grid->CellText(0, c.column), chosen);
        EXPECT_EQ(c.other->CellText(0, c.column), otherBefore);
    }
}

// The session menu marks the current session whichever box opens it, also after the other box
// chose another session.
TEST_F(ShellUseTest, SessionMenuMarksTheCurrentSessionFromEitherBox) {
    for (const char* name : {"Hall", "Room"})
        ASSERT_TRUE(QDir().mkpath(w->Context.AeqFolder + QStringLiteral("/Sessions/") +
                                  QString::fromLatin1(name)));
    EndTool(tool);
    Start();
    const auto marked = [this] {
        QStringList out;
        for (QAction* a : w->SessionBox.SessionMenu->actions())
            if (a->isChecked()) out << a->text();
        return out;
    };
    const auto fromToolbar = [&](const QString& choose) {
        EXPECT_TRUE(ShowPage(w, 2));
        EXPECT_TRUE(UserDriver::Click(w->Controls.ComboLabelSession));
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->SessionBox.SessionMenu->isVisible(); }, 2000));
        const QStringList shown = marked();
        EXPECT_TRUE(UserDriver::ChooseMenuItem(choose));
        return shown;
    };
    EXPECT_EQ(fromToolbar(QStringLiteral("Hall")), QStringList{QStringLiteral("Hall")});

    ASSERT_TRUE(OpenPanel(w, 3, 1));
    ASSERT_TRUE(UserDriver::Click(w->Controls.ComboSession));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->SessionBox.SessionMenu->isVisible(); }, 2000));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("Hall")});
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Room")));

    EXPECT_EQ(w->Controls.ComboLabelSession->MyCaption, QStringLiteral("Room"));
    EXPECT_EQ(fromToolbar(QStringLiteral("Room")), QStringList{QStringLiteral("Room")});
}

// A kind chosen from a design plot's caption menu changes that plot and no other.
TEST_F(ShellUseTest, PlotKindMenuAnswersThePlotThatOpenedIt) {
    ASSERT_TRUE(ShowPage(w, 2));
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImagePlotView(2)"))));
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::array<qint16, 3> kinds{};
        for (std::size_t k = 0; k < 3; ++k) kinds[k] = w->DesignPlots[k]->PlotTypeIndex();
        const qint16 chosen = kinds[i] == 1 ? 2 : 1;
        const QString name = w->DesignPlots[i]->Language().PlotTypeNames[std::size_t(chosen)];
        UserDriver::WhenPopup([&](QWidget*) { EXPECT_TRUE(UserDriver::ChooseMenuItem(name)); });
        ASSERT_TRUE(UserDriver::Click(w->DesignPlots[i]->LabelPlotType()));
        kinds[i] = chosen;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(w->DesignPlots[k]->PlotTypeIndex(), kinds[k]) << k;
        EXPECT_EQ(w->DesignPlots[i]->LabelPlotTypeFix()->text(), name);
    }
}

}  // namespace
