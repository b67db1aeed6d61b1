// rackpilot/settings/dspwritewindow.h — DspWriteWindow: the engineering window that writes one raw
// three-byte value to one address of one DSP of the edit window's device (command 0x40), from two
// identical groups. Controls and the group state are public for the tests.
#pragma once
#include <QWidget>
#include <QtGlobal>
#include <array>
#include <functional>

#include "rackpilot/link/slotstate.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
struct SharedWindowState;

class DspWriteWindow : public QWidget {
    Q_OBJECT
public:
    // Marks itself shown in shared (the main window's) from its load until it closes; writes to
    // the slot the edit window shows (slotState: the main window's).
    DspWriteWindow(SharedWindowState& shared, const DeviceSlots::SlotState& slotState,
                   QWidget* parent = nullptr);

    void DspList_Click(qint16 g);      // DSP chosen
    void AddressList_Click(qint16 g);  // address chosen
    void ByteSlider_Change(qint16 k);  // slider k moved by the user
    void SendButton_Click(qint16 g);   // send group g

    // Group state, as the controls last set it.
    std::array<quint8, 2> DspIndex{}, AddressHigh{}, AddressLow{};
    std::array<quint8, 6> Value{};

    std::array<QComboBox*, 2> DspLists{}, AddressLists{};
    std::array<QSlider*, 6> ByteSliders{};
    std::array<QLineEdit*, 6> ByteBoxes{};
    std::array<QPushButton*, 2> SendButtons{};

    std::function<void()> Closed;  // after the user or the program closed the window

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();

    SharedWindowState& m_shared;
    const DeviceSlots::SlotState& m_slots;
};
