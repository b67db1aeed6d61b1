// The running tool's toolbar as a user meets it at the size the tool gives itself: every command
// button shows its picture and tooltip at its own place on every page and opens what it names;
// the upload button and the session box show on the design page only.
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/plotsettingsdialog.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/testsupport/userdriver.h"

namespace {

using namespace ToolTest;

class ToolbarTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        tool.reset();
        TestSupport::MessageBoxes().Clear();
        ToolFolderTest::TearDown();
    }
    WizardWindow* Start(qint16 language = 0) {
        HandOverTest::Device d;
        d.Slot = kSlot;
        d.Channel = 5;
        d.Name = QStringLiteral("Amp1");
        d.Port = server->Port;
        d.Language = language;
        EXPECT_TRUE(HandOverTest::Write(HandOver(), d));
        tool = std::make_unique<EqWizardApp>([](int) {});
        EXPECT_TRUE(
            tool->Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
        WizardWindow* w = tool->Wizard();
        EXPECT_TRUE(w && UserDriver::WaitShown(w));
        return w;
    }
    static QLabel* Button(WizardWindow* w, const char* name) {
        return w->Image(QString::fromLatin1(name));
    }
    // Opens the dialog of the named toolbar button and hands it to check; Escape closes it after.
    void OpenDialogOf(WizardWindow* w, const char* name,
                      const std::function<void(QWidget*)>& check) {
        bool opened = false;
        UserDriver::WhenModal([&](QWidget* dialog) {
            opened = true;
            check(dialog);
            if (dialog->isVisible()) {
                EXPECT_TRUE(UserDriver::Key(dialog, Qt::Key_Escape));
            }
        });
        EXPECT_TRUE(UserDriver::Click(Button(w, name)));
        EXPECT_TRUE(opened) << name << " opened no dialog";
    }

    std::unique_ptr<EqWizardApp> tool;
};

TEST_F(ToolbarTest, EveryButtonShowsItsPictureAndTooltipApartOnEveryPage) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    const char* const commands[] = {"ToolbarSaveInSession", "ToolbarNewSession", "ToolbarSettings",
                                    "ToolbarSaveProject", "ToolbarLoadProject"};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(QStringLiteral("page %1").arg(page).toStdString());
        if (page > 0) {
            ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSelPage[std::size_t(page)]));
        }
        ASSERT_EQ(w->Navigation.CurrentPage, page);
        EXPECT_TRUE(UserDriver::Sweep(w));
        std::vector<QWidget*> shown;
        for (const char* name : commands) {
            QLabel* b = Button(w, name);
            EXPECT_TRUE(UserDriver::Reachable(b));
            EXPECT_FALSE(b->pixmap().isNull()) << name;
            EXPECT_FALSE(b->toolTip().isEmpty()) << name;
            shown.push_back(b);
        }
        // Upload and session box: the design page only.
        const bool design = page == 2;
        EXPECT_EQ(Button(w, "ToolbarUpload")->isVisible(), design);
        EXPECT_EQ(w->Controls.ComboLabelSession->isVisible(), design);
        if (design) {
            EXPECT_TRUE(UserDriver::Reachable(Button(w, "ToolbarUpload")));
            EXPECT_FALSE(Button(w, "ToolbarUpload")->pixmap().isNull());
            EXPECT_TRUE(UserDriver::Reachable(w->Controls.ComboLabelSession));
            EXPECT_TRUE(UserDriver::Reachable(w->Label(QStringLiteral("CaptionToolbarSession"))));
            shown.push_back(Button(w, "ToolbarUpload"));
            shown.push_back(w->Controls.ComboLabelSession);
        }
        for (FlatPushButton* b : w->Controls.BtnSelPage) {
            EXPECT_TRUE(UserDriver::Reachable(b));
            shown.push_back(b);
        }
        for (int v = 0; v < 3 && page > 0; ++v) {
            QLabel* view = w->Image(QStringLiteral("ImagePlotView(%1)").arg(v));
            EXPECT_TRUE(UserDriver::Reachable(view));
            shown.push_back(view);
        }
        // No two toolbar controls share a pixel.
        for (std::size_t a = 0; a < shown.size(); ++a)
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                const QRect ra(shown[a]->mapTo(w, QPoint(0, 0)), shown[a]->size());
                const QRect rb(shown[b]->mapTo(w, QPoint(0, 0)), shown[b]->size());
                EXPECT_FALSE(ra.intersects(rb))
                    << UserDriver::Describe(shown[a]).toStdString() << " / "
                    << UserDriver::Describe(shown[b]).toStdString();
            }
    }
}

TEST_F(ToolbarTest, InChineseTheTooltipsAreChineseAndEveryPageSweepsClean) {
    WizardWindow* w = Start(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Button(w, "ToolbarSaveInSession")->toolTip(), QString::fromUtf8("在会话中保存 AEQ"));
    EXPECT_EQ(Button(w, "ToolbarSaveProject")->toolTip(), QString::fromUtf8("保存 AEQ 工程"));
    EXPECT_EQ(Button(w, "ToolbarSettings")->toolTip(), QString::fromUtf8("设置"));
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(QStringLiteral("page %1").arg(page).toStdString());
        if (page > 0) {
            ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSelPage[std::size_t(page)]));
        }
        EXPECT_TRUE(UserDriver::Sweep(w));
    }
}

TEST_F(ToolbarTest, EachButtonOpensWhatItNames) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);

    // New session: the name entry makes the session, which becomes the current one.
    OpenDialogOf(w, "ToolbarNewSession", [&](QWidget* dialog) {
        auto* entry = qobject_cast<NameEntryDialog*>(dialog);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Mode(), 2);
        ASSERT_TRUE(UserDriver::Type(entry->TextName, QStringLiteral("Stage"), false));
        ASSERT_TRUE(UserDriver::Click(entry->BtnSave));
    });
    EXPECT_TRUE(QDir(home.filePath("AEQ/Sessions/Stage")).exists());
    EXPECT_EQ(w->SessionFolders.CurrentSessionName, "Stage");

    // Store in the session and new project (refused while the engine computes): the name entry
    // in its mode.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->TimerProcessing.isActive(); }, 10000));
    for (const auto& [button, mode] :
         {std::pair{"ToolbarSaveInSession", 3}, std::pair{"ToolbarSaveProject", 6}}) {
        SCOPED_TRACE(button);
        OpenDialogOf(w, button, [mode = mode](QWidget* dialog) {
            auto* entry = qobject_cast<NameEntryDialog*>(dialog);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->Mode(), mode);
        });
    }
    // Settings: the colour and trace dialog.
    OpenDialogOf(w, "ToolbarSettings", [](QWidget* dialog) {
        EXPECT_NE(qobject_cast<PlotSettingsDialog*>(dialog), nullptr);
    });

    // Projects: without a project a message, with one the list of projects below the button.
    ASSERT_TRUE(UserDriver::Click(Button(w, "ToolbarLoadProject")));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              w->Context.Language.GetLangText(QStringLiteral("StrMsgBox_6")));
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Project/Hall"));
    ASSERT_TRUE(UserDriver::Click(Button(w, "ToolbarLoadProject")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->Projects.MenuODM && w->Projects.MenuODM->isVisible(); }, 2000));
    QStringList listed;
    for (const QAction* a : w->Projects.MenuODM->actions())
        if (a->isVisible()) listed << a->text();
    EXPECT_EQ(listed, QStringList{"Hall"});
    w->Projects.MenuODM->close();

    // Design page: the session box lists the sessions; the upload asks rackpilot or says why not.
    ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSelPage[2]));
    ASSERT_TRUE(UserDriver::Click(w->Controls.ComboLabelSession));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->SessionBox.SessionMenu->isVisible(); }, 2000));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Stage")));
    EXPECT_EQ(w->Controls.ComboLabelSession->MyCaption, "Stage");
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->TimerProcessing.isActive(); }, 10000));
    const int before = server->Requests;
    ASSERT_TRUE(UserDriver::Click(Button(w, "ToolbarUpload")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return server->Requests > before || !TestSupport::MessageBoxes().Shown().empty(); },
        5000));
}

// New session works on every page, the first one included: the name entry makes the folder and
// the session is current in the toolbar's box; on the listen page its panel shows it, empty.
TEST_F(ToolbarTest, NewSessionFromEveryPage) {
    WizardWindow* w = Start();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(QDir(home.filePath("AEQ/Sessions")).exists() &&
                 !QDir(home.filePath("AEQ/Sessions")).isEmpty());
    for (int page : {1, 2, 3, 0}) {
        SCOPED_TRACE(page);
        // A design still computing when the listen page opens auto-saves its correction into
        // the session current when it ends: here it ends before.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->TimerProcessing.isActive(); }, 10000));
        ASSERT_TRUE(ShowPage(w, page));
        const QString name = QStringLiteral("Room%1").arg(page);
        OpenDialogOf(w, "ToolbarNewSession", [&](QWidget* dialog) {
            auto* entry = qobject_cast<NameEntryDialog*>(dialog);
            ASSERT_NE(entry, nullptr);
            ASSERT_TRUE(UserDriver::Type(entry->TextName, name, false));
            ASSERT_TRUE(UserDriver::Click(entry->BtnSave));
        });
        EXPECT_TRUE(QDir(home.filePath("AEQ/Sessions/" + name)).exists());
        EXPECT_EQ(w->SessionFolders.CurrentSessionName, name);
        EXPECT_EQ(w->Controls.ComboLabelSession->MyCaption, name);
        if (page == 3) {
            EXPECT_EQ(w->Controls.ComboSession->MyCaption, name);
            EXPECT_FALSE(w->Listen.ListenLoaded);
            EXPECT_FALSE(w->GridTabSession->isVisible());
        }
    }
    // The toolbar's box lists every one of them.
    ASSERT_TRUE(ShowPage(w, 2));
    ASSERT_TRUE(UserDriver::Click(w->Controls.ComboLabelSession));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->SessionBox.SessionMenu->isVisible(); }, 2000));
    QStringList listed;
    for (const QAction* a : w->SessionBox.SessionMenu->actions()) listed << a->text();
    for (const char* name : {"Room0", "Room1", "Room2", "Room3"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(name))) << name;
    w->SessionBox.SessionMenu->close();
}

}  // namespace
