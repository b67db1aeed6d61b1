// Program memories and program files in the running program: the composition root's dialogs
// driven with real widget events against the simulator, frames asserted on the wire.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/factorydefaults.h"
#include "rackpilot/link/lockrules.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/programs/exportprogramdialog.h"
#include "rackpilot/programs/lockpanel.h"
#include "rackpilot/programs/programfile.h"
#include "rackpilot/programs/programmemorydialog.h"
#include "rackpilot/programs/programpassworddialog.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
using ProgramTesting::Hex;

// Exercises the program memory, export and program password dialogs with real mouse and key
// events, then checks three places: the frames the simulator logged, the program's own tables and
// the simulator's memory. A test first fills the seed blocks, and ConnectSeeded copies them to the
// simulator and connects, so the tables are filled by a real read; seeds changed after that have
// no effect. Administrator state, and in some tests flags and locks, are then written straight
// into the tables. Tests that check traffic clear the log after connecting, so that only the
// frames of the tested action remain. Handlers for modal dialogs and answers for file dialogs are
// queued before the click that needs them, because the click returns only when the dialog is done.
QString S(const char* key) { return InstalledText(QLatin1String(key)); }

class ProgramsProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        // The identity is set before the base set-up runs, so the connection made later already
        // finds a model 2 amplifier.
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
    }
    void TearDown() override { ProgramTest::TearDown(); }

    // Pads the name with spaces to 16 characters so that it overwrites the whole name field.
    // leftJustified pads but does not cut: a longer name would run on into the bytes behind the
    // field, where the flag lies.
    static void PutName(DeviceTables::ProgramImage& p, const char* name) {
        const QByteArray n = QByteArray(name).leftJustified(16);
        std::copy(n.begin(), n.end(), p.begin() + PF::kName);
    }

    // Memory 0 named RECALLED, the live program LIVE; connected by a read, the edit window open.
    void ConnectSeeded() {
        // The index counts from 0: 3 is row 3 of the memory list and number 4 in the preset menu.
        settings[SF::kCurrentProgram] = 3;
        // Six characters, copied without a terminator. Whether the program's own password equals
        // this one decides the panel mode that the administrator tests expect.
        const QByteArray admin = "123456";
        std::copy(admin.begin(), admin.end(), settings.begin() + SF::kAdminPassword);
        PutName(program, "LIVE");
        // Must come before the connect, which reads these blocks from the simulator. Tests
        // therefore change settings and program before calling ConnectSeeded.
        StoreInSimulator(sim, settings, program);
        const QByteArray stored = QByteArray("RECALLED").leftJustified(16);
        // Memory n starts at 16384 * (n + 1), with its program 192 bytes further on, so the name
        // of memory 0 lies at 16576. Only the 16 name bytes are written.
        sim.SetMemory(16384 + 192, std::span(reinterpret_cast<const quint8*>(stored.data()), 16));
        ListSimulator();
        ConnectThroughToolbar(1);
        // Connected is -1 while the link is up and 0 once it is lost. A failed ASSERT in a helper
        // leaves only the helper, not the test that called it.
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
        ASSERT_EQ(Main().Slots().CurrentDevice, kSlot);
    }

    // Opens the memory dialog from the edit window's toolbar and runs act on it.
    void WithStoreDialog(bool store, std::function<void(ProgramMemoryDialog&)> act) {
        bool opened = false;
        // Registered before the click, since the dialog runs inside it. The handler captures
        // locals by reference, which holds because it runs before this function returns.
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<ProgramMemoryDialog*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "the program memory dialog did not open";
                // An unexpected modal window has to be closed too, or the click that opened it
                // would not return.
                modal->close();
                return;
            }
            opened = true;
            act(*dialog);
            // A refused store leaves the dialog open, and rejecting it here ends its modal loop.
            // This also runs when an ASSERT inside act fails, since that returns from act only.
            if (dialog->isVisible()) dialog->reject();
        });
        // The edit window's toolbar: STORE (2) or RECALL (3).
        ASSERT_TRUE(UserDriver::Click(
            app->EditWindow().Window().ToolbarImages[store ? EditToolbar::Store
                                                           : EditToolbar::Recall]));
        // Without this check, a button that opened nothing would let the tests that expect no
        // frames pass.
        EXPECT_TRUE(opened);
    }

    // A click on row of the memory list, scrolled into view first.
    static void ClickRow(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        // The click below goes to a point in viewport coordinates, which lies outside the viewport
        // while the row is scrolled out of sight.
        list->scrollToItem(item);
        ASSERT_TRUE(UserDriver::Click(list->viewport(), list->visualItemRect(item).center()));
        EXPECT_EQ(list->currentRow(), row);
    }

    // Memory index (0..49) from the number box's menu: its range, then its number.
    void ChooseMemory(ProgramMemoryDialog& d, int index) {
        // Ten memories share a range: index 49 gives range 49 / 10 = 4 and the entry "50", index
        // 10 gives range 1 and the entry "11".
        ASSERT_TRUE(UserDriver::Click(d.LabelCombo));
        ASSERT_TRUE(Main().PresetMenu->isVisible());
        QMenu* range = Main().PresetRangeMenu[index / 10];
        ASSERT_TRUE(UserDriver::ChooseMenuItem(range->title()));
        // The submenu may open a moment after its title is chosen, so the number is picked only
        // once that submenu is the active popup.
        ASSERT_TRUE(
            QTest::qWaitFor([range] { return QApplication::activePopupWidget() == range; }));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(QString::number(index + 1)));
    }

    // Text pasted into the field with Ctrl+V, replacing what it held.
    static void Paste(QLineEdit* field, const QString& text) {
        // Goes through the clipboard and key events rather than setText, so the field gets the
        // whole text in one change as from a user. Ctrl+A selects the old text, which the paste
        // then replaces.
        QGuiApplication::clipboard()->setText(text);
        ASSERT_TRUE(UserDriver::Click(field));
        ASSERT_TRUE(UserDriver::Key(field, Qt::Key_A, Qt::ControlModifier));
        ASSERT_TRUE(UserDriver::Key(field, Qt::Key_V, Qt::ControlModifier));
    }

    QString Title() { return app->EditWindow().Window().windowTitle(); }

    // Keeps the order of the log, so comparing the result with a full list checks the order of the
    // frames and rules out extra ones.
    std::vector<QString> Sent(AmpSim::Simulator& s) const {
        std::vector<QString> out;
        for (const auto& f : DeviceFrames(s)) out.push_back(Hex(f));
        return out;
    }

    // Both blocks start zeroed for each test, because GoogleTest builds a new fixture object per
    // test. Locks, flags and passwords that a test does not set are therefore 0.
    DeviceTables::SettingsBlock settings{};
    DeviceTables::ProgramImage program{};
};

// A write of 16 bytes (00 10) at address 192 (00 C0): "abc" and thirteen spaces. The address is
// the live program's name, not memory 49, which receives the name only through the store that
// follows.
const QString kNameWrite49 =
    "F0 46 01 15 00 00 C0 00 10 61 62 63 20 20 20 20 20 20 20 20 20 20 20 20 20 F7";
// The store command carries the memory index counted from 0: 0x31 is 49, shown to the user as 50.
const QString kStore49 = "F0 46 01 1F 31 00 00 00 00 00 00 00 F7";

// Covers the whole path of a user's store: number menu, name, frames, cached list, window title
// and the simulator's memory.
TEST_F(ProgramsProgramTest, UserStoresAbcIntoMemory49ChosenFromThePresetMenu) {
    ConnectSeeded();
    sim.ClearLog();
    WithStoreDialog(true, [this](ProgramMemoryDialog& d) {
        EXPECT_EQ(d.ProgramList->currentRow(), 3);
        // The number box pops the main window's menu up; its item 10 of "Program 41 - 50".
        ASSERT_TRUE(UserDriver::Click(d.LabelCombo));
        EXPECT_TRUE(Main().PresetMenu->isVisible());
        EXPECT_TRUE(Main().PresetMenuItem[0][3]->isChecked());  // the current program, 4
        // Item [r][i] stands for number 10 * r + i + 1, so [4][9] is 50 and [0][3] above is 4.
        EXPECT_EQ(Main().PresetMenuItem[4][9]->text(), "50");
        EXPECT_EQ(Main().PresetRangeMenu[2]->title(), "Program 21 - 30");
        ASSERT_TRUE(UserDriver::ChooseMenuItem("Program 41 - 50"));
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return QApplication::activePopupWidget() == Main().PresetRangeMenu[4]; }));
        ASSERT_TRUE(UserDriver::ChooseMenuItem("50"));
        EXPECT_EQ(d.ProgramList->currentRow(), 49);
        EXPECT_EQ(d.LabelComboFix->text(), "50");
        EXPECT_TRUE(UserDriver::Type(d.NameBox, "abc", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));  // Yes to the question
    });
    // The name has to reach the live program before the store, because the store copies the live
    // program into the memory. The exact list also shows that nothing else was sent.
    EXPECT_EQ(Sent(sim), (std::vector<QString>{kNameWrite49, kStore49}));
    // The cached name keeps its padding to 16 characters, while the title below shows it trimmed.
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ProgramNames[49], "abc             ");
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kCurrentProgram], 49);
    EXPECT_TRUE(Title().endsWith(" - P50: abc")) << Title().toStdString();
    // Memory index 49 starts at 50 * 16384. The simulator carried out the store itself, so this
    // checks the result and not just the command.
    EXPECT_EQ(Hex(sim.Memory(50 * 16384 + 192, 3)), "61 62 63");
}

// The program has a password of its own that differs from the administrator's, which opens the
// panel in mode 1. The test shows that storing in this mode does not send that password or the
// lock word again.
TEST_F(ProgramsProgramTest, AdminInUnlockStateWritesOnlyTheFlagTheNameAndTheStore) {
    const QByteArray own = "secret";
    std::copy(own.begin(), own.end(), program.begin() + PF::kProgramPassword);
    ConnectSeeded();
    // The state goes straight into the table, so no login is driven and no login frames are
    // involved.
    DeviceTables::ProgramLists[kSlot].AdminState = 1;
    sim.ClearLog();
    WithStoreDialog(true, [this](ProgramMemoryDialog& d) {
        EXPECT_EQ(d.Panel->PanelMode, 1);
        ChooseMemory(d, 49);
        EXPECT_TRUE(UserDriver::Click(d.CheckLockProgram));
        EXPECT_TRUE(UserDriver::Type(d.NameBox, "abc", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    // The first frame writes one byte, 01, at 0xD0 = 208 = 192 + 16: the flag directly behind the
    // live program's 16-character name. It precedes the store so that the memory receives it as
    // well.
    EXPECT_EQ(Sent(sim),
              (std::vector<QString>{"F0 46 01 15 00 00 D0 00 01 01 F7", kNameWrite49, kStore49}));
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ProgramFlags[49], 1);
}

// The administrator protects memory 50, but the amplifier does not take the store: the memory was
// not stored, so the list does not show it protected either.
TEST_F(ProgramsProgramTest, AdminStoreNotTakenLeavesTheMemoryUnprotected) {
    const QByteArray own = "secret";
    std::copy(own.begin(), own.end(), program.begin() + PF::kProgramPassword);
    ConnectSeeded();
    DeviceTables::ProgramLists[kSlot].AdminState = 1;
    // Emptied so that the last message read below comes from this store.
    TestSupport::MessageBoxes().Clear();
    WithStoreDialog(true, [this](ProgramMemoryDialog& d) {
        ChooseMemory(d, 49);
        EXPECT_TRUE(UserDriver::Click(d.CheckLockProgram));
        // The flag and the name are written, the store command drops the connection.
        sim.SetFault(AmpSim::Fault::DropAtNthFrame, 3);
        EXPECT_TRUE(UserDriver::Type(d.NameBox, "abc", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    // Guards the back() call below. Questions are recorded along with results, so the outcome is
    // the last entry and not the first.
    ASSERT_FALSE(TestSupport::MessageBoxes().Shown().empty());
    // The store could not be confirmed; the amplifier, found again, did not store it. The
    // message names the amplifier.
    const QString text = TestSupport::MessageBoxes().Shown().back().Text;
    EXPECT_TRUE(text.endsWith(S("StrStoreNotConfirmed") + "\r\n" + S("StrStoreReadBackNotStored")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(Tile(kSlot)->LabelIP->text())) << text.toStdString();
    // The flag write was taken by the live program, but this list describes the stored memories,
    // so it may change only after a store that succeeded.
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ProgramFlags[49], 0);
}

// A program whose password is the administrator's opens the panel with CHANGE PASSWORD; a new
// password typed there goes into the stored program.
TEST_F(ProgramsProgramTest, AdminChangesTheProgramPasswordWhileStoring) {
    const QByteArray admin = "123456";
    // The same six characters that ConnectSeeded stores as the administrator's password. This
    // equality gives panel mode 2, where a different password gives mode 1.
    std::copy(admin.begin(), admin.end(), program.begin() + PF::kProgramPassword);
    ConnectSeeded();
    DeviceTables::ProgramLists[kSlot].AdminState = 1;
    sim.ClearLog();
    WithStoreDialog(true, [this](ProgramMemoryDialog& d) {
        EXPECT_EQ(d.Panel->PanelMode, 2);
        ASSERT_TRUE(UserDriver::Reachable(d.LabelButton[2]));
        EXPECT_EQ(UserDriver::ShownText(d.LabelButton[2]), S("StrCHANGEPASSWORD"));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[2]));
        // The click turns the panel from mode 2 to mode 3, in which the new password can be typed.
        EXPECT_EQ(d.Panel->PanelMode, 3);
        EXPECT_TRUE(UserDriver::Type(d.Panel->ChangedPassword, "newpwd"));
        ChooseMemory(d, 49);
        EXPECT_TRUE(UserDriver::Type(d.NameBox, "abc", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    const auto& image = DeviceTables::ProgramImages[kSlot];
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image.data()) + PF::kProgramPassword, 6),
              QByteArray("newpwd"));
    const std::vector<QString> sent = Sent(sim);
    ASSERT_FALSE(sent.empty());
    // The store comes last: a password written after it would change the live program but not the
    // stored memory.
    EXPECT_EQ(sent.back(), kStore49);
    bool passwordSent = false;
    // 6E 65 77 70 77 64 is "newpwd". The search accepts it inside a longer block write, so the
    // test does not depend on how the program is cut into pieces.
    for (const QString& f : sent) passwordSent = passwordSent || f.contains("6E 65 77 70 77 64");
    EXPECT_TRUE(passwordSent);
}

// Recall: the locked mark of a flagged memory shows on a click; store: a double click copies a
// memory's whole 16-character name into the name box.
TEST_F(ProgramsProgramTest, ListClicksShowTheLockMarkAndADoubleClickCopiesTheName) {
    ConnectSeeded();
    // Set in the table only. The dialog takes the mark from there, so the simulator's memory needs
    // no flag for this test.
    DeviceTables::ProgramLists[kSlot].ProgramFlags[5] = 1;
    sim.ClearLog();
    WithStoreDialog(false, [](ProgramMemoryDialog& d) {
        EXPECT_FALSE(d.LabelLock->isVisible());
        EXPECT_FALSE(d.NameBox->isEnabled());
        ClickRow(d.ProgramList, 5);
        EXPECT_TRUE(UserDriver::Reachable(d.LabelLock));
        EXPECT_EQ(UserDriver::ShownText(d.LabelLock), S("StrLockedProgram"));
        // Moving to a memory without a flag must hide the mark again, not leave it from the row
        // before.
        ClickRow(d.ProgramList, 4);
        EXPECT_FALSE(d.LabelLock->isVisible());
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[1]));  // cancel
    });
    WithStoreDialog(true, [](ProgramMemoryDialog& d) {
        QListWidgetItem* item = d.ProgramList->item(0);
        ASSERT_NE(item, nullptr);
        d.ProgramList->scrollToItem(item);
        // One double click has to do both: select memory 0, shown as number 1, and fill the name
        // box. The name arrives with its eight padding spaces.
        ASSERT_TRUE(UserDriver::DoubleClick(d.ProgramList->viewport(),
                                            d.ProgramList->visualItemRect(item).center()));
        EXPECT_EQ(d.NameBox->text(), QStringLiteral("RECALLED        "));
        EXPECT_EQ(UserDriver::ShownText(d.LabelComboFix), QStringLiteral("1"));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[1]));
    });
    // Covers both dialogs: selecting, copying a name and cancelling are local and cause no
    // traffic.
    EXPECT_TRUE(Sent(sim).empty());
}

TEST_F(ProgramsProgramTest, StoreTheDeviceDoesNotAcknowledgeChangesNothingAndSaysSo) {
    ConnectSeeded();
    const QString title = Title();
    // A copy, not a reference, so the later comparison is with the names as they were before the
    // failed store.
    const auto names = DeviceTables::ProgramLists[kSlot].ProgramNames;
    sim.ClearLog();
    sim.SetFault(AmpSim::Fault::FailCommand, DeviceLink::CmdStoreProgram);  // the meter polls go on
    TestSupport::MessageBoxes().Clear();
    WithStoreDialog(true, [this](ProgramMemoryDialog& d) {
        ChooseMemory(d, 10);
        EXPECT_TRUE(UserDriver::Type(d.NameBox, "abc", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    const auto sent = Sent(sim);
    // Index 10 is 0x0A. Only the presence of the store is checked, because the program reads back
    // from the amplifier after a store that was not confirmed.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "F0 46 01 1F 0A 00 00 00 00 00 00 00 F7"),
              sent.end());
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ProgramNames, names);
    // The current program stays at 3, since a store that failed must not move the user to the
    // chosen memory.
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kCurrentProgram], 3);
    EXPECT_EQ(Title(), title);
    const auto& shown = TestSupport::MessageBoxes().Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back().Text.endsWith(S("StrStoreNotConfirmed") + "\r\n" +
                                           S("StrStoreReadBackNotStored")))
        << shown.back().Text.toStdString();
}

// A recall changes the live program inside the amplifier, so the program has to read all of it
// again. The test fixes the command and the address of every read that follows.
TEST_F(ProgramsProgramTest, RecallOfMemory0ReadsTheProgramAndTapsBack) {
    ConnectSeeded();
    sim.ClearLog();
    WithStoreDialog(false, [](ProgramMemoryDialog& d) {
        EXPECT_FALSE(d.NameBox->isEnabled());
        EXPECT_FALSE(d.FrameNumber->isVisible());
        ClickRow(d.ProgramList, 0);
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    const auto sent = Sent(sim);
    // One recall command, 6 reads of 192 bytes for the 1152-byte program and 32 reads for the 6144
    // bytes of taps. An ASSERT, because the loops below index into the list.
    ASSERT_EQ(sent.size(), 1u + 6 + 32);
    EXPECT_EQ(sent[0], "F0 46 01 1D 00 00 00 00 00 00 00 00 F7");
    for (int i = 0; i < 6; ++i) {
        // Runs from 192 to 1152. For i = 1 the address is 384 = 0x0180, sent high byte first as 01
        // 80. The 00 C0 after it is the length, 192.
        const int a = 192 + 192 * i;
        EXPECT_EQ(sent[1 + i], QStringLiteral("F0 46 01 14 00 %1 %2 00 C0 00 00 00 F7")
                                   .arg(a >> 8, 2, 16, QLatin1Char('0'))
                                   .arg(a & 255, 2, 16, QLatin1Char('0'))
                                   .toUpper());
    }
    for (int k = 0; k < 32; ++k) {
        // Runs from 2048 (08 00) to 2048 + 192 * 31 = 8000 (1F 40), so the last piece ends at
        // 8192. Index 7 skips the recall and the six program reads.
        const int a = 2048 + 192 * k;
        EXPECT_EQ(sent[7 + k], QStringLiteral("F0 46 01 14 00 %1 %2 00 C0 00 00 00 F7")
                                   .arg(a >> 8, 2, 16, QLatin1Char('0'))
                                   .arg(a & 255, 2, 16, QLatin1Char('0'))
                                   .toUpper());
    }
    EXPECT_EQ(DeviceSlots::GetProgramName(kSlot), "RECALLED");
    EXPECT_TRUE(Title().endsWith(" - P1: RECALLED")) << Title().toStdString();
    // The new current memory, index 0, replaces the seeded 3.
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kCurrentProgram], 0);
}

// Walks one dialog through names that are emptied while being entered and names that are refused
// only on OK. Refusals keep the dialog open, and neither they nor the cancel send a frame.
TEST_F(ProgramsProgramTest, NameBoxFilterRefusalsAndCancelSendNothing) {
    ConnectSeeded();
    const auto names = DeviceTables::ProgramLists[kSlot].ProgramNames;
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    WithStoreDialog(true, [](ProgramMemoryDialog& d) {
        // A typed e acute empties the box.
        EXPECT_TRUE(UserDriver::Type(d.NameBox, QStringLiteral("ab\u00e9"), false));
        EXPECT_EQ(d.NameBox->text(), "");
        Paste(d.NameBox, QStringLiteral("\u00e9t\u00e9"));  // pasted: emptied as well
        EXPECT_EQ(d.NameBox->text(), "");
        Paste(d.NameBox, QStringLiteral("a\u00e9"));  // kept until the store refuses it
        EXPECT_EQ(d.NameBox->text(), QStringLiteral("a\u00e9"));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
        // The refusal also empties the box, so the next name is typed into an empty field.
        EXPECT_EQ(d.NameBox->text(), "");
        EXPECT_TRUE(d.isVisible());
        // Spaces alone count as no name, although each of them is an accepted character.
        EXPECT_TRUE(UserDriver::Type(d.NameBox, "   ", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[1]));  // cancel
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(Sent(sim).empty());
    EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ProgramNames, names);
    const auto& shown = TestSupport::MessageBoxes().Shown();
    // One message for the accented name and one for the blank one. The exact count shows that the
    // name is checked before the store question is asked.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Text, S("StrPleaseinputavalidname"));
    EXPECT_EQ(shown[1].Text, S("StrPleaseinputavalidname"));
}

// No administrator state is set, so the dialog treats the session as a user's.
TEST_F(ProgramsProgramTest, UserCannotOverwriteAFlaggedMemory) {
    ConnectSeeded();
    DeviceTables::ProgramLists[kSlot].ProgramFlags[7] = 1;
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    WithStoreDialog(true, [](ProgramMemoryDialog& d) {
        ClickRow(d.ProgramList, 7);
        EXPECT_TRUE(d.LabelLock->isVisible());
        EXPECT_FALSE(d.CheckLockProgram->isVisible());
        // A valid name leaves the flag as the only reason for the refusal.
        EXPECT_TRUE(UserDriver::Type(d.NameBox, "abc", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_TRUE(Sent(sim).empty());
    // A single message means the refusal came before the store question.
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, S("StrLockedProgram"));
}

TEST_F(ProgramsProgramTest, AdminExportsWithTheAdminPasswordAndTheDeviceLocks) {
    // The lock word is stored high byte first, so 0x10 in its second byte is bit 4, which is
    // expected as LockChecks[4] below. It must be set before the connect reads it.
    settings[SF::kLockedFunctions + 1] = 0x10;  // the device locks the output delay
    ConnectSeeded();
    DeviceTables::ProgramLists[kSlot].AdminState = 1;
    bool opened = false;
    UserDriver::WhenModal([&opened](QWidget* modal) {
        auto* dialog = qobject_cast<ExportProgramDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        opened = true;
        // The live program has no password of its own here, which gives panel mode 0.
        EXPECT_EQ(dialog->Panel->PanelMode, 0);
        EXPECT_TRUE(dialog->Panel->LockChecks[4]->isChecked());
        EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));  // OK
        if (dialog->isVisible()) dialog->reject();
    });
    const QString path = home.filePath("Preset/Locked.mlc");
    // Queued before the SAVE click, because the file is asked for while that click is still being
    // handled.
    TestSupport::FileDialogs().QueueAnswer(path);
    // SAVE: the administrator's export options, then the file.
    ASSERT_TRUE(UserDriver::Click(app->EditWindow().Window().ToolbarImages[EditToolbar::Save]));
    EXPECT_TRUE(opened);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    const auto decoded =
        Programs::DecodeProgramFile(std::vector<quint8>(raw.begin(), raw.end()), 2);
    ASSERT_EQ(decoded.Status, Programs::ProgramFileStatus::Ok);
    // Eight bytes of the decoded block, end excluded: the administrator's password "123456" as 31
    // to 36, then the lock word 0x0010 with its high byte first.
    EXPECT_EQ(Hex(std::vector<quint8>(decoded.Block.begin() + 1232, decoded.Block.begin() + 1240)),
              "31 32 33 34 35 36 00 10");
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kProgramPassword],
              0);  // the device's own stays
}

TEST_F(ProgramsProgramTest, ProgramPasswordDialogUnlocksThroughTheRoot) {
    const QByteArray own = "secret";
    std::copy(own.begin(), own.end(), program.begin() + PF::kProgramPassword);
    // Bit 0 of the program's lock word. Together with the password above, it keeps even the
    // administrator from editing until the program's password is typed.
    program[PF::kProgramLockBits + 1] = 0x01;
    ConnectSeeded();
    DeviceTables::ProgramLists[kSlot].AdminState = 1;
    // Checked before the dialog as well, so the 1 further down can only come from the password
    // typed there.
    EXPECT_EQ(LockRules::IsAdminEditAllowed(kSlot), 0);
    UserDriver::WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ProgramPasswordDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        EXPECT_TRUE(UserDriver::Type(dialog->PasswordBox, "secret"));
        if (dialog->isVisible()) dialog->reject();
    });
    Main().Dialogs.ShowProgramPasswordDialog();
    EXPECT_EQ(LockRules::IsAdminEditAllowed(kSlot), 1);
    // A disconnect forgets it.
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[6]));  // DISC
    EXPECT_EQ(DeviceTables::TypedProgramPwd[kSlot], (std::array<quint8, 6>{}));
}

}  // namespace

namespace {

// Memory 50 reached in the list by the wheel, as on a 1024x768 screen; the stored name is what
// the list shows when the dialog opens again, and after the amplifier restarted and was
// connected anew (the names then come from its own memory).
TEST_F(ProgramsProgramTest, StoredNameShownAfterReopenAndAfterTheAmplifierRestarted) {
    ConnectSeeded();
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    WithStoreDialog(true, [](ProgramMemoryDialog& d) {
        QListWidgetItem* last = d.ProgramList->item(49);
        ASSERT_NE(last, nullptr);
        // A precondition of the test: were memory 50 visible at once, the wheel would not be
        // tested.
        EXPECT_FALSE(
            d.ProgramList->viewport()->rect().contains(d.ProgramList->visualItemRect(last)));
        // Turns the wheel further than needed, since the list simply stops at its end. The check
        // that follows makes sure that row 49 is then in view.
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(UserDriver::Wheel(d.ProgramList->viewport(), -3));
        ASSERT_TRUE(
            d.ProgramList->viewport()->rect().contains(d.ProgramList->visualItemRect(last)));
        ASSERT_TRUE(UserDriver::Click(d.ProgramList->viewport(),
                                      d.ProgramList->visualItemRect(last).center()));
        EXPECT_EQ(d.LabelComboFix->text(), "50");
        EXPECT_TRUE(UserDriver::Type(d.NameBox, "Front A", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    EXPECT_EQ(Sent(sim), (std::vector<QString>{
                             "F0 46 01 15 00 00 C0 00 10 46 72 6F 6E 74 20 41 20 20 20 20 20 20 "
                             "20 20 20 F7",
                             kStore49}));
    // A list line is the two-digit number, a colon, a space and the name padded to 16 characters:
    // "Front A" and nine spaces.
    const QString line = QStringLiteral("50: Front A         ");
    WithStoreDialog(false, [&line](ProgramMemoryDialog& d) {
        EXPECT_EQ(d.ProgramList->item(49)->text(), line);
        EXPECT_EQ(d.ProgramList->currentRow(), 49);
        // The current memory is in sight when the dialog opens.
        EXPECT_TRUE(d.ProgramList->viewport()->rect().contains(
            d.ProgramList->visualItemRect(d.ProgramList->item(49))));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[1]));
    });
    // Read before stopping, because the restarted simulator has to listen on the same port for the
    // program to find it.
    const quint16 port = sim.Port();
    sim.Stop();
    // The program must notice the loss first; otherwise the next click on connect would meet a
    // slot that still counts as connected.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return DeviceTables::DeviceTable[kSlot].Connected == 0; }, 5000));
    ASSERT_TRUE(sim.Start(port, "127.0.0.1"));
    // Blanks the cached names, so the lines checked below can only come from the amplifier's
    // memory.
    DeviceTables::ProgramLists[kSlot].ProgramNames.fill(QString());
    ConnectThroughToolbar(1);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    // Opened only if it is not there, since the test does not depend on whether the window
    // outlives the lost link.
    if (!app->EditWindow().IsOpen()) OpenEditWindow();
    WithStoreDialog(true, [&line](ProgramMemoryDialog& d) {
        EXPECT_EQ(d.ProgramList->item(49)->text(), line);
        EXPECT_EQ(d.ProgramList->item(0)->text(), "01: RECALLED        ");
        EXPECT_EQ(d.ProgramList->currentRow(), 49);
        EXPECT_EQ(d.NameBox->text(), "Front A         ");
    });
}

// The not-overwritable flag travels with the live program: a memory recalled from a protected one
// and stored by a user elsewhere is protected on the amplifier, and the list says so at once, not
// only after the next connect.
TEST_F(ProgramsProgramTest, AUserStoreOfAProtectedProgramShowsTheNewMemoryProtected) {
    // The 16-character name and one flag byte behind it, 17 bytes in all. Memory index 6 starts at
    // 16384 * 7, and the write precedes the connect so that its read picks up the flag.
    const QByteArray guarded = QByteArray("GUARDED").leftJustified(16) + '\x01';
    sim.SetMemory(16384 * 7 + 192, std::span(reinterpret_cast<const quint8*>(guarded.data()), 17));
    ConnectSeeded();
    ASSERT_EQ(DeviceTables::ProgramLists[kSlot].ProgramFlags[6], 1);
    ASSERT_EQ(DeviceTables::ProgramLists[kSlot].ProgramFlags[8], 0);
    WithStoreDialog(false, [](ProgramMemoryDialog& d) {
        ClickRow(d.ProgramList, 6);
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    // The recall brought the flag into the live program, which is the source of the next store.
    ASSERT_EQ(DeviceTables::ProgramImages[kSlot][PF::kFlag], 1);
    WithStoreDialog(true, [](ProgramMemoryDialog& d) {
        ClickRow(d.ProgramList, 8);
        EXPECT_FALSE(d.LabelLock->isVisible());
        EXPECT_TRUE(UserDriver::Type(d.NameBox, "COPY", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
    });
    // Memory index 8 starts at 16384 * 9. The user set no flag, so this 1 was copied there with
    // the live program.
    EXPECT_EQ(sim.Memory(16384 * 9 + 192 + PF::kFlag, 1)[0], 1);  // protected on the amplifier
    // The recall and the first store sent frames; from here on the log must stay empty.
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    WithStoreDialog(true, [](ProgramMemoryDialog& d) {
        ClickRow(d.ProgramList, 8);
        // No reconnect took place in between, so the mark shows that the list was updated by the
        // store itself.
        EXPECT_TRUE(d.LabelLock->isVisible());
        EXPECT_TRUE(UserDriver::Type(d.NameBox, "AGAIN", false));
        EXPECT_TRUE(UserDriver::Click(d.LabelButton[0]));
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_TRUE(Sent(sim).empty());
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, S("StrLockedProgram"));
}

// SAVE of the live program as a user, by the file chosen: a good name writes the file (one that
// was there is replaced whole, once the user said yes to replacing it), a refused name or a place
// that cannot be written tells the user and leaves no file; nothing reaches the amplifier in any
// case.
TEST_F(ProgramsProgramTest, ExportToTheChosenFileOrTellWhyNot) {
    ConnectSeeded();
    ASSERT_TRUE(QDir(home.path()).mkpath("Preset"));
    // A plain file stands where the last case needs a folder, so "plain/inside.mlc" cannot be
    // created.
    QFile notAFolder(home.filePath("Preset/plain"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    QFile old(home.filePath("Preset/Old show.mlc"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Old content of 100000 bytes: whatever an overwrite left of it would end up in the data
    // decoded below.
    old.write(QByteArray(100000, 'x'));
    old.close();
    // One file name with its expected outcome. The message is compared only as the start of the
    // text shown, because what follows it may vary.
    struct Case {
        const char* file;  // under Preset
        bool written;
        QString message;  // empty: none
    };
    const Case kCases[] = {
        {"Front A.mlc", true, {}},
        {"Old show.mlc", true, "Old show.mlc\r\n" + S("StrReplaceFile")},
        {"Pr\u00fcfung.mlc", false,
         "Didn\u2019t support the character of the file name.\r\n"
         "Please change the file name."},
        {"plain/inside.mlc", false, S("StrProgramFileNotSaved") + "\r\n"},
    };
    for (const Case& c : kCases) {
        // The names contain a u with umlaut, so they are read as UTF-8; fromLatin1 would produce a
        // different file name.
        const QString file = QString::fromUtf8(c.file);
        SCOPED_TRACE(file.toStdString());
        const QString path = home.filePath("Preset/" + file);
        sim.ClearLog();
        // Messages, file questions and frames are cleared for each case, so the counts below
        // belong to that case alone.
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().Clear();
        TestSupport::FileDialogs().QueueAnswer(path);
        ASSERT_TRUE(UserDriver::Click(
            app->EditWindow().Window().ToolbarImages[EditToolbar::Save]));  // SAVE
        EXPECT_EQ(TestSupport::FileDialogs().Asked().size(), 1u);
        const auto& shown = TestSupport::MessageBoxes().Shown();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.empty()) << shown[0].Text.toStdString();
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shown[0].Text.startsWith(c.message)) << shown[0].Text.toStdString();
        }
        // For the refused cases this shows that no empty or partial file was left behind.
        EXPECT_EQ(QFile::exists(path), c.written);
        if (c.written) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray raw = f.readAll();
            const auto decoded =
                Programs::DecodeProgramFile(std::vector<quint8>(raw.begin(), raw.end()), 2);
            ASSERT_EQ(decoded.Status, Programs::ProgramFileStatus::Ok);
            // The saved program takes its name from the file, not from the live program LIVE:
            // "Front A.mlc" gives "Front A" padded to 16. In the decoded block the program starts
            // at 192, behind the settings.
            const QByteArray name = QFileInfo(file).completeBaseName().toLatin1().leftJustified(16);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(decoded.Block.data()) + 192, 16),
                      name);
        }
        EXPECT_TRUE(Sent(sim).empty());
    }
}

// The toolbar's program buttons against the locks, for a user and an administrator: STORE follows
// the amplifier's store lock, SAVE (export) the export lock of the amplifier or of the program,
// RECALL neither. A refused button opens nothing and sends nothing.
TEST_F(ProgramsProgramTest, LockedStoreAndExportAreRefusedToAUserOnly) {
    ConnectSeeded();
    ASSERT_TRUE(QDir(home.path()).mkpath("Preset"));
    // One button with one combination of locks and role. A refusal holds the key of the expected
    // message, and nullptr means that the dialog must open.
    struct Case {
        const char* name;
        EditToolbar::Item button;
        quint16 deviceLocks;   // locked-function word of the amplifier
        quint16 programLocks;  // lock word of the live program
        qint16 admin;
        const char* refusal;  // nullptr: the button's dialog opens
    };
    // 1 << 8 is the store lock and 1 << 12 the export lock, in both words. The program's store
    // lock alone does not stop STORE, whereas either export lock stops SAVE for a user.
    const Case kCases[] = {
        {"store, amplifier store lock", EditToolbar::Store, 1 << 8, 0, 0, "StrFunctionLoackedlc"},
        {"store, administrator", EditToolbar::Store, 1 << 8, 0, 1, nullptr},
        {"store, program store lock only", EditToolbar::Store, 0, 1 << 8, 0, nullptr},
        {"export, program export lock", EditToolbar::Save, 0, 1 << 12, 0,
         "StrThecurrentprogramcantbeexported"},
        {"export, amplifier export lock", EditToolbar::Save, 1 << 12, 0, 0,
         "StrThecurrentprogramcantbeexported"},
        {"export, administrator", EditToolbar::Save, 1 << 12, 1 << 12, 1, nullptr},
        {"recall, every lock", EditToolbar::Recall, 0xFFFF, 0xFFFF, 0, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto& s = DeviceTables::DeviceSettings[kSlot];
        // Both words are written in full for each case, high byte first (1 << 12 becomes 10 00),
        // so no lock carries over from the case before. They go into the tables only, which is
        // where the buttons look.
        s[SF::kLockedFunctions] = quint8(c.deviceLocks >> 8);
        s[SF::kLockedFunctions + 1] = quint8(c.deviceLocks);
        auto& image = DeviceTables::ProgramImages[kSlot];
        image[PF::kProgramLockBits] = quint8(c.programLocks >> 8);
        image[PF::kProgramLockBits + 1] = quint8(c.programLocks);
        DeviceTables::ProgramLists[kSlot].AdminState = c.admin;
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().Clear();
        QString opened;
        // Only notes the class of the dialog and closes it again, as the case is decided by what
        // opened.
        UserDriver::WhenModal([&opened](QWidget* modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        });
        // Of the cases above, only the administrator's export gets here. An empty answer cancels
        // the choice of file, so nothing is written.
        if (c.button == EditToolbar::Save && (c.admin == 1 || !c.refusal))
            TestSupport::FileDialogs().QueueAnswer(QString());  // the save's file: cancelled
        ASSERT_TRUE(UserDriver::Click(app->EditWindow().Window().ToolbarImages[c.button]));
        const auto& shown = TestSupport::MessageBoxes().Shown();
        if (c.refusal) {
            EXPECT_TRUE(opened.isEmpty()) << opened.toStdString();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].Text, S(c.refusal));
            // A refused SAVE must stop before it asks for a file.
            EXPECT_TRUE(TestSupport::FileDialogs().Asked().empty());
        } else {
            EXPECT_EQ(opened, c.button == EditToolbar::Save ? "ExportProgramDialog"
                                                            : "ProgramMemoryDialog");
            EXPECT_TRUE(shown.empty()) << shown[0].Text.toStdString();
        }
        // In a refused case no dialog came, so the handler is still waiting and would otherwise
        // catch a dialog of the next case. It also refers to this round's local variable.
        UserDriver::CancelWaits();
        EXPECT_TRUE(Sent(sim).empty());
    }
}

}  // namespace
