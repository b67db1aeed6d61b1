// Program and PEQ files and the administrator login in the running program: a name typed without
// its extension, CANCEL in the export dialog, the typed program password ending with the login,
// and a PEQ file load that the link breaks off.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/chanfiles/peqfile.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/link/lockrules.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/programs/exportprogramdialog.h"
#include "rackpilot/programs/programfile.h"
#include "rackpilot/programs/programpassworddialog.h"
#include "rackpilot/settings/passworddialog.h"
#include "rackpilot/widgets/inputpeqeditor.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

QString S(const char* key) { return InstalledText(QLatin1String(key)); }

// Contrast ratio of two colours (1 the same, 21 black on white); 4.5 reads as body text.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every shown caption and tick box of the dialog reads on the dialog's background; returns how
// many ticked boxes were among them.
int ExpectReadableCaptions(QWidget* dialog) {
    const QColor back = dialog->palette().color(QPalette::Window);
    int ticked = 0;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        auto* box = qobject_cast<QCheckBox*>(w);
        if (!w->isVisible() || (!box && !qobject_cast<QLabel*>(w)) ||
            w->parentWidget()->inherits("QAbstractButton") || UserDriver::ShownText(w).isEmpty())
            continue;
        if (box && box->isChecked()) ++ticked;
        EXPECT_GE(Contrast(w->palette().color(w->foregroundRole()), back), 4.5)
            << UserDriver::Describe(w).toStdString();
    }
    return ticked;
}

class ProgramFilesTest : public EditProgramTest {
protected:
    void SetUp() override {
        EditProgramTest::SetUp();
        const QByteArray admin = "123456", own = "abcdef";
        std::copy(admin.begin(), admin.end(), settings.begin() + SF::kAdminPassword);
        std::copy(own.begin(), own.end(), program.begin() + PF::kProgramPassword);
        program[PF::kProgramLockBits] = 0x00;
        program[PF::kProgramLockBits + 1] = 0x10;  // the program locks its output delay
        ASSERT_TRUE(QDir(home.path()).mkpath("Preset"));
    }

    // Logs in through the toolbar's administrator button and the password dialog; the program
    // password question that follows is answered Yes (typing programPwd) or No (empty).
    void LoginAsAdmin(const QString& programPwd) {
        bool asked = false, typed = false;
        if (programPwd.isEmpty()) TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<PasswordDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            asked = true;
            EXPECT_EQ(dialog->windowTitle(), S("StrInsertPassword"));
            // Below the toolbar at its button, over none of the toolbar's captions.
            const QLabel* caption = W().ToolbarCaptions[EditToolbar::Login];
            const QWidget* toolbar = caption->parentWidget();
            EXPECT_EQ(dialog->pos(),
                      QPoint(caption->mapToGlobal(QPoint(0, 0)).x(),
                             toolbar->mapToGlobal(QPoint(0, toolbar->height())).y()));
            for (const QLabel* c : W().ToolbarCaptions)
                if (c && c->isVisible()) {
                    EXPECT_FALSE(dialog->frameGeometry().intersects(
                        QRect(c->mapToGlobal(QPoint(0, 0)), c->size())))
                        << UserDriver::Describe(c).toStdString();
                }
            ExpectReadableCaptions(dialog);
            ASSERT_TRUE(UserDriver::Type(dialog->PasswordBox, "123456"));
            if (programPwd.isEmpty()) return;
            UserDriver::WhenModal([&](QWidget* next) {
                auto* pwd = qobject_cast<ProgramPasswordDialog*>(next);
                ASSERT_NE(pwd, nullptr);
                typed = true;
                ASSERT_TRUE(UserDriver::Type(pwd->PasswordBox, programPwd));
            });
        });
        ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Login]));
        ASSERT_TRUE(asked);
        ASSERT_EQ(DeviceTables::ProgramLists[kSlot].AdminState, 1);
        ASSERT_EQ(typed, !programPwd.isEmpty());
    }

    // The decoded block of a program file.
    static std::vector<quint8> ProgramBlock(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray raw = f.readAll();
        auto decoded = Programs::DecodeProgramFile(std::vector<quint8>(raw.begin(), raw.end()), 2);
        return decoded.Status == Programs::ProgramFileStatus::Ok ? decoded.Block
                                                                 : std::vector<quint8>{};
    }
};

TEST_F(ProgramFilesTest, ANameTypedWithoutExtensionIsSavedAsAProgramFileTheLoadFinds) {
    program[PF::kProgramLockBits + 1] = 0;  // exportable without administrator
    ConnectAndEdit();
    TestSupport::FileDialogs().Clear();
    TestSupport::FileDialogs().QueueAnswer(home.filePath("Preset/S"));
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Save]));  // save program
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_FALSE(QFile::exists(home.filePath("Preset/S")));
    EXPECT_EQ(QDir(home.filePath("Preset")).entryList({"*.mlc"}, QDir::Files),
              QStringList{"S.mlc"});
    const std::vector<quint8> block = ProgramBlock(home.filePath("Preset/S.mlc"));
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(block.data()) + 192, 16),
              QByteArray("S").leftJustified(16));

    sim.ClearLog();
    TestSupport::FileDialogs().QueueAnswer(home.filePath("Preset/S.mlc"));
    ASSERT_TRUE(Main().Dialogs.LoadProgramFile(kSlot));  // as the toolbar's load
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(" | ").toStdString();
    EXPECT_FALSE(Sent().isEmpty());
    TestSupport::FileDialogs().Clear();
}

TEST_F(ProgramFilesTest, CancelInTheExportDialogStillSavesWithTheProgramsOwnPasswordAndLocks) {
    ConnectAndEdit();
    LoginAsAdmin({});
    bool shown = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        ASSERT_NE(qobject_cast<ExportProgramDialog*>(modal), nullptr);
        shown = true;
        ASSERT_TRUE(UserDriver::AnswerDialog(modal, S("StrCANCEL")));
    });
    TestSupport::FileDialogs().Clear();
    TestSupport::FileDialogs().QueueAnswer(home.filePath("Preset/Own.mlc"));
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Save]));  // save program
    ASSERT_TRUE(shown);
    const std::vector<quint8> block = ProgramBlock(home.filePath("Preset/Own.mlc"));
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(ProgramTesting::Hex(std::vector<quint8>(block.begin() + 1232, block.begin() + 1240)),
              "61 62 63 64 65 66 00 10");
    TestSupport::FileDialogs().Clear();
}

TEST_F(ProgramFilesTest, TheStoreAndExportDialogsCaptionsReadOnTheirLightBackground) {
    std::fill_n(program.begin() + PF::kProgramPassword, 6, 0);  // no program password to ask
    ConnectAndEdit();
    LoginAsAdmin({});
    bool shown = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        shown = true;
        EXPECT_TRUE(UserDriver::Sweep(modal));
        ExpectReadableCaptions(modal);
        ASSERT_TRUE(UserDriver::AnswerDialog(modal, S("StrCANCEL")));
    });
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Store]));  // store
    ASSERT_TRUE(shown);

    shown = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        ASSERT_NE(qobject_cast<ExportProgramDialog*>(modal), nullptr);
        shown = true;
        EXPECT_TRUE(UserDriver::Sweep(modal));
        EXPECT_GT(ExpectReadableCaptions(modal), 0);  // the program's output-delay lock
        ASSERT_TRUE(UserDriver::AnswerDialog(modal, S("StrCANCEL")));
    });
    TestSupport::FileDialogs().Clear();
    TestSupport::FileDialogs().QueueAnswer(home.filePath("Preset/Seen.mlc"));
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Save]));  // save program
    ASSERT_TRUE(shown);
    TestSupport::FileDialogs().Clear();
}

// A program file loads into an amplifier that is off line as every off-line edit does: into its
// image, with nothing sent and no message; connecting with the program's settings then writes it.
TEST_F(ProgramFilesTest, AProgramFileLoadsIntoAnOfflineAmplifierAndReachesItOnConnect) {
    program[PF::kProgramLockBits + 1] = 0;  // nothing locked: the connect may load into it
    DeviceTables::ProgramImage fileProgram = program;
    fileProgram[PF::kInputGainLow] = 98;  // input A at +1 dB
    DeviceTables::DeviceSettings[0] = settings;
    DeviceTables::ProgramImages[0] = fileProgram;
    const auto file = Programs::EncodeProgramFile(2, BuildProgramFileBlock(0));
    DeviceTables::DeviceSettings[0] = {};
    DeviceTables::ProgramImages[0] = {};
    ASSERT_TRUE(file);
    const QString path = home.filePath("Preset/Live.mlc");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(file->data()), qint64(file->size()));
    f.close();

    PutDeviceState();
    ListSimulator();
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
    ASSERT_TRUE(UserDriver::WaitShown(&W()));
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Load]));  // load program
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(" | ").toStdString();
    EXPECT_TRUE(sim.Frames().empty());
    EXPECT_EQ(Image()[PF::kInputGainLow], 98);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].ProgramCaption, " - Live.mlc");

    ConnectThroughToolbar(0);  // load the program's settings into the amplifier
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1)
        << BoxTexts().join(" | ").toStdString();
    EXPECT_EQ(sim.Memory(192 + PF::kInputGainLow, 1), std::vector<quint8>{98});
    EXPECT_EQ(sim.Memory(192 + PF::kName, 4), (std::vector<quint8>{'L', 'i', 'v', 'e'}));
}

TEST_F(ProgramFilesTest, LoggingOutEndsTheTypedProgramPassword) {
    ConnectAndEdit();
    LoginAsAdmin("abcdef");
    EXPECT_EQ(LockRules::IsAdminEditAllowed(kSlot), 1);

    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Login]));  // logout: no dialog
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].AdminState, 0);
    EXPECT_EQ(LockRules::IsTypedProgramPwd(kSlot), 0);

    TestSupport::MessageBoxes().Clear();
    LoginAsAdmin({});  // the program password is asked for again
    EXPECT_TRUE(BoxTexts().contains(S("StrPleaseinserttheprogrampassword") + "\n" +
                                    S("Strdoyouwanttocontinue")))
        << BoxTexts().join(" | ").toStdString();
    EXPECT_EQ(LockRules::IsAdminEditAllowed(kSlot), 0);
}

TEST_F(ProgramFilesTest, APeqLoadStopsWhereTheLinkFailsAndKeepsTheBandsTheDeviceDidNotTake) {
    ConnectAndEdit();
    ASSERT_TRUE(UserDriver::Click(W().BlockInp[0]->LabelBlockTitle(0)));
    ASSERT_EQ(Main().Slots().EditChannel[kSlot], 0);
    std::vector<BlockCommands::PeqFileBand> bands(12, {0, 0x03, 0xE8, 21, 40});  // 1 kHz +5 dB
    const auto bytes = BlockCommands::EncodePeqFile(BlockCommands::kPeqFileTag, 0, 0, bands);
    const QString path = home.filePath("Preset/Hall.Peq");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    const DeviceTables::ProgramImage before = Image();
    sim.ClearLog();
    sim.SetFault(AmpSim::Fault::DropAtNthFrame, 3);  // bands 0 and 1 get through
    TestSupport::FileDialogs().Clear();
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(W().InpPeq->ImageLoadEQ()));
    sim.SetFault(AmpSim::Fault::None);

    EXPECT_TRUE(BoxTexts().contains(S("StrPeqFileNotLoaded")))
        << BoxTexts().join(" | ").toStdString();
    const int kinds[5] = {PF::kInPeqType, PF::kInPeqFreqHigh, PF::kInPeqFreqLow, PF::kInPeqQ,
                          PF::kInPeqGain};
    for (int b = 0; b < 12; ++b) {
        SCOPED_TRACE(b);
        for (int k = 0; k < 5; ++k) {
            const int at = kinds[k] + 4 * b;
            EXPECT_EQ(Image()[at], b < 2 ? bands[b][k] : before[at]);
        }
    }
    // No band after the failed one: only the amplifier found again and read back.
    int peqFrames = 0;
    for (const auto& f : DeviceFrames()) {
        if (peqFrames < 3) {
            EXPECT_EQ(f[3], DeviceLink::CmdPeqBand);
            ++peqFrames;
        } else {
            EXPECT_TRUE(f[3] == DeviceLink::CmdIdentify || f[3] == DeviceLink::CmdReadBlock)
                << int(f[3]);
        }
    }
    EXPECT_EQ(peqFrames, 3);
    TestSupport::FileDialogs().Clear();
}
// A wrong program password after the administrator login is refused, the box emptied and held;
// Escape then leaves the program locked: the export choices open in the unlock state, and the
// password shows nowhere as typed.
TEST_F(ProgramFilesTest, AWrongProgramPasswordAndEscapeLeaveTheProgramLocked) {
    ConnectAndEdit();
    bool asked = false;
    UserDriver::WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<PasswordDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(UserDriver::Type(dialog->PasswordBox, "123456"));
        UserDriver::WhenModal([&](QWidget* next) {
            auto* pwd = qobject_cast<ProgramPasswordDialog*>(next);
            ASSERT_NE(pwd, nullptr);
            asked = true;
            EXPECT_EQ(pwd->PasswordBox->echoMode(), QLineEdit::Password);
            ASSERT_TRUE(UserDriver::Type(pwd->PasswordBox, "abcdeX"));
            EXPECT_TRUE(pwd->PasswordBox->text().isEmpty());
            EXPECT_FALSE(pwd->PasswordBox->isEnabled());  // held before the next try
            ASSERT_TRUE(UserDriver::Key(pwd, Qt::Key_Escape));
            EXPECT_FALSE(pwd->isVisible());
        });
    });
    TestSupport::MessageBoxes().Clear();
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Login]));
    ASSERT_TRUE(asked);
    ASSERT_EQ(DeviceTables::ProgramLists[kSlot].AdminState, 1);
    EXPECT_TRUE(BoxTexts().contains(S("StrWrongPassword")));
    for (const QString& text : BoxTexts())
        EXPECT_FALSE(text.contains("abcde")) << text.toStdString();
    EXPECT_EQ(LockRules::IsAdminEditAllowed(kSlot), 0);
    EXPECT_EQ(LockRules::IsTypedProgramPwd(kSlot), 0);

    bool opened = false;
    UserDriver::WhenModal([&opened](QWidget* modal) {
        auto* dialog = qobject_cast<ExportProgramDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        opened = true;
        EXPECT_EQ(dialog->Panel->PanelMode, 1);
        for (QCheckBox* box : dialog->Panel->LockChecks) EXPECT_FALSE(box->isEnabled());
        EXPECT_TRUE(UserDriver::Key(dialog, Qt::Key_Escape));
    });
    TestSupport::FileDialogs().QueueAnswer(QString());  // the save that follows: cancelled
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Save]));  // SAVE
    EXPECT_TRUE(opened);
}

}  // namespace
