// The listen page's session panel in the whole tool: the session's stored corrections listed in
// the grid, a click loading one into the redrawn listen plots and showing its information and fit
// in the info frame, the session and file actions by real clicks (delete, rename, STORE, double
// click, EDIT) against a bridge server that records the frames, and names that would reach
// outside AEQ refused.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/listen/ucplotlisten.h"
#include "eqwizard/measure/listenfileinfo.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/tracetables.h"
#include "eqwizard/store/aeqprojectfile.h"
#include "eqwizard/store/frmaeqsavefile.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/modaeqsession.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/ucbutton.h"
#include "eqwizard/widgets/uccombo.h"
#include "eqwizard/widgets/uccombolabel.h"
#include "platform/aeq/aeqengine.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/twips.h"
#include "platform/vbnum.h"

namespace {

using namespace ToolTest;
using BridgeTest::Hex;

enum Button { kDeleteSession, kRenameSession, kDeleteFile, kRenameFile, kStore, kEdit };

class SessionPanelTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        // Ready and unlocked; every request recorded.
        std::atomic<bool> set{false};
        server->Post([this, &set](BridgeServer&) {
            server->OnRequest = [this](BridgeServer& s, qint32 id, quint64, const QByteArray& q) {
                {
                    std::lock_guard lock(m_mutex);
                    m_requests.push_back(q);
                }
                // rackpilot's empty answer: the amplifier did not take the bands.
                if (refuseBands && quint8(q[2]) == 33) {
                    s.Reply(id, QByteArray());
                    return;
                }
                s.Reply(id, q.left(5) + char(quint8(q[2]) == 36 ? 0 : 1));
            };
            set = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return set.load(); }, 5000));
        tool = StartTool();
        ASSERT_FALSE(HasFailure());
        w = tool->Wizard();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tool->Engine()->Busy(); }, 60000));
        ASSERT_TRUE(Exposed(w));
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override {
        if (w) w->close();
        tool.reset();
        ModAEQListen::ResetListenStore();
        ModAEQDevice::ResetUploadState();
        ModAEQCommon::SessionMenuOwner = 0;
        TestSupport::MessageBoxes().Clear();
        ToolFolderTest::TearDown();
    }

    QString Sessions() const { return ModCommon::AeqFolder + QStringLiteral("/Sessions"); }
    // The current design as an IIR correction of one band at session/name.aeq; level shifts
    // the stored magnitude curves so that two files draw differently.
    // fir: a FIR correction of three taps instead.
    void Store(const QString& session, const QString& name, double level, bool fir = false,
               const QDateTime& when = QDateTime::currentDateTime()) {
        StoreAt(Sessions() + "/" + session, name, level, fir, when);
    }
    // The same as the project name (AEQ/Project/name/name.aeq).
    void StoreProject(const QString& name) {
        StoreAt(ModCommon::AeqFolder + "/Project/" + name, name, 0);
    }
    void StoreAt(const QString& folder, const QString& name, double level, bool fir = false,
                 const QDateTime& when = QDateTime::currentDateTime()) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ModAEQSession::StoreInputs in = w->CurrentStoreInputs();
        in.When = when;
        in.CorrectionType = fir ? 0 : 1;
        in.Project.Design.Mode.CorrectionType = in.CorrectionType;
        in.Correction = {};
        if (fir) {
            in.Correction.FirTaps = {1.0, 0.5, 0.25};
        } else {
            in.Correction.IirFreq = {1000};
            in.Correction.IirQCode = {20};
            in.Correction.IirGainCode = {24};
        }
        for (auto* curve : {&in.Project.Curves.IrCMagn, &in.Project.Curves.IrCEqMagn,
                            &in.Project.Curves.IrCSMagn, &in.Project.Curves.IrCSEqMagn})
            for (double& v : *curve) v += level;
        QString why;
        ASSERT_TRUE(ModAEQSession::StoreAeq(folder + "/" + name, in, &why)) << why.toStdString();
    }
    void ShowListenPage() { ASSERT_TRUE(ShowPage(w, 3)); }
    GridTabFile& Grid() { return *w->GridTabSession; }
    qint16 RowOf(const QString& name) {
        for (qint16 i = 0; i <= Grid().LastIndex(); ++i)
            if (Grid().Row(i).used && Grid().Row(i).name == name) return i;
        return -1;
    }
    QStringList Listed() {
        QStringList out;
        for (qint16 i = 0; i <= Grid().LastIndex(); ++i)
            if (Grid().Row(i).used) out << Grid().Row(i).name;
        return out;
    }
    void ClickRow(const QString& name) {
        const qint16 r = RowOf(name);
        ASSERT_GE(r, 0) << name.toStdString();
        ASSERT_TRUE(UserDriver::Click(Grid().LabelFile(r)));
    }
    void DoubleClickRow(const QString& name) {
        const qint16 r = RowOf(name);
        ASSERT_GE(r, 0) << name.toStdString();
        ASSERT_TRUE(UserDriver::DoubleClick(Grid().LabelFile(r)));
    }
    void Press(Button b) { ASSERT_TRUE(UserDriver::Click(w->UCBtnSession[std::size_t(b)])); }
    QImage ListenPicture(int i) { return w->UCPlotListen1[std::size_t(i)]->grab().toImage(); }
    std::vector<std::string> Sent() {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        for (const QByteArray& q : m_requests) out.push_back(Hex(q));
        return out;
    }
    void ClearSent() {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
    }
    std::vector<QString> Texts() {
        std::vector<QString> out;
        for (const auto& b : TestSupport::MessageBoxes().Shown()) out.push_back(b.Text);
        return out;
    }

    std::unique_ptr<EqWizardApp> tool;
    FrmWizard* w = nullptr;
    std::atomic<bool> refuseBands{false};

private:
    std::mutex m_mutex;
    std::vector<QByteArray> m_requests;
};

TEST_F(SessionPanelTest, ListsTheSessionAndAClickLoadsAFileIntoTheRedrawnPlots) {
    Store("S1", "B", 0);
    Store("S1", "a", 9);
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();
    EXPECT_EQ(w->UCComboSession->MyCaption, "S1");
    EXPECT_TRUE(Listed().contains("B"));
    EXPECT_TRUE(Listed().contains("a"));
    EXPECT_TRUE(Grid().isVisible());
    // Entering the page stored the design as the auto-saved correction and loaded it; it was
    // never sent to the device, so it carries no mark.
    ASSERT_GE(RowOf("0_AutoSavedAeq"), 0);
    EXPECT_TRUE(Grid().Row(RowOf("0_AutoSavedAeq")).RowSelected);
    EXPECT_EQ(ModAEQListen::ListenFile, "0_AutoSavedAeq");
    EXPECT_TRUE(ModAEQListen::ListenLoaded);
    EXPECT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "");
    // The panel ends below the bypass row; the grid lies inside it.
    const PanelDescriptor& panel = w->ListenPanels->Table[1];
    EXPECT_EQ(panel.Height[1], float(UiLayout::Top(w->ImageBypBtnLink) +
                                     UiLayout::Height(w->ImageBypBtnLink) + 240));

    ClickRow("B");
    EXPECT_EQ(ModAEQListen::ListenSession, "S1");
    EXPECT_EQ(ModAEQListen::ListenFile, "B");
    EXPECT_TRUE(Grid().Row(RowOf("B")).RowSelected);
    EXPECT_EQ(w->SessionFileRows.Rows[std::size_t(RowOf("B"))].fCheck, -1);
    const QImage before = ListenPicture(1);
    ClickRow("a");
    EXPECT_EQ(ModAEQListen::ListenFile, "a");
    // The magnitude plot shows the other file's curves.
    EXPECT_NE(ListenPicture(1), before);
    EXPECT_EQ(ModAEQListen::ListenResults.IrcMagn, ModAEQProject::Stored.File.Curves.IrCMagn);
    EXPECT_TRUE(Texts().empty());

    // A click on the row already loaded reads nothing again.
    TestSupport::MessageBoxes().Clear();
    QFile::remove(Sessions() + "/S1/a.aeq");
    ClickRow("a");
    EXPECT_TRUE(Texts().empty());  // the missing file was not read again

    // Another session chosen in the panel's combo: its files, nothing loaded, both boxes show it.
    Store("S2", "z", 0);
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ASSERT_TRUE(UserDriver::Click(w->UCComboSession));
    ASSERT_TRUE(w->SessionMenu->isVisible());
    ASSERT_EQ(w->SessionMenu->actions().size(), 2);
    EXPECT_TRUE(w->SessionMenu->actions()[0]->isChecked());
    // The current session chosen again keeps the list and the loaded file.
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("S1")));
    EXPECT_EQ(ModAEQListen::ListenFile, "a");
    EXPECT_TRUE(ModAEQListen::ListenLoaded);
    EXPECT_TRUE(Listed().contains("B"));
    EXPECT_EQ(w->SessionFileRows.Rows[std::size_t(RowOf("a"))].fCheck, -1);
    ASSERT_TRUE(UserDriver::Click(w->UCComboSession));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("S2")));
    EXPECT_EQ(Listed(), QStringList{"z"});
    EXPECT_FALSE(ModAEQListen::ListenLoaded);
    EXPECT_EQ(w->UCComboSession->MyCaption, "S2");
    EXPECT_EQ(w->UCComboLabelSession->MyCaption, "S2");
}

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
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();
    ClearSent();
    DoubleClickRow("a");
    // Ready query 32, lock query 36 for channel 5, then the band of command 33: 1000 Hz, Q code
    // 20, gain code 24.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"05 46 20 00 00 00", "05 46 24 00 00 05",
                                                "05 46 21 00 05 00 00 03 E8 14 18"}));
    EXPECT_EQ(ModAEQPlotCalcolate::CurrentAeqSession, "S1");
    EXPECT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "a");
    EXPECT_TRUE(ModAEQListen::ListenFileInDevice);
    EXPECT_TRUE(w->UCBtnAsio[2]->isVisible());

    // A file that does not read loads nothing, and nothing is stored under its name: the
    // correction loaded before never goes out as this file.
    ClickRow("bad");
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_FALSE(ModAEQListen::ListenLoaded);
    ClearSent();
    Press(kStore);
    ASSERT_TRUE(UserDriver::DoubleClick(Grid().LabelFile(RowOf("bad"))));
    EXPECT_EQ(Sent(), std::vector<std::string>{"05 46 20 00 00 00"});  // the ready query only
    EXPECT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "a");
    ClickRow("a");

    Press(kDeleteFile);  // answered Yes
    EXPECT_FALSE(QFile::exists(Sessions() + "/S1/a.aeq"));
    EXPECT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "");
    EXPECT_FALSE(ModAEQListen::ListenFileInDevice);
    EXPECT_FALSE(Listed().contains("a"));
    EXPECT_TRUE(Listed().contains("b"));
    EXPECT_FALSE(w->UCBtnAsio[2]->isVisible());

    // STORE of b by its button, then a rename of b clears the mark too.
    ClickRow("b");
    Press(kStore);
    EXPECT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "b");
    AnswerNameEntry({"c"});
    Press(kRenameFile);
    EXPECT_TRUE(QFile::exists(Sessions() + "/S1/c.aeq"));
    EXPECT_EQ(Grid().Row(RowOf("c")).name, "c");
    EXPECT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "");

    // Removed behind the tool's back, the loaded file's DELETE says so and the list drops it.
    ASSERT_EQ(ModAEQListen::ListenFile, "c");
    ASSERT_TRUE(QFile::remove(Sessions() + "/S1/c.aeq"));
    TestSupport::MessageBoxes().Clear();
    Press(kDeleteFile);
    EXPECT_EQ(Texts(), std::vector<QString>{"The file cannot be found"});
    EXPECT_FALSE(Listed().contains("c"));
    EXPECT_FALSE(ModAEQListen::ListenLoaded);
    EXPECT_FALSE(w->UCBtnSession[kDeleteFile]->ClickEnabled());
}

// The device's AEQ mark follows what the last store put there. The design uploaded from the
// toolbar is the auto-saved file's until a STORE replaces it; a STORE the amplifier did not take
// whole leaves the device holding neither file: the file it held before loses its mark, so
// STORE offers it again and no verification runs against it.
TEST_F(SessionPanelTest, TheDeviceMarkFollowsTheLastStoreAndAStoreLostPartWayClearsIt) {
    Store("S1", "a", 0);
    Store("S1", "b", 3);
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    // A designed IIR correction uploaded from the design page's toolbar.
    std::vector<double> f(2001), db(2001), deg(2001, 0.0);
    for (std::size_t i = 0; i < f.size(); ++i) {
        f[i] = 24000.0 * double(i) / 2000;
        db[i] = -10 * std::exp(-std::pow(std::log2(std::max(f[i], 1.0) / 800) * 4, 2));
    }
    ASSERT_TRUE(ImportResponse(w, home.filePath("IR"), QStringLiteral("Dip"), f, db, deg));
    ASSERT_TRUE(ShowPage(w, 2));
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    ASSERT_TRUE(UserDriver::Click(w->PageDesign->LabelSelCorr[1]));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return !tool->Engine()->Busy() && !w->TimerPlot.isActive() &&
                   !w->TimerProcessing.isActive();
        },
        60000));
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImageBtn(2)"))));
    ShowListenPage();
    ASSERT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "0_AutoSavedAeq");

    ClickRow("a");
    Press(kStore);
    ASSERT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "a");
    // Back on the listen page, the auto-saved design is not taken for the device's AEQ.
    ASSERT_TRUE(ShowPage(w, 1));
    ShowListenPage();
    EXPECT_NE(ModAEQPlotCalcolate::CurrentAeqFile, "0_AutoSavedAeq");
    ClickRow("a");
    EXPECT_TRUE(w->UCBtnSession[kStore]->ClickEnabled());
    Press(kStore);
    ASSERT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "a");

    refuseBands = true;
    ClickRow("b");
    TestSupport::MessageBoxes().Clear();
    Press(kStore);
    EXPECT_EQ(Texts(), std::vector<QString>{
                           eqwizard::ModLanguage::GetLangText(QStringLiteral("StrUploadFailed"))});
    EXPECT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "");
    EXPECT_FALSE(w->UCBtnAsio[2]->ClickEnabled());

    ClickRow("a");
    EXPECT_FALSE(ModAEQListen::ListenFileInDevice);
    EXPECT_TRUE(w->UCBtnSession[kStore]->ClickEnabled());
    EXPECT_FALSE(w->UCBtnAsio[2]->ClickEnabled());
    refuseBands = false;
    Press(kStore);
    EXPECT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "a");
    EXPECT_TRUE(w->UCBtnAsio[2]->ClickEnabled());
}

// The toolbar's store on the listen page: the panel lists the new file at once, and a file stored
// over the one the device holds is that file no more (STORE offers it again).
TEST_F(SessionPanelTest, AStoreFromTheToolbarIsListedAndOverwritingTheDevicesFileClearsItsMark) {
    Store("S1", "a", 0);
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();
    ClickRow("a");
    Press(kStore);
    ASSERT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "a");

    AnswerNameEntry({"New1"});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImageBtn(1)"))));
    ASSERT_TRUE(QFile::exists(Sessions() + "/S1/New1.aeq"));
    EXPECT_TRUE(Listed().contains("New1")) << Listed().join(", ").toStdString();
    EXPECT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "a");

    TestSupport::MessageBoxes().Clear();
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    AnswerNameEntry({"a"});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImageBtn(1)"))));
    ASSERT_EQ(Texts().size(), 1u);  // the overwrite question
    EXPECT_EQ(ModAEQPlotCalcolate::CurrentAeqFile, "");
    ClickRow("a");
    EXPECT_FALSE(ModAEQListen::ListenFileInDevice);
    EXPECT_TRUE(w->UCBtnSession[kStore]->ClickEnabled());
}

// Session and file names are one path component: nothing is renamed onto an existing name or
// outside AEQ/Sessions, and nothing is written outside AEQ.
TEST_F(SessionPanelTest, RenamesOntoExistingNamesOrPathsAreRefused) {
    Store("S1", "a", 0);
    Store("S1", "b", 0);
    ASSERT_TRUE(QDir().mkpath(Sessions() + "/S2"));
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();
    const QStringList homeBefore =
        QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList aeqBefore =
        QDir(ModCommon::AeqFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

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
    EXPECT_EQ(ModAEQListen::ListenFile, "a");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), homeBefore);
    EXPECT_EQ(QDir(ModCommon::AeqFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              aeqBefore);

    // A good name renames the session folder and the panel shows it.
    AnswerNameEntry({"Room"});
    Press(kRenameSession);
    EXPECT_TRUE(QDir(Sessions() + "/Room").exists());
    EXPECT_EQ(w->UCComboSession->MyCaption, "Room");
}

// Deleting sessions: the first remaining one becomes current with its list hidden; deleting the
// last leaves "Add a Session", a "---" menu and a panel that ends below the session buttons.
// The listen panels open and close by a double click on their title.
TEST_F(SessionPanelTest, DeletingSessionsEndsWithAddASession) {
    Store("S1", "a", 0);
    ASSERT_TRUE(QDir().mkpath(Sessions() + "/S2"));
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();

    QLabel* toolbarStore = w->Image(QStringLiteral("ImageBtn(1)"));
    Press(kDeleteSession);
    EXPECT_FALSE(QDir(Sessions() + "/S1").exists());
    EXPECT_EQ(w->UCComboSession->MyCaption, "S2");
    EXPECT_FALSE(Grid().isVisible());
    EXPECT_TRUE(toolbarStore->isEnabled());
    Press(kDeleteSession);
    EXPECT_FALSE(QDir(Sessions() + "/S2").exists());
    EXPECT_TRUE(QDir(Sessions()).exists());
    EXPECT_EQ(w->UCComboSession->MyCaption, "Add a Session");
    EXPECT_FALSE(toolbarStore->isEnabled());  // nothing to store into
    ASSERT_EQ(w->SessionMenu->actions().size(), 1);
    EXPECT_EQ(w->SessionMenu->actions()[0]->text(), "---");
    const PanelDescriptor& panel = w->ListenPanels->Table[1];
    // The bypass row follows the session buttons and ends the panel.
    EXPECT_EQ(UiLayout::Top(w->UCBtnByp[0]),
              UiLayout::Top(w->UCBtnSession[0]) + UiLayout::Height(w->UCBtnSession[0]) + 150);
    EXPECT_EQ(panel.Height[1], float(UiLayout::Top(w->ImageBypBtnLink) +
                                     UiLayout::Height(w->ImageBypBtnLink) + 240));
    // Without a session the buttons and the chooser do nothing.
    TestSupport::MessageBoxes().Clear();
    Press(kDeleteSession);
    Press(kRenameSession);
    ASSERT_TRUE(UserDriver::Click(w->UCComboSession));
    EXPECT_TRUE(Texts().empty());
    EXPECT_FALSE(w->SessionMenu->isVisible());

    // A session holding a folder of its own: its files go, the folder stays, and it says so.
    Store("S3", "x", 0);
    ASSERT_TRUE(QDir().mkpath(Sessions() + "/S3/keep"));
    ModAEQSession::CurrentSessionName = "S3";
    w->ListSessionsMenu();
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
    EXPECT_EQ(w->UCComboSession->MyCaption, "Add a Session");
    EXPECT_EQ(ModAEQSession::LastSessionIndex, -1);

    ASSERT_TRUE(UserDriver::DoubleClick(w->LabelParamTiltleListen[1]));
    EXPECT_EQ(panel.State, 0);
    EXPECT_EQ(UiLayout::Height(w->FrameParamListen[1]), 240);
    ASSERT_TRUE(UserDriver::DoubleClick(w->LabelParamTiltleListen[1]));
    EXPECT_EQ(panel.State, 1);
}

// EDIT loads the loaded file into the design page and switches to it.
TEST_F(SessionPanelTest, EditSwitchesToTheDesignPageWithTheStoredRows) {
    DesignPage& page = *w->PageDesign;
    ASSERT_TRUE(OpenPanel(w, 2, 3));
    ASSERT_TRUE(TypeRow(w, page.GridTargetSeg, 0, {"200", "2000", "-2"}));
    const GridRows stored = page.Rows.TargetSegRows;
    ASSERT_EQ(stored.LastRow, 0);
    Store("S1", "a", 0);
    ASSERT_TRUE(TypeRow(w, page.GridTargetSeg, 0, {"300", "4000", "3"}));
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();
    ClickRow("a");

    // "No" keeps the listen page.
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
    Press(kEdit);
    EXPECT_EQ(ModAEQCommon::CurrentPage, 3);
    Press(kEdit);
    EXPECT_EQ(ModAEQCommon::CurrentPage, 2);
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
    ASSERT_TRUE(TypeRow(w, page.GridTargetSeg, 0, {"300", "4000", "3"}));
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
    ASSERT_TRUE(TypeRow(w, page.GridTargetSeg, 0, {"500", "5000", "1"}));  // not what was stored
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();
    const QString irTmp = ModCommon::AeqFolder + "/Tmp/Ir.tmp";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ClickRow(c.name);
        ASSERT_TRUE(ModAEQListen::ListenLoaded);
        ASSERT_EQ(ModAEQListen::ListenFile, c.name);
        const auto tmpBefore = Platform::ReadWholeFile(irTmp);
        const Platform::AeqInputs in = tool->Engine()->Inputs();
        const QString boost = page.TextBoost->text();
        TestSupport::MessageBoxes().Clear();
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);  // "Edit ... continue?"
        Press(kEdit);
        const auto shown = Texts();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_TRUE(shown[1].contains(QString(c.name) + ".aeq")) << shown[1].toStdString();
        EXPECT_TRUE(shown[1].contains(c.why)) << shown[1].toStdString();
        EXPECT_EQ(ModAEQCommon::CurrentPage, 3);
        EXPECT_EQ(Platform::ReadWholeFile(irTmp), tmpBefore);
        EXPECT_EQ(tool->Engine()->Inputs().ir, in.ir);
        EXPECT_EQ(tool->Engine()->Inputs().maxBoostDb, in.maxBoostDb);
        EXPECT_EQ(page.Rows.TargetSegRows.Rows[0].Col1, "500");
        EXPECT_EQ(page.TextBoost->text(), boost);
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
    ASSERT_TRUE(TypeRow(w, page.GridTargetSeg, 0, {"200", "2000", "-2"}));
    const std::string listened = rows();
    Store("S1", "a", 0);
    ASSERT_TRUE(TypeRow(w, page.GridTargetSeg, 0, {"300", "4000", "3"}));
    const std::string project = rows();
    ASSERT_NE(project, listened);
    StoreProject("P");
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();
    ClickRow("a");

    // The project from the toolbar's project list, on the listen page.
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImageBtn(7)"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->MenuODM && w->MenuODM->isVisible(); }, 2000));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("P")));
    EXPECT_EQ(rows(), project);
    EXPECT_EQ(ModAEQCommon::CurrentPage, 3);
    EXPECT_EQ(ModAEQListen::ListenFile, "a");

    TestSupport::MessageBoxes().Clear();
    Press(kEdit);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains(" a AEQ."));
    EXPECT_EQ(ModAEQCommon::CurrentPage, 2);
    EXPECT_EQ(rows(), listened);
}

// A file loaded for listening starts every listen plot's zoom history from its ranges: the limit
// boxes show the axis, and undo after a zoom returns to it, no further.
TEST_F(SessionPanelTest, AListenLoadStartsTheZoomHistoriesFromTheFilesRanges) {
    Store("S1", "a", 0);
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();
    ClickRow("a");
    UCPlotListen* plot = w->UCPlotListen1[0];
    ASSERT_EQ(plot->ucPlotType(), 0);  // time
    const PlotCore::RangeRecord loaded = plot->Rec(0);
    EXPECT_EQ(loaded.XMin, ModAEQPlotCalcolate::ListenTimeOriginal[0]);
    EXPECT_EQ(loaded.XMax, ModAEQPlotCalcolate::ListenTimeOriginal[1]);
    ASSERT_NE(loaded.XMin, -0.1);  // not the start-up range
    const auto boxesShow = [plot](double lo, double hi) {
        const auto value = [](const QLineEdit* box) {
            return QString(box->text()).replace(',', '.').toDouble();
        };
        EXPECT_NEAR(value(plot->Text1(0)), lo * 1000, 0.01);
        EXPECT_NEAR(value(plot->Text1(1)), hi * 1000, 0.01);
    };
    boxesShow(loaded.XMin, loaded.XMax);

    ASSERT_TRUE(UserDriver::Click(plot->Toolbar().ZoomX[1]));  // zoom in
    EXPECT_LT(plot->Rec(0).XMax - plot->Rec(0).XMin, loaded.XMax - loaded.XMin);
    boxesShow(plot->Rec(0).XMin, plot->Rec(0).XMax);
    for (int undo = 0; undo < 2; ++undo) {
        SCOPED_TRACE(undo);
        ASSERT_TRUE(UserDriver::Click(plot->Toolbar().UndoRedo[0]));
        EXPECT_NEAR(plot->Rec(0).XMin, loaded.XMin, 1e-6);
        EXPECT_NEAR(plot->Rec(0).XMax, loaded.XMax, 1e-6);
        boxesShow(loaded.XMin, loaded.XMax);
    }
}

// Each of the three listen plots works by its own controls on the listen page: the kind chosen
// from its caption menu, limits typed into its boxes (the gap rule, a refused key with its
// message), undo, the zoom-all and back-to-start buttons, its scale buttons and a legend check.
// No other plot moves.
TEST_F(SessionPanelTest, ListenPlotToolsAnswerClicksAndTypedLimitsOnEachPlot) {
    Store("S1", "a", 4);
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();
    ClickRow("a");
    ASSERT_TRUE(ModAEQListen::ListenLoaded);
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImagePlotView(2)"))));
    const auto& plots = w->UCPlotListen1;
    const QString magnitude = ModAEQPlotCalcolate::PlotTypeNames[1];
    // Extremes of every magnitude trace of the file, shown or not.
    const ListenResultArrays& c = ModAEQListen::ListenResults;
    double hi = 0, lo = 0;
    for (const auto* a : {&c.IrcMagn, &c.IrcsMagn, &c.TargetMagn, &c.AeqMagn, &c.IrcEqMagn,
                          &c.PostEqMagn, &c.TargetPostEqMagn, &c.IrcsEqMagn})
        for (double v : *a) hi = std::max(hi, v), lo = std::min(lo, v);
    ASSERT_GT(hi, 3);  // the file's level lifts its curves above the start range's middle

    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        UCPlotListen* p = plots[i];
        std::array<PlotCore::RangeRecord, 3> others;
        for (std::size_t k = 0; k < 3; ++k) others[k] = plots[k]->Rec(1);
        if (p->ucPlotType() != 1) {
            UserDriver::WhenPopup(
                [&](QWidget*) { EXPECT_TRUE(UserDriver::ChooseMenuItem(magnitude)); });
            ASSERT_TRUE(UserDriver::Click(p->LabelPlotType()));
        }
        ASSERT_EQ(p->ucPlotType(), 1);
        EXPECT_EQ(p->LabelPlotTypeFix()->text(), magnitude);
        ASSERT_TRUE(p->Text1(0)->isVisible());

        // Typed limits: the lower one stored; an upper one at or below it keeps a 1 dB gap.
        ASSERT_TRUE(UserDriver::Type(p->Text1(0), "-20"));
        EXPECT_EQ(p->Rec(1).YMin, -20);
        EXPECT_EQ(p->Text1(0)->text(), "-20");
        ASSERT_TRUE(UserDriver::Type(p->Text1(1), "-30"));
        EXPECT_EQ(p->Rec(1).YMax, -19);
        EXPECT_EQ(p->Text1(1)->text(), "-19");
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(UserDriver::Type(p->Text1(0), "x", false));
        EXPECT_EQ(Texts(), std::vector<QString>{" Wrong value"});
        EXPECT_EQ(p->Text1(0)->text(), "-20");
        EXPECT_EQ(p->Rec(1).YMin, -20);
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().UndoRedo[0]));
        EXPECT_EQ(p->Rec(1).YMax, 15);
        EXPECT_EQ(p->Text1(1)->text(), "15");

        // Zoom all fits every trace of the kind; back to start is -15 .. +15 dB.
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().Adapt));
        EXPECT_EQ(p->Rec(1).YMin, Platform::RoundHalfEven(lo - 1, 0));
        EXPECT_EQ(p->Rec(1).YMax, Platform::RoundHalfEven(hi + 1, 0));
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().ToOriginal));
        EXPECT_EQ(p->Rec(1).YMin, -15);
        EXPECT_EQ(p->Rec(1).YMax, 15);
        EXPECT_EQ(p->Text1(0)->text(), "-15");

        // The zoom tool: a quick drag over the picture zooms into the rows it covered, to where
        // the button went up.
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().Zoom));
        ASSERT_TRUE(p->ZoomToolOn());
        const int h = p->Pic()->height();
        ASSERT_TRUE(UserDriver::Drag(p->Pic(), QPoint(40, h / 4), QPoint(60, h / 2)));
        EXPECT_NEAR(p->Rec(1).YMax, 7.5, 0.5);
        EXPECT_NEAR(p->Rec(1).YMin, 0, 0.5);
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().Zoom));
        ASSERT_FALSE(p->ZoomToolOn());
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().ToOriginal));

        // The linear scale, on this plot's magnitude only.
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().LinLog[1]));
        EXPECT_EQ(p->LinLog(1), 1);
        EXPECT_EQ(p->LinLog(2), 0);
        ASSERT_TRUE(UserDriver::Click(p->Toolbar().LinLog[0]));
        EXPECT_EQ(p->LinLog(1), 0);

        // The front trace's check in the legend hides it and the picture changes.
        const KindTraces& t = p->Traces().Kind(1);
        const auto front =
            std::size_t(std::find(t.Positions.begin(), t.Positions.end(), 0) - t.Positions.begin());
        ASSERT_LT(front, t.Table.size());
        const qint16 shown = t.Table[front].Shown;
        const QImage before = p->grab().toImage();
        const QPoint check(Platform::TwipsToPx(60 + 1665 + 97), Platform::TwipsToPx(225 + 127));
        ASSERT_TRUE(UserDriver::Click(p->Legend(), check));
        EXPECT_NE(p->Traces().Kind(1).Table[front].Shown, shown);
        EXPECT_NE(p->grab().toImage(), before);

        for (std::size_t k = 0; k < 3; ++k)
            if (k != i) {
                EXPECT_EQ(plots[k]->Rec(1).YMin, others[k].YMin) << k;
                EXPECT_EQ(plots[k]->Rec(1).YMax, others[k].YMax) << k;
            }
    }
}

// The loaded file's information sits in the panel's one info frame and decides what the panel
// offers: a click shows the file and offers STORE; STORE sends it and turns to the
// verification; a double click on the file the device holds is refused without a second
// upload; a file the channel cannot take is marked and never offered.
TEST_F(SessionPanelTest, InfoFrameShowsTheLoadedFileAndStoreFollowsTheDevice) {
    Store("S1", "a", 0, false, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 30)));
    Store("S1", "fir", 0, true);
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();
    const QList<QWidget*> frames = w->findChildren<QWidget*>("FrameSessionParam(2)");
    ASSERT_EQ(frames.size(), 1);
    QWidget* frame = frames[0];
    ASSERT_EQ(frame, w->FrameSessionParam2);
    const auto& values = w->ListenInfo->LabelInfos;
    QLabel* err = w->Label("LabelErr");
    ASSERT_NE(err, nullptr);
    const auto inFrame = [frame](const QWidget* c) {
        return c->parentWidget() == frame && frame->rect().contains(c->geometry());
    };
    const auto enabled = [this](std::initializer_list<int> buttons) {
        std::vector<bool> on;
        for (int b : buttons) on.push_back(w->UCBtnSession[std::size_t(b)]->ClickEnabled());
        return on;
    };
    EXPECT_TRUE(inFrame(w->Label("Label8(3)")));
    EXPECT_TRUE(w->Label("Label8(3)")->isVisible());
    // Entering the page loaded the auto-saved design and shows it.
    EXPECT_NE(values[0]->text(), "--");

    ClickRow("a");
    EXPECT_TRUE(inFrame(values[0]));
    EXPECT_TRUE(values[0]->isVisible());
    EXPECT_EQ(values[0]->text(), "IIR");
    EXPECT_EQ(values[2]->text(), "0");
    EXPECT_EQ(values[3]->text(), "1");
    EXPECT_EQ(values[4]->text(), "05/03/2024 09:07");
    EXPECT_FALSE(err->isVisible());
    EXPECT_EQ(enabled({kDeleteFile, kRenameFile, kStore, kEdit}),
              (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(w->UCBtnAsio[2]->ClickEnabled());

    ClearSent();
    Press(kStore);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"05 46 20 00 00 00", "05 46 24 00 00 05",
                                                "05 46 21 00 05 00 00 03 E8 14 18"}));
    EXPECT_FALSE(w->UCBtnSession[kStore]->ClickEnabled());
    EXPECT_TRUE(w->UCBtnAsio[2]->ClickEnabled());
    EXPECT_TRUE(w->UCBtnAsio[2]->isVisible());

    // The device holds it: a double click asks whether the device is ready, then refuses.
    ClearSent();
    TestSupport::MessageBoxes().Clear();
    DoubleClickRow("a");
    EXPECT_EQ(Sent(), std::vector<std::string>{"05 46 20 00 00 00"});
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "AEQ/Device mismatch");
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "Cannot store the file");
    EXPECT_TRUE(w->UCBtnAsio[2]->ClickEnabled());

    // A FIR file on an output with an IIR crossover: marked, its type red, never offered.
    eqwizard::ModVar::ProgramImage.SetByte(378 + 1, 1);
    ClickRow("fir");
    EXPECT_EQ(values[0]->text(), "FIR");
    EXPECT_EQ(values[2]->text(), "3");
    EXPECT_TRUE(err->isVisible());
    EXPECT_TRUE(inFrame(err));
    EXPECT_TRUE(w->ListenInfo->ImageErr->isVisible());
    EXPECT_TRUE(inFrame(w->ListenInfo->ImageErr));
    EXPECT_EQ(values[0]->palette().color(QPalette::WindowText), QColor(255, 128, 128));
    EXPECT_EQ(enabled({kDeleteFile, kRenameFile, kStore, kEdit}),
              (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(w->UCBtnAsio[2]->ClickEnabled());
    ClearSent();
    Press(kStore);
    EXPECT_TRUE(Sent().empty());

    // Deleted, it leaves nothing loaded: "--" in grey (the type's red gone) and every file
    // button off.
    Press(kDeleteFile);
    ASSERT_FALSE(Listed().contains("fir"));
    for (QLabel* l : values) {
        EXPECT_EQ(l->text(), "--");
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(160, 160, 160));
    }
    EXPECT_FALSE(err->isVisible());
    EXPECT_EQ(enabled({kDeleteFile, kRenameFile, kStore, kEdit}), std::vector<bool>(4, false));
}

// Files of a session the tool cannot read: a damaged one clicked after a good one says so and
// leaves the listen plots empty, not drawing the good file's curves beside the damaged row; a
// file whose extension differs in case is not offered at all (it is not the file a click opens).
TEST_F(SessionPanelTest, AnUnreadableFileLeavesNoOtherFilesCurvesAndForeignNamesAreNotListed) {
    Store("S1", "good", 6);
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile f(Sessions() + "/S1/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    write("bad.aeq", QByteArray(5000, 'x'));
    {
        QFile good(Sessions() + "/S1/good.aeq");
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        write("Upper.AEQ", good.readAll());
    }
    ModAEQSession::CurrentSessionName = "S1";
    w->ListSessionsMenu();
    ShowListenPage();
    EXPECT_EQ(RowOf("Upper"), -1);
    EXPECT_GE(RowOf("bad"), 0);

    ClickRow("good");
    ASSERT_TRUE(ModAEQListen::ListenLoaded);
    const QImage good = ListenPicture(1);
    ASSERT_GT(ModAEQListen::ListenResults.IrcMagn.size(), 1u);
    TestSupport::MessageBoxes().Clear();
    ClickRow("bad");
    EXPECT_EQ(Texts(),
              std::vector<QString>{eqwizard::ModLanguage::GetLangText(QStringLiteral("StrWrongFileFormat"))});
    EXPECT_FALSE(ModAEQListen::ListenLoaded);
    EXPECT_LE(ModAEQListen::ListenResults.IrcMagn.size(), 1u);  // the empty plots' one point
    EXPECT_NE(ListenPicture(1), good);
    EXPECT_EQ(w->ListenInfo->LabelInfos[0]->text(), "--");
    EXPECT_FALSE(w->UCBtnSession[kStore]->ClickEnabled());
}

// Names longer than their boxes: each row of the list shows its name shortened in the middle (its
// start and its end, so numbered takes stay apart), the whole name heads its tooltip, and a click
// loads that row's file; the session box ends a long session name in an ellipsis before its arrow.
TEST_F(SessionPanelTest, LongNamesAreShortenedToTheirBoxes) {
    const QString session = QStringLiteral("Main hall rehearsal, Tuesday afternoon");
    const QString early = QStringLiteral("Main hall left array, measured before the doors, take 1");
    const QString late = QStringLiteral("Main hall left array, measured before the doors, take 2");
    Store(session, early, 0);
    Store(session, late, 3);
    Store(session, "short", 0);
    ModAEQSession::CurrentSessionName = session;
    w->ListSessionsMenu();
    ShowListenPage();
    EXPECT_TRUE(UserDriver::Sweep(w));
    for (const QString& name : {early, late}) {
        SCOPED_TRACE(name.toStdString());
        const QLabel* label = Grid().LabelFile(RowOf(name));
        EXPECT_NE(label->text(), name);
        EXPECT_TRUE(label->text().startsWith("Main hall"));
        EXPECT_TRUE(label->text().endsWith(name.right(6)));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        EXPECT_TRUE(label->toolTip().startsWith(name + "\n"));
    }
    EXPECT_NE(Grid().LabelFile(RowOf(early))->text(), Grid().LabelFile(RowOf(late))->text());
    EXPECT_EQ(Grid().LabelFile(RowOf("short"))->text(), "short");
    EXPECT_EQ(Grid().LabelFile(RowOf("short"))->toolTip(), "Double Click to Store AEQ");
    ClickRow(late);
    EXPECT_EQ(ModAEQListen::ListenFile, late);
    EXPECT_TRUE(ModAEQListen::ListenLoaded);

    const UCCombo* box = w->UCComboSession;
    EXPECT_EQ(box->MyCaption, session);
    const QString shown = box->ShownCaption();
    EXPECT_TRUE(shown.startsWith("Main hall"));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    const QRectF caption = box->CaptionRectTwips();
    EXPECT_LE(caption.left() + UiLayout::Twips(box->fontMetrics().horizontalAdvance(shown)),
              box->ArrowRectTwips().left());
}

}  // namespace
