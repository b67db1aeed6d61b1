// rackpilot/settings/formtestread.h — FormTestRead: the engineering read-back window: four write
// groups (command 0x40 with a DSP type) and four read groups that, while ticked, poll one DSP
// address (command 0x41) every 500 ms and show the three bytes read. The polling stops when the
// window is closed. Controls are public for the tests.
#pragma once
#include <QWidget>
#include <QtGlobal>
#include <array>

#include "common/widgets/repeattimer.h"
#include "rackpilot/link/slotstate.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class FormTestRead : public QWidget {
    Q_OBJECT
public:
    // Writes to and reads from the slot the edit window shows (slotState: the main window's).
    explicit FormTestRead(const DeviceSlots::SlotState& slotState, QWidget* parent = nullptr);

    void SendWriteGroup(qint16 k);
    // Unticked: "--". Ticked: one read; "0x" and the three bytes read, or "--" when the read
    // failed or was not sent (off-line, sending disabled).
    void ReadBackGroup(qint16 k);
    void TimerRead_Timer();

    std::array<QComboBox*, 4> DspLists{}, AddressLists{}, TypeLists{};
    std::array<QSlider*, 4> FirstByteSliders{}, SecondByteSliders{}, ThirdByteSliders{};
    std::array<QLineEdit*, 4> FirstByteBoxes{}, SecondByteBoxes{}, ThirdByteBoxes{};
    std::array<QPushButton*, 4> SendButtons{};
    std::array<QComboBox*, 4> ReadDspLists{}, ReadAddressLists{}, ReadTypeLists{};
    std::array<QCheckBox*, 4> ReadChecks{};
    std::array<QLabel*, 4> ReadValues{};
    RepeatTimer TimerRead;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();

    const DeviceSlots::SlotState& m_slots;
};
