// Whole-tool fixture: a temporary program folder (<home>/Bin, the two language tables above
// it) and a bridge server holding the launch token, answering every request with its echo; and
// the steps a user takes in the tool's window (page buttons, panels, scrolling, typing), each
// through the user-level driver, so a step fails where a user could not take it.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "common/bridge/tests/rawpeer.h"
#include "common/widgets/paintedscrollbar.h"
#include "common/widgets/uilayout.h"
#include "eqwizard/app/designparams.h"
#include "eqwizard/app/eqwizardapp.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/shell/tests/handoverwriter.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/testsupport/userdriver.h"

namespace ToolTest {

using namespace eqwizard;
using Platform::BridgeServer;

constexpr qint16 kSlot = 5;

// Answers the modal name-entry dialog as a user: each name typed into its box, then its save
// button clicked. The dialog stays open on a refusal or a No, so the next name goes into the same
// dialog; with no name left an open dialog is cancelled.
inline void AnswerNameEntry(QStringList names) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, names]() mutable {
        auto* dialog = qobject_cast<eqwizard::NameEntryDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();  // no second answer while this one runs a nested message box
        if (names.isEmpty()) {
            dialog->reject();
            timer->deleteLater();
            return;
        }
        EXPECT_TRUE(UserDriver::Type(dialog->TextName, names.takeFirst(), false));
        EXPECT_TRUE(UserDriver::Click(dialog->BtnSave));
        if (dialog->isVisible())
            timer->start();
        else
            timer->deleteLater();
    });
    timer->start();
}

// ---- the user's steps in the wizard window ----------------------------------------------------

// The window the tool showed, at the size and place it gave itself, exposed.
inline testing::AssertionResult Exposed(WizardWindow* w) {
    if (!w) return testing::AssertionFailure() << "no wizard window";
    if (!w->isVisible()) return testing::AssertionFailure() << "the wizard window is not shown";
    if (!QTest::qWaitForWindowExposed(w)) return testing::AssertionFailure() << "not exposed";
    return testing::AssertionSuccess();
}

// Shows page by its page button (nothing when it is the page shown).
inline testing::AssertionResult ShowPage(WizardWindow* w, int page) {
    if (w->Navigation.CurrentPage == page) return testing::AssertionSuccess();
    auto r = UserDriver::Click(w->Controls.BtnSelPage[std::size_t(page)]);
    if (!r) return r;
    if (w->Navigation.CurrentPage != page)
        return testing::AssertionFailure() << "page " << page << " not shown after its button";
    return testing::AssertionSuccess();
}

// The panel stack of page 1..3.
inline PanelStack& Stack(WizardWindow* w, int page) {
    return page == 1   ? *w->Stacks.MeasurePanels
           : page == 2 ? *w->Stacks.DesignPanels
                       : *w->Stacks.ListenPanels;
}

// Opens panel of page's stack by a click on its icon, the page shown first (nothing when the
// panel is open).
inline testing::AssertionResult OpenPanel(WizardWindow* w, int page, int panel) {
    auto r = ShowPage(w, page);
    if (!r) return r;
    PanelStack& stack = Stack(w, page);
    if (stack.Table[std::size_t(panel)].State == 1) return testing::AssertionSuccess();
    r = UserDriver::Click(stack.Controls().Panels[std::size_t(panel)].Icon);
    if (!r) return r;
    if (stack.Table[std::size_t(panel)].State != 1)
        return testing::AssertionFailure() << "panel " << panel << " not opened by its icon";
    return testing::AssertionSuccess();
}

// Writes a response (frequency, dB, degrees) as the response file `name`.air in folder and
// imports it as a user does: the measure page's import panel, its import button, the file
// chosen in the dialog.
inline testing::AssertionResult ImportResponse(WizardWindow* w, const QString& folder,
                                               const QString& name, const std::vector<double>& f,
                                               const std::vector<double>& db,
                                               const std::vector<double>& deg) {
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".air");
    if (!QDir().mkpath(folder) ||
        !Platform::SaveWholeFile(path, eqwizard::EncodeIrFile({f, db, deg, name})))
        return testing::AssertionFailure() << "cannot write " << path.toStdString();
    auto r = OpenPanel(w, 1, 2);
    if (!r) return r;
    TestSupport::FileDialogs().QueueAnswer(path);
    r = UserDriver::Click(w->Image(QStringLiteral("ImageImportIr")));
    if (!r) return r;
    if (w->Ir.CurrentIrName != name)
        return testing::AssertionFailure() << "not imported: " << w->Ir.CurrentIrName.toStdString();
    return testing::AssertionSuccess();
}

// Shows the design page and opens every design panel, the lowest first, so that each icon is
// clicked where it stood.
inline testing::AssertionResult OpenDesignPanels(WizardWindow* w) {
    for (int i = 5; i >= 0; --i) {
        auto r = OpenPanel(w, 2, i);
        if (!r) return r;
    }
    return testing::AssertionSuccess();
}

// Types the given cells of a grid row (a null cell is left alone); each ends with Enter.
inline testing::AssertionResult TypeRow(WizardWindow* w, GridTab* g, int row,
                                        std::initializer_list<const char*> cells) {
    int col = 0;
    for (const char* text : cells) {
        ++col;
        if (!text) continue;
        auto r = UserDriver::Type(g->Cell(row, col), QString::fromLatin1(text));
        if (!r) return r << " (row " << row << ", column " << col << ")";
    }
    return testing::AssertionSuccess();
}

// A program folder: <home>/Bin holding the tool, the two language tables above it.
class ToolFolderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("Bin"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(EQWIZARD_DATA_DIR "/RackLanguagesAeq.ini"),
                                home.filePath("RackLanguagesAeq.ini")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RACKPILOT_DATA_DIR "/RackLanguages.ini"),
                                home.filePath("RackLanguages.ini")));
        qputenv("RACKPILOT_HOME", home.path().toUtf8());
        qputenv(Platform::kBridgeTokenEnv, Platform::BridgeTokenToHex(token));
        server = std::make_unique<BridgeTest::ServerThread>();
        server->Run([this](BridgeServer& s) {
            s.Authorize(kSlot, token);
            server->OnRequest = [](BridgeServer& s, qint32 id, quint64, const QByteArray& data) {
                s.Reply(id, data.left(5) + char(1));
            };
        });
    }
    void TearDown() override {
        server.reset();
        qunsetenv("RACKPILOT_HOME");
        qunsetenv(Platform::kBridgeTokenEnv);
    }
    // The tool started from this folder for channel 12 against the bridge server.
    std::unique_ptr<EqWizardApp> StartTool() {
        EXPECT_TRUE(WriteHandOver());
        auto tool = std::make_unique<EqWizardApp>([](int) {});
        EXPECT_TRUE(
            tool->Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
        return tool;
    }
    // StartTool, with its window exposed and the start-up computation done.
    std::unique_ptr<EqWizardApp> StartReady() {
        auto tool = StartTool();
        WizardWindow* w = tool->Wizard();
        if (!w || !w->PageDesign) return tool;
        EXPECT_TRUE(Exposed(w));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tool->Engine()->Busy(); }, 60000));
        return tool;
    }
    // Closes the running tool's window as its user does (the exit saves the state files), ends
    // the tool and forgets what the run kept in memory, so that the next StartTool reads
    // everything from the folder as a new process does.
    static void EndTool(std::unique_ptr<EqWizardApp>& tool) {
        if (tool && tool->Wizard()) tool->Wizard()->close();
        tool.reset();
    }
    QString HandOver() const { return home.filePath("Bin/bin.ini"); }
    bool WriteHandOver(const QString& name = QStringLiteral("Amp1"), qint16 language = 0) {
        HandOverTest::Device d;
        d.Slot = kSlot;
        d.Channel = 5;
        d.Name = name;
        d.Port = server->Port;
        d.Language = language;
        return HandOverTest::Write(HandOver(), d);
    }
    // Overwrites the 16-bit word at byte offset at of the hand-over file.
    void PatchWord(int at, qint16 v) {
        QFile f(HandOver());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        b[at] = char(v & 0xFF);
        b[at + 1] = char((v >> 8) & 0xFF);
        f.seek(0);
        f.write(b);
    }
    // The server sends the device-changed notice; true once the tool echoed it.
    bool SendChangeNotice(quint8 flags) {
        std::atomic<qint32> status{-1};
        server->Post([&, flags](BridgeServer& s) {
            QByteArray buf(6, 0);
            const char notice[6] = {kSlot, 0x46, 35, 0, 0, char(flags)};
            qint32 r = s.Send(kSlot, QByteArray(notice, 6));
            if (r == 0) r = s.Receive(kSlot, buf);
            status = r;
        });
        return QTest::qWaitFor([&] { return status != -1; }, 5000) && status == 0;
    }

    const Platform::BridgeToken token = Platform::NewBridgeToken();
    QTemporaryDir home;
    std::unique_ptr<BridgeTest::ServerThread> server;
};

// One tool held for the test, started ready on its design page by Start and ended first at
// TearDown, with the message boxes it showed cleared.
class ReadyToolTest : public ToolFolderTest {
protected:
    void TearDown() override {
        tool.reset();
        TestSupport::MessageBoxes().Clear();
        ToolFolderTest::TearDown();
    }
    WizardWindow* Start() {
        tool = StartReady();
        WizardWindow* w = tool->Wizard();
        return w && w->PageDesign ? w : nullptr;
    }

    std::unique_ptr<EqWizardApp> tool;
};

}  // namespace ToolTest
