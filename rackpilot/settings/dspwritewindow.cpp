/*
 * Lets the user compose and send a test write to a DSP from either of two identical panels. Moving
 * a slider or picking a list entry stores bytes in per-panel arrays, and the Send button builds
 * its command from those arrays, not from the widgets. The arrays therefore have to be filled
 * before the first click, which the constructor ensures by loading the defaults last, when all
 * widgets exist.
 */
#include "rackpilot/settings/dspwritewindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/sharedwindowstate.h"
#include "rackpilot/link/slotstate.h"
#include "rackpilot/settings/testwindowparts.h"

DspWriteWindow::DspWriteWindow(SharedWindowState& shared, const DeviceSlots::SlotState& slotState,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), m_shared(shared), m_slots(slotState) {
    setWindowTitle(QStringLiteral("Test"));
    for (int g = 0; g < 2; ++g) {
        auto* frame = new QGroupBox(QStringLiteral("Send Coefficient"), this);
        UiLayout::Place(frame, 60 + 2100 * g, 60, 2040, 5700);
        for (int i = 0; i < 3; ++i) {
            // Sliders and boxes of both panels share flat arrays: panel 1, column 2 is 3 * 1 + 2 =
            // 5.
            const int k = 3 * g + i;
            ByteBoxes[k] = TestWindowParts::HexBox(frame, 120 + 620 * i, 300);
            // The first byte of each group stops at 127, the other two run to 255.
            ByteSliders[k] = TestWindowParts::Slider(frame, i == 0 ? 127 : 255, 240 + 620 * i, 700);
            connect(ByteSliders[k], &QSlider::valueChanged, this,
                    [this, k] { ByteSlider_Change(qint16(k)); });
        }
        SendButtons[g] = new QPushButton(QStringLiteral("Send"), frame);
        UiLayout::Place(SendButtons[g], 120, 3300, 1800, 375);
        connect(SendButtons[g], &QPushButton::clicked, this,
                [this, g] { SendButton_Click(qint16(g)); });
        auto* l16 = new QLabel(QStringLiteral("DSP Number"), frame);
        UiLayout::Place(l16, 120, 3800, 1800, 255);
        DspLists[g] = TestWindowParts::List(frame, 120, 4060);
        auto* l12 = new QLabel(QStringLiteral("DSP Address"), frame);
        UiLayout::Place(l12, 120, 4500, 1800, 255);
        AddressLists[g] = TestWindowParts::List(frame, 120, 4760);
        connect(DspLists[g], &QComboBox::activated, this, [this, g] { DspList_Click(qint16(g)); });
        connect(AddressLists[g], &QComboBox::activated, this,
                [this, g] { AddressList_Click(qint16(g)); });
    }
    Form_Load();
}

void DspWriteWindow::Form_Load() {
    for (int g = 0; g < 2; ++g) {
        const QSignalBlocker q1(DspLists[g]), q2(AddressLists[g]);
        TestWindowParts::FillAddresses(AddressLists[g], 1536);
        AddressLists[g]->setCurrentIndex(256);
        // Called directly because activated fires only on a user's choice, not on setCurrentIndex.
        // Index 256 is 0x0100, so the high byte becomes 1 and the low byte 0.
        AddressList_Click(qint16(g));
        TestWindowParts::FillDsps(DspLists[g]);
        DspLists[g]->setCurrentIndex(15);
        DspIndex[g] = 15;
    }
    for (int k = 0; k < 6; ++k) {
        // With the signal blocked ByteSlider_Change does not run, so the stored byte and the hex
        // text are set by hand below.
        const QSignalBlocker quiet(ByteSliders[k]);
        ByteSliders[k]->setValue(0);  // the bottom ends
        Value[k] = 0;
        ByteBoxes[k]->setText(TestWindowParts::Hex(0));
    }
    // Marks the window as open from construction on; closeEvent resets it to 0.
    m_shared.TestFormShown = -1;
}

void DspWriteWindow::DspList_Click(qint16 g) {
    if (g < 0 || g > 1 || DspLists[g]->currentIndex() < 0) return;
    DspIndex[g] = quint8(DspLists[g]->currentIndex());
}

void DspWriteWindow::AddressList_Click(qint16 g) {
    if (g < 0 || g > 1 || AddressLists[g]->currentIndex() < 0) return;
    const auto address = BitBytes::BigEndian32(AddressLists[g]->currentIndex());
    AddressHigh[g] = address[2];
    AddressLow[g] = address[3];
}

void DspWriteWindow::ByteSlider_Change(qint16 k) {
    if (k < 0 || k > 5) return;
    ByteBoxes[k]->setText(TestWindowParts::Hex(ByteSliders[k]->value()));
    const int g = k / 3;
    // Rereads all three bytes of the panel, not just the moved one: k = 4 gives g = 1 and
    // refreshes entries 3 to 5.
    for (int i = 3 * g; i < 3 * g + 3; ++i) Value[i] = quint8(ByteSliders[i]->value());
}

void DspWriteWindow::SendButton_Click(qint16 g) {
    if (g < 0 || g > 1) return;
    // A combo box without a selection reports -1; the click then ends in an error box and nothing
    // is sent.
    if (DspLists[g]->currentIndex() < 0 || AddressLists[g]->currentIndex() < 0) {
        Platform::MsgBox(QStringLiteral("errore"), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Critical, QStringLiteral("Send"));
        return;
    }
    // The target is the device current at the time of the click. An untouched panel sends 15, 1,
    // 0, then three zero data bytes and the two fixed zeros.
    DeviceLink::SendCommand(m_slots.CurrentDevice, DeviceLink::CmdTestWrite, DspIndex[g],
                            AddressHigh[g], AddressLow[g], Value[3 * g], Value[3 * g + 1],
                            Value[3 * g + 2], 0, 0);
}

void DspWriteWindow::closeEvent(QCloseEvent* e) {
    m_shared.TestFormShown = 0;
    QWidget::closeEvent(e);
    // Runs last, so the callback already finds TestFormShown cleared; it may be left unset.
    if (Closed) Closed();
}
