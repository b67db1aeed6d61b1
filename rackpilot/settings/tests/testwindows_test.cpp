// The engineering DSP windows against the simulated amplifier: the write frames of the worked
// examples, the bytes read back into the label, and "--" when nothing was read.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "rackpilot/link/tests/simdevicefixture.h"
#include "rackpilot/settings/formtestread.h"
#include "rackpilot/settings/frmtest.h"

namespace {
class TestWindowsTest : public SimDeviceTest {
protected:
    static constexpr qint16 kSlot = 1;
    void SetUp() override {
        SimDeviceTest::SetUp();
        ListLan(kSlot, 0);
        ConnectLan(kSlot);
        ModDevice::CurrentDevice = kSlot;
        sim.ClearLog();
    }
    QStringList Hex() const {
        QStringList out;
        for (const Bytes& f : sim.Frames()) out << ToHex(f);
        return out;
    }
};

TEST_F(TestWindowsTest, TestWindowSendsTheChosenDspAddressAndSliderValues) {
    FrmTest w;
    EXPECT_EQ(ModCommon::TestFormShown, -1);
    EXPECT_EQ(w.Combo2Test[0]->currentText(), "100");
    EXPECT_EQ(w.Combo1Test[0]->currentText(), "DSP63");
    QTest::keyClick(w.Slider3Test[0], Qt::Key_End);  // first slider to the top end
    EXPECT_EQ(w.Text1Test[0]->text(), "7F");
    EXPECT_EQ(w.Text1Test[1]->text(), "0");
    QTest::mouseClick(w.Command1Test[0], Qt::LeftButton);

    QTest::keyClick(w.Combo1Test[1], Qt::Key_Home);  // DSP48
    QTest::keyClick(w.Combo2Test[1], Qt::Key_End);   // 5FF
    QTest::keyClick(w.Slider3Test[5], Qt::Key_End);
    EXPECT_EQ(w.Text1Test[5]->text(), "FF");
    QTest::mouseClick(w.Command1Test[1], Qt::LeftButton);
    EXPECT_EQ(Hex(), (QStringList{"F0 46 01 40 0F 01 00 7F 00 00 00 00 F7",
                                  "F0 46 01 40 00 05 FF 00 00 FF 00 00 F7"}));
    w.close();
    EXPECT_EQ(ModCommon::TestFormShown, 0);
}

TEST_F(TestWindowsTest, ReadBackShowsTheBytesReadAndNothingElse) {
    FormTestRead w;
    w.TimerRead.SetManual(true);
    w.TimerRead.Advance(500);  // nothing ticked: nothing sent
    EXPECT_TRUE(sim.Frames().empty());
    EXPECT_EQ(w.Label1[2]->text(), "--");

    // Write 12 03 FF with type 1 to DSP63 at 100, then read it back from group 2.
    QTest::keyClick(w.Combo3Test[0], Qt::Key_Down);
    w.Slider1Test[0]->setValue(0x12);
    w.Slider2Test[0]->setValue(0x03);
    w.Slider3Test[0]->setValue(0xFF);
    EXPECT_EQ(w.Text1Test[0]->text(), "12");
    QTest::mouseClick(w.Command1Test[0], Qt::LeftButton);
    QTest::keyClick(w.Combo3Read[2], Qt::Key_Down);
    w.Check2[2]->setChecked(true);
    sim.ClearLog();
    w.TimerRead.Advance(500);
    EXPECT_EQ(Hex(), QStringList{"F0 46 01 41 0F 01 00 00 00 00 01 00 F7"});
    EXPECT_EQ(w.Label1[2]->text(), "0x1203FF");
    EXPECT_EQ(w.Label1[0]->text(), "--");

    QTest::keyClick(w.Combo2Read[2], Qt::Key_End);  // 7FF, never written: 00 00 00
    sim.ClearLog();
    w.ReadBackGroup(2);
    EXPECT_EQ(Hex(), QStringList{"F0 46 01 41 0F 07 FF 00 00 00 01 00 F7"});
    EXPECT_EQ(w.Label1[2]->text(), "0x000000");

    // Off-line nothing is read: no earlier reply's bytes show.
    ModRxTx::TcpLink.Close(kSlot);
    ModVar::DeviceTable[kSlot].Connected = 0;
    ModRxTx::RxBuffer.fill(0x55);
    w.ReadBackGroup(2);
    EXPECT_EQ(w.Label1[2]->text(), "--");

    w.close();  // a closed window polls no more
    EXPECT_FALSE(w.TimerRead.IsActive());
}
}  // namespace
