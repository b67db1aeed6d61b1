// The whole tool as main() builds it: EqWizardApp in this process and the real eqwizard program
// in a temporary <folder>/Bin, against a bridge server holding the launch token, with hand-over
// files from rackpilot's own writer.
#include <QLineEdit>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "eqwizard/engine/aeqengine.h"

namespace {

using namespace ToolTest;

TEST_F(ToolFolderTest, StartsSignsInAnswersNoticesAndSavesWhenRackpilotGoesAway) {
    ASSERT_TRUE(WriteHandOver());
    std::vector<int> ended;
    EqWizardApp tool([&](int code) { ended.push_back(code); });
    ASSERT_TRUE(tool.Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));

    EXPECT_TRUE(QTest::qWaitFor([&] { return server->Connected == 1; }, 5000));
    EXPECT_EQ(tool.Client()->Address().DeviceSlot,
              kSlot);  // the file's device, not the command line's 12
    EXPECT_FALSE(QFile::exists(HandOver()));
    ASSERT_NE(tool.Wizard(), nullptr);
    EXPECT_EQ(tool.Wizard()->windowTitle(), "AEQ: Amp1 - IP:10.0.0.7 - CH-2");

    // A change notice is acted upon once, at the next tick.
    QSignalSpy changes(tool.Wizard(), &WizardWindow::DeviceChanged);
    ASSERT_TRUE(WriteHandOver(QStringLiteral("Amp2")));
    ASSERT_TRUE(SendChangeNotice(0x02));
    EXPECT_FALSE(QFile::exists(HandOver()));
    EXPECT_EQ(changes.count(), 0);
    tool.Wizard()->TimerMouseDisplay_Timer();
    tool.Wizard()->TimerMouseDisplay_Timer();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toBool(), false);
    EXPECT_EQ(changes[0][1].toBool(), true);
    EXPECT_EQ(tool.Wizard()->windowTitle(), "AEQ: Amp2 - IP:10.0.0.7 - CH-2");

    // rackpilot goes away: the state files are written and the tool ends.
    server.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.empty(); }, 5000));
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_TRUE(QFile::exists(home.filePath("AEQ/Tmp/Asio.tmp")));
    EXPECT_TRUE(QFile::exists(home.filePath("AEQ/Tmp/extra.tmp")));
    EXPECT_FALSE(tool.Client()->Connected());
}

// A later hand-over file in the other language: what the tool says from then on is in that
// language, the captions built at the start keep theirs.
TEST_F(ToolFolderTest, ALaterHandOverSwitchesTheMessagesButNotTheBuiltCaptions) {
    auto tool = StartReady();
    WizardWindow* w = tool->Wizard();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(ShowPage(w, 2));
    const LanguageTable english = LoadLanguageFile(QStringLiteral(EQWIZARD_DATA_DIR), 0);
    const LanguageTable chinese = LoadLanguageFile(QStringLiteral(EQWIZARD_DATA_DIR), 1);
    ASSERT_NE(english.GetLangText("StrMsgBox_21"), chinese.GetLangText("StrMsgBox_21"));
    EXPECT_EQ(w->Label(QStringLiteral("LabelTitle"))->text(), english.GetLangText("StrInfoPage_0"));

    ASSERT_TRUE(WriteHandOver(QStringLiteral("Amp1"), 1));
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(SendChangeNotice(0x02));  // the mode changed: the tool says so at its next tick
    w->TimerMouseDisplay_Timer();
    w->TimerMouseDisplay_Timer();
    const auto boxes = TestSupport::MessageBoxes().Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, chinese.GetLangText("StrMsgBox_21") + QStringLiteral("\r\n") +
                                 chinese.GetLangText("StrMsgBox_22"));
    EXPECT_EQ(w->Label(QStringLiteral("LabelTitle"))->text(), english.GetLangText("StrInfoPage_0"));
    EXPECT_EQ(w->Controls.BtnSession[4]->Caption(), english.GetLangText("StrSTORE"));
    EndTool(tool);
    TestSupport::MessageBoxes().Clear();
}

TEST_F(ToolFolderTest, DesignPageChangesReachTheEngine) {
    ASSERT_TRUE(WriteHandOver());
    EqWizardApp tool([](int) {});
    ASSERT_TRUE(tool.Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
    ASSERT_NE(tool.Wizard(), nullptr);
    DesignPage* page = tool.Wizard()->PageDesign.get();
    ASSERT_NE(page, nullptr);
    WizardWindow* w = tool.Wizard();
    ASSERT_TRUE(Exposed(w));
    Platform::AeqEngine* engine = tool.Engine();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->Busy(); }, 60000));
    ASSERT_TRUE(OpenPanel(w, 2, 1));  // the IR window panel holds the taper
    ASSERT_TRUE(OpenPanel(w, 2, 3));  // the target panel holds its level
    const quint64 before = engine->Generation();
    ASSERT_TRUE(UserDriver::Type(page->IrCut.TextTaper, QStringLiteral("37")));
    EXPECT_EQ(engine->Inputs().irCut.Taper, 35);
    EXPECT_EQ(tool.Wizard()->Controls.UpDownTaper->Value(), 7);
    EXPECT_EQ(engine->Generation(), before + 1);
    ASSERT_TRUE(UserDriver::Type(page->Target.TextTargetLevel, QStringLiteral("7.3")));
    EXPECT_EQ(engine->Inputs().target.Level, 7.5);
    EXPECT_EQ(engine->Generation(), before + 2);
}

// The page buttons switch pages: only the design page shows the upload button and the session
// frame; the listen page makes "Session1" when there is no session; the page shown ignores its
// own button.
TEST_F(ToolFolderTest, PageButtonsSwitchPagesAndTheListenPageMakesItsSession) {
    ASSERT_TRUE(WriteHandOver());
    EqWizardApp tool([](int) {});
    ASSERT_TRUE(tool.Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
    WizardWindow* w = tool.Wizard();
    ASSERT_TRUE(Exposed(w));
    const auto click = [&](int i) {
        ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSelPage[std::size_t(i)]));
    };
    const auto pageShown = [&](int page) {
        for (int i = 0; i < 4; ++i)
            if (w->PageFrame(i)->isVisible() != (i == page)) return false;
        return w->Navigation.CurrentPage == page;
    };
    click(2);
    EXPECT_TRUE(pageShown(2));
    EXPECT_TRUE(w->Image("ToolbarUpload")->isVisible());
    EXPECT_TRUE(w->FrameSession->isVisible());
    EXPECT_TRUE(w->Image("ImagePlotView(0)")->isVisible());
    click(1);
    EXPECT_TRUE(pageShown(1));
    EXPECT_FALSE(w->Image("ToolbarUpload")->isVisible());
    EXPECT_FALSE(w->FrameSession->isVisible());
    click(0);
    EXPECT_TRUE(pageShown(0));
    EXPECT_FALSE(w->Image("ImagePlotView(0)")->isVisible());
    click(0);
    EXPECT_TRUE(pageShown(0));

    const QString sessions = w->Context.AeqFolder + QStringLiteral("/Sessions");
    QDir(sessions).removeRecursively();
    w->SessionFolders.CurrentSessionName.clear();
    w->SessionBox.ListSessionsMenu();
    click(3);
    EXPECT_TRUE(pageShown(3));
    EXPECT_TRUE(QDir(sessions + QStringLiteral("/Session1")).exists());
    EXPECT_EQ(w->SessionFolders.CurrentSessionName, QStringLiteral("Session1"));
    EXPECT_EQ(w->Controls.BtnSelPage[3]->Caption(),
              w->Context.Language.GetLangText(QStringLiteral("StrIRTitleFrame_3")));
    w->close();
}

TEST_F(ToolFolderTest, RefusedStartsEndWithoutWindowOrConnection) {
    struct Case {
        const char* what;
        QStringList arguments;
        const char* folder;
        int word, value;  // patched into the hand-over file when word >= 0
    };
    const QString port = QString::number(server->Port);
    const Case kCases[] = {
        {"two blanks", {"eqwizard", "12", "", port}, "Bin", -1, 0},
        {"folder Tools/bin", {"eqwizard", "12", port}, "Tools/bin", -1, 0},
        {"negative channel", {"eqwizard", "12", port}, "Bin", 2, -1},
        {"device 0", {"eqwizard", "12", port}, "Bin", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteHandOver());
        if (c.word >= 0) PatchWord(c.word, qint16(c.value));
        std::vector<int> ended;
        EqWizardApp tool([&](int code) { ended.push_back(code); });
        EXPECT_FALSE(tool.Start(c.arguments, home.filePath(c.folder)));
        EXPECT_EQ(tool.Wizard(), nullptr);
        EXPECT_TRUE(ended.empty());
        EXPECT_TRUE(QFile::exists(HandOver()));
        QFile::remove(HandOver());
    }
    EXPECT_EQ(server->Connected, 0);
}

// The real program, copied into the folder and started as rackpilot starts it.
class ToolProcessTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        for (const char* folder : {"Bin", "Binaries/Bin", "Tools/bin"}) {
            ASSERT_TRUE(QDir(home.path()).mkpath(folder));
            const QString exe = home.filePath(QString::fromLatin1(folder) + "/eqwizard");
            ASSERT_TRUE(QFile::copy(QStringLiteral(EQWIZARD_EXE), exe));
            QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    // Starts folder/eqwizard with arguments and waits for its end; its exit code, or -1 when it
    // still runs after timeoutMs (it is then left running in tool).
    int Run(QProcess& tool, const QString& folder, const QStringList& arguments, int timeoutMs) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        tool.setProcessEnvironment(env);
        tool.start(home.filePath(folder + "/eqwizard"), arguments);
        if (!tool.waitForStarted(10000)) return -2;
        if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, timeoutMs))
            return -1;
        return tool.exitCode();
    }
};

TEST_F(ToolProcessTest, SignsInAsItsDeviceAndEndsWhenTheServerCloses) {
    ASSERT_TRUE(WriteHandOver());
    QProcess tool;
    ASSERT_EQ(Run(tool, "Bin", {"12", QString::number(server->Port)}, 0), -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->Connected == 1; }, 20000));
    EXPECT_FALSE(QFile::exists(HandOver()));
    server.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(home.filePath("AEQ/Tmp/Asio.tmp")));
}

// Any folder named Bin holds the tool, whatever the folders above it are called.
TEST_F(ToolProcessTest, SignsInFromABinBelowAFolderWhoseNameStartsWithBin) {
    ASSERT_TRUE(WriteHandOver());
    QProcess tool;
    ASSERT_EQ(Run(tool, "Binaries/Bin", {"12", QString::number(server->Port)}, 0), -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->Connected == 1; }, 20000));
    tool.kill();
    tool.waitForFinished(10000);
}

TEST_F(ToolProcessTest, BadStartsEndTheProcessWithoutConnecting) {
    const QString port = QString::number(server->Port);
    struct Case {
        const char* what;
        QStringList arguments;
        const char* folder;
        int word, value;
    };
    const Case kCases[] = {
        {"12  7000", {"12  " + port}, "Bin", -1, 0},
        {"folder Tools/bin", {"12", port}, "Tools/bin", -1, 0},
        {"negative channel", {"12", port}, "Bin", 2, -1},
        {"device 0", {"12", port}, "Bin", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteHandOver());
        if (c.word >= 0) PatchWord(c.word, qint16(c.value));
        QProcess tool;
        EXPECT_EQ(Run(tool, c.folder, c.arguments, 20000), 1);
        EXPECT_TRUE(tool.readAllStandardError().contains("eqwizard: not started: "));
        EXPECT_TRUE(QFile::exists(HandOver()));
        QFile::remove(HandOver());
    }
    EXPECT_EQ(server->Connected, 0);
    EXPECT_FALSE(QDir(home.filePath("AEQ/Tmp")).exists());
}

}  // namespace
