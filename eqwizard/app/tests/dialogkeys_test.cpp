// The tool's dialogs from the keyboard: in the name entry of every task (preset, session, stored
// correction, project) Escape closes the dialog with nothing written and the save button then
// saves.
#include <QDir>
#include <QFileInfo>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace ToolTest;

// Drives one table of cases through a running tool, each case giving a button that opens a name
// entry, a name to type and the path that saving must create. NameAndKey does the cancelled half
// and reports which stage failed; the test body then opens the same entry again and saves. The
// cases share one window and one home folder, so what one case saves is still there for the next.
class DialogKeysTest : public ReadyToolTest {
protected:
    // Clicks opener, types name into the name entry it opens and presses key there; true when
    // the key closed the dialog.
    static testing::AssertionResult NameAndKey(QWidget* opener, const QString& name, int key) {
        bool opened = false, closed = false;
        // The callback works while the dialog is up, so visibility is read right after the key
        // press, before anything else could close the dialog.
        auto r = UserDriver::ClickIntoDialog(opener, [&](QWidget* dialog) {
            auto* entry = qobject_cast<NameEntryDialog*>(dialog);
            if (!entry) return;
            opened = true;
            if (!UserDriver::Type(entry->TextName, name, false)) return;
            if (!UserDriver::Key(entry->TextName, key)) return;
            closed = !dialog->isVisible();
        });
        // A failed click is reported first, as both flags are still meaningless then.
        if (!r) return r;
        if (!opened) return testing::AssertionFailure() << "no name entry opened";
        if (!closed) return testing::AssertionFailure() << "the key left the dialog open";
        return testing::AssertionSuccess();
    }
};

TEST_F(DialogKeysTest, NameEntryTakesEscapeAsCancel) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(OpenPanel(w, 2, 5));  // post EQ
    ASSERT_TRUE(OpenPanel(w, 2, 3));  // target
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Target"));
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Post Target"));
    const auto toolbar = [w](const char* name) { return w->Image(QString::fromLatin1(name)); };
    struct Case {
        const char* task;
        int page;
        // A function rather than a pointer, so the widget is looked up at each click, after the
        // case's page is shown.
        std::function<QWidget*()> opener;
        const char* name;
        const char* written;  // what the save makes, below the program folder
    };
    // Order matters: "Take1.aeq" is expected inside the "Stage" folder that the case before it
    // creates.
    const Case cases[] = {
        {"target preset", 2, [w] { return w->Controls.LabelSaveTarget; }, "Hall",
         "AEQ/Target/Hall.txt"},
        {"post EQ preset", 2, [w] { return w->Controls.LabelSavePost; }, "Desk",
         "AEQ/Post Target/Desk.txt"},
        {"new session", 2, [&] { return toolbar("ToolbarNewSession"); }, "Stage",
         "AEQ/Sessions/Stage"},
        {"store in the session", 2, [&] { return toolbar("ToolbarSaveInSession"); }, "Take1",
         "AEQ/Sessions/Stage/Take1.aeq"},
        {"new project", 2, [&] { return toolbar("ToolbarSaveProject"); }, "Gig",
         "AEQ/Project/Gig/Gig.aeq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        ASSERT_TRUE(ShowPage(w, c.page));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->TimerProcessing.isActive(); }, 10000));
        // Cleared once per case, so the closing check for no messages covers both the Escape and
        // the save.
        TestSupport::MessageBoxes().Clear();
        const QString written = home.filePath(QString::fromLatin1(c.written));
        const QString name = QString::fromLatin1(c.name);
        EXPECT_TRUE(NameAndKey(c.opener(), name, Qt::Key_Escape));
        // Needs a path that no earlier case has made: AEQ/Target/Hall.txt must be absent here and
        // present after the save.
        EXPECT_FALSE(QFileInfo::exists(written));
        EXPECT_TRUE(UserDriver::ClickIntoDialog(c.opener(), [&](QWidget* dialog) {
            auto* entry = qobject_cast<NameEntryDialog*>(dialog);
            // A failed assertion here leaves only the callback; the loop goes on to the checks
            // below.
            ASSERT_NE(entry, nullptr);
            EXPECT_TRUE(UserDriver::Type(entry->TextName, name, false));
            EXPECT_TRUE(UserDriver::Click(entry->BtnSave));
            EXPECT_FALSE(dialog->isVisible());
        }));
        // True for a folder as well as a file, which the session case relies on.
        EXPECT_TRUE(QFileInfo::exists(written));
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    }
}

}  // namespace
