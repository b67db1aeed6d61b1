// Standby through the program: the tile, the main window and the edit window's own standby
// picture put the amplifier in standby and wake it, and the open edit window follows each time,
// also when the amplifier itself reports the change.
#include <QApplication>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {
using ProgramTesting::Hex;
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

class StandbyProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ListSimulator();
        ConnectThroughToolbar();
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
        ASSERT_TRUE(app->EditWindow().IsOpen());
        sim.ClearLog();
    }

    DeviceEditWindow& W() { return app->EditWindow().Window(); }

    // The window behind its standby cover: no toolbar, no page bar, the wake picture and the
    // cover's captioned WAKE UP at hand.
    void ExpectCovered() {
        EXPECT_TRUE(W().FramePage[3]->isVisible());
        EXPECT_FALSE(W().FrameBtnIcon->isVisible());
        EXPECT_FALSE(W().PageBar->isVisible());
        EXPECT_TRUE(UserDriver::Reachable(W().ImageStandby));
        EXPECT_TRUE(UserDriver::Reachable(W().BtnWake));
        EXPECT_EQ(UserDriver::ShownText(W().BtnWake), InstalledText("StrWAKEUP"));
        EXPECT_TRUE(ProgramTesting::DrawnWithoutMissingGlyphs(W().ImageStandby))
            << W().ImageStandby->text().toStdString();
    }
    // The window working: toolbar, page bar and the shown page's controls at hand again.
    void ExpectAwake() {
        EXPECT_FALSE(W().FramePage[3]->isVisible());
        EXPECT_TRUE(UserDriver::Reachable(W().PageBar));
        EXPECT_TRUE(UserDriver::Reachable(W().ToolbarImages[EditToolbar::Settings]));  // settings
        EXPECT_TRUE(UserDriver::Reachable(W().ImageStandby));
        EXPECT_TRUE(ProgramTesting::DrawnWithoutMissingGlyphs(W().ImageStandby))
            << W().ImageStandby->text().toStdString();
    }

    std::vector<QString> StandbyFrames() const {
        std::vector<QString> out;
        for (const auto& f : FramesOf(DeviceLink::CmdStandby)) out.push_back(Hex(f));
        return out;
    }
};

const QString kStandbyOn = "F0 46 01 01 01 00 00 00 00 00 00 00 F7";
const QString kStandbyOff = "F0 46 01 01 00 00 00 00 00 00 00 00 F7";

TEST_F(StandbyProgramTest, TheTileSendsTheOpenWindowToStandbyAndWakesIt) {
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->BtnStandby));
    ExpectCovered();
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->BtnStandby));
    ExpectAwake();
    EXPECT_EQ(StandbyFrames(), (std::vector<QString>{kStandbyOn, kStandbyOff}));
    EXPECT_EQ(DeviceTables::DeviceSettings[kSlot][SF::kStandby], 0);
}

TEST_F(StandbyProgramTest, TheWindowsOwnStandbyPictureWakesTheAmplifierFromBehindTheCover) {
    ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
    ExpectCovered();
    EXPECT_EQ(Tile(kSlot)->BtnStandby->Status(), 1);
    ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
    ExpectAwake();
    EXPECT_EQ(Tile(kSlot)->BtnStandby->Status(), 0);
    EXPECT_EQ(StandbyFrames(), (std::vector<QString>{kStandbyOn, kStandbyOff}));
}

// The cover itself is the way back: its WAKE UP button and its big caption each wake the
// amplifier; neither sends it to standby.
TEST_F(StandbyProgramTest, TheCoversWakeButtonAndCaptionWakeTheAmplifier) {
    for (QWidget* wake :
         {static_cast<QWidget*>(W().BtnWake), static_cast<QWidget*>(W().StandbyCaption)}) {
        SCOPED_TRACE(UserDriver::Describe(wake).toStdString());
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
        ExpectCovered();
        ASSERT_TRUE(UserDriver::Click(wake));
        ExpectAwake();
        EXPECT_EQ(Tile(kSlot)->BtnStandby->Status(), 0);
        EXPECT_EQ(StandbyFrames(), (std::vector<QString>{kStandbyOn, kStandbyOff}));
    }
    EXPECT_FALSE(W().BtnWake->isVisible());  // only on the cover
}

TEST_F(StandbyProgramTest, TheMainWindowsStandbyAllCoversTheOpenWindowAndTheTileWakesIt) {
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[9]));  // STBY
    ExpectCovered();
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->BtnStandby));
    ExpectAwake();
    EXPECT_EQ(StandbyFrames(), (std::vector<QString>{kStandbyOn, kStandbyOff}));
}

TEST_F(StandbyProgramTest, TheMainWindowsOnWakesWhatItsStandbyAllSentToSleep) {
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[9]));  // STBY
    ExpectCovered();
    ASSERT_EQ(UserDriver::ShownText(Main().ImageButton[8]), "ON");
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[8]));
    ExpectAwake();
    EXPECT_EQ(Tile(kSlot)->BtnStandby->Status(), 0);
    EXPECT_EQ(StandbyFrames(), (std::vector<QString>{kStandbyOn, kStandbyOff}));
    // Everything awake already: ON sends nothing.
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[8]));
    EXPECT_EQ(StandbyFrames().size(), 2u);
}

// Behind the cover the page is out of reach: the keyboard focus it held leaves it, Tab never
// enters it, keys and the wheel send nothing. WAKE UP brings the page back with its values, and
// the next edit reaches the amplifier.
TEST_F(StandbyProgramTest, NothingBehindTheCoverIsReachedAndWakingBringsThePageBack) {
    ShowEditPage(4);  // output 1
    ASSERT_TRUE(UserDriver::Type(W().TextDly, "12.5"));
    ASSERT_TRUE(UserDriver::Click(W().TextDly));  // the keyboard focus stays in the delay box
    ASSERT_EQ(QApplication::focusWidget(), W().TextDly);
    ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
    ExpectCovered();
    sim.ClearLog();

    const auto behindCover = [this](const QWidget* w) {
        const QWidget* covered[] = {W().FramePage[0], W().FramePage[1], W().FramePage[2],
                                    W().FrameBtnIcon, W().PageBar};
        return w && std::any_of(std::begin(covered), std::end(covered),
                                [w](const QWidget* c) { return c == w || c->isAncestorOf(w); });
    };
    const auto typeWhereTheFocusIs = [this] {
        for (const int key : {Qt::Key_Backspace, Qt::Key_3, Qt::Key_Up, Qt::Key_Return})
            ASSERT_TRUE(UserDriver::Key(&W(), key));
    };
    EXPECT_FALSE(behindCover(QApplication::focusWidget()))
        << UserDriver::Describe(QApplication::focusWidget()).toStdString();
    typeWhereTheFocusIs();
    QSet<QWidget*> visited;
    for (int step = 0; step < 80; ++step) {
        ASSERT_TRUE(UserDriver::Key(&W(), Qt::Key_Tab));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_FALSE(behindCover(focus)) << UserDriver::Describe(focus).toStdString();
        if (focus == W().BtnWake) continue;  // a key there may wake: not the page's
        if (!visited.contains(focus)) typeWhereTheFocusIs();
        visited.insert(focus);
    }
    ASSERT_TRUE(UserDriver::Wheel(W().StandbyCaption, 3));
    EXPECT_TRUE(W().FramePage[3]->isVisible());
    EXPECT_TRUE(DeviceFrames().empty()) << Hex(DeviceFrames().front()).toStdString();

    ASSERT_TRUE(UserDriver::Click(W().BtnWake));
    ExpectAwake();
    EXPECT_EQ(Main().Slots().EditChannel[kSlot], 4);
    EXPECT_EQ(W().TextDly->text(), "12.5");
    ASSERT_TRUE(UserDriver::Type(W().TextDly, "7"));
    EXPECT_EQ(StandbyFrames(), std::vector<QString>{kStandbyOff});
    ASSERT_EQ(FramesOf(DeviceLink::CmdDelay).size(), 1u);
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kDelayLow], 7);
}

// Standby switched on the amplifier itself, reported through the meter poll, on each kind of
// page: the window goes behind its cover, and when the amplifier wakes the page shown before
// comes back. Nothing is written back.
TEST_F(StandbyProgramTest, StandbyReportedByTheAmplifierCoversThePageAndWakingShowsItAgain) {
    const auto report = [this](quint8 standby) {
        DeviceTables::SettingsBlock settings = DeviceTables::DeviceSettings[kSlot];
        settings[SF::kStandby] = standby;
        StoreInSimulator(settings, DeviceTables::ProgramImages[kSlot]);
        sim.ClearLog();
        std::vector<quint8> status(50, 0);
        status[48] = 0x06;  // settings and program changed
        sim.SetMeterStatus(status);
        const bool seen = QTest::qWaitFor(
            [&] { return W().FramePage[3]->isVisible() == (standby == 1); }, 3000);
        sim.SetMeterStatus(std::vector<quint8>(50, 0));
        return seen;
    };
    struct Case {
        qint16 page;
        QWidget* control;  // one of the page's controls
    };
    const Case cases[] = {{8, W().BtnMute[4]}, {9, W().BlockOut[0]}, {5, W().ComboXoverMode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ShowEditPage(c.page);
        ASSERT_TRUE(report(1));
        ExpectCovered();
        EXPECT_EQ(Tile(kSlot)->BtnStandby->Status(), 1);
        EXPECT_TRUE(FramesOf(DeviceLink::CmdStandby).empty());
        ASSERT_TRUE(report(0));
        ExpectAwake();
        EXPECT_EQ(Main().Slots().EditChannel[kSlot], c.page);
        EXPECT_TRUE(UserDriver::Reachable(c.control));
        EXPECT_EQ(Tile(kSlot)->BtnStandby->Status(), 0);
        EXPECT_TRUE(FramesOf(DeviceLink::CmdStandby).empty());
    }
}

}  // namespace
