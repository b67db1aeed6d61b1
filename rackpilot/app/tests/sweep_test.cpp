// Reachability sweep of rackpilot: every window, page and dialog opened as a user opens it, in
// English and Chinese, on the screen size of the run (TEST_SCREEN). Each state is swept: every
// control wired to an action reachable, every label's text inside its rectangle and readable on
// what lies behind it, every window on the screen.
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "common/widgets/updownstepper.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/dspmath/crossoverquestion.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/groups/groupmembersdialog.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/plots/channelplotwindow.h"
#include "rackpilot/programs/backupdialog.h"
#include "rackpilot/programs/exportprogramdialog.h"
#include "rackpilot/programs/programpassworddialog.h"
#include "rackpilot/settings/dspwritewindow.h"
#include "rackpilot/settings/formtestread.h"
#include "rackpilot/settings/fwupdatedemo.h"
#include "rackpilot/settings/passworddialog.h"
#include "rackpilot/settings/settingsdialog.h"
#include "rackpilot/settings/settingsparts.h"
#include "rackpilot/widgets/editpagebar.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {

namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

const char* LanguageName(qint16 language) { return language == 1 ? "Chinese" : "English"; }

class RackpilotSweep : public ProgramTest, public testing::WithParamInterface<qint16> {
protected:
    // The text of key in the language the program shows.
    QString S(const char* key) { return Main().Language.Table().Text(key); }
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // four inputs, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        Settle();
        if (GetParam() == 1) ChooseChinese();
    }

    // Lets queued layouts and paints run, as a shown window gets them.
    static void Settle() { QCoreApplication::processEvents(); }

    // The language button's popup, as a user switches the language.
    void ChooseChinese() {
        ASSERT_TRUE(UserDriver::Click(Main().LabelButtonLanguage));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Chinese | 中文")));
        ASSERT_EQ(Main().Language.Table().Language, 1);
        ASSERT_EQ(Main().LabelButtonLanguage->text(), QString::fromUtf8("中文"));
        Settle();
    }

    std::string State(const QString& what) const {
        return (QStringLiteral("%1, %2").arg(what, QLatin1String(LanguageName(GetParam()))))
            .toStdString();
    }

    void SweepWindow(QWidget* window, const QString& what) {
        ASSERT_NE(window, nullptr) << State(what);
        Settle();
        EXPECT_TRUE(UserDriver::Sweep(window)) << State(what);
        EXPECT_EQ(UserDriver::ContrastProblems(window).join('\n').toStdString(), "") << State(what);
    }

    // Clicks opener, sweeps the modal dialog it opens, runs inside (more states of the open
    // dialog), then closes it: with the control showing closeText, or, for a dialog without
    // one, as its window frame's close button does.
    void SweepModal(QWidget* opener, const QString& what, const QString& closeText,
                    const std::function<void(QWidget*)>& inside = {}) {
        const auto r = UserDriver::ClickIntoDialog(opener, [&](QWidget* dialog) {
            SweepWindow(dialog, what);
            if (inside) inside(dialog);
            if (dialog->isVisible() && !closeText.isEmpty()) {
                EXPECT_TRUE(UserDriver::AnswerDialog(dialog, closeText)) << State(what);
            }
        });
        EXPECT_TRUE(r) << State(what);
        Settle();
    }

    // The simulator listed in slot 1 and connected through the toolbar's connect dialog.
    void ListAndConnect() {
        ListSimulator();
        Settle();
        UserDriver::WhenModal([this](QWidget* dialog) {
            EXPECT_TRUE(UserDriver::AnswerDialog(dialog, S("StrOK")));
        });
        ASSERT_TRUE(UserDriver::Click(Main().ImageButton[5]));  // CONN
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        Settle();
    }

    DeviceEditWindow& W() { return app->EditWindow().Window(); }

    void OpenEditWindow() {
        ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
        ASSERT_TRUE(app->EditWindow().IsOpen());
        Settle();
    }

    void ClickPage(int page) {
        const QRectF area = W().PageBar->Button(page).ClickArea;
        EXPECT_TRUE(UserDriver::Click(
            W().PageBar, QPoint(UiLayout::Px(area.center().x()), UiLayout::Px(area.center().y()))))
            << State(QStringLiteral("page button %1").arg(page));
        Settle();
    }
};

TEST_P(RackpilotSweep, MainWindowTilesAndTheirDialogs) {
    SweepWindow(&Main(), "main window, empty");
    ListSimulator();
    SweepWindow(&Main(), "main window, one device listed off-line");
    SweepModal(Tile(kSlot)->BtnIpUSB, "change-link dialog", S("StrCLOSE"));
    SweepModal(Main().ImageButton[4], "add-device dialog", S("StrCLOSE"));
    SweepModal(Main().ImageButton[3], "search dialog", S("StrCLOSE"));
    SweepModal(Main().ImageButton[5], "connect dialog", S("StrOK"));
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    SweepWindow(&Main(), "main window, one device connected");

    // A group of input A: the add-group dialog, the group window, its settings dialog.
    SweepModal(Main().ImageButton[7], "add-group dialog", S("StrCLOSE"), [](QWidget* d) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlot + 0)));
        ASSERT_TRUE(UserDriver::Click(dialog->Button(0)));
    });
    GroupWindow* group = app->GroupWindows().Existing(0);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(group));
    SweepWindow(group, "group window");
    SweepModal(group->ImageSettings(), "group settings dialog", QStringLiteral("\u2715"));
}

// A group with PEQ bands, chosen in the add-group dialog: the window shows its EQ editor and
// plot.
TEST_P(RackpilotSweep, GroupWindowWithBands) {
    ListAndConnect();
    const auto r = UserDriver::ClickIntoDialog(Main().ImageButton[7], [](QWidget* d) {
        auto* dialog = qobject_cast<GroupMembersDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlot + 0)));
        ASSERT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlot + 1)));
        UpDownStepper* count = dialog->UpDownMaxFilter();
        ASSERT_TRUE(UserDriver::Click(count, QPoint(count->width() * 3 / 4, count->height() / 2)));
        ASSERT_EQ(dialog->LabelMaxFilter()->text(), "7");
        ASSERT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
    });
    ASSERT_TRUE(r) << State("add-group dialog, 7 bands");
    ASSERT_EQ(Main().Groups.GroupTable[0].PeqCount, 7);
    GroupWindow* group = app->GroupWindows().Existing(0);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(UserDriver::WaitShown(group));
    SweepWindow(group, "group window with 7 PEQ bands");
}

TEST_P(RackpilotSweep, EditWindowOnEveryPage) {
    ListAndConnect();
    OpenEditWindow();
    SweepWindow(&W(), "edit window as opened");
    for (int page = 0; page < 10; ++page) {
        ClickPage(page);
        SweepWindow(&W(), QStringLiteral("edit window, page %1").arg(page));
        EXPECT_EQ(UserDriver::DisabledControls(&W()).join('\n').toStdString(), "")
            << State(QStringLiteral("edit window, page %1, unlocked").arg(page));
    }
}

// Every number box of every page refuses a letter typed into it.
TEST_P(RackpilotSweep, NumberBoxesRefuseLetters) {
    ListAndConnect();
    OpenEditWindow();
    for (int page = 0; page < 10; ++page) {
        ClickPage(page);
        EXPECT_EQ(UserDriver::NumberBoxesTakingLetters(&W()).join('\n').toStdString(), "")
            << State(QStringLiteral("edit window, page %1").arg(page));
    }
}

// The standby cover over the edit window: its caption and WAKE UP fit, are reachable and act,
// and nothing of the page beneath is within reach.
TEST_P(RackpilotSweep, EditWindowInStandby) {
    ListAndConnect();
    OpenEditWindow();
    ClickPage(4);  // output 1: the page with the most controls under the cover
    ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
    ASSERT_TRUE(W().FramePage[3]->isVisible());
    SweepWindow(&W(), "edit window in standby");
    const auto sent = [this] { return QByteArray::number(qulonglong(DeviceFrames().size())); };
    for (QWidget* wake :
         {static_cast<QWidget*>(W().BtnWake), static_cast<QWidget*>(W().StandbyCaption)}) {
        if (!W().FramePage[3]->isVisible()) {
            ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
        }
        EXPECT_EQ(UserDriver::InertControls({wake}, sent).join('\n').toStdString(), "")
            << State("standby cover");
        EXPECT_FALSE(W().FramePage[3]->isVisible()) << State("standby cover");
    }
}

TEST_P(RackpilotSweep, EditWindowToolbarDialogs) {
    ListAndConnect();
    OpenEditWindow();
    DeviceEditWindow& w = W();
    SweepModal(w.ToolbarImages[EditToolbar::Store], "store dialog", S("StrCANCEL"));
    SweepModal(w.ToolbarImages[EditToolbar::Recall], "recall dialog", S("StrCANCEL"));
    SweepModal(w.ToolbarImages[EditToolbar::UiLock], "user-interface lock dialog", S("StrCANCEL"));
    SweepModal(w.ToolbarImages[EditToolbar::FrontPanelLock], "front-panel lock dialog",
               S("StrCANCEL"));
    SweepModal(w.ToolbarImages[EditToolbar::Login], "administrator login dialog", S("StrCANCEL"));
    SweepModal(w.ToolbarImages[EditToolbar::Version], "about box", QString());
    SweepModal(w.ToolbarImages[EditToolbar::CopyChannels], "channel copy dialog", S("StrCLOSE"));
    SweepModal(w.ToolbarImages[EditToolbar::Restore], "restore dialog", S("StrCANCEL"));
    SweepModal(w.ToolbarImages[EditToolbar::Settings], "settings dialog", QString(),
               [this](QWidget* d) {
                   auto* dialog = qobject_cast<SettingsDialog*>(d);
                   ASSERT_NE(dialog, nullptr);
                   for (int page = 0; page < SettingsDialog::kPages; ++page) {
                       ClickLabel* entry = dialog->LblSetup[std::size_t(page)];
                       if (!entry || !entry->isVisible()) continue;
                       EXPECT_TRUE(UserDriver::Click(entry))
                           << State(QStringLiteral("settings entry %1").arg(page));
                       SweepWindow(dialog, QStringLiteral("settings dialog, page %1").arg(page));
                   }
                   // The exit entry's caption lies under its click area, which closes the dialog.
                   EXPECT_TRUE(UserDriver::Click(dialog->LblSetup[SettingsDialog::kExitEntry]));
               });
}

TEST_P(RackpilotSweep, PlotWindows) {
    ListAndConnect();
    OpenEditWindow();
    ClickPage(0);  // a channel page shows the response window
    ChannelPlotWindow* plot = W().PlotWindow();
    ASSERT_NE(plot, nullptr);
    SweepModal(plot->LabelBtnView, "all-channel response window", QString());
    SweepModal(plot->LabelExtIr[1], "response import dialog", QString());
}

// The engineering windows of the edit window's TEST and READ labels, shown in test mode only.
TEST_P(RackpilotSweep, EngineeringTestWindow) {
    Main().Shared().TestMode = -1;
    ListAndConnect();
    OpenEditWindow();
    ASSERT_TRUE(UserDriver::Click(W().LabelTestWrite));  // TEST
    DspWriteWindow* test = app->TestWindow();
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(UserDriver::WaitShown(test));
    SweepWindow(test, "engineering test window");
    ASSERT_TRUE(UserDriver::Click(W().LabelTestRead));  // READ
    FormTestRead* read = app->TestReadWindow();
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(UserDriver::WaitShown(read));
    SweepWindow(read, "engineering read-back window");
    W().close();
}

// The backup's progress dialog, swept as it opens and again halfway through the run.
TEST_P(RackpilotSweep, BackupProgressDialog) {
    ListAndConnect();
    OpenEditWindow();
    bool opened = false, swept = false;
    UserDriver::WhenModal([&](QWidget* d) {
        opened = qobject_cast<BackupDialog*>(d) != nullptr;
        SweepWindow(d, "backup dialog as opened");
    });
    // The run lets window events through between blocks: the dialog is swept mid-run.
    QTimer poller;
    poller.setInterval(0);
    QObject::connect(&poller, &QTimer::timeout, &poller, [&] {
        auto* dialog = qobject_cast<BackupDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->ProgressBar->value() < 20) return;
        poller.stop();
        swept = true;
        SweepWindow(dialog, "backup dialog halfway");
    });
    poller.start();
    TestSupport::FileDialogs().Clear();
    TestSupport::FileDialogs().QueueAnswer(home.filePath("amp.bck"));
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Backup]));  // BACKUP
    EXPECT_TRUE(opened);
    EXPECT_TRUE(swept);
    EXPECT_TRUE(QFile::exists(home.filePath("amp.bck")));
}

// Functions the device locks: their controls disabled and their padlocks shown.
TEST_P(RackpilotSweep, EditWindowWithLockedFunctions) {
    DeviceTables::SettingsBlock settings{};
    settings[SF::kLockedFunctions + 1] = 0xA3;  // limiter, compressor, gain/polarity, EQ
    StoreInSimulator(settings, {});
    ListAndConnect();
    OpenEditWindow();
    ClickPage(4);  // output 1
    ASSERT_TRUE(W().ImageLocked[2]->isVisible());
    SweepWindow(&W(), "edit window, output 1 with locked functions");
}

// The administrator's dialogs: the login with its program password, and the export choices.
TEST_P(RackpilotSweep, AdministratorAndExportDialogs) {
    DeviceTables::SettingsBlock settings{};
    DeviceTables::ProgramImage program{};
    const QByteArray admin = "123456", own = "abcdef";
    std::copy(admin.begin(), admin.end(), settings.begin() + SF::kAdminPassword);
    std::copy(own.begin(), own.end(), program.begin() + PF::kProgramPassword);
    program[PF::kProgramLockBits + 1] = 0x10;  // the program locks its output delay
    StoreInSimulator(settings, program);
    ListAndConnect();
    OpenEditWindow();

    bool typed = false;
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);  // the program password
    SweepModal(W().ToolbarImages[EditToolbar::Login], "administrator login dialog", QString(),
               [&](QWidget* d) {
                   auto* login = qobject_cast<PasswordDialog*>(d);
                   ASSERT_NE(login, nullptr);
                   UserDriver::WhenModal([&](QWidget* next) {
                       auto* pwd = qobject_cast<ProgramPasswordDialog*>(next);
                       ASSERT_NE(pwd, nullptr);
                       SweepWindow(pwd, "program password dialog");
                       typed = true;
                       EXPECT_TRUE(UserDriver::Type(pwd->PasswordBox, "abcdef"));
                   });
                   ASSERT_TRUE(UserDriver::Type(login->PasswordBox, "123456"));
               });
    ASSERT_TRUE(typed);
    ASSERT_EQ(DeviceTables::ProgramLists[kSlot].AdminState, 1);
    TestSupport::FileDialogs().Clear();
    SweepModal(W().ToolbarImages[EditToolbar::Save], "export dialog",
               S("StrCANCEL"));  // save program
    TestSupport::FileDialogs().Clear();
    ASSERT_TRUE(UserDriver::Click(
        W().ToolbarImages[EditToolbar::Login]));  // logout: the typed password goes too
}

// The crossover question, asked before an output's crossover in use is replaced.
TEST_P(RackpilotSweep, CrossoverQuestion) {
    DeviceTables::ProgramImage program{};
    program[PF::kXoverMode] = 1;  // output 1 in FIR+IIR: changing it asks first
    StoreInSimulator({}, program);
    ListAndConnect();
    OpenEditWindow();
    ClickPage(4);  // output 1
    bool asked = false;
    UserDriver::WhenModal([&](QWidget* d) {
        auto* warning = qobject_cast<AskAgainDialog*>(d);
        ASSERT_NE(warning, nullptr);
        asked = true;
        SweepWindow(warning, "crossover question");
        EXPECT_TRUE(UserDriver::Click(warning->LabelBtn[1]));  // No
    });
    ASSERT_TRUE(UserDriver::Click(W().ComboXoverMode));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(Main().GenericMenuItem[0]->text()));
    EXPECT_TRUE(asked);
}

// The firmware window, open to a device on the USB link only.
TEST_P(RackpilotSweep, FirmwareUpdateWindow) {
    AmpSim::Simulator serial;
    ListOnUsb(serial, 0x20);  // model 2, four outputs
    ConnectThroughToolbar(1);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    OpenEditWindow();
    const QString file = home.filePath("update.sfu");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("firmware");
    }
    SweepModal(W().ToolbarImages[EditToolbar::FirmwareUpdate], "firmware window", QString(),
               [&](QWidget* d) {
                   auto* w = qobject_cast<FwUpdateDemo*>(d);
                   ASSERT_NE(w, nullptr);
                   TestSupport::FileDialogs().QueueAnswer(file);
                   ASSERT_TRUE(UserDriver::Click(w->ImageLoad));
                   EXPECT_EQ(w->LabelNameFile->text(), "update.sfu");
                   SweepWindow(w, "firmware window, file chosen");
               });
    qunsetenv("RACKPILOT_COM_PORTS");
    DeviceLink::SerialLink.Close();
}

// Qt's own message box and file dialog as the program shows them: the disconnect question and
// the program file's save dialog.
TEST_P(RackpilotSweep, MessageBoxAndFileDialog) {
    ListAndConnect();
    OpenEditWindow();
    TestSupport::RealDialogs real;
    bool asked = false;
    UserDriver::WhenModal([&](QWidget* d) {
        asked = qobject_cast<QMessageBox*>(d) != nullptr;
        SweepWindow(d, "disconnect question");
        EXPECT_TRUE(UserDriver::AnswerDialog(d, QStringLiteral("No")));
    });
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[6]));  // DISC
    EXPECT_TRUE(asked);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    bool shown = false;
    UserDriver::WhenModal([&](QWidget* d) {
        shown = qobject_cast<QFileDialog*>(d) != nullptr;
        SweepWindow(d, "save dialog of a program file");
        EXPECT_TRUE(UserDriver::AnswerDialog(d, QStringLiteral("Cancel")));
    });
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Save]));  // save program
    EXPECT_TRUE(shown);
}

// Popup menus with every item they offer: the language choice and a combo's list in the edit
// window.
TEST_P(RackpilotSweep, PopupMenus) {
    ListAndConnect();
    const auto sweepMenu = [this](QWidget* opener, const QString& what,
                                  const QStringList& items) {
        ASSERT_TRUE(UserDriver::Click(opener)) << State(what);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << State(what);
        EXPECT_EQ(UserDriver::PopupItems(menu), items) << State(what);
        SweepWindow(menu, what);
        EXPECT_TRUE(UserDriver::Key(menu, Qt::Key_Escape)) << State(what);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << State(what);
    };
    const bool chinese = GetParam() == 1;
    sweepMenu(Main().LabelButtonLanguage, "language menu",
              {QStringLiteral("English | 英語"), QStringLiteral("Chinese | 中文")});
    OpenEditWindow();
    ClickPage(4);  // output 1
    const QString xover = chinese ? QStringLiteral("分频") : QStringLiteral("XOVER");
    sweepMenu(W().ComboXoverMode, "crossover mode menu",
              {xover + QStringLiteral("-IIR + FIR"), xover + QStringLiteral("-FIR + IIR"),
               xover + QStringLiteral("-MIR")});
}

// The settings dialog's LAN page, shown for an amplifier with a network port.
TEST_P(RackpilotSweep, SettingsLanPage) {
    AmpSim::Identity id = sim.GetIdentity();
    id.modelByte = 0x26;  // four outputs, a network port
    sim.SetIdentity(id);
    ListAndConnect();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Variant, 6);
    OpenEditWindow();
    SweepModal(W().ToolbarImages[EditToolbar::Settings], "settings dialog", QString(),
               [this](QWidget* d) {
                   auto* dialog = qobject_cast<SettingsDialog*>(d);
                   ASSERT_NE(dialog, nullptr);
                   ASSERT_TRUE(UserDriver::Click(dialog->LblSetup[0]));
                   ASSERT_EQ(dialog->CurrentPage, 0);
                   // The amplifier's current and new addresses read in their disabled boxes.
                   SweepWindow(dialog, "settings dialog, LAN page");
                   EXPECT_TRUE(UserDriver::Click(dialog->LblSetup[SettingsDialog::kExitEntry]));
               });
}

// An output's PEQ editor, opened with OPEN: its bands and, in EQ mode 1, its target bands.
TEST_P(RackpilotSweep, OutputEqEditorAfterOpen) {
    DeviceTables::ProgramImage program{};
    program[PF::kOutputEqMode] = 0x01;  // output 1 with target bands
    StoreInSimulator({}, program);
    ListAndConnect();
    OpenEditWindow();
    ClickPage(4);  // output 1
    ASSERT_NE(W().OutPeq, nullptr);
    ASSERT_FALSE(W().OutPeq->isVisible());
    ASSERT_TRUE(UserDriver::Click(W().BtnEqOpen[0]));
    Settle();
    // OPEN shows the editor with its first band and its target bands within reach.
    ASSERT_TRUE(W().OutPeq->isVisible()) << State("output 1 EQ editor");
    EXPECT_EQ(W().OutPeq->EqMode(), 1);
    for (const int band : {0, OutputPeqEditor::kTargetFirst})
        EXPECT_TRUE(UserDriver::Reachable(W().OutPeq->RowControls(band).TextPeqFreq))
            << State(QStringLiteral("output 1 EQ editor, band %1").arg(band + 1));
    SweepWindow(&W(), "output 1 EQ editor");
}

// Every toolbar button answers its click with something a user notices (a dialog, a question,
// a change in a window, a command to the amplifier): the edit window's, then the main window's.
TEST_P(RackpilotSweep, ToolbarClicksAct) {
    ListAndConnect();
    OpenEditWindow();
    const auto sent = [this] { return QByteArray::number(qulonglong(DeviceFrames().size())); };
    QList<QWidget*> edit;
    for (QLabel* b : W().ToolbarImages)
        if (b && b->isVisible()) edit << b;
    EXPECT_EQ(UserDriver::InertControls(edit, sent).join('\n').toStdString(), "")
        << State("edit toolbar");
    // STBY before ON (ON wakes what is in standby), DISC last.
    QList<QWidget*> main;
    for (const int i : {0, 1, 3, 4, 5, 7, 9, 8, 6}) main << Main().ImageButton[std::size_t(i)];
    EXPECT_EQ(UserDriver::InertControls(main, sent).join('\n').toStdString(), "")
        << State("main toolbar");
    TestSupport::MessageBoxes().Clear();
    TestSupport::FileDialogs().Clear();
}

INSTANTIATE_TEST_SUITE_P(Languages, RackpilotSweep, testing::Values(qint16(0), qint16(1)),
                         [](const testing::TestParamInfo<qint16>& i) {
                             return std::string(LanguageName(i.param));
                         });

}  // namespace
