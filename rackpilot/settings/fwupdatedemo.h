// rackpilot/settings/fwupdatedemo.h — FwUpdateDemo: the firmware-update window of the edit
// window's device: choose a .sfu file, then free the device's serial port and hand the file to
// the firmware loader, showing its progress and result. Controls are public for the tests.
#pragma once
#include <QDialog>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

#include "rackpilot/link/languagetable.h"
#include "rackpilot/settings/firmwareloader.h"

class ClickLabel;
class QLabel;
class QProgressBar;

class FwUpdateDemo : public QDialog {
    Q_OBJECT
public:
    // The window for device slot device with its own loader; the caller runs exec().
    FwUpdateDemo(qint16 device, std::unique_ptr<Platform::FirmwareLoader> loader,
                 const LanguageTable::Table& table, QWidget* parent = nullptr);

    void ImageLoad_Click();
    void ImageSetDefault_Click();
    void FwLoader_FwLoadProgress(qint32 code, const QString& text, qint32 percent);

    qint16 Device = 0;
    QString Path, Title;
    qint32 Baud = 115200;
    std::unique_ptr<Platform::FirmwareLoader> FwLoader;

    std::array<QLabel*, 5> InfoCaptions{};  // captions 1 firmware version, 3 name, 4 unique id
    QLabel* LabelVersionFw = nullptr;
    QLabel* Labelnamedev = nullptr;
    QLabel* LabelUniqueID = nullptr;
    QLabel* LabelNameFile = nullptr;
    ClickLabel* ImageLoad = nullptr;
    ClickLabel* ImageSetDefault = nullptr;
    QLabel* StatusLine = nullptr;  // status line
    QLabel* LoadingProgress = nullptr;
    QProgressBar* ProgressBar = nullptr;

private:
    bool ChooseFirmwareFile();
    void ResetProgress();

    bool m_failureShown = false;  // a failure event came during the running load
    const LanguageTable::TextOf m_text;  // the language shown
};
