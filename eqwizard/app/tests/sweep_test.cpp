// Reachability sweep of eqwizard: its four pages with every side panel open, the toolbar and its
// dialogs, opened as a user opens them, in English and Chinese, on the screen size of the run
// (TEST_SCREEN). Each state is swept: every control wired to an action reachable, every label's
// text inside its rectangle, every window on the screen.
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <atomic>
#include <cmath>

#include "eqwizard/app/fircrossoverquestion.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/rotatedtab.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/testsupport/userdriver.h"

namespace {

using namespace ToolTest;

const char* LanguageName(qint16 language) { return language == 1 ? "Chinese" : "English"; }

class EqWizardSweep : public ToolFolderTest, public testing::WithParamInterface<qint16> {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        if (HasFatalFailure()) return;
        HandOverTest::Device d;
        d.Slot = kSlot;
        d.Channel = 5;
        d.Port = server->Port;
        d.Language = GetParam();
        ASSERT_TRUE(HandOverTest::Write(HandOver(), d));
        tool = std::make_unique<EqWizardApp>([this](int code) { ended.push_back(code); });
        ASSERT_TRUE(tool->Start({"eqwizard", QString::number(kSlot), QString::number(server->Port)},
                                home.filePath("Bin")));
        w = tool->Wizard();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        Settle();
    }
    void TearDown() override {
        tool.reset();
        ToolFolderTest::TearDown();
    }

    static void Settle() { QCoreApplication::processEvents(); }

    // rackpilot's side: the device ready, the channel unlocked.
    void AnswerReadyAndUnlocked() {
        std::atomic<bool> set{false};
        server->Post([this, &set](BridgeServer&) {
            server->OnRequest = [this](BridgeServer& s, qint32 id, quint64,
                                       const QByteArray& q) {
                ++requests;
                s.Reply(id, q.left(5) + char(quint8(q[2]) == 36 ? 0 : 1));
            };
            set = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return set.load(); }, 5000));
    }

    QString T(const char* key) const {
        return w->Context.Language.GetLangText(QString::fromLatin1(key));
    }

    std::string State(const QString& what) const {
        return QStringLiteral("%1, %2")
            .arg(what, QLatin1String(LanguageName(GetParam())))
            .toStdString();
    }

    void SweepWindow(QWidget* window, const QString& what) {
        ASSERT_NE(window, nullptr) << State(what);
        Settle();
        EXPECT_TRUE(UserDriver::Sweep(window)) << State(what);
    }

    // Clicks opener, sweeps the modal dialog it opens, then closes it with the control showing
    // closeText, or, for a dialog without one, as its window frame's close button does.
    void SweepModal(QWidget* opener, const QString& what, const QString& closeText) {
        const auto r = UserDriver::ClickIntoDialog(opener, [&](QWidget* dialog) {
            SweepWindow(dialog, what);
            if (dialog->isVisible() && !closeText.isEmpty()) {
                EXPECT_TRUE(UserDriver::AnswerDialog(dialog, closeText)) << State(what);
            }
        });
        EXPECT_TRUE(r) << State(what);
        Settle();
    }

    void ShowPage(int page) {
        ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSelPage[std::size_t(page)]))
            << State("page button");
        ASSERT_EQ(w->Navigation.CurrentPage, page);
        Settle();
    }

    // Opens panel i of a page's stack as a user does: its open icon when it is closed, then its
    // tab, which scrolls it into view (the tab strip shows only while the stack scrolls).
    void OpenPanel(PanelStack& stack, QLabel* icon, QWidget* tab, int i) {
        if (stack.Table[std::size_t(i)].State != 1) {
            EXPECT_TRUE(UserDriver::Click(icon)) << State(QStringLiteral("panel %1 icon").arg(i));
        }
        if (tab->isVisibleTo(w)) {
            EXPECT_TRUE(UserDriver::Click(tab)) << State(QStringLiteral("panel %1 tab").arg(i));
        }
        Settle();
    }

    QLabel* Toolbar(const char* name) const { return w->Image(QString::fromLatin1(name)); }

    std::vector<int> ended;
    std::atomic<int> requests{0};  // requests the bridge peer answered
    std::unique_ptr<EqWizardApp> tool;
    WizardWindow* w = nullptr;
};

TEST_P(EqWizardSweep, WelcomePage) {
    ShowPage(0);
    SweepWindow(w, "welcome page");
}

TEST_P(EqWizardSweep, MeasurePageWithEachPanelOpen) {
    ShowPage(1);
    SweepWindow(w, "measure page as entered");
    for (int i = 0; i < 3; ++i) {
        OpenPanel(*w->Stacks.MeasurePanels, w->Stacks.ImageWinOpenMeasure[std::size_t(i)],
                  w->Tabs->PictureVerticalMeasure[std::size_t(i)], i);
        SweepWindow(w, QStringLiteral("measure page, panel %1 open").arg(i));
    }
}

TEST_P(EqWizardSweep, DesignPageWithEachPanelOpen) {
    ShowPage(2);
    SweepWindow(w, "design page as entered");
    for (int i = 0; i < 6; ++i) {
        OpenPanel(*w->Stacks.DesignPanels, w->Stacks.ImageWinOpen[std::size_t(i)],
                  w->Tabs->PictureVertical[std::size_t(i)], i);
        SweepWindow(w, QStringLiteral("design page, panel %1 open").arg(i));
    }
    // Each SAVE sits in its panel (target 2, post EQ 5), scrolled into view by its tab.
    OpenPanel(*w->Stacks.DesignPanels, w->Stacks.ImageWinOpen[2], w->Tabs->PictureVertical[2], 2);
    SweepModal(w->Controls.LabelSaveTarget, "target preset name entry", QString());
    OpenPanel(*w->Stacks.DesignPanels, w->Stacks.ImageWinOpen[5], w->Tabs->PictureVertical[5], 5);
    SweepModal(w->Controls.LabelSavePost, "post-EQ preset name entry", QString());
}

// Every number box of the measure and design pages' panels refuses a letter typed into it.
TEST_P(EqWizardSweep, NumberBoxesRefuseLetters) {
    const auto probe = [this](const QString& what) {
        EXPECT_EQ(UserDriver::NumberBoxesTakingLetters(w).join('\n').toStdString(), "")
            << State(what);
    };
    ShowPage(1);
    for (int i = 0; i < 3; ++i) {
        OpenPanel(*w->Stacks.MeasurePanels, w->Stacks.ImageWinOpenMeasure[std::size_t(i)],
                  w->Tabs->PictureVerticalMeasure[std::size_t(i)], i);
        probe(QStringLiteral("measure page, panel %1 open").arg(i));
    }
    ShowPage(2);
    for (int i = 0; i < 6; ++i) {
        OpenPanel(*w->Stacks.DesignPanels, w->Stacks.ImageWinOpen[std::size_t(i)],
                  w->Tabs->PictureVertical[std::size_t(i)], i);
        probe(QStringLiteral("design page, panel %1 open").arg(i));
    }
}

// The correction panel with the IIR frame shown, for one, a few and the most designed filters:
// the result grid stays inside its frame, every row of it shows, and the window sweeps clean.
TEST_P(EqWizardSweep, DesignPageWithTheIirFrameShown) {
    // A response with two dips, so that the engine designs filters.
    std::vector<double> f(6001), db(f.size()), deg(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        f[i] = 4.0 * double(i);
        const double o500 = std::log2(std::max(f[i], 1.0) / 500) * 6;
        const double o3k = std::log2(std::max(f[i], 1.0) / 3000) * 6;
        db[i] = -12 * std::exp(-o500 * o500) - 8 * std::exp(-o3k * o3k);
    }
    ASSERT_TRUE(ImportResponse(w, home.filePath("IR"), QStringLiteral("Dipped"), f, db, deg));
    ShowPage(2);
    eqwizard::DesignPage& d = *w->PageDesign;
    eqwizard::GridTab* grid = d.Iir.GridIIRAeq;
    // The engine is idle and the refresh after more than `refreshes` results has run.
    const auto settled = [&](qint64 refreshes) {
        return QTest::qWaitFor(
            [&] {
                return !tool->Engine()->Busy() && w->Intake.PlotRefreshes > refreshes &&
                       !w->Intake.TimerPlot.isActive();
            },
            60000);
    };
    const qint32 most = w->Device.GetPeqBandCount(w->Device.AeqChannel);
    ASSERT_GT(most, 5);
    OpenPanel(*w->Stacks.DesignPanels, w->Stacks.ImageWinOpen[4], w->Tabs->PictureVertical[4], 4);
    for (const qint16 type : {qint16(1), qint16(2)}) {
        ASSERT_TRUE(UserDriver::Click(d.CorrType.LabelSelCorr[std::size_t(type)]));
        ASSERT_EQ(w->DesignForm.AeqTypeParams.CorrType, type);
        for (const qint32 count : {1, 5, most}) {
            const QString what =
                QStringLiteral("IIR frame, type %1, %2 filters").arg(type).arg(count);
            const qint64 refreshes = w->Intake.PlotRefreshes;
            ASSERT_TRUE(UserDriver::Type(d.Iir.TextnFilterIIR, QString::number(count))) << State(what);
            ASSERT_TRUE(settled(refreshes)) << State(what);
            OpenPanel(*w->Stacks.DesignPanels, w->Stacks.ImageWinOpen[4],
                      w->Tabs->PictureVertical[4], 4);
            ASSERT_TRUE(w->PanelLayout.FrameIir->isVisible()) << State(what);
            ASSERT_GT(grid->RowsInUse(), 0) << State(what);
            ASSERT_LE(grid->RowsInUse(), count) << State(what);
            if (count == most) {
                EXPECT_GT(grid->RowsInUse(), 5) << State(what);  // it scrolls
            }
            EXPECT_TRUE(w->PanelLayout.FrameIir->rect().contains(grid->geometry()))
                << State(what) << ": grid " << grid->geometry().bottom() << ", frame "
                << w->PanelLayout.FrameIir->rect().bottom();
            EXPECT_TRUE(UserDriver::ScrollIntoView(grid)) << State(what);
            SweepWindow(w, what);
        }
    }
}

TEST_P(EqWizardSweep, ListenPageWithEachPanelOpen) {
    ShowPage(3);
    SweepWindow(w, "listen page as entered");
    for (int i = 0; i < 2; ++i) {
        OpenPanel(*w->Stacks.ListenPanels, w->Stacks.ImageWinOpenListen[std::size_t(i)],
                  w->Tabs->PictureVerticalListen[std::size_t(i)], i);
        SweepWindow(w, QStringLiteral("listen page, panel %1 open").arg(i));
    }
}

// The listen page once its loaded file went into the device: the VERIFY heading and the two
// verification buttons below the file's information.
TEST_P(EqWizardSweep, ListenPageWithItsFileInTheDevice) {
    ASSERT_NO_FATAL_FAILURE(AnswerReadyAndUnlocked());
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !tool->Engine()->Busy() && !w->TimerProcessing.isActive(); }, 60000));
    ShowPage(3);  // the current design is auto-saved and loaded
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->Listen.ListenLoaded; }, 20000));
    UserDriver::WhenModal([](QWidget* dialog) {
        if (auto* warning = qobject_cast<AskAgainDialog*>(dialog)) {
            EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[0]));  // YES
        }
    });
    ASSERT_TRUE(UserDriver::Click(w->Controls.BtnSession[4]));  // STORE
    UserDriver::CancelWaits();
    ASSERT_TRUE(w->Controls.BtnAsio[2]->isVisible());
    SweepWindow(w, "listen page, file in the device");
    // Its IIR and FIR enable buttons answer a click (a request to the amplifier, a new look).
    const auto sent = [this] { return QByteArray::number(requests.load()); };
    EXPECT_EQ(UserDriver::InertControls({w->Controls.BtnByp[0], w->Controls.BtnByp[1]}, sent)
                  .join('\n')
                  .toStdString(),
              "")
        << State("listen page enable buttons");
    TestSupport::MessageBoxes().Clear();
}

TEST_P(EqWizardSweep, ToolbarDialogs) {
    ShowPage(2);
    SweepModal(Toolbar("ToolbarSettings"), "plot settings dialog", T("StrCLOSE"));
    SweepModal(Toolbar("ToolbarNewSession"), "new-session name entry", QString());
    // A project is saved only once the engine has finished computing.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w->TimerProcessing.isActive(); }, 10000));
    SweepModal(Toolbar("ToolbarSaveProject"), "project name entry", QString());
}

// The question before a FIR correction replaces the output's crossover: a response with a dip
// imported, FIR chosen on the design page, the toolbar's upload.
TEST_P(EqWizardSweep, CrossoverQuestionBeforeAFirUpload) {
    ASSERT_NO_FATAL_FAILURE(AnswerReadyAndUnlocked());
    std::vector<double> f(6001), db(6001), deg(6001);
    for (std::size_t i = 0; i < f.size(); ++i) {
        f[i] = 24000.0 * double(i) / 6000;
        const double o = std::log2(std::max(f[i], 1.0) / 500) * 6;
        db[i] = -12 * std::exp(-o * o);
    }
    ASSERT_TRUE(
        ToolTest::ImportResponse(w, home.filePath("IR"), QStringLiteral("Dipped"), f, db, deg));
    ASSERT_TRUE(ToolTest::OpenPanel(w, 2, 4));
    ASSERT_TRUE(UserDriver::Click(w->PageDesign->CorrType.LabelSelCorr[0]));  // FIR
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return !tool->Engine()->Busy() && !w->Intake.TimerPlot.isActive() &&
                   !w->TimerProcessing.isActive();
        },
        60000));
    bool asked = false;
    UserDriver::WhenModal([&](QWidget* dialog) {
        auto* warning = qobject_cast<AskAgainDialog*>(dialog);
        ASSERT_NE(warning, nullptr);
        asked = true;
        SweepWindow(warning, "crossover question");
        EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[1]));  // NO
    });
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(UserDriver::Click(Toolbar("ToolbarUpload")));  // upload
    EXPECT_TRUE(asked);
    TestSupport::MessageBoxes().Clear();
}

// Qt's own message box and file dialog as the tool shows them: a measure button's message
// without a chosen sound card, and the impulse response's export dialog.
TEST_P(EqWizardSweep, MessageBoxAndFileDialog) {
    TestSupport::RealDialogs real;
    ASSERT_TRUE(ToolTest::OpenPanel(w, 1, 1));
    bool told = false;
    UserDriver::WhenModal([&](QWidget* d) {
        told = qobject_cast<QMessageBox*>(d) != nullptr;
        SweepWindow(d, "measure message");
        EXPECT_TRUE(UserDriver::AnswerDialog(d, QStringLiteral("OK")));
    });
    ASSERT_TRUE(UserDriver::Click(w->Controls.BtnAsio[0]));  // measure
    EXPECT_TRUE(told);
    ASSERT_TRUE(ToolTest::OpenPanel(w, 1, 2));
    bool shown = false;
    UserDriver::WhenModal([&](QWidget* d) {
        shown = qobject_cast<QFileDialog*>(d) != nullptr;
        SweepWindow(d, "export dialog of an impulse response");
        EXPECT_TRUE(UserDriver::AnswerDialog(d, QStringLiteral("Cancel")));
    });
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ImageExportIr"))));
    EXPECT_TRUE(shown);
}

// Popup menus: a design plot's kind menu with every kind it offers, and the measure page's sound
// card list.
TEST_P(EqWizardSweep, PopupMenus) {
    const auto sweepMenu = [this](QWidget* opener, const QString& what,
                                  const QStringList& items) {
        bool swept = false;
        UserDriver::WhenPopup([&](QWidget* menu) {
            swept = qobject_cast<QMenu*>(menu) != nullptr;
            if (!items.isEmpty()) {
                EXPECT_EQ(UserDriver::PopupItems(menu), items) << State(what);
            }
            SweepWindow(menu, what);
            EXPECT_TRUE(UserDriver::Key(menu, Qt::Key_Escape)) << State(what);
        });
        ASSERT_TRUE(UserDriver::Click(opener)) << State(what);
        UserDriver::CancelWaits();
        EXPECT_TRUE(swept) << State(what);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << State(what);
    };
    ShowPage(2);
    const QStringList kinds =
        GetParam() == 1
            ? QStringList{QStringLiteral("脉冲"), QStringLiteral("幅度"), QStringLiteral("相位"),
                          QStringLiteral("展开相位"), QStringLiteral("群延迟")}
            : QStringList{QStringLiteral("IMPULSE"), QStringLiteral("MAGNITUDE"),
                          QStringLiteral("PHASE"), QStringLiteral("UNWRAPPED PHASE"),
                          QStringLiteral("GROUP DELAY")};
    sweepMenu(w->DesignPlots[0]->LabelPlotType(), QStringLiteral("plot kind menu"), kinds);
    ASSERT_TRUE(ToolTest::OpenPanel(w, 1, 0));
    // The sound cards are the machine's: the list is swept, its items not counted.
    sweepMenu(w->Controls.ComboAsio[0], QStringLiteral("sound card list"), {});
}

// Every toolbar button of the design page answers its click with something a user notices.
TEST_P(EqWizardSweep, ToolbarClicksAct) {
    ShowPage(2);
    // STORE does nothing without a session or while the engine computes: without a session it
    // shows disabled, with no pointing hand; a session is made, and the buttons are clicked once
    // the engine is idle.
    EXPECT_FALSE(Toolbar("ToolbarSaveInSession")->isEnabled()) << State("STORE without a session");
    EXPECT_NE(Toolbar("ToolbarSaveInSession")->cursor().shape(), Qt::PointingHandCursor);
    ToolTest::AnswerNameEntry({QStringLiteral("Live")});
    ASSERT_TRUE(UserDriver::Click(Toolbar("ToolbarNewSession")));  // new session
    EXPECT_TRUE(Toolbar("ToolbarSaveInSession")->isEnabled()) << State("STORE with a session");
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return !tool->Engine()->Busy() && !w->TimerProcessing.isActive() &&
                   !w->Intake.TimerPlot.isActive();
        },
        60000));
    QList<QWidget*> buttons;
    for (const char* name : {"ToolbarSaveInSession", "ToolbarUpload", "ToolbarNewSession",
                             "ToolbarSettings", "ToolbarSaveProject", "ToolbarLoadProject"})
        buttons << Toolbar(name);
    EXPECT_EQ(UserDriver::InertControls(buttons).join('\n').toStdString(), "") << State("toolbar");
    TestSupport::MessageBoxes().Clear();
    TestSupport::FileDialogs().Clear();
}

INSTANTIATE_TEST_SUITE_P(Languages, EqWizardSweep, testing::Values(qint16(0), qint16(1)),
                         [](const testing::TestParamInfo<qint16>& i) {
                             return std::string(LanguageName(i.param));
                         });

}  // namespace
