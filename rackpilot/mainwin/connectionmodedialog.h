// rackpilot/mainwin/connectionmodedialog.h — ConnectionModeDialog ("Change Connection Mode"): how a
// listed device that is not connected is reached, over USB or TCP/IP at a typed address. Sends
// nothing.
#pragma once
#include <QDialog>
#include <QtGlobal>
#include <array>

#include "rackpilot/link/grouprecord.h"
#include "rackpilot/mainwin/ipaddressboxes.h"

namespace DeviceSlots {
class TileSet;
}
class QFrame;
class QPushButton;
class QRadioButton;
namespace MainWindowState {
struct DialogHooks;
}

class ConnectionModeDialog : public QDialog {
    Q_OBJECT
public:
    // Runs Form_Load for the slot whose link it changes; groups (the main window's) name the
    // group windows whose member labels show the new address, set with the edit title through
    // dialogs (the main window's); tiles (the main window's) hold the tile that shows it; table:
    // the language shown.
    ConnectionModeDialog(qint16 slot, const Grouping::GroupState& groups,
                         DeviceSlots::TileSet& tiles, const MainWindowState::DialogHooks& dialogs,
                         const LanguageTable::Table& table, QWidget* parent = nullptr);

    void Form_Load();
    void ShowAddress(qint16 slot);
    void LinkOption_Click(qint16 index);  // 0 USB, 2 TCP/IP
    // 0 OK: on success rewrites the device's entry, refreshes tile, edit title and group labels
    // and closes; a refused OK shows its message and keeps the dialog open. 1 closes.
    void ActionButtons_Click(qint16 index);

    qint16 LinkChoice = 0;  // 0 USB, 2 TCP/IP
    QFrame* FrameAddress = nullptr;
    std::array<QRadioButton*, 3> LinkOptions{};  // indices 0 and 2 used
    IpBoxes TextSeveralIP{};
    std::array<QPushButton*, 2> ActionButtons{};

private:
    qint16 m_slot;
    const Grouping::GroupState& m_groups;
    DeviceSlots::TileSet& m_tiles;
    const MainWindowState::DialogHooks& m_dialogs;
    const LanguageTable::Table& m_table;
};
