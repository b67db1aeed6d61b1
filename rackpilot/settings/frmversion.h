// rackpilot/settings/frmversion.h — FrmVersion: the about box of the edit window's device: its
// unique id, the program version and the device's firmware version ("?" while the device is not
// connected). It sends nothing and changes nothing.
#pragma once
#include <QDialog>
#include <QtGlobal>
#include <array>

class QLabel;

class FrmVersion : public QDialog {
    Q_OBJECT
public:
    FrmVersion(qint16 device, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;  // banner picture across the top
    QLabel* Label6 = nullptr;  // product name
    QLabel* Label2 = nullptr;  // software version
    QLabel* Label3 = nullptr;  // firmware version
    // 0 the unique id; captions 1 firmware version, 2 software version, 37 unique id.
    std::array<QLabel*, 38> Label4{};
};
