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
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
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
    Caption(frame, "DSP Number", 120, top);
    dsp = List(frame, 120, top + 260);
    Caption(frame, "DSP Address", 120, top + 700);
    address = List(frame, 120, top + 960);
    Caption(frame, "DSP Type", 120, top + 1400);
    type = List(frame, 120, top + 1660);
}

void Load(QComboBox* dsp, QComboBox* address, QComboBox* type) {
    FillTypes(type);
    type->setCurrentIndex(0);
    FillAddresses(address, 2048);
    address->setCurrentIndex(256);
    FillDsps(dsp);
    dsp->setCurrentIndex(15);
}

quint8 SliderValue(const QSlider* s) { return quint8(s->value()); }
}  // namespace

FormTestRead::FormTestRead(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("TEST READ/WRITE COEF TO DSP"));
    // The design is wider than small screens: the window is cut to the screen and scrolls.
    QWidget* body = Platform::ScrollingBody(this, QSize(UiLayout::Px(17400), UiLayout::Px(7500)));
    for (int k = 0; k < 4; ++k) {
        auto* read = new QGroupBox(body);
        UiLayout::Place(read, 60 + 2100 * k, 60, 2040, 3600);
        Lists(read, 240, Combo1Read[k], Combo2Read[k], Combo3Read[k]);
        Label1[k] = new QLabel(QStringLiteral("--"), read);
        UiLayout::Place(Label1[k], 120, 2500, 1800, 285);
        Check2[k] = new QCheckBox(QStringLiteral("Read"), read);
        UiLayout::Place(Check2[k], 120, 2900, 1800, 285);

        auto* write = new QGroupBox(QStringLiteral("Send Coefficient"), body);
        UiLayout::Place(write, 8600 + 2100 * k, 60, 2040, 6900);
        const std::array<QSlider**, 3> sliders = {&Slider1Test[k], &Slider2Test[k], &Slider3Test[k]};
        const std::array<QLineEdit**, 3> boxes = {&Text1Test[k], &Text2Test[k], &Text3Test[k]};
        for (int i = 0; i < 3; ++i) {
            QLineEdit* box = *boxes[i] = HexBox(write, 120 + 620 * i, 300);
            QSlider* s = *sliders[i] = Slider(write, 255, 240 + 620 * i, 700);
            connect(s, &QSlider::valueChanged, this,
                    [box, s] { box->setText(Hex(SliderValue(s))); });
        }
        Command1Test[k] = new QPushButton(QStringLiteral("Send"), write);
        UiLayout::Place(Command1Test[k], 120, 3300, 1800, 375);
        connect(Command1Test[k], &QPushButton::clicked, this,
                [this, k] { SendWriteGroup(qint16(k)); });
        Lists(write, 3800, Combo1Test[k], Combo2Test[k], Combo3Test[k]);
    }
    connect(&TimerRead, &RepeatTimer::Tick, this, &FormTestRead::TimerRead_Timer);
    Form_Load();
}

void FormTestRead::Form_Load() {
    TimerRead.Start(500);
    for (int k = 0; k < 4; ++k) {
        Load(Combo1Read[k], Combo2Read[k], Combo3Read[k]);
        Load(Combo1Test[k], Combo2Test[k], Combo3Test[k]);
    }
    // Every group starts at the bottom ends (value 0), groups 2 and 3 included.
    for (int k = 0; k < 4; ++k) {
        for (QSlider* s : {Slider1Test[k], Slider2Test[k], Slider3Test[k]}) {
            const QSignalBlocker quiet(s);
            s->setValue(0);
        }
        for (QLineEdit* b : {Text1Test[k], Text2Test[k], Text3Test[k]}) b->setText(Hex(0));
    }
}

void FormTestRead::SendWriteGroup(qint16 k) {
    if (k < 0 || k > 3 || Combo1Test[k]->currentIndex() < 0 || Combo2Test[k]->currentIndex() < 0 ||
        Combo3Test[k]->currentIndex() < 0)
        return;
    const auto type = quint8(Combo3Test[k]->currentIndex());
    const auto dsp = quint8(Combo1Test[k]->currentIndex());
    ModCommon::PutBigEndian32(Combo2Test[k]->currentIndex(), 0);
    ModCommon::LastResult = ModRxTx::SendCommand(
        ModDevice::CurrentDevice, ModRxTx::CmdTestWrite, dsp, ModRxTx::AddrBytes[2],
        ModRxTx::AddrBytes[3], SliderValue(Slider1Test[k]), SliderValue(Slider2Test[k]),
        SliderValue(Slider3Test[k]), type, 0);
}

void FormTestRead::ReadBackGroup(qint16 k) {
    if (k < 0 || k > 3) return;
    const QString none = QStringLiteral("--");
    if (!Check2[k]->isChecked() || Combo1Read[k]->currentIndex() < 0 ||
        Combo2Read[k]->currentIndex() < 0 || Combo3Read[k]->currentIndex() < 0) {
        Label1[k]->setText(none);
        return;
    }
    const qint16 d = ModDevice::CurrentDevice;
    // Only a reply of this read may show: nothing sent, or no reply, shows "--".
    const bool willSend = ModRxTx::CommDisabled != -1 && ModVar::IsValidSlot(d) &&
                          ModVar::DeviceTable[d].Connected != 0;
    const auto type = quint8(Combo3Read[k]->currentIndex());
    const auto dsp = quint8(Combo1Read[k]->currentIndex());
    ModCommon::PutBigEndian32(Combo2Read[k]->currentIndex(), 0);
    ModCommon::LastResult = ModRxTx::SendCommand(d, ModRxTx::CmdTestRead, dsp,
                                                 ModRxTx::AddrBytes[2], ModRxTx::AddrBytes[3], 0,
                                                 0, 0, type, 0);
    if (!willSend || ModCommon::LastResult != 0) {
        Label1[k]->setText(none);
        return;
    }
    const auto& r = ModRxTx::RxBuffer;
    Label1[k]->setText(QStringLiteral("0x") + ModCommon::ByteToHex(r[7]) +
                       ModCommon::ByteToHex(r[8]) + ModCommon::ByteToHex(r[9]));
}

void FormTestRead::closeEvent(QCloseEvent* e) {
    TimerRead.Stop();  // a closed window reads nothing more from the device
    QWidget::closeEvent(e);
}

void FormTestRead::TimerRead_Timer() {
    for (qint16 k = 0; k < 4; ++k) ReadBackGroup(k);
}
