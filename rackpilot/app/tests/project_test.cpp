// The main window's project and disconnect buttons as a user meets them: a show saved, cleared
// and loaded back, and every amplifier let go at once.
#include <QFileInfo>

#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/link/modlanguagestrings.h"

namespace {

using Platform::MsgResult;
using TestSupport::FileDialogs;
using TestSupport::MessageBoxes;

class ProjectTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ListSimulator();
        ConnectThroughToolbar();
        ASSERT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
        sim.ClearLog();
        MessageBoxes().Clear();
    }
    std::size_t Releases() const { return FramesOf(ModRxTx::CmdRelease).size(); }
    QLabel* Button(int i) { return Main().ImageButton[i]; }  // LOAD SAVE NEW FIND ADD CONN DISC
};

TEST_F(ProjectTest, DisconnectAllAsksThenReleasesEveryConnectedAmplifier) {
    MessageBoxes().QueueAnswer(MsgResult::No);
    ASSERT_TRUE(UserDriver::Click(Button(6)));
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
    EXPECT_EQ(Releases(), 0u);

    MessageBoxes().QueueAnswer(MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(Button(6)));
    ASSERT_EQ(MessageBoxes().Shown().size(), 2u);
    EXPECT_EQ(MessageBoxes().Shown()[1].Text, ModLanguage::GetString("StrDisconnectAll") +
                                                  ", \r\n" + ModLanguageStrings::AreYouSure);
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Connected, 0);
    EXPECT_EQ(ProgramTesting::Hex(FramesOf(ModRxTx::CmdRelease).at(0)),
              "F0 46 01 0F 00 00 00 00 00 00 00 00 F7");
    EXPECT_TRUE(sim.WaitForConnectionCount(0, 2000));

    // Nothing connected any more: no question, nothing sent.
    sim.ClearLog();
    ASSERT_TRUE(UserDriver::Click(Button(6)));
    EXPECT_EQ(MessageBoxes().Shown().size(), 2u);
    EXPECT_TRUE(FramesOf(ModRxTx::CmdRelease).empty());
}

TEST_F(ProjectTest, ASavedShowIsClearedByNewAndComesBackWithLoad) {
    const QString path = home.filePath("Project/stage.prj");
    FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(Button(1)));  // SAVE
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(MessageBoxes().Shown().empty());

    MessageBoxes().QueueAnswer(MsgResult::Yes);  // settings not saved will be lost
    ASSERT_TRUE(UserDriver::Click(Button(2)));   // NEW
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown()[0].Title, ModLanguage::GetString("StrNewProjectlc"));
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Listed, 0);
    EXPECT_EQ(Tile(kSlot), nullptr);
    EXPECT_EQ(Releases(), 1u);

    FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(Button(0)));  // LOAD
    ASSERT_NE(Tile(kSlot), nullptr);
    const DeviceEntry& e = ModVar::DeviceTable[kSlot];
    EXPECT_EQ(e.Listed, -1);
    EXPECT_EQ(e.Connected, 0);
    EXPECT_EQ(e.Address, "127.0.0.1");
    EXPECT_TRUE(UserDriver::Reachable(Tile(kSlot)->ImageEditDev));

    // The loaded device connects again from the toolbar.
    ConnectThroughToolbar();
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
}

}  // namespace
