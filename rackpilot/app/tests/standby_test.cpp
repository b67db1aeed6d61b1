// Standby through the program: the tile, the main window and the edit window's own standby
// picture put the amplifier in standby and wake it, and the open edit window follows each time,
// also when the amplifier itself reports the change.
#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/widgets/ucbtnpage.h"
#include "rackpilot/widgets/ucbutton.h"
#include "rackpilot/widgets/uccombo.h"

namespace {
using ProgramTesting::Hex;
namespace SF = ModVar::SettingsField;

class StandbyProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ListSimulator();
        ConnectThroughToolbar();
        ASSERT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
        ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
        ASSERT_TRUE(app->EditWindow().IsOpen());
        sim.ClearLog();
    }

    FrmEditDevice& W() { return app->EditWindow().Window(); }

    // The window behind its standby cover: no toolbar, no page bar, the wake picture and the
    // cover's captioned WAKE UP at hand.
    void ExpectCovered() {
        EXPECT_TRUE(W().FramePage[3]->isVisible());
        EXPECT_FALSE(W().FrameBtnIcon->isVisible());
        EXPECT_FALSE(W().UCButtonPage->isVisible());
        EXPECT_TRUE(UserDriver::Reachable(W().ImageStandby));
        EXPECT_TRUE(UserDriver::Reachable(W().UCBtnWake));
        EXPECT_EQ(UserDriver::ShownText(W().UCBtnWake), ModLanguage::GetString("StrWAKEUP"));
        EXPECT_TRUE(ProgramTesting::DrawnWithoutMissingGlyphs(W().ImageStandby))
            << W().ImageStandby->text().toStdString();
    }
    // The window working: toolbar, page bar and the shown page's controls at hand again.
    void ExpectAwake() {
        EXPECT_FALSE(W().FramePage[3]->isVisible());
        EXPECT_TRUE(UserDriver::Reachable(W().UCButtonPage));
        EXPECT_TRUE(UserDriver::Reachable(W().ImageBtn[13]));  // settings
        EXPECT_TRUE(UserDriver::Reachable(W().ImageStandby));
        EXPECT_TRUE(ProgramTesting::DrawnWithoutMissingGlyphs(W().ImageStandby))
            << W().ImageStandby->text().toStdString();
    }

    std::vector<QString> StandbyFrames() const {
        std::vector<QString> out;
        for (const auto& f : FramesOf(ModRxTx::CmdStandby)) out.push_back(Hex(f));
        return out;
    }
};

const QString kStandbyOn = "F0 46 01 01 01 00 00 00 00 00 00 00 F7";
const QString kStandbyOff = "F0 46 01 01 00 00 00 00 00 00 00 00 F7";

TEST_F(StandbyProgramTest, TheTileSendsTheOpenWindowToStandbyAndWakesIt) {
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->UCBtnStandby));
    ExpectCovered();
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->UCBtnStandby));
    ExpectAwake();
    EXPECT_EQ(StandbyFrames(), (std::vector<QString>{kStandbyOn, kStandbyOff}));
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kStandby], 0);
}

TEST_F(StandbyProgramTest, TheWindowsOwnStandbyPictureWakesTheAmplifierFromBehindTheCover) {
    ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
    ExpectCovered();
    EXPECT_EQ(Tile(kSlot)->UCBtnStandby->Status(), 1);
    ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
    ExpectAwake();
    EXPECT_EQ(Tile(kSlot)->UCBtnStandby->Status(), 0);
    EXPECT_EQ(StandbyFrames(), (std::vector<QString>{kStandbyOn, kStandbyOff}));
}

// The cover itself is the way back: its WAKE UP button and its big caption each wake the
// amplifier; neither sends it to standby.
TEST_F(StandbyProgramTest, TheCoversWakeButtonAndCaptionWakeTheAmplifier) {
    for (QWidget* wake :
         {static_cast<QWidget*>(W().UCBtnWake), static_cast<QWidget*>(W().Label4)}) {
        SCOPED_TRACE(UserDriver::Describe(wake).toStdString());
        sim.ClearLog();
        ASSERT_TRUE(UserDriver::Click(W().ImageStandby));
        ExpectCovered();
        ASSERT_TRUE(UserDriver::Click(wake));
        ExpectAwake();
        EXPECT_EQ(Tile(kSlot)->UCBtnStandby->Status(), 0);
        EXPECT_EQ(StandbyFrames(), (std::vector<QString>{kStandbyOn, kStandbyOff}));
    }
    EXPECT_FALSE(W().UCBtnWake->isVisible());  // only on the cover
}

TEST_F(StandbyProgramTest, TheMainWindowsStandbyAllCoversTheOpenWindowAndTheTileWakesIt) {
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[9]));  // STBY
    ExpectCovered();
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->UCBtnStandby));
    ExpectAwake();
    EXPECT_EQ(StandbyFrames(), (std::vector<QString>{kStandbyOn, kStandbyOff}));
}

TEST_F(StandbyProgramTest, TheMainWindowsOnWakesWhatItsStandbyAllSentToSleep) {
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[9]));  // STBY
    ExpectCovered();
    ASSERT_EQ(UserDriver::ShownText(Main().ImageButton[8]), "ON");
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[8]));
    ExpectAwake();
    EXPECT_EQ(Tile(kSlot)->UCBtnStandby->Status(), 0);
    EXPECT_EQ(StandbyFrames(), (std::vector<QString>{kStandbyOn, kStandbyOff}));
    // Everything awake already: ON sends nothing.
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[8]));
    EXPECT_EQ(StandbyFrames().size(), 2u);
}


// Standby switched on the amplifier itself, reported through the meter poll, on each kind of
// page: the window goes behind its cover, and when the amplifier wakes the page shown before
// comes back. Nothing is written back.
TEST_F(StandbyProgramTest, StandbyReportedByTheAmplifierCoversThePageAndWakingShowsItAgain) {
    const auto report = [this](quint8 standby) {
        ModVar::SettingsBlock settings = ModVar::DeviceSettings[kSlot];
        settings[SF::kStandby] = standby;
        StoreInSimulator(settings, ModVar::ProgramImages[kSlot]);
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
    const Case cases[] = {{8, W().UCBtnMute[4]}, {9, W().UCBlockOut[0]}, {5, W().UCComboXoverMode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ShowEditPage(c.page);
        ASSERT_TRUE(report(1));
        ExpectCovered();
        EXPECT_EQ(Tile(kSlot)->UCBtnStandby->Status(), 1);
        EXPECT_TRUE(FramesOf(ModRxTx::CmdStandby).empty());
        ASSERT_TRUE(report(0));
        ExpectAwake();
        EXPECT_EQ(ModDevice::EditChannel[kSlot], c.page);
        EXPECT_TRUE(UserDriver::Reachable(c.control));
        EXPECT_EQ(Tile(kSlot)->UCBtnStandby->Status(), 0);
        EXPECT_TRUE(FramesOf(ModRxTx::CmdStandby).empty());
    }
}

}  // namespace
