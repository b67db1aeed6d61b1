// rackpilot/settings/aboutdialog.h — AboutDialog: the about box of the edit window's device: its
// unique id, the program version and the device's firmware version ("?" while the device is not
// connected). It sends nothing and changes nothing.
#pragma once
#include <QDialog>
#include <QtGlobal>
#include <array>

#include "rackpilot/link/languagetable.h"

class QLabel;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(qint16 device, const LanguageTable::Table& table, QWidget* parent = nullptr);

    QLabel* Banner = nullptr;           // banner picture across the top
    QLabel* ProductName = nullptr;      // product name
    QLabel* SoftwareVersion = nullptr;  // software version
    QLabel* FirmwareVersion = nullptr;  // firmware version
    // 0 the unique id; captions 1 firmware version, 2 software version, 37 unique id.
    std::array<QLabel*, 38> InfoLabels{};
};
