// Closing rackpilot and starting it again with two amplifiers of different models: a group over
// both, its edits on both wires, a member lost mid-edit, what the next start shows, and session
// files found damaged at start-up.
#include <QFileInfo>
#include <QLineEdit>
#include <functional>
#include <map>
#include <tuple>

#include "programfixture.h"
#include "rackpilot/groups/groupgainfader.h"
#include "rackpilot/groups/groupmembersdialog.h"
#include "rackpilot/groups/groupwindow.h"
#include "rackpilot/groups/groupwindows.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {

using ProgramTesting::Hex;
using TestSupport::MessageBoxes;

constexpr qint16 kSlotA = 2;  // sim: four-channel model, 127.0.0.1
constexpr qint16 kSlotB = 5;  // sim2: two-channel model, 127.0.0.2
constexpr quint8 kTwoChannelModel = 0x31;

std::vector<QString> Commands(const AmpSim::Simulator& s) {
    std::vector<QString> out;
    for (const auto& f : ProgramTesting::DeviceFrames(s)) out.push_back(Hex(f));
    return out;
}

class RestartTest : public TwoDeviceTest {
protected:
    RestartTest() {
        AmpSim::Identity two;
        two.modelByte = kTwoChannelModel;
        two.name = "SIM TWO";
        sim2.SetIdentity(two);
    }

    // Both amplifiers connected (read mode), then a group of input A of the four-channel one and
    // input B of the two-channel one made in the add-group dialog.
    GroupWindow* ConnectAndGroupBoth() {
        ListAt(kSlotA, sim, "127.0.0.1");
        ListAt(kSlotB, sim2, "127.0.0.2");
        ConnectThroughToolbar(1);
        EXPECT_EQ(DeviceTables::DeviceTable[kSlotA].Connected, -1);
        EXPECT_EQ(DeviceTables::DeviceTable[kSlotB].Connected, -1);
        EXPECT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[7], [](QWidget* modal) {
            auto* dialog = qobject_cast<GroupMembersDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotA + 0)));
            EXPECT_TRUE(UserDriver::Click(dialog->ImageCheckChn(4 * kSlotB + 1)));
            EXPECT_TRUE(UserDriver::Type(dialog->TextNameGroup(), QStringLiteral("Mains"), false));
            EXPECT_TRUE(UserDriver::Click(dialog->Button(0)));  // ADD
        }));
        GroupWindow* w = app->GroupWindows().Existing(0);
        EXPECT_NE(w, nullptr);
        sim.ClearLog();
        sim2.ClearLog();
        return w;
    }

    // The user closes the main window and confirms; then the program starts again in the same
    // program folder.
    void CloseAndStartAgain() {
        MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
        ASSERT_NE(Main().windowHandle(), nullptr);
        Main().windowHandle()->close();
        ASSERT_EQ(ended, std::vector<int>{0});
        app.reset();
        splash.reset();
        ResetGlobals();
        ended.clear();
        MessageBoxes().Clear();
        ASSERT_TRUE(Start());
    }
};

TEST_F(RestartTest, AGroupOverTwoModelsReachesBothAndComesBackWithTheLanguageAfterARestart) {
    GroupWindow* w = ConnectAndGroupBoth();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(UserDriver::Type(w->GroupGainSlider()->ValueBox(), QStringLiteral("6")));
    EXPECT_EQ(Commands(sim),
              std::vector<QString>{"F0 46 " + id + " 04 04 00 00 B4 00 00 00 00 F7"});
    EXPECT_EQ(Commands(sim2),
              std::vector<QString>{"F0 46 " + id2 + " 04 04 01 00 B4 00 00 00 00 F7"});

    ASSERT_TRUE(UserDriver::Click(Main().LabelButtonLanguage));
    ASSERT_TRUE(UserDriver::ChooseMenuItem(Main().GenericMenuItem[1]->text()));  // Chinese
    ASSERT_EQ(Main().Language.Table().Language, 1);
    const QPoint groupAt = w->pos();
    const QString gainShown = w->GroupGainSlider()->ValueBox()->text();
    const qint16 cellA = DeviceTables::DeviceTable[kSlotA].TileCell;
    const qint16 cellB = DeviceTables::DeviceTable[kSlotB].TileCell;

    CloseAndStartAgain();
    EXPECT_TRUE(MessageBoxes().Shown().empty());
    EXPECT_EQ(Main().Language.Table().Language, 1);
    EXPECT_EQ(UserDriver::ShownText(Main().LabelButtonLanguage), QStringLiteral("中文"));
    for (auto [slot, cell, model] : {std::tuple{kSlotA, cellA, qint16(0)},
                                     std::tuple{kSlotB, cellB, qint16(kTwoChannelModel >> 4)}}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(DeviceTables::DeviceTable[slot].Listed, -1);
        EXPECT_EQ(DeviceTables::DeviceTable[slot].TileCell, cell);
        EXPECT_EQ(DeviceTables::DeviceTable[slot].ModelCode, model);
        ASSERT_NE(Tile(slot), nullptr);
        EXPECT_TRUE(UserDriver::Reachable(Tile(slot)->ImageEditDev));
    }
    GroupWindow* again = app->GroupWindows().Existing(0);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->pos(), groupAt);
    EXPECT_EQ(again->LabelTitleBar()->text().contains(QStringLiteral("Mains")), true);
    EXPECT_TRUE(again->RowLoaded(4 * kSlotA + 0));
    EXPECT_TRUE(again->RowLoaded(4 * kSlotB + 1));
    EXPECT_EQ(Main().Groups.GroupTable[0].Gain, 180);
    EXPECT_EQ(again->GroupGainSlider()->ValueBox()->text(), gainShown);

    // Both connected again: the next group edit reaches both amplifiers as before.
    ConnectThroughToolbar(1);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlotB].Connected, -1);
    sim.ClearLog();
    sim2.ClearLog();
    ASSERT_TRUE(UserDriver::Type(again->GroupGainSlider()->ValueBox(), QStringLiteral("3")));
    EXPECT_EQ(Commands(sim),
              std::vector<QString>{"F0 46 " + id + " 04 04 00 00 96 00 00 00 00 F7"});
    EXPECT_EQ(Commands(sim2),
              std::vector<QString>{"F0 46 " + id2 + " 04 04 01 00 96 00 00 00 00 F7"});
}

// The two-channel amplifier's link drops as the group's gain goes out: the other member has
// it, the lost one is named once and taken off line with the gain it confirmed last, and the
// group's value waits for it.
TEST_F(RestartTest, AMemberLostMidEditIsNamedAndTheOtherMemberStillTakesTheEdit) {
    GroupWindow* w = ConnectAndGroupBoth();
    ASSERT_NE(w, nullptr);
    MessageBoxes().Clear();
    // No meter tick meets the dropped link first: the group edit is the exchange that finds it.
    Main().TimerVuMeter.stop();
    sim2.SetFault(AmpSim::Fault::DropConnection);
    ASSERT_TRUE(UserDriver::Type(w->GroupGainSlider()->ValueBox(), QStringLiteral("6")));
    EXPECT_EQ(Commands(sim),
              std::vector<QString>{"F0 46 " + id + " 04 04 00 00 B4 00 00 00 00 F7"});
    EXPECT_EQ(DeviceTables::DeviceTable[kSlotA].Connected, -1);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlotB].Connected, 0);
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlotB][DeviceTables::SettingsField::kGroupGain + 1],
              120);
    EXPECT_EQ(Main().Groups.GroupTable[0].Gain, 180);
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(MessageBoxes().Shown()[0].Text.contains(QStringLiteral("SIM TWO")))
        << MessageBoxes().Shown()[0].Text.toStdString();
    EXPECT_EQ(DeviceLink::Busy, 0);
}

// A session file that cannot be used is named at start-up. A damaged project file starts an
// empty rack; any other damaged file leaves the amplifiers' tiles there.
TEST_F(RestartTest, ADamagedSessionFileIsNamedAtStartUp) {
    ListAt(kSlotA, sim, "127.0.0.1");
    ListAt(kSlotB, sim2, "127.0.0.2");
    CloseAndStartAgain();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlotB].Listed, -1);
    struct Case {
        const char* file;
        std::function<QByteArray(const QByteArray&)> spoil;
        bool tilesBack;
    };
    const Case kCases[] = {
        {"tmpPrj.prj", [](const QByteArray& b) { return b.left(b.size() / 2); }, false},
        {"tmpPrj.prj", [](QByteArray b) { return b.replace(0, 2, "\x83\x00"); }, false},
        {"tmpPrj.grp", [](const QByteArray& b) { return b.left(b.size() - 3); }, true},
        {"tmpNP.npr", [](const QByteArray& b) { return b.left(b.size() - 16); }, true},
        {"View.tmp", [](const QByteArray&) { return QByteArray(10, 0); }, true},
    };
    const auto read = [this](const char* name) {
        QFile f(home.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto write = [this](const char* name, const QByteArray& bytes) {
        QFile f(home.filePath(name));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    std::map<std::string, QByteArray> good;
    for (const char* name : {"tmpPrj.prj", "tmpPrj.grp", "tmpNP.npr", "View.tmp"})
        good[name] = read(name);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        for (const auto& [name, bytes] : good) ASSERT_TRUE(write(name.c_str(), bytes));
        ASSERT_TRUE(write(c.file, c.spoil(good[c.file])));
        app.reset();
        splash.reset();
        ResetGlobals();
        MessageBoxes().Clear();
        ASSERT_TRUE(Start());
        ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
        EXPECT_TRUE(MessageBoxes().Shown()[0].Text.contains(home.filePath(c.file)))
            << MessageBoxes().Shown()[0].Text.toStdString();
        EXPECT_TRUE(MessageBoxes().Shown()[0].Text.startsWith(
            InstalledText(c.tilesBack ? "StrSessionPartlyRestored" : "StrSessionNotRestored")));
        for (qint16 slot : {kSlotA, kSlotB}) {
            EXPECT_EQ(DeviceTables::DeviceTable[slot].Listed, c.tilesBack ? -1 : 0);
            EXPECT_EQ(Tile(slot) != nullptr, c.tilesBack);
        }
        EXPECT_TRUE(Main().isVisible());
    }
}

// A language word other than 0 or 1 starts in English, with the button saying so.
TEST_F(RestartTest, AnUnknownLanguageWordStartsInEnglish) {
    QFile f(home.filePath("tmpLangPrj.tmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(QByteArray("\x05\x00", 2)), 2);
    f.close();
    app.reset();
    splash.reset();
    ResetGlobals();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Main().Language.Table().Language, 0);
    EXPECT_EQ(UserDriver::ShownText(Main().LabelButtonLanguage), QStringLiteral("English"));
}

// A session saved in Chinese starts in Chinese with the language button usable only while the
// language file holds usable Chinese texts; otherwise in English with the button greyed.
TEST_F(RestartTest, TheLanguageButtonIsUsableOnlyWithChineseTexts) {
    struct Case {
        const char* name;
        QByteArray table;  // RackLanguages.ini; empty: the installed one
        qint16 language;
        bool enabled;
        const char* caption;
    };
    const Case cases[] = {
        {"installed table", {}, 1, true, "中文"},
        {"no Chinese texts", "[StringEN]\r\nStrDEVICE=DEVICE\r\n[StringCN]\r\nStrDEVICE=DEVICE\r\n",
         0, false, "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.table.isEmpty()) {
            QFile table(home.filePath("RackLanguages.ini"));
            ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(table.write(c.table), c.table.size());
        }
        QFile session(home.filePath("tmpLangPrj.tmp"));
        ASSERT_TRUE(session.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(session.write(QByteArray("\x01\x00", 2)), 2);
        session.close();
        app.reset();
        splash.reset();
        ResetGlobals();
        ASSERT_TRUE(Start());
        EXPECT_EQ(Main().Language.Table().Language, c.language);
        EXPECT_EQ(Main().LabelButtonLanguage->isEnabled(), c.enabled);
        EXPECT_EQ(UserDriver::ShownText(Main().LabelButtonLanguage), QString::fromUtf8(c.caption));
    }
}

}  // namespace
