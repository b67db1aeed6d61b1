// The wizard's upload button on the listen page: a click sends the stored correction that was
// loaded for listening, after the ready and lock queries, to rackpilot's bridge server on its
// own thread; the frames on the wire are asserted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <mutex>

#include "common/bridge/tests/rawpeer.h"
#include "eqwizard/app/designparams.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/toolcontext.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/store/tests/nameentryanswer.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/testdialogs.h"

namespace {

namespace EW = eqwizard;
using Platform::BridgeServer;

constexpr qint16 kSlot = 4;

TEST(ToolbarUploadTest, ListenPageUploadSendsTheStoredSections) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Sessions/S1"));
    const Platform::BridgeToken token = Platform::NewBridgeToken();
    qputenv(Platform::kBridgeTokenEnv, Platform::BridgeTokenToHex(token));
    EW::ToolContext context;
    context.BaseFolder = QStringLiteral(EQWIZARD_DATA_DIR);
    context.AeqFolder = home.filePath("AEQ");
    context.LoadLanguage(0);

    std::mutex mutex;
    std::vector<QByteArray> requests;
    BridgeTest::ServerThread server;
    server.Run([&](BridgeServer& s) {
        s.Authorize(kSlot, token);
        server.OnRequest = [&](BridgeServer& s, qint32 id, quint64, const QByteArray& q) {
            std::lock_guard lock(mutex);
            requests.push_back(q);
            s.Reply(id, q.left(5) + char(quint8(q[2]) == 36 ? 0 : 1));
        };
    });
    EW::ToolLink link({kSlot, server.Port});
    ASSERT_TRUE(link.ConnectToServer());

    // A stored IIR correction of two sections in session S1, loaded for listening.
    SessionStore::StoreInputs in;
    in.When = QDateTime(QDate(2025, 1, 2), QTime(3, 4));
    in.CorrectionType = 1;
    in.Correction.IirFreq = {1000, 250};
    in.Correction.IirQCode = {20, 7};
    in.Correction.IirGainCode = {24, 33};
    in.Project.IrFreq = {0, 1};
    in.Project.IrResp1 = {0, 0};
    in.Project.IrResp2 = {0, 0};
    in.Project.Design.Mode.CorrectionType = 1;
    ASSERT_TRUE(SessionStore::StoreAeq(home.filePath("AEQ/Sessions/S1/a"), in));

    EW::WizardServices services;
    services.Client = &link;
    auto wizard = std::make_unique<EW::WizardWindow>(context, services);
    wizard->Device.AeqChannel = 1;  // input B: IIR only
    wizard->Device.ProgramImage =
        EW::DeviceTables::UnpackProgram(std::vector<quint8>(EW::DeviceTables::kProgramBytes, 0));
    wizard->Form_Load();
    ASSERT_TRUE(ListenCurves::ReadFileListen(context.AeqFolder, wizard->PlotState, wizard->Listen,
                                             "S1", "a", context.Language));
    wizard->DesignForm.AeqTypeParams.CorrType = 1;
    wizard->Navigation.CurrentPage = 3;
    TestSupport::MessageBoxes().Clear();
    {
        std::lock_guard lock(mutex);
        requests.clear();
    }

    QLabel* upload = wizard->Image(QStringLiteral("ToolbarUpload"));
    ASSERT_NE(upload, nullptr);
    QTest::mouseClick(upload, Qt::LeftButton);

    std::vector<std::string> sent;
    {
        std::lock_guard lock(mutex);
        for (const QByteArray& q : requests) sent.push_back(BridgeTest::Hex(q));
    }
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].substr(0, 8), "04 46 20");  // ready
    EXPECT_EQ(sent[1].substr(6, 12), "24 00 00 01");  // lock of channel 1
    EXPECT_EQ(sent[2].substr(6), "21 00 0A 00 00 03 E8 14 18 00 00 FA 07 21");
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());  // no completion box on page 3
    EXPECT_TRUE(wizard->DesignInDevice);
    // The image is in device order: 12 rows of input 0, then of input 1.
    EXPECT_EQ(wizard->Device.ProgramImage.ByteAt(84 + 12 + 1), 0);    // band 1 type
    EXPECT_EQ(wizard->Device.ProgramImage.ByteAt(276 + 12 + 1), 33);  // band 1 gain code
    EXPECT_EQ(wizard->Device.ProgramImage.ByteAt(276 + 12 + 0), 24);  // band 0 gain code

    wizard.reset();
    link.Disconnect();
    qunsetenv(Platform::kBridgeTokenEnv);
    TestSupport::MessageBoxes().Clear();
}

}  // namespace

namespace {

using NameEntryAnswer::AnswerNameEntry;

TEST(ToolbarSessionTest, NewAndRenamedSessionsStayInsideTheSessionsFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Sessions"));
    EW::ToolContext context;
    context.BaseFolder = QStringLiteral(EQWIZARD_DATA_DIR);
    context.AeqFolder = home.filePath("AEQ");
    context.LoadLanguage(0);
    EW::WizardServices services;
    auto wizard = std::make_unique<EW::WizardWindow>(context, services);
    wizard->Form_Load();
    TestSupport::MessageBoxes().Clear();

    EXPECT_EQ(SessionStore::ListSessions(context.AeqFolder, wizard->SessionFolders),
              QStringLiteral("Add a Session"));
    // No session: the store button does nothing.
    QTest::mouseClick(wizard->Image(QStringLiteral("ToolbarSaveInSession")), Qt::LeftButton);
    EXPECT_EQ(QDir(home.filePath("AEQ/Sessions")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);

    // Refused names, one too long for a folder, then a good one.
    AnswerNameEntry({"../x", "a/b", "..", "   ", ".s", QString(300, 'n'), "  Hall  "});
    QTest::mouseClick(wizard->Image(QStringLiteral("ToolbarNewSession")), Qt::LeftButton);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 6u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[5].Text, "The session could not be created");
    EXPECT_FALSE(QFileInfo::exists(home.filePath("AEQ/Sessions/.s")));
    EXPECT_TRUE(QFileInfo(home.filePath("AEQ/Sessions/Hall")).isDir());
    EXPECT_FALSE(QFileInfo::exists(home.filePath("AEQ/x")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("x")));
    EXPECT_EQ(wizard->SessionFolders.SessionNames, QStringList{"Hall"});

    // A second session, then renaming it onto the first is refused and keeps both.
    AnswerNameEntry({"Club"});
    QTest::mouseClick(wizard->Image(QStringLiteral("ToolbarNewSession")), Qt::LeftButton);
    wizard->SessionFolders.CurrentSession =
        int(wizard->SessionFolders.SessionNames.indexOf("Club"));
    TestSupport::MessageBoxes().Clear();
    AnswerNameEntry({"Hall"});
    EXPECT_FALSE(wizard->Store.ShowNameEntry(4));
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(QFileInfo(home.filePath("AEQ/Sessions/Club")).isDir());
    AnswerNameEntry({"Stage"});
    EXPECT_TRUE(wizard->Store.ShowNameEntry(4));
    EXPECT_EQ(wizard->SessionFolders.SessionNames, (QStringList{"Hall", "Stage"}));

    // The session popup lists both; choosing one makes it current and captions the box.
    ASSERT_EQ(wizard->SessionBox.SessionMenu->actions().size(), 2);
    wizard->SessionBox.SessionMenu->actions()[0]->trigger();
    EXPECT_EQ(wizard->SessionFolders.CurrentSession, 0);
    EXPECT_EQ(wizard->Controls.ComboLabelSession->MyCaption, QStringLiteral("Hall"));
    wizard->SessionBox.SessionMenu->actions()[1]->trigger();

    // Storing before the engine delivered a correction is refused with a message.
    TestSupport::MessageBoxes().Clear();
    AnswerNameEntry({"first"});
    QTest::mouseClick(wizard->Image(QStringLiteral("ToolbarSaveInSession")), Qt::LeftButton);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(QDir(home.filePath("AEQ/Sessions/Stage")).isEmpty());

    wizard.reset();
    TestSupport::MessageBoxes().Clear();
}

// A new project whose correction cannot be stored leaves no empty folder behind (it would be
// listed and load as a broken project); an existing project folder is kept.
TEST(ToolbarSessionTest, AProjectThatCannotBeStoredLeavesNoFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Project/Kept"));
    EW::ToolContext context;
    context.BaseFolder = QStringLiteral(EQWIZARD_DATA_DIR);
    context.AeqFolder = home.filePath("AEQ");
    context.LoadLanguage(0);
    for (const char* name : {"Fresh", "Kept"}) {
        SCOPED_TRACE(name);
        EW::NameEntryDialog dialog(6, context);
        dialog.Form_Load();
        dialog.StoreCurrent = [](const QString&) { return false; };
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
        dialog.TextName->setText(QString::fromLatin1(name));
        dialog.BtnSave_Click();
        EXPECT_FALSE(dialog.Done);
    }
    EXPECT_FALSE(QFileInfo::exists(home.filePath("AEQ/Project/Fresh")));
    EXPECT_TRUE(QFileInfo(home.filePath("AEQ/Project/Kept")).isDir());
}

}  // namespace
