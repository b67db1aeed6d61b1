// rackpilot/mainwin/frmchangeip.h — FrmChangeIP ("Change Connection Mode"): how a listed device
// that is not connected is reached, over USB or TCP/IP at a typed address. Sends nothing.
#pragma once
#include <QDialog>
#include <QtGlobal>
#include <array>

#include "rackpilot/mainwin/ipaddressboxes.h"

class QFrame;
class QPushButton;
class QRadioButton;

class FrmChangeIP : public QDialog {
    Q_OBJECT
public:
    explicit FrmChangeIP(QWidget* parent = nullptr);  // runs Form_Load for ModDevice::ChangeIpDevice

    void Form_Load();
    void ShowAddress(qint16 slot);
    void Option2_Click(qint16 index);  // 0 USB, 2 TCP/IP
    // 0 OK: on success rewrites the device's entry, refreshes tile, edit title and group labels
    // and closes; a refused OK shows its message and keeps the dialog open. 1 closes.
    void UCBtn_Click(qint16 index);

    qint16 LinkChoice = 0;  // 0 USB, 2 TCP/IP
    QFrame* Frame1 = nullptr;
    std::array<QRadioButton*, 3> Option2{};  // indices 0 and 2 used
    IpBoxes TextSeveralIP{};
    std::array<QPushButton*, 2> UCBtn{};
};

// The tile's opener: nothing for a connected device; otherwise runs the dialog modally for the
// slot with ModCommon::ConnectDialogOpen and ModRxTx::Busy held at -1.
void ShowChangeIpDialog(qint16 slot);
