// rackpilot/mainwin/adddevicedialog.h — AddDeviceDialog ("Add Device"): lists an amplifier by model
// and link (USB or TCP/IP with its address) in the free slot it is opened for. Sends nothing; the
// device is listed, not connected.
#pragma once
#include <QDialog>
#include <QtGlobal>
#include <array>

#include "rackpilot/mainwin/ipaddressboxes.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
namespace DeviceSlots {
struct CurveStoreHooks;
}
namespace MainWindowState {
struct DialogHooks;
}

// The model and link chosen last in the dialog; the next one opens with them.
struct AddDeviceChoice {
    qint16 Model = 0;  // model code
    qint16 Link = 0;   // 0 USB (1 reads as USB), 2 TCP/IP
};

class AddDeviceDialog : public QDialog {
    Q_OBJECT
public:
    // Model code by list position; positions 3, 7 and 8 are not offered.
    static constexpr std::array<qint16, 9> kListModel = {8, 0, 2, 1, 7, 6, 3, 5, 4};
    static constexpr std::array<bool, 9> kListShown = {true, true, true,  false, true,
                                                       true, true, false, false};

    // A dialog that fills the free slot, starting from and keeping its choice in choice (the main
    // window's), in table's language; runs Form_Load. Its model selector pops the shared menu up
    // through dialogs (the main window's); the slot's curves are laid out through curves (the
    // main window's store hooks).
    AddDeviceDialog(qint16 slot, AddDeviceChoice& choice,
                    const MainWindowState::DialogHooks& dialogs,
                    const DeviceSlots::CurveStoreHooks& curves, const LanguageTable::Table& table,
                    QWidget* parent = nullptr);

    void Form_Load();
    void LabelDeviceSelected_Click();  // fills and pops up the shared popup menu (owner 0)
    // The model at list position index (0..8); another index changes nothing.
    void DeviceListItemSelected(qint16 index);
    // An item of the shared popup the model selector opened: goes to the dialog that opened it
    // last (none once that dialog is gone).
    static void PopupItemSelected(qint16 index);
    void LinkOption_Click(qint16 index);  // 0 USB, 2 TCP/IP
    // 0 ADD: fills the slot and closes, or shows why not and stays open. 1 CLOSE.
    void LabelButton_Click(qint16 index);

    QPushButton* LabelDeviceSelected = nullptr;
    QLabel* LabelDeviceSelectedFix = nullptr;
    std::array<QRadioButton*, 3> LinkOptions{};  // indices 0 and 2 used
    QFrame* FrameAddress = nullptr;
    std::array<QLabel*, 3> FieldCaptions{};
    IpBoxes TextSeveralIP{};
    std::array<QPushButton*, 2> LabelButton{};  // captions: the LabelBtnFix texts

private:
    qint16 m_slot;
    AddDeviceChoice& m_choice;
    const MainWindowState::DialogHooks& m_dialogs;
    const DeviceSlots::CurveStoreHooks& m_curves;
    const LanguageTable::Table& m_table;
};
