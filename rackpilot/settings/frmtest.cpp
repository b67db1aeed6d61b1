/*
 * Builds two identical send groups and writes a three-byte value to a chosen DSP address. Changes
 * to the controls are first copied into the group state (DSP index, two address bytes, three value
 * bytes), and the Send button transmits that state, not the controls. Code that sets a control
 * without its signal must therefore update the state as well, as Form_Load does. The shared
 * TestFormShown flag is -1 from load until close, when the Closed callback runs.
 */
#include "rackpilot/settings/frmtest.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/settings/testwindowparts.h"

FrmTest::FrmTest(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Test"));
    for (int g = 0; g < 2; ++g) {
        auto* frame = new QGroupBox(QStringLiteral("Send Coefficient"), this);
        UiLayout::Place(frame, 60 + 2100 * g, 60, 2040, 5700);
        for (int i = 0; i < 3; ++i) {
            // Sliders and boxes are numbered through both groups: the middle slider of group 1 is
            // k = 3 * 1 + 1 = 4. Slider3Test_Change finds the group again with k / 3.
            const int k = 3 * g + i;
            Text1Test[k] = TestWindowParts::HexBox(frame, 120 + 620 * i, 300);
            Slider3Test[k] = TestWindowParts::Slider(frame, i == 0 ? 127 : 255, 240 + 620 * i, 700);
            connect(Slider3Test[k], &QSlider::valueChanged, this,
                    [this, k] { Slider3Test_Change(qint16(k)); });
        }
        Command1Test[g] = new QPushButton(QStringLiteral("Send"), frame);
        UiLayout::Place(Command1Test[g], 120, 3300, 1800, 375);
        connect(Command1Test[g], &QPushButton::clicked, this,
                [this, g] { Command1Test_Click(qint16(g)); });
        auto* l16 = new QLabel(QStringLiteral("DSP Number"), frame);
        UiLayout::Place(l16, 120, 3800, 1800, 255);
        Combo1Test[g] = TestWindowParts::List(frame, 120, 4060);
        auto* l12 = new QLabel(QStringLiteral("DSP Address"), frame);
        UiLayout::Place(l12, 120, 4500, 1800, 255);
        Combo2Test[g] = TestWindowParts::List(frame, 120, 4760);
        // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so presets
        // made in code do not reach these handlers.
        connect(Combo1Test[g], &QComboBox::activated, this,
                [this, g] { Combo1Test_Click(qint16(g)); });
        connect(Combo2Test[g], &QComboBox::activated, this,
                [this, g] { Combo2Test_Click(qint16(g)); });
    }
    Form_Load();
}

void FrmTest::Form_Load() {
    for (int g = 0; g < 2; ++g) {
        const QSignalBlocker q1(Combo1Test[g]), q2(Combo2Test[g]);
        TestWindowParts::FillAddresses(Combo2Test[g], 1536);
        Combo2Test[g]->setCurrentIndex(256);
        // Called by hand to split the preset address 256 into its bytes, 1 and 0; DspIndex is
        // likewise set directly below.
        Combo2Test_Click(qint16(g));
        TestWindowParts::FillDsps(Combo1Test[g]);
        Combo1Test[g]->setCurrentIndex(15);
        DspIndex[g] = 15;
    }
    for (int k = 0; k < 6; ++k) {
        // With the signal blocked, Slider3Test_Change does not run, so the value and the hex text
        // are reset here too.
        const QSignalBlocker quiet(Slider3Test[k]);
        Slider3Test[k]->setValue(0);  // the bottom ends
        Value[k] = 0;
        Text1Test[k]->setText(TestWindowParts::Hex(0));
    }
    ModCommon::TestFormShown = -1;
}

void FrmTest::Combo1Test_Click(qint16 g) {
    if (g < 0 || g > 1 || Combo1Test[g]->currentIndex() < 0) return;
    DspIndex[g] = quint8(Combo1Test[g]->currentIndex());
}

void FrmTest::Combo2Test_Click(qint16 g) {
    if (g < 0 || g > 1 || Combo2Test[g]->currentIndex() < 0) return;
    // The address goes through the AddrBytes buffer shared with ModRxTx, so its bytes are copied
    // out at once, before another user of the buffer can overwrite them. Index 300 gives 1 and 44.
    ModCommon::PutBigEndian32(Combo2Test[g]->currentIndex(), 0);
    AddressHigh[g] = ModRxTx::AddrBytes[2];
    AddressLow[g] = ModRxTx::AddrBytes[3];
}

void FrmTest::Slider3Test_Change(qint16 k) {
    if (k < 0 || k > 5) return;
    Text1Test[k]->setText(TestWindowParts::Hex(Slider3Test[k]->value()));
    const int g = k / 3;
    // The whole group is read again, not just slider k: for k = 4 the loop renews values 3, 4 and
    // 5.
    for (int i = 3 * g; i < 3 * g + 3; ++i) Value[i] = quint8(Slider3Test[i]->value());
}

void FrmTest::Command1Test_Click(qint16 g) {
    if (g < 0 || g > 1) return;
    // The handlers ignore an index of -1 and keep the previous state, so without this check an
    // emptied selection would send the last choice again.
    if (Combo1Test[g]->currentIndex() < 0 || Combo2Test[g]->currentIndex() < 0) {
        Platform::MsgBox(QStringLiteral("errore"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Critical, QStringLiteral("Send"));
        return;
    }
    // Group 1 takes values 3 to 5. The outcome is left in the shared LastResult and no message is
    // shown here.
    ModCommon::LastResult = ModRxTx::SendCommand(
        ModDevice::CurrentDevice, ModRxTx::CmdTestWrite, DspIndex[g], AddressHigh[g],
        AddressLow[g], Value[3 * g], Value[3 * g + 1], Value[3 * g + 2], 0, 0);
}

void FrmTest::closeEvent(QCloseEvent* e) {
    // The flag is cleared before Closed runs, so the callback already finds the window marked as
    // gone. An empty std::function throws when called, hence the test.
    ModCommon::TestFormShown = 0;
    QWidget::closeEvent(e);
    if (Closed) Closed();
}
