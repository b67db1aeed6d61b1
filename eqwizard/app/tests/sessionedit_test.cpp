// The session panel's EDIT: a stored correction loaded into the design page, a hostile one
// refused with nothing changed, and the file listened to after a project load.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <functional>

#include "eqwizard/app/tests/sessionpanelfixture.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/measure/listenfileinfo.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/tracetables.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/aeqprojectfile.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/twips.h"
#include "platform/vbnum.h"

namespace {
using namespace ToolTest;

// EDIT loads the loaded file into the design page and switches to it.
TEST_F(SessionPanelTest, EditSwitchesToTheDesignPageWithTheStoredRows) {
    DesignPage& page = *w->PageDesign;
    ASSERT_TRUE(OpenPanel(w, 2, 3));
    ASSERT_TRUE(TypeRow(w, page.Target.GridTargetSeg, 0, {"200", "2000", "-2"}));
    const GridRows stored = page.Rows.TargetSegRows;
    ASSERT_EQ(stored.LastRow, 0);
    Store("S1", "a", 0);
    ASSERT_TRUE(TypeRow(w, page.Target.GridTargetSeg, 0, {"300", "4000", "3"}));
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    ClickRow("a");

    // "No" keeps the listen page.
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
    Press(kEdit);
    EXPECT_EQ(w->Navigation.CurrentPage, 3);
    Press(kEdit);
    EXPECT_EQ(w->Navigation.CurrentPage, 2);
    EXPECT_TRUE(w->PageFrame(2)->isVisible());
    const GridRows& now = page.Rows.TargetSegRows;
    ASSERT_EQ(now.LastRow, stored.LastRow);
    for (int i = 0; i <= now.LastRow; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(now.Rows[std::size_t(i)].Col1, stored.Rows[std::size_t(i)].Col1);
        EXPECT_EQ(now.Rows[std::size_t(i)].Col2, stored.Rows[std::size_t(i)].Col2);
        EXPECT_EQ(now.Rows[std::size_t(i)].Col3, stored.Rows[std::size_t(i)].Col3);
    }
}

// EDIT of a stored correction that holds a value no control takes (a NaN boost) or a response
// the engine refuses (a phase of 1e308 degrees): after its question, a message naming the file
// and why; the listen page stays, and the design page, the engine and Ir.tmp keep what they had.
TEST_F(SessionPanelTest, EditOfAHostileStoredCorrectionIsRefusedAndChangesNothing) {
    DesignPage& page = *w->PageDesign;
    ASSERT_TRUE(OpenPanel(w, 2, 3));
    ASSERT_TRUE(TypeRow(w, page.Target.GridTargetSeg, 0, {"300", "4000", "3"}));
    struct Case {
        const char* name;
        std::function<void(AeqProjectFile::AeqProject&)> change;
        const char* why;
    };
    const Case kCases[] = {
        {"boost", [](AeqProjectFile::AeqProject& p) { p.Design.Mode.MaxBoostDb = std::nan(""); },
         "maximum boost"},
        {"phase", [](AeqProjectFile::AeqProject& p) { p.IrResp2[10] = 1e308; }, "phases"},
    };
    for (const Case& c : kCases) {
        Store("S1", c.name, 0);
        const QString path = Sessions() + "/S1/" + c.name + ".aeq";
        const auto stored = Platform::ReadWholeFile(path);
        ASSERT_TRUE(stored);
        auto p = AeqProjectFile::Decode(*stored);
        ASSERT_TRUE(p);
        c.change(*p);
        const auto hostile = AeqProjectFile::Encode(*p);
        ASSERT_TRUE(hostile && Platform::SaveWholeFile(path, *hostile));
    }
    ASSERT_TRUE(TypeRow(w, page.Target.GridTargetSeg, 0, {"500", "5000", "1"}));  // not what was stored
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    const QString irTmp = w->Context.TmpFolder() + "/Ir.tmp";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ClickRow(c.name);
        ASSERT_TRUE(w->Listen.ListenLoaded);
        ASSERT_EQ(w->Listen.ListenFile, c.name);
        const auto tmpBefore = Platform::ReadWholeFile(irTmp);
        const Platform::AeqInputs in = tool->Engine()->Inputs();
        const QString boost = page.Fir.TextBoost->text();
        TestSupport::MessageBoxes().Clear();
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);  // "Edit ... continue?"
        Press(kEdit);
        const auto shown = Texts();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_TRUE(shown[1].contains(QString(c.name) + ".aeq")) << shown[1].toStdString();
        EXPECT_TRUE(shown[1].contains(c.why)) << shown[1].toStdString();
        EXPECT_EQ(w->Navigation.CurrentPage, 3);
        EXPECT_EQ(Platform::ReadWholeFile(irTmp), tmpBefore);
        EXPECT_EQ(tool->Engine()->Inputs().ir, in.ir);
        EXPECT_EQ(tool->Engine()->Inputs().maxBoostDb, in.maxBoostDb);
        EXPECT_EQ(page.Rows.TargetSegRows.Rows[0].Col1, "500");
        EXPECT_EQ(page.Fir.TextBoost->text(), boost);
    }
}

// EDIT takes the file loaded for listening, also when a project was loaded after it.
TEST_F(SessionPanelTest, EditAfterAProjectLoadEditsTheListenedFile) {
    DesignPage& page = *w->PageDesign;
    const auto rows = [&page] {
        const GridRows& r = page.Rows.TargetSegRows;
        QStringList out;
        for (int i = 0; i <= r.LastRow; ++i)
            out << r.Rows[std::size_t(i)].Col1 + "/" + r.Rows[std::size_t(i)].Col2 + "/" +
                       r.Rows[std::size_t(i)].Col3;
        return out.join(' ').toStdString();
    };
    ASSERT_TRUE(OpenPanel(w, 2, 3));
    ASSERT_TRUE(TypeRow(w, page.Target.GridTargetSeg, 0, {"200", "2000", "-2"}));
    const std::string listened = rows();
    Store("S1", "a", 0);
    ASSERT_TRUE(TypeRow(w, page.Target.GridTargetSeg, 0, {"300", "4000", "3"}));
    const std::string project = rows();
    ASSERT_NE(project, listened);
    StoreProject("P");
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    ClickRow("a");

    // The project from the toolbar's project list, on the listen page.
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarLoadProject"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->Projects.MenuODM && w->Projects.MenuODM->isVisible(); }, 2000));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("P")));
    EXPECT_EQ(rows(), project);
    EXPECT_EQ(w->Navigation.CurrentPage, 3);
    EXPECT_EQ(w->Listen.ListenFile, "a");

    TestSupport::MessageBoxes().Clear();
    Press(kEdit);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains(" a AEQ."));
    EXPECT_EQ(w->Navigation.CurrentPage, 2);
    EXPECT_EQ(rows(), listened);
}

}  // namespace
