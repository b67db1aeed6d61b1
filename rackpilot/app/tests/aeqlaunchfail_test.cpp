// A tool that ends without signing in on the bridge, or cannot be run at all: rackpilot gives back
// the AEQ button and the pointer, removes the hand-over file and says so once.
#include <QDir>
#include <QFile>

#include "common/widgets/flatpushbutton.h"
#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/link/handover.h"

namespace {

class AeqLaunchFailTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("Bin"));
        // Stands in for a tool that cannot start (a missing library, a bad folder): it ends at
        // once with an error.
        QFile tool(home.filePath("Bin/eqwizard"));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\nexit 1\n");
        tool.close();
        QFile::setPermissions(tool.fileName(), Executable()
                                                   ? QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner
                                                   : QFile::ReadOwner | QFile::WriteOwner);
        ProgramTest::SetUp();
    }
    virtual bool Executable() const { return true; }

    // Opens output 2 of the connected simulator in the edit window and presses AEQ.
    DeviceEditWindow& PressAeq() {
        ListSimulator();
        ConnectThroughToolbar();
        EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        EXPECT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
        EXPECT_TRUE(app->EditWindow().IsOpen());
        DeviceEditWindow& w = app->EditWindow().Window();
        EXPECT_TRUE(UserDriver::WaitShown(&w));
        EXPECT_TRUE(UserDriver::Click(w.BlockOut[1]->LabelBlockTitle(0)));  // output 2
        EXPECT_TRUE(UserDriver::Click(w.ButtonAEQ));
        return w;
    }

    static int Told() {
        int told = 0;
        for (const auto& box : TestSupport::MessageBoxes().Shown())
            told += box.Text == QStringLiteral("could not start the AEQ tool") ? 1 : 0;
        return told;
    }
};

// The tool file cannot even be run: the launch fails at once.
class AeqNotRunnableTest : public AeqLaunchFailTest {
protected:
    bool Executable() const override { return false; }
};

TEST_F(AeqLaunchFailTest, ToolThatEndsWithoutSigningInGivesTheButtonBackAndSaysSoOnce) {
    DeviceEditWindow& w = PressAeq();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ButtonAEQ->Status() == 0; }, 10000));
    EXPECT_FALSE(QFile::exists(Folders().HandOverPath));
    EXPECT_EQ(Main().Tool.AeqConnected, 0);
    EXPECT_EQ(Main().Tool.AeqDevice, 0);
    EXPECT_NE(w.cursor().shape(), Qt::WaitCursor);  // the busy pointer is gone
    EXPECT_NE(w.ButtonAEQ->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(Told(), 1);
}

TEST_F(AeqNotRunnableTest, ToolThatCannotBeRunGivesTheButtonBackAndSaysSoOnce) {
    DeviceEditWindow& w = PressAeq();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(w.ButtonAEQ->Status(), 0);
    EXPECT_FALSE(QFile::exists(Folders().HandOverPath));
    EXPECT_EQ(Main().Tool.AeqDevice, 0);
    EXPECT_NE(w.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(Told(), 1);
}

}  // namespace
