// Main flows of the running tool, each as a user takes it: a designed IIR correction uploaded
// from the design page's toolbar, and stored in a session and uploaded from the listen page,
// asserted on the bridge byte for byte; and a design saved as a project, changed, and loaded
// back from the project list.
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <cmath>
#include <mutex>

#include "eqwizard/app/fircrossoverquestion.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/store/aeqprojectfile.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/savefile.h"
#include "platform/testsupport/hostilefile.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace ToolTest;

class ProjectUploadTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        TestSupport::MessageBoxes().Clear();
        // rackpilot's side: the device is ready and the channel unlocked; every request kept.
        std::atomic<bool> set{false};
        server->Post([this, &set](BridgeServer&) {
            server->OnRequest = [this](BridgeServer& s, qint32 id, quint64, const QByteArray& q) {
                {
                    std::lock_guard lock(m_mutex);
                    m_requests.push_back(q);
                }
                s.Reply(id, q.left(5) + char(quint8(q[2]) == 36 ? 0 : 1));
            };
            set = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return set.load(); }, 5000));
        tool = StartTool();
        w = tool->Wizard();
        ASSERT_TRUE(Exposed(w));
        ASSERT_TRUE(w->PageDesign);
    }
    void TearDown() override {
        tool.reset();
        TestSupport::MessageBoxes().Clear();
        ToolFolderTest::TearDown();
    }
    std::vector<QByteArray> Requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    void ClearRequests() {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
    }
    // The engine is idle and the tool's refresh of its last result has run.
    bool Settled() {
        return QTest::qWaitFor(
            [this] {
                return !tool->Engine()->Busy() && !w->Intake.TimerPlot.isActive() &&
                       !w->TimerProcessing.isActive();
            },
            60000);
    }
    // A response with two clear dips (500 Hz, 3 kHz), imported through the measure page's import
    // panel as a user brings a measurement file.
    testing::AssertionResult ImportDipped() {
        std::vector<double> f(6001), db(6001), deg(6001);
        for (std::size_t i = 0; i < f.size(); ++i) {
            const double hz = 24000.0 * double(i) / 6000;
            const auto dip = [hz](double centre, double depth) {
                const double o = std::log2(std::max(hz, 1.0) / centre) * 6;
                return -depth * std::exp(-o * o);
            };
            f[i] = hz;
            db[i] = dip(500, 12) + dip(3000, 8);
            deg[i] = 0;
        }
        return ImportResponse(w, home.filePath("IR"), QStringLiteral("Dipped"), f, db, deg);
    }

    std::unique_ptr<EqWizardApp> tool;
    WizardWindow* w = nullptr;

private:
    std::mutex m_mutex;
    std::vector<QByteArray> m_requests;
};

// IIR chosen on the design page, the toolbar's upload: the ready and lock queries, then one
// write carrying the designed filters (type 0, frequency high and low byte, Q code, gain code per
// band) as the IIR grid lists them, and the completion message; then the same for FIR taps.
TEST_F(ProjectUploadTest, DesignedIirFiltersReachTheBridgeAsTheGridListsThem) {
    ASSERT_TRUE(ImportDipped());
    ASSERT_EQ(w->Label(QStringLiteral("LabelImportExportIR"))->text(), "Dipped");
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[1]));
    ASSERT_TRUE(Settled());
    const Platform::AeqEngineResults& r = tool->Engine()->Results();
    ASSERT_TRUE(r.AeqReady);
    const std::size_t n = r.AeqIirFreq.size();
    ASSERT_GT(n, 0u);
    QByteArray bands;
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Iir.GridIIRAeq->CellText(int(i), 1), QString::number(r.AeqIirFreq[i]));
        const quint32 f = quint32(r.AeqIirFreq[i]);
        bands.append(char(0)).append(char(f >> 8)).append(char(f & 0xFF));
        bands.append(char(r.AeqIirQCode[i])).append(char(r.AeqIirGainCode[i]));
    }

    ClearRequests();
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarUpload"))));
    const auto q = Requests();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(quint8(q[0][2]), 32);  // device ready?
    EXPECT_EQ(quint8(q[1][2]), 36);  // channel locked?
    EXPECT_EQ(quint8(q[2][2]), 33);  // the bands
    EXPECT_EQ(q[2].mid(6).toHex(' '), bands.toHex(' '));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              w->Context.Language.GetLangText(QStringLiteral("StrMsgBox_24")));

    // FIR: the taps of the result, in the device's code, in one write.
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[0]));
    ASSERT_TRUE(Settled());
    const Platform::AeqEngineResults& firResult = tool->Engine()->Results();
    ASSERT_TRUE(firResult.AeqReady) << firResult.ErrorText.toStdString();
    ASSERT_FALSE(firResult.AeqFirTaps.empty());
    const std::vector<quint8> taps =
        CorrectionUpload::FirTapPayload(CorrectionUpload::UploadTapCodes(firResult.AeqFirTaps));
    ClearRequests();
    TestSupport::MessageBoxes().Clear();
    // The output's FIR crossover is replaced only after the question, answered YES.
    bool asked = false;
    UserDriver::WhenModal([&asked](QWidget* dialog) {
        auto* warning = qobject_cast<AskAgainDialog*>(dialog);
        if (!warning) return;
        asked = true;
        EXPECT_TRUE(UserDriver::Sweep(warning));
        EXPECT_TRUE(UserDriver::Click(warning->NoShowCheck));  // not again in this run
        EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[0]));
    });
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarUpload"))));
    EXPECT_TRUE(asked);
    const auto fir = Requests();
    ASSERT_EQ(fir.size(), 3u);
    EXPECT_EQ(quint8(fir[2][2]), 34);
    EXPECT_EQ(fir[2].mid(6), QByteArray(reinterpret_cast<const char*>(taps.data()), qsizetype(taps.size())));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              w->Context.Language.GetLangText(QStringLiteral("StrMsgBox_24")));

    // The switch holds for the rest of the run: the next upload sends the same frames unasked.
    asked = false;
    ClearRequests();
    UserDriver::WhenModal([&asked](QWidget* dialog) {
        auto* warning = qobject_cast<AskAgainDialog*>(dialog);
        if (!warning) return;
        asked = true;
        EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[1]));
    });
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarUpload"))));
    EXPECT_FALSE(asked);
    EXPECT_EQ(Requests(), fir);
}

// The same correction stored in a new session from the toolbar, chosen on the listen page and
// stored in the amplifier with the session panel's STORE: the bridge gets the stored filters,
// the listen page says nothing on success. (The toolbar's upload shows on the design page only.)
TEST_F(ProjectUploadTest, StoredCorrectionIsUploadedFromTheListenPage) {
    ASSERT_TRUE(ImportDipped());
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[1]));
    ASSERT_TRUE(Settled());
    const Platform::AeqEngineResults& r = tool->Engine()->Results();
    ASSERT_TRUE(r.AeqReady);
    QByteArray bands;
    for (std::size_t i = 0; i < r.AeqIirFreq.size(); ++i) {
        const quint32 f = quint32(r.AeqIirFreq[i]);
        bands.append(char(0)).append(char(f >> 8)).append(char(f & 0xFF));
        bands.append(char(r.AeqIirQCode[i])).append(char(r.AeqIirGainCode[i]));
    }
    ASSERT_FALSE(bands.isEmpty());
    AnswerNameEntry({QStringLiteral("Stage")});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarNewSession"))));
    ASSERT_EQ(w->SessionFolders.CurrentSessionName, "Stage");
    AnswerNameEntry({QStringLiteral("Take1")});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSaveInSession"))));
    ASSERT_TRUE(QFileInfo::exists(home.filePath("AEQ/Sessions/Stage/Take1.aeq")));
    ASSERT_TRUE(TestSupport::MessageBoxes().Shown().empty());

    ASSERT_TRUE(ShowPage(w, 3));
    GridTabFile& grid = *w->GridTabSession;
    qint16 row = -1;
    for (qint16 i = 0; i <= grid.LastIndex(); ++i)
        if (grid.Row(i).used && grid.Row(i).name == "Take1") row = i;
    ASSERT_GE(row, 0);
    ASSERT_TRUE(UserDriver::Click(grid.LabelFile(row)));
    ClearRequests();
    TestSupport::MessageBoxes().Clear();
    EXPECT_FALSE(w->Image(QStringLiteral("ToolbarUpload"))->isVisible());
    ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSession[4]));
    const auto q = Requests();
    ASSERT_GE(q.size(), 3u);
    EXPECT_EQ(quint8(q[0][2]), 32);
    EXPECT_EQ(quint8(q[q.size() - 2][2]), 36);
    EXPECT_EQ(quint8(q.back()[2]), 33);
    EXPECT_EQ(q.back().mid(6).toHex(' '), bands.toHex(' '));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty())
        << TestSupport::MessageBoxes().Shown()[0].Text.toStdString();
}

// A project saved from the toolbar under a name, the design changed, the project chosen in the
// project list: the design page shows the saved design again, the presets keep the mark of a
// target and post EQ changed from them, and the title names the project.
TEST_F(ProjectUploadTest, SavedProjectLoadsBackIntoTheDesignPage) {
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(OpenDesignPanels(w));
    ASSERT_TRUE(TypeRow(w, d.Target.GridTargetSeg, 0, {"100", "1000", "-3"}));
    ASSERT_TRUE(TypeRow(w, d.Peq.GridEQpostTarget, 0, {"700", "-4.5", "1"}));
    ASSERT_TRUE(UserDriver::Type(d.Fir.TextBoost, "12"));
    ASSERT_TRUE(Settled());
    const QString target = w->Controls.LabelFileList->MyCaption;
    const QString post = w->Controls.LabelFileListPPeq->MyCaption;
    ASSERT_TRUE(target.endsWith(" *")) << target.toStdString();
    ASSERT_TRUE(post.endsWith(" *")) << post.toStdString();
    AnswerNameEntry({QStringLiteral("Hall")});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSaveProject"))));
    ASSERT_TRUE(QDir(home.filePath("AEQ/Project/Hall")).exists());
    ASSERT_TRUE(TestSupport::MessageBoxes().Shown().empty())
        << TestSupport::MessageBoxes().Shown()[0].Text.toStdString();

    ASSERT_TRUE(TypeRow(w, d.Target.GridTargetSeg, 0, {"200", "5000", "2"}));
    ASSERT_TRUE(UserDriver::Type(d.Fir.TextBoost, "6"));
    ASSERT_TRUE(Settled());
    ASSERT_EQ(tool->Engine()->Inputs().maxBoostDb, 6);

    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarLoadProject"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return w->Projects.MenuODM && w->Projects.MenuODM->isVisible(); }, 2000));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Hall")));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(d.Target.GridTargetSeg->CellText(0, 1), "100");
    EXPECT_EQ(d.Target.GridTargetSeg->CellText(0, 2), "1000");
    EXPECT_EQ(d.Target.GridTargetSeg->CellText(0, 3), "-3");
    EXPECT_EQ(d.Fir.TextBoost->text(), "12");
    EXPECT_EQ(tool->Engine()->Inputs().maxBoostDb, 12);
    EXPECT_EQ(tool->Engine()->Inputs().target.SegSlopes(), std::vector<double>{-3});
    EXPECT_EQ(d.Peq.GridEQpostTarget->CellText(0, 2), "-4.5");
    EXPECT_EQ(tool->Engine()->Inputs().postEq.Bands()[0]->Gain, -4.5);
    EXPECT_EQ(w->Controls.LabelFileList->MyCaption.toStdString(), target.toStdString());
    EXPECT_EQ(w->Controls.LabelFileListPPeq->MyCaption.toStdString(), post.toStdString());
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Hall"))) << w->windowTitle().toStdString();
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

}  // namespace

namespace {

using Platform::MsgResult;

// A project saved again under its name asks first: No keeps both files as they were, Yes writes
// the new design over them. A project whose file is damaged is refused with the format message
// and leaves the design page and the title as they were.
TEST_F(ProjectUploadTest, SavingOverAProjectAsksAndADamagedProjectChangesNothing) {
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(OpenDesignPanels(w));
    ASSERT_TRUE(UserDriver::Type(d.Fir.TextBoost, "12"));
    ASSERT_TRUE(Settled());
    AnswerNameEntry({QStringLiteral("Hall")});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSaveProject"))));
    const QString aeq = home.filePath("AEQ/Project/Hall/Hall.aeq");
    const QString clr = home.filePath("AEQ/Project/Hall/Hall.clr");
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray saved = bytes(aeq);
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_FALSE(bytes(clr).isEmpty());

    ASSERT_TRUE(UserDriver::Type(d.Fir.TextBoost, "6"));
    ASSERT_TRUE(Settled());
    const auto asked = [] {
        const auto& shown = TestSupport::MessageBoxes().Shown();
        return shown.size() == 1 &&
               shown[0].Text == "Project:Hall already exists,Do you want to continue?" &&
               shown[0].Title == "Project exists" &&
               shown[0].Buttons == Platform::MsgButtons::YesNo;
    };
    // No: the dialog stays with its name; closed, nothing was written.
    TestSupport::MessageBoxes().Clear();
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::No);
    AnswerNameEntry({QStringLiteral("Hall")});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSaveProject"))));
    EXPECT_TRUE(asked());
    EXPECT_EQ(bytes(aeq), saved);
    // Yes: the project holds the new design.
    TestSupport::MessageBoxes().Clear();
    TestSupport::MessageBoxes().QueueAnswer(MsgResult::Yes);
    AnswerNameEntry({QStringLiteral("Hall")});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSaveProject"))));
    EXPECT_TRUE(asked());
    EXPECT_NE(bytes(aeq), saved);
    ASSERT_TRUE(UserDriver::Type(d.Fir.TextBoost, "9"));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarLoadProject"))));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Hall")));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(d.Fir.TextBoost->text(), "6");

    // Damaged files of a project: each refused with the same message, nothing changes.
    ASSERT_TRUE(UserDriver::Type(d.Fir.TextBoost, "9"));
    ASSERT_TRUE(Settled());
    const QString title = w->windowTitle();
    ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Project/Bad"));
    const QByteArray good = bytes(aeq);
    const struct {
        const char* name;
        QByteArray content;
    } kDamaged[] = {{"cut short", good.left(good.size() / 2)},
                    {"another version", QByteArray(1, char(21)) + good.mid(1)},
                    {"not a project", QByteArray(4000, 'x')}};
    for (const auto& c : kDamaged) {
        SCOPED_TRACE(c.name);
        const std::vector<quint8> content(c.content.begin(), c.content.end());
        ASSERT_TRUE(Platform::SaveWholeFile(home.filePath("AEQ/Project/Bad/Bad.aeq"), content));
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarLoadProject"))));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Bad")));
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file format");
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "Can't load file");
        EXPECT_EQ(d.Fir.TextBoost->text(), "9");
        EXPECT_EQ(tool->Engine()->Inputs().maxBoostDb, 9);
        EXPECT_EQ(w->windowTitle(), title);
    }
    // One of the largest size a project may have whose head is damaged is refused from its
    // head, the rest unread (sparse: costs no disk).
    ASSERT_TRUE(TestSupport::WriteSparseFile(home.filePath("AEQ/Project/Bad/Bad.aeq"),
                                             QByteArray("\x14\x00", 2),
                                             AeqProjectFile::kMaxFileBytes));
    TestSupport::MessageBoxes().Clear();
    const qint64 readBefore = TestSupport::BytesReadSoFar();
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarLoadProject"))));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Bad")));
    EXPECT_LT(TestSupport::BytesReadSoFar() - readBefore, qint64(1) << 20);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file format");
    EXPECT_EQ(d.Fir.TextBoost->text(), "9");
    EXPECT_EQ(w->windowTitle(), title);
}

}  // namespace

namespace {

// What a menu entry shows: its text without shortcut marks.
QStringList MenuShows(const QMenu* menu) {
    QStringList shown;
    for (const QAction* a : menu->actions()) shown << a->iconText();
    return shown;
}

// Session and project names holding an ampersand show as typed in the toolbar's session popup
// and in the project list, and choosing one opens what it names.
TEST_F(ProjectUploadTest, NamesWithAnAmpersandShowAsTyped) {
    for (const QString& name : {QStringLiteral("Rock & Roll"), QStringLiteral("Jazz")}) {
        AnswerNameEntry({name});
        ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarNewSession"))));
    }
    ASSERT_EQ(w->SessionFolders.CurrentSessionName, "Jazz");
    ASSERT_TRUE(ShowPage(w, 2));
    ASSERT_TRUE(UserDriver::Click(w->Controls.ComboLabelSession));
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->SessionBox.SessionMenu->isVisible(); }, 2000));
    EXPECT_TRUE(MenuShows(w->SessionBox.SessionMenu).contains("Rock & Roll"))
        << MenuShows(w->SessionBox.SessionMenu).join(" | ").toStdString();
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Rock & Roll")));
    EXPECT_EQ(w->SessionFolders.CurrentSessionName, "Rock & Roll");

    ASSERT_TRUE(Settled());
    AnswerNameEntry({QStringLiteral("R&D")});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSaveProject"))));
    ASSERT_TRUE(QFileInfo::exists(home.filePath("AEQ/Project/R&D/R&D.aeq")));
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarLoadProject"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return w->Projects.MenuODM && w->Projects.MenuODM->isVisible(); }, 2000));
    EXPECT_EQ(MenuShows(w->Projects.MenuODM), QStringList{"R&D"});
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("R&D")));
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - R&D")))
        << w->windowTitle().toStdString();
}

}  // namespace

namespace {

// Two responses of the same name (as every measurement is named) are still two responses: a
// project designed from the first, loaded while the second is in use, asks before it replaces
// it; No keeps the response in use, Yes brings the project's back.
TEST_F(ProjectUploadTest, AProjectOfAnotherResponseOfTheSameNameAsksFirst) {
    std::vector<double> f(2001), flat(2001, 0.0), tilted(2001), deg(2001, 0.0);
    for (std::size_t i = 0; i < f.size(); ++i) {
        f[i] = 24000.0 * double(i) / 2000;
        tilted[i] = -6.0 * double(i) / 2000;
    }
    const QString room = QStringLiteral("Room");
    ASSERT_TRUE(ImportResponse(w, home.filePath("IR/first"), room, f, flat, deg));
    ASSERT_TRUE(Settled());
    AnswerNameEntry({QStringLiteral("Hall")});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSaveProject"))));
    ASSERT_TRUE(QFileInfo::exists(home.filePath("AEQ/Project/Hall/Hall.aeq")));
    ASSERT_TRUE(ImportResponse(w, home.filePath("IR/second"), room, f, tilted, deg));
    ASSERT_TRUE(Settled());
    const auto inUse = [this] {
        const auto bytes = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp"));
        const auto ir = bytes ? DecodeIrFile(*bytes) : std::nullopt;
        return ir ? ir->Magn : std::vector<double>{};
    };
    ASSERT_EQ(inUse(), tilted);
    const QString title = w->windowTitle();

    const struct {
        Platform::MsgResult answer;
        std::vector<double> after;
    } kCases[] = {{Platform::MsgResult::No, tilted}, {Platform::MsgResult::Yes, flat}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.answer == Platform::MsgResult::Yes ? "Yes" : "No");
        TestSupport::MessageBoxes().Clear();
        TestSupport::MessageBoxes().QueueAnswer(c.answer);
        ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarLoadProject"))));
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return w->Projects.MenuODM && w->Projects.MenuODM->isVisible(); }, 2000));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Hall")));
        ASSERT_TRUE(Settled());
        const auto& shown = TestSupport::MessageBoxes().Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Buttons, Platform::MsgButtons::YesNo);
        EXPECT_EQ(shown[0].Text, "This correction was designed from another impulse response. "
                                 "Load it and replace the one in use?");
        EXPECT_EQ(inUse(), c.after);
        EXPECT_EQ(w->windowTitle().endsWith(QStringLiteral(" - Hall")),
                  c.answer == Platform::MsgResult::Yes)
            << w->windowTitle().toStdString();
    }
    EXPECT_NE(title, w->windowTitle());
}

}  // namespace

namespace {

// The listen page opened while the engine still computes a changed design: the auto-saved
// correction it lists and loads is the new one, stored with the settings it was designed from
// (not the correction before the change under the new settings); a file the user chose in the
// meantime stays the one loaded.
TEST_F(ProjectUploadTest, ListenOpenedWhileTheEngineComputesShowsTheNewCorrection) {
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(ImportDipped());
    ASSERT_TRUE(Settled());
    AnswerNameEntry({QStringLiteral("S")});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarNewSession"))));
    AnswerNameEntry({QStringLiteral("a")});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarSaveInSession"))));
    ASSERT_TRUE(QFileInfo::exists(home.filePath("AEQ/Sessions/S/a.aeq")));
    const QString autoSaved = home.filePath("AEQ/Sessions/S/0_AutoSavedAeq.aeq");
    const struct {
        const char* boost;
        bool chooseA;  // a click on the stored file "a" while the engine computes
    } kCases[] = {{"3", false}, {"5", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.boost);
        ASSERT_TRUE(OpenDesignPanels(w));
        const std::vector<double> before = tool->Engine()->Results().AeqMagn;
        ASSERT_TRUE(UserDriver::Type(d.Fir.TextBoost, c.boost));
        ASSERT_TRUE(tool->Engine()->Busy()) << "the engine answered before the page switch";
        ASSERT_TRUE(ShowPage(w, 3));
        if (c.chooseA) {
            qint16 row = -1;
            for (qint16 i = 0; i <= w->GridTabSession->LastIndex(); ++i)
                if (w->GridTabSession->Row(i).name == "a") row = i;
            ASSERT_GE(row, 0);
            ASSERT_TRUE(UserDriver::Click(w->GridTabSession->LabelFile(row)));
        }
        ASSERT_TRUE(Settled());
        const std::vector<double>& after = tool->Engine()->Results().AeqMagn;
        ASSERT_NE(after, before);
        const auto bytes = Platform::ReadWholeFile(autoSaved);
        ASSERT_TRUE(bytes);
        const auto stored = AeqProjectFile::Decode(*bytes);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Design.Mode.MaxBoostDb, QString(c.boost).toDouble());
        EXPECT_EQ(stored->Curves.AeqMagn, after);
        EXPECT_EQ(w->Listen.ListenFile, c.chooseA ? "a" : "0_AutoSavedAeq");
        EXPECT_TRUE(w->Listen.ListenLoaded);
    }
}

}  // namespace

namespace {

// A response the IIR filters cannot improve (flat): the IIR panel says so and lists no filter,
// and the toolbar's upload sends no band and says why.
TEST_F(ProjectUploadTest, AnIirDesignThatCannotHelpSaysSoAndUploadsNothing) {
    std::vector<double> f(6001), db(6001, 0.0), deg(6001, 0.0);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = 24000.0 * double(i) / 6000;
    ASSERT_TRUE(ImportResponse(w, home.filePath("IR"), QStringLiteral("Flat"), f, db, deg));
    DesignPage& d = *w->PageDesign;
    ASSERT_TRUE(OpenPanel(w, 2, 4));
    ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[1]));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(tool->Engine()->Results().AeqReady);
    ASSERT_TRUE(tool->Engine()->Results().IirNoHelp);
    QLabel* note = w->Label(QStringLiteral("CaptionIirNoHelp"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(UserDriver::Reachable(note));
    EXPECT_EQ(note->text(), w->Context.Language.GetLangText(QStringLiteral("StrIirNoHelpDesign")));
    EXPECT_EQ(d.Iir.GridIIRAeq->CellText(0, 2), "0");  // its one section is 0 dB
    EXPECT_GE(note->geometry().top(), d.Iir.GridIIRAeq->geometry().bottom());

    ClearRequests();
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarUpload"))));
    const auto q = Requests();
    ASSERT_EQ(q.size(), 2u);  // the ready and lock queries, no band
    EXPECT_EQ(quint8(q[0][2]), 32);
    EXPECT_EQ(quint8(q[1][2]), 36);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              w->Context.Language.GetLangText(QStringLiteral("StrIirNoHelpNothingSent")));
    EXPECT_FALSE(w->DesignInDevice);

    // A response with dips: the note goes, the filters are listed.
    ASSERT_TRUE(ImportDipped());
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(note->isVisible());
    EXPECT_NE(d.Iir.GridIIRAeq->CellText(0, 2), "0");
}

}  // namespace
