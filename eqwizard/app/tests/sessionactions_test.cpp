// The session panel's file actions by real clicks against a bridge server that records the
// frames: a double click or the toolbar storing a correction in the device and the device's mark
// following it, delete and rename of files and sessions, and names that would reach outside AEQ
// refused.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <complex>

#include "eqwizard/app/tests/sessionpanelfixture.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/measure/listenfileinfo.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/tracetables.h"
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

// Double click stores the file into the device: ready query, lock query, the band, then the
// file is the device's AEQ and the verify buttons show. Deleting it, or renaming it, clears the
// mark.
TEST_F(SessionPanelTest, DoubleClickStoresAndDeleteOrRenameOfTheStoredFileClearsTheMark) {
    Store("S1", "a", 0);
    Store("S1", "b", 3);
    {
        QFile bad(Sessions() + "/S1/bad.aeq");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a stored correction");
    }
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    ClearSent();
    DoubleClickRow("a");
    // Ready query 32, lock query 36 for channel 5, then the band of command 33: 1000 Hz, Q code
    // 20, gain code 24.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"05 46 20 00 00 00", "05 46 24 00 00 05",
                                                "05 46 21 00 05 00 00 03 E8 14 18"}));
    EXPECT_EQ(w->PlotState.CurrentAeqSession, "S1");
    EXPECT_EQ(w->PlotState.CurrentAeqFile, "a");
    EXPECT_TRUE(w->Listen.ListenFileInDevice);
    EXPECT_TRUE(w->Controls.BtnAsio[2]->isVisible());

    // A file that does not read loads nothing, and nothing is stored under its name: the
    // correction loaded before never goes out as this file.
    ClickRow("bad");
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_FALSE(w->Listen.ListenLoaded);
    ClearSent();
    Press(kStore);
    ASSERT_TRUE(UserDriver::DoubleClick(Grid().LabelFile(RowOf("bad"))));
    EXPECT_EQ(Sent(), std::vector<std::string>{"05 46 20 00 00 00"});  // the ready query only
    EXPECT_EQ(w->PlotState.CurrentAeqFile, "a");
    ClickRow("a");

    Press(kDeleteFile);  // answered Yes
    EXPECT_FALSE(QFile::exists(Sessions() + "/S1/a.aeq"));
    EXPECT_EQ(w->PlotState.CurrentAeqFile, "");
    EXPECT_FALSE(w->Listen.ListenFileInDevice);
    EXPECT_FALSE(Listed().contains("a"));
    EXPECT_TRUE(Listed().contains("b"));
    EXPECT_FALSE(w->Controls.BtnAsio[2]->isVisible());

    // STORE of b by its button, then a rename of b clears the mark too.
    ClickRow("b");
    Press(kStore);
    EXPECT_EQ(w->PlotState.CurrentAeqFile, "b");
    AnswerNameEntry({"c"});
    Press(kRenameFile);
    EXPECT_TRUE(QFile::exists(Sessions() + "/S1/c.aeq"));
    EXPECT_EQ(Grid().Row(RowOf("c")).name, "c");
    EXPECT_EQ(w->PlotState.CurrentAeqFile, "");

    // Removed behind the tool's back, the loaded file's DELETE says so and the list drops it.
    ASSERT_EQ(w->Listen.ListenFile, "c");
    ASSERT_TRUE(QFile::remove(Sessions() + "/S1/c.aeq"));
    TestSupport::MessageBoxes().Clear();
    Press(kDeleteFile);
    EXPECT_EQ(Texts(), std::vector<QString>{"The file cannot be found"});
    EXPECT_FALSE(Listed().contains("c"));
    EXPECT_FALSE(w->Listen.ListenLoaded);
    EXPECT_FALSE(w->Controls.BtnSession[kDeleteFile]->ClickEnabled());
}

// The device's AEQ mark follows what the last store put there. The design uploaded from the
// toolbar is the auto-saved file's until a STORE replaces it; a STORE the amplifier did not take
// whole leaves the device holding neither file: the file it held before loses its mark, so
// STORE offers it again and no verification runs against it.
TEST_F(SessionPanelTest, TheDeviceMarkFollowsTheLastStoreAndAStoreLostPartWayClearsIt) {
    Store("S1", "a", 0);
    Store("S1", "b", 3);
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    // A designed IIR correction uploaded from the design page's toolbar.
    std::vector<double> f(2001), db(2001), deg(2001, 0.0);
    for (std::size_t i = 0; i < f.size(); ++i) {
        f[i] = 24000.0 * double(i) / 2000;
        db[i] = -10 * std::exp(-std::pow(std::log2(std::max(f[i], 1.0) / 800) * 4, 2));
    }
    ASSERT_TRUE(ImportResponse(w, home.filePath("IR"), QStringLiteral("Dip"), f, db, deg));
    ASSERT_TRUE(ShowPage(w, 2));
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    ASSERT_TRUE(UserDriver::Click(w->PageDesign->CorrType.LabelSelCorr[1]));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return !tool->Engine()->Busy() && !w->Intake.TimerPlot.isActive() &&
                   !w->TimerProcessing.isActive();
        },
        60000));
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarUpload"))));
    ShowListenPage();
    ASSERT_EQ(w->PlotState.CurrentAeqFile, "0_AutoSavedAeq");

    ClickRow("a");
    Press(kStore);
    ASSERT_EQ(w->PlotState.CurrentAeqFile, "a");
    // Back on the listen page, the auto-saved design is not taken for the device's AEQ.
    ASSERT_TRUE(ShowPage(w, 1));
    ShowListenPage();
    EXPECT_NE(w->PlotState.CurrentAeqFile, "0_AutoSavedAeq");
    ClickRow("a");
    EXPECT_TRUE(w->Controls.BtnSession[kStore]->ClickEnabled());
    Press(kStore);
    ASSERT_EQ(w->PlotState.CurrentAeqFile, "a");

    refuseBands = true;
    ClickRow("b");
    TestSupport::MessageBoxes().Clear();
    Press(kStore);
    EXPECT_EQ(Texts(), std::vector<QString>{
                           w->Context.Language.GetLangText(QStringLiteral("StrUploadFailed"))});
    EXPECT_EQ(w->PlotState.CurrentAeqFile, "");
    EXPECT_FALSE(w->Controls.BtnAsio[2]->ClickEnabled());

    ClickRow("a");
    EXPECT_FALSE(w->Listen.ListenFileInDevice);
    EXPECT_TRUE(w->Controls.BtnSession[kStore]->ClickEnabled());
    EXPECT_FALSE(w->Controls.BtnAsio[2]->ClickEnabled());
    refuseBands = false;
    Press(kStore);
    EXPECT_EQ(w->PlotState.CurrentAeqFile, "a");
    EXPECT_TRUE(w->Controls.BtnAsio[2]->ClickEnabled());
}

// The toolbar's store on the listen page: the panel lists the new file at once, and a file stored
// over the one the device holds is that file no more (STORE offers it again).
TEST_F(SessionPanelTest, AStoreFromTheToolbarIsListedAndOverwritingTheDevicesFileClearsItsMark) {
    Store("S1", "a", 0);
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    ClickRow("a");
    Press(kStore);
    ASSERT_EQ(w->PlotState.CurrentAeqFile, "a");

    AnswerNameEntry({"New1"});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSaveInSession"))));
    ASSERT_TRUE(QFile::exists(Sessions() + "/S1/New1.aeq"));
    EXPECT_TRUE(Listed().contains("New1")) << Listed().join(", ").toStdString();
    EXPECT_EQ(w->PlotState.CurrentAeqFile, "a");

    TestSupport::MessageBoxes().Clear();
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    AnswerNameEntry({"a"});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSaveInSession"))));
    ASSERT_EQ(Texts().size(), 1u);  // the overwrite question
    EXPECT_EQ(w->PlotState.CurrentAeqFile, "");
    ClickRow("a");
    EXPECT_FALSE(w->Listen.ListenFileInDevice);
    EXPECT_TRUE(w->Controls.BtnSession[kStore]->ClickEnabled());
}

// Session and file names are one path component: nothing is renamed onto an existing name or
// outside AEQ/Sessions, and nothing is written outside AEQ.
TEST_F(SessionPanelTest, RenamesOntoExistingNamesOrPathsAreRefused) {
    Store("S1", "a", 0);
    Store("S1", "b", 0);
    ASSERT_TRUE(QDir().mkpath(Sessions() + "/S2"));
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();
    const QStringList homeBefore =
        QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList aeqBefore =
        QDir(w->Context.AeqFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // The last name is longer than the file system takes.
    AnswerNameEntry({"S2", "../x", "a/b", "..", QString(300, 'n')});
    Press(kRenameSession);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 5u);
    EXPECT_EQ(Texts().back(), "The session cannot be renamed");
    EXPECT_EQ(QDir(Sessions()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"S1", "S2"}));
    EXPECT_TRUE(QFile::exists(Sessions() + "/S1/a.aeq"));

    ClickRow("a");
    TestSupport::MessageBoxes().Clear();
    AnswerNameEntry({"b", "../x", "a/b", "..", QString(300, 'n')});
    Press(kRenameFile);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 5u);
    EXPECT_EQ(Texts().back(), "The file could not be renamed");
    EXPECT_TRUE(QFile::exists(Sessions() + "/S1/a.aeq"));
    EXPECT_EQ(w->Listen.ListenFile, "a");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), homeBefore);
    EXPECT_EQ(QDir(w->Context.AeqFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              aeqBefore);

    // A good name renames the session folder and the panel shows it.
    AnswerNameEntry({"Room"});
    Press(kRenameSession);
    EXPECT_TRUE(QDir(Sessions() + "/Room").exists());
    EXPECT_EQ(w->Controls.ComboSession->MyCaption, "Room");
}

// Deleting sessions: the first remaining one becomes current with its list hidden; deleting the
// last leaves "Add a Session", a "---" menu and a panel that ends below the session buttons.
// The listen panels open and close by a double click on their title.
TEST_F(SessionPanelTest, DeletingSessionsEndsWithAddASession) {
    Store("S1", "a", 0);
    ASSERT_TRUE(QDir().mkpath(Sessions() + "/S2"));
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    ShowListenPage();

    QLabel* toolbarStore = w->Image(QStringLiteral("ToolbarSaveInSession"));
    Press(kDeleteSession);
    EXPECT_FALSE(QDir(Sessions() + "/S1").exists());
    EXPECT_EQ(w->Controls.ComboSession->MyCaption, "S2");
    EXPECT_FALSE(Grid().isVisible());
    EXPECT_TRUE(toolbarStore->isEnabled());
    Press(kDeleteSession);
    EXPECT_FALSE(QDir(Sessions() + "/S2").exists());
    EXPECT_TRUE(QDir(Sessions()).exists());
    EXPECT_EQ(w->Controls.ComboSession->MyCaption, "Add a Session");
    EXPECT_FALSE(toolbarStore->isEnabled());  // nothing to store into
    ASSERT_EQ(w->SessionBox.SessionMenu->actions().size(), 1);
    EXPECT_EQ(w->SessionBox.SessionMenu->actions()[0]->text(), "---");
    const PanelDescriptor& panel = w->Stacks.ListenPanels->Table[1];
    // The bypass row follows the session buttons and ends the panel.
    EXPECT_EQ(UiLayout::Top(w->Controls.BtnByp[0]),
              UiLayout::Top(w->Controls.BtnSession[0]) +
                  UiLayout::Height(w->Controls.BtnSession[0]) + 150);
    EXPECT_EQ(panel.Height[1], float(UiLayout::Top(w->Controls.ImageBypBtnLink) +
                                     UiLayout::Height(w->Controls.ImageBypBtnLink) + 240));
    // Without a session the buttons and the chooser do nothing.
    TestSupport::MessageBoxes().Clear();
    Press(kDeleteSession);
    Press(kRenameSession);
    ASSERT_TRUE(UserDriver::Click(w->Controls.ComboSession));
    EXPECT_TRUE(Texts().empty());
    EXPECT_FALSE(w->SessionBox.SessionMenu->isVisible());

    // A session holding a folder of its own: its files go, the folder stays, and it says so.
    Store("S3", "x", 0);
    ASSERT_TRUE(QDir().mkpath(Sessions() + "/S3/keep"));
    w->SessionFolders.CurrentSessionName = "S3";
    w->SessionBox.ListSessionsMenu();
    ASSERT_TRUE(ShowPage(w, 2));
    ShowListenPage();
    ASSERT_TRUE(Listed().contains("x"));
    Press(kDeleteSession);
    EXPECT_EQ(Texts().back(), "The session could not be deleted completely");
    EXPECT_FALSE(QFile::exists(Sessions() + "/S3/x.aeq"));
    EXPECT_TRUE(QDir(Sessions() + "/S3/keep").exists());
    EXPECT_FALSE(Listed().contains("x"));
    // Its folder then removed outside the tool: DELETE takes it from the list, no message.
    ASSERT_TRUE(QDir(Sessions() + "/S3").removeRecursively());
    TestSupport::MessageBoxes().Clear();
    Press(kDeleteSession);
    EXPECT_EQ(Texts(), std::vector<QString>{"Delete the session and its stored corrections?"});
    EXPECT_EQ(w->Controls.ComboSession->MyCaption, "Add a Session");
    EXPECT_EQ(w->SessionFolders.LastSessionIndex, -1);

    ASSERT_TRUE(UserDriver::DoubleClick(w->Stacks.LabelParamTitleListen[1]));
    EXPECT_EQ(panel.State, 0);
    EXPECT_EQ(UiLayout::Height(w->Stacks.FrameParamListen[1]), 240);
    ASSERT_TRUE(UserDriver::DoubleClick(w->Stacks.LabelParamTitleListen[1]));
    EXPECT_EQ(panel.State, 1);
}

// A FIR design with PHASE ticked is stored from the toolbar and opened again on the listen page:
// its mode names the phase only where the FIR corrects it, not where the design fell back to
// minimum phase.
TEST_F(SessionPanelTest, AReopenedFirDesignNamesThePhaseOnlyWhereItWasCorrected) {
    Store("S1", "a", 0);
    w->SessionFolders.CurrentSessionName = "S1";
    w->SessionBox.ListSessionsMenu();
    const Platform::AeqParamSet& p = w->DesignForm.AeqTypeParams;
    struct Case {
        const char* name;
        double allPassHz;  // a first-order all-pass at this frequency, flat magnitude
        double echoMs;     // and a copy at half the level this much later (0: none)
        bool fellBack;     // the FIR falls back to minimum phase
    };
    const QString magn = w->Context.Language.GetLangText("StrMagnlc");
    const QString both = magn + " + " + w->Context.Language.GetLangText("StrPhaselc");
    const Case kCases[] = {{"echo", 1500, 2, true}, {"allpass", 4000, 0, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<double> f(2001), db(2001), deg(2001);
        for (std::size_t i = 0; i < f.size(); ++i) {
            f[i] = 24000.0 * double(i) / 2000;
            std::complex<double> h = std::polar(1.0, -2 * std::atan(f[i] / c.allPassHz));
            if (c.echoMs > 0) h *= 1.0 + 0.5 * std::polar(1.0, -2 * M_PI * f[i] * c.echoMs / 1000);
            db[i] = 20 * std::log10(std::abs(h));
            deg[i] = std::arg(h) * 180 / M_PI;
        }
        ASSERT_TRUE(
            ImportResponse(w, home.filePath("IR"), QString::fromLatin1(c.name), f, db, deg));
        ASSERT_TRUE(OpenPanel(w, 2, 4));
        if (!p.PhaseCorr->Enabled) {
            ASSERT_TRUE(UserDriver::Click(w->PageDesign->CorrType.LabelOptionCorr[1]));
        }
        ASSERT_EQ(p.CorrType, 0);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return !tool->Engine()->Busy() && !w->Intake.TimerPlot.isActive() &&
                       !w->TimerProcessing.isActive();
            },
            60000));
        // The engine's own word on it: a fall-back leaves the phase weight all zero.
        const std::vector<double>& weight = tool->Engine()->Results().PhaseCorrCurve;
        ASSERT_FALSE(weight.empty());
        ASSERT_EQ(std::all_of(weight.begin(), weight.end(), [](double v) { return v == 0; }),
                  c.fellBack);

        AnswerNameEntry({c.name});
        ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSaveInSession"))));
        ShowListenPage();
        ClickRow(c.name);
        EXPECT_EQ(w->ListenInfo->LabelInfos[0]->text(), "FIR");
        EXPECT_EQ(w->ListenInfo->LabelInfos[1]->text(), c.fellBack ? magn : both);
    }
}

}  // namespace
