/*
 * Builds a window with four read groups and four write groups and works them against the device
 * slot the edit window shows. A write group turns its list choices and three slider positions into
 * one test-write command when its Send button is clicked. A read group is driven by the repeating
 * timer: a tick walks through the four groups, and a ticked one exchanges a read command and shows
 * the reply. Both directions look up the current device at the moment they run, so the window
 * follows a change of slot. The timer runs from load until the window is closed.
 */
#include "rackpilot/settings/formtestread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "common/widgets/uilayout.h"
#include "platform/windowplacement.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/numbertext.h"
#include "rackpilot/link/slotstate.h"
#include "rackpilot/settings/testwindowparts.h"

namespace {
using namespace TestWindowParts;

QLabel* Caption(QWidget* parent, const char* text, double left, double top) {
    auto* l = new QLabel(QLatin1String(text), parent);
    UiLayout::Place(l, left, top, 1800, 255);
    return l;
}

// The three lists of a group, each under its label: number, address, type.
void Lists(QWidget* frame, double top, QComboBox*& dsp, QComboBox*& address, QComboBox*& type) {
    // A caption stands 260 above its list and the next pair starts 700 lower: with top 240 the
    // address caption is at 940 and the address list at 1200.
    Caption(frame, "DSP Number", 120, top);
    dsp = List(frame, 120, top + 260);
    Caption(frame, "DSP Address", 120, top + 700);
    address = List(frame, 120, top + 960);
    Caption(frame, "DSP Type", 120, top + 1400);
    type = List(frame, 120, top + 1660);
}

// Fills come before selections because setCurrentIndex cannot select an entry that does not exist
// yet. The index itself is what gets sent, so these presets stand for type 0, address 256 and DSP
// 15.
void Load(QComboBox* dsp, QComboBox* address, QComboBox* type) {
    FillTypes(type);
    type->setCurrentIndex(0);
    FillAddresses(address, 2048);
    address->setCurrentIndex(256);
    FillDsps(dsp);
    dsp->setCurrentIndex(15);
}

// The cast keeps the low eight bits, which is what one command byte can carry.
quint8 SliderValue(const QSlider* s) { return quint8(s->value()); }
}  // namespace

FormTestRead::FormTestRead(const DeviceSlots::SlotState& slotState, QWidget* parent)
    : QWidget(parent, Qt::Window), m_slots(slotState) {
    setWindowTitle(QStringLiteral("TEST READ/WRITE COEF TO DSP"));
    // The design is wider than small screens: the window is cut to the screen and scrolls.
    QWidget* body = Platform::ScrollingBody(this, QSize(UiLayout::Px(17400), UiLayout::Px(7500)));
    // The read groups fill the left part and the write groups the right. For k = 3 the read frame
    // spans 6360 to 8400, just short of the first write frame at 8600. A wider frame or a fifth
    // group needs both offsets and the body width changed.
    for (int k = 0; k < 4; ++k) {
        auto* read = new QGroupBox(body);
        UiLayout::Place(read, 60 + 2100 * k, 60, 2040, 3600);
        Lists(read, 240, ReadDspLists[k], ReadAddressLists[k], ReadTypeLists[k]);
        ReadValues[k] = new QLabel(QStringLiteral("--"), read);
        UiLayout::Place(ReadValues[k], 120, 2500, 1800, 285);
        ReadChecks[k] = new QCheckBox(QStringLiteral("Read"), read);
        UiLayout::Place(ReadChecks[k], 120, 2900, 1800, 285);

        auto* write = new QGroupBox(QStringLiteral("Send Coefficient"), body);
        UiLayout::Place(write, 8600 + 2100 * k, 60, 2040, 6900);
        // Pointers to the member slots let one loop fill three separately named arrays. The
        // chained assignments below store a widget in its member and in a local at the same time.
        const std::array<QSlider**, 3> sliders = {&FirstByteSliders[k], &SecondByteSliders[k],
                                                  &ThirdByteSliders[k]};
        const std::array<QLineEdit**, 3> boxes = {&FirstByteBoxes[k], &SecondByteBoxes[k],
                                                  &ThirdByteBoxes[k]};
        for (int i = 0; i < 3; ++i) {
            QLineEdit* box = *boxes[i] = HexBox(write, 120 + 620 * i, 300);
            QSlider* s = *sliders[i] = Slider(write, 255, 240 + 620 * i, 700);
            // The pointers are captured by value, since box and s are gone after this pass of the
            // loop. The box is an output of the slider; nothing here carries text typed into it
            // back to the slider.
            connect(s, &QSlider::valueChanged, this,
                    [box, s] { box->setText(Hex(SliderValue(s))); });
        }
        SendButtons[k] = new QPushButton(QStringLiteral("Send"), write);
        UiLayout::Place(SendButtons[k], 120, 3300, 1800, 375);
        connect(SendButtons[k], &QPushButton::clicked, this,
                [this, k] { SendWriteGroup(qint16(k)); });
        Lists(write, 3800, DspLists[k], AddressLists[k], TypeLists[k]);
    }
    // The tick is connected before Form_Load starts the timer, and Form_Load comes last because it
    // touches the controls of all eight groups.
    connect(&TimerRead, &RepeatTimer::Tick, this, &FormTestRead::TimerRead_Timer);
    Form_Load();
}

void FormTestRead::Form_Load() {
    TimerRead.Start(500);
    for (int k = 0; k < 4; ++k) {
        Load(ReadDspLists[k], ReadAddressLists[k], ReadTypeLists[k]);
        Load(DspLists[k], AddressLists[k], TypeLists[k]);
    }
    // Every group starts at the bottom ends (value 0), groups 2 and 3 included.
    for (int k = 0; k < 4; ++k) {
        // Signals are blocked, so the hex boxes are not updated through the sliders. They are
        // written directly below, which also covers a slider already at 0, where setValue would
        // emit nothing.
        for (QSlider* s : {FirstByteSliders[k], SecondByteSliders[k], ThirdByteSliders[k]}) {
            const QSignalBlocker quiet(s);
            s->setValue(0);
        }
        for (QLineEdit* b : {FirstByteBoxes[k], SecondByteBoxes[k], ThirdByteBoxes[k]})
            b->setText(Hex(0));
    }
}

// Sends what the controls show now, with no stored copy of the state. A list without a selection
// has index -1, which would be cast to 255, so the group is refused first.
void FormTestRead::SendWriteGroup(qint16 k) {
    if (k < 0 || k > 3 || DspLists[k]->currentIndex() < 0 || AddressLists[k]->currentIndex() < 0 ||
        TypeLists[k]->currentIndex() < 0)
        return;
    const auto type = quint8(TypeLists[k]->currentIndex());
    const auto dsp = quint8(DspLists[k]->currentIndex());
    // The last two of the four big-endian bytes carry the address: index 256 gives 1 and 0, index
    // 2047 gives 7 and 255.
    const auto address = BitBytes::BigEndian32(AddressLists[k]->currentIndex());
    DeviceLink::SendCommand(m_slots.CurrentDevice, DeviceLink::CmdTestWrite, dsp, address[2],
                            address[3], SliderValue(FirstByteSliders[k]),
                            SliderValue(SecondByteSliders[k]), SliderValue(ThirdByteSliders[k]),
                            type, 0);
}

void FormTestRead::ReadBackGroup(qint16 k) {
    if (k < 0 || k > 3) return;
    const QString none = QStringLiteral("--");
    // An unticked or incomplete group returns here, before the exchange, so it causes no traffic
    // on the link.
    if (!ReadChecks[k]->isChecked() || ReadDspLists[k]->currentIndex() < 0 ||
        ReadAddressLists[k]->currentIndex() < 0 || ReadTypeLists[k]->currentIndex() < 0) {
        ReadValues[k]->setText(none);
        return;
    }
    const qint16 d = m_slots.CurrentDevice;
    // Only a reply of this read may show: nothing sent, or no reply, shows "--".
    const bool willSend = DeviceLink::CommDisabled != -1 && DeviceTables::IsValidSlot(d) &&
                          DeviceTables::DeviceTable[d].Connected != 0;
    const auto type = quint8(ReadTypeLists[k]->currentIndex());
    const auto dsp = quint8(ReadDspLists[k]->currentIndex());
    const auto address = BitBytes::BigEndian32(ReadAddressLists[k]->currentIndex());
    // Exchange is called whatever willSend says; the flag decides whether its result may be shown.
    // The request has the same layout as a write, with zeros in place of the three value bytes.
    const DeviceLink::DeviceReply sent = DeviceLink::Exchange(
        d, DeviceLink::CmdTestRead, {dsp, address[2], address[3], 0, 0, 0, type, 0});
    // The highest index used below is 9, so a reply needs at least ten bytes.
    if (!willSend || sent.Status != 0 || sent.Bytes.size() <= 9) {
        ReadValues[k]->setText(none);
        return;
    }
    const auto& r = sent.Bytes;
    // Reply bytes 7, 8 and 9 are joined in that order: 0x12, 0x34 and 0x56 show as 0x123456.
    ReadValues[k]->setText(QStringLiteral("0x") + NumberText::ByteToHex(r[7]) +
                           NumberText::ByteToHex(r[8]) + NumberText::ByteToHex(r[9]));
}

// Form_Load starts the timer and runs from the constructor, so showing a closed window again does
// not resume the polling.
void FormTestRead::closeEvent(QCloseEvent* e) {
    TimerRead.Stop();  // a closed window reads nothing more from the device
    QWidget::closeEvent(e);
}

// The groups are read one after another, so one tick can cost up to four exchanges.
void FormTestRead::TimerRead_Timer() {
    for (qint16 k = 0; k < 4; ++k) ReadBackGroup(k);
}
