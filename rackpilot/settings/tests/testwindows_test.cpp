// The engineering DSP windows against the simulated amplifier: the write frames of the worked
// examples, the bytes read back into the label, and "--" when nothing was read.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/link/slotstate.h"
#include "rackpilot/link/tests/simdevicefixture.h"
#include "rackpilot/settings/dspwritewindow.h"
#include "rackpilot/settings/formtestread.h"

namespace {
class TestWindowsTest : public SimDeviceTest {
protected:
    static constexpr qint16 kSlot = 1;
    void SetUp() override {
        SimDeviceTest::SetUp();
        ListLan(kSlot, 0);
        ConnectLan(kSlot);
        slotState.CurrentDevice = kSlot;
        sim.ClearLog();
    }
    QStringList Hex() const {
        QStringList out;
        for (const Bytes& f : sim.Frames()) out << ToHex(f);
        return out;
    }
    DeviceSlots::SlotState slotState;  // the main window's: the edit window shows kSlot
};

TEST_F(TestWindowsTest, TestWindowSendsTheChosenDspAddressAndSliderValues) {
    SharedWindowState shared;  // the main window's
    DspWriteWindow w(shared, slotState);
    EXPECT_EQ(shared.TestFormShown, -1);
    EXPECT_EQ(w.AddressLists[0]->currentText(), "100");
    EXPECT_EQ(w.DspLists[0]->currentText(), "DSP63");
    QTest::keyClick(w.ByteSliders[0], Qt::Key_End);  // first slider to the top end
    EXPECT_EQ(w.ByteBoxes[0]->text(), "7F");
    EXPECT_EQ(w.ByteBoxes[1]->text(), "0");
    QTest::mouseClick(w.SendButtons[0], Qt::LeftButton);

    QTest::keyClick(w.DspLists[1], Qt::Key_Home);     // DSP48
    QTest::keyClick(w.AddressLists[1], Qt::Key_End);  // 5FF
    QTest::keyClick(w.ByteSliders[5], Qt::Key_End);
    EXPECT_EQ(w.ByteBoxes[5]->text(), "FF");
    QTest::mouseClick(w.SendButtons[1], Qt::LeftButton);
    EXPECT_EQ(Hex(), (QStringList{"F0 46 01 40 0F 01 00 7F 00 00 00 00 F7",
                                  "F0 46 01 40 00 05 FF 00 00 FF 00 00 F7"}));
    w.close();
    EXPECT_EQ(shared.TestFormShown, 0);
}

TEST_F(TestWindowsTest, ReadBackShowsTheBytesReadAndNothingElse) {
    FormTestRead w(slotState);
    w.TimerRead.SetManual(true);
    w.TimerRead.Advance(500);  // nothing ticked: nothing sent
    EXPECT_TRUE(sim.Frames().empty());
    EXPECT_EQ(w.ReadValues[2]->text(), "--");

    // Write 12 03 FF with type 1 to DSP63 at 100, then read it back from group 2.
    QTest::keyClick(w.TypeLists[0], Qt::Key_Down);
    w.FirstByteSliders[0]->setValue(0x12);
    w.SecondByteSliders[0]->setValue(0x03);
    w.ThirdByteSliders[0]->setValue(0xFF);
    EXPECT_EQ(w.FirstByteBoxes[0]->text(), "12");
    QTest::mouseClick(w.SendButtons[0], Qt::LeftButton);
    QTest::keyClick(w.ReadTypeLists[2], Qt::Key_Down);
    w.ReadChecks[2]->setChecked(true);
    sim.ClearLog();
    w.TimerRead.Advance(500);
    EXPECT_EQ(Hex(), QStringList{"F0 46 01 41 0F 01 00 00 00 00 01 00 F7"});
    EXPECT_EQ(w.ReadValues[2]->text(), "0x1203FF");
    EXPECT_EQ(w.ReadValues[0]->text(), "--");

    QTest::keyClick(w.ReadAddressLists[2], Qt::Key_End);  // 7FF, never written: 00 00 00
    sim.ClearLog();
    w.ReadBackGroup(2);
    EXPECT_EQ(Hex(), QStringList{"F0 46 01 41 0F 07 FF 00 00 00 01 00 F7"});
    EXPECT_EQ(w.ReadValues[2]->text(), "0x000000");

    // Off-line nothing is read: no earlier reply's bytes show.
    DeviceLink::TcpLink.Close(kSlot);
    DeviceTables::DeviceTable[kSlot].Connected = 0;
    w.ReadBackGroup(2);
    EXPECT_EQ(w.ReadValues[2]->text(), "--");

    w.close();  // a closed window polls no more
    EXPECT_FALSE(w.TimerRead.IsActive());
}
}  // namespace
