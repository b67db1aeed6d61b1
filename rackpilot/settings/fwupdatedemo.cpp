/*
 * Lets the user pick a firmware file, frees the device's serial port and passes file, port and
 * baud rate to the loader. The loader reports back through FwLoadProgress while LoadSerial is
 * still running, so progress and failure messages appear before that call returns. Its return
 * value and the m_failureShown flag together decide between success and failure. A successful load
 * closes the dialog as accepted; the other outcomes leave it open with the chosen file kept.
 */
#include "rackpilot/settings/fwupdatedemo.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include "common/widgets/uilayout.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/filenamecheck.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/settings/settingsparts.h"

namespace {
// Also serves as the mark for "nothing chosen": ImageSetDefault_Click compares the label with this
// text, so both uses must keep the same constant.
const QString kNoFile = QStringLiteral("Search .sfu file");
constexpr qint32 kTimeout = 6;  // loader code of a command time-out

void Message(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
}
}  // namespace

// The window owns the loader, so the callback that captures this is held by an object the window
// itself keeps. A null loader is accepted: the window still opens, and the update click then
// returns without doing anything.
FwUpdateDemo::FwUpdateDemo(qint16 device, std::unique_ptr<Platform::FirmwareLoader> loader,
                           const LanguageTable::Table& table, QWidget* parent)
    : QDialog(parent),
      Device(DeviceTables::IsValidSlot(device) ? device : 0),
      FwLoader(std::move(loader)),
      m_text{table} {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, EditDesign::kWindowBack);
    setPalette(p);
    resize(UiLayout::Px(5400), UiLayout::Px(3900));
    using EditDesign::MakeLabel;
    // Entries 0 and 2 of InfoCaptions are never set here and stay null.
    InfoCaptions[1] = MakeLabel(this, m_text("StrFIRMWAREVERSION"), 120, 120, 2000, 255);
    LabelVersionFw = MakeLabel(this, QString(), 2200, 120, 3000, 255);
    InfoCaptions[3] = MakeLabel(this, m_text("StrNAME"), 120, 480, 2000, 255);
    Labelnamedev = MakeLabel(this, QString(), 2200, 480, 3000, 255);
    InfoCaptions[4] = MakeLabel(this, m_text("StrUNIQUEID"), 120, 840, 2000, 255);
    LabelUniqueID = MakeLabel(this, QString(), 2200, 840, 3000, 255);
    LabelNameFile = MakeLabel(this, QString(), 120, 1400, 3800, 255);
    ImageLoad = SettingsParts::MakeButton(this, QStringLiteral("\u2026"), 4000, 1340, 600, 375,
                                          nullptr);
    ImageLoad->setToolTip(m_text("StrLoadnewfirmware"));
    ImageSetDefault = SettingsParts::MakeButton(this, QStringLiteral("\u21E7"), 4700, 1340, 600,
                                                375, nullptr);
    ImageSetDefault->setToolTip(m_text("StrFirmwareUpdate"));
    StatusLine = MakeLabel(this, QString(), 120, 2000, 5100, 255);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    UiLayout::Place(ProgressBar, 120, 2400, 4200, 285);
    LoadingProgress = MakeLabel(this, QString(), 4400, 2400, 800, 285);
    connect(ImageLoad, &ClickLabel::Click, this, &FwUpdateDemo::ImageLoad_Click);
    connect(ImageSetDefault, &ClickLabel::Click, this, &FwUpdateDemo::ImageSetDefault_Click);
    setWindowTitle(m_text("StrFirmwareUpdate"));

    if (FwLoader) {
        // The handler is installed before Configure, so an event raised during configuration would
        // already reach the window.
        FwLoader->FwLoadProgress = [this](qint32 code, const QString& text, qint32 percent) {
            FwLoader_FwLoadProgress(code, text, percent);
        };
        FwLoader->Configure(0xF0);
    }
    const DeviceEntry& e = DeviceTables::DeviceTable[Device];
    LabelVersionFw->setText(DeviceTables::FwVersionText[Device]);
    Labelnamedev->setText(e.Name);
    LabelUniqueID->setText(e.UniqueId);
    LabelNameFile->setText(kNoFile);
    LoadingProgress->setText(QStringLiteral(" "));
    StatusLine->setText(QStringLiteral("Status:"));
    ProgressBar->setValue(0);
}

// Path and Title are written after the last check, so a cancelled or refused choice leaves the
// earlier file in place. Names under four characters, such as "abc", and paths that are not
// regular files are refused.
bool FwUpdateDemo::ChooseFirmwareFile() {
    const QString chosen = Platform::GetOpenFileName(m_text("StrLoadnewfirmware"), QString(),
                                                     QStringLiteral("Fw Update (*.sfu)"));
    if (chosen.isEmpty()) return false;
    const QFileInfo info(chosen);
    if (!BlockCommands::CheckFileNameChars(info.fileName(), false, m_text.Of)) return false;
    if (info.fileName().size() < 4 || !info.isFile()) return false;
    // An empty file is refused and left where it is: choosing a file never deletes it.
    if (info.size() == 0) return false;
    // The absolute path stays valid if the working directory changes between choosing and loading.
    Path = info.absoluteFilePath();
    Title = info.fileName();
    return true;
}

void FwUpdateDemo::ImageLoad_Click() {
    if (ChooseFirmwareFile()) LabelNameFile->setText(Title);
}

// The order matters: check the file, check the loader, free the port, then load. The refusals at
// the top come before the device state is touched, so a connected device stays connected.
void FwUpdateDemo::ImageSetDefault_Click() {
    if (LabelNameFile->text() == kNoFile || Path.isEmpty()) {
        Message(m_text("StrPleaseinsertasfufile"), m_text("StrFirmwareUpdate"));
        return;
    }
    if (!FwLoader) return;
    if (!FwLoader->CanLoad()) {  // refused before the device lets go of its link
        FwLoader_FwLoadProgress(Platform::UnavailableFirmwareLoader::kNotAvailable, QString(), 0);
        return;
    }
    const qint16 dev = Device;
    // A reference into the shared table: the changes to Connected and ComPort below are seen by
    // the rest of the program.
    DeviceEntry& e = DeviceTables::DeviceTable[dev];
    qint16 port = 0;
    if (e.Connected == -1) {  // the loader needs the port: the device lets go of it first
        // The release command goes out while the entry still counts as connected and the link is
        // open. Only then is the slot marked off-line and the port closed, because the loader has
        // to open that same port.
        DeviceLink::SendCommand(dev, DeviceLink::CmdRelease, 0, 0, 0, 0, 0, 0, 0, 0);
        e.Connected = 0;
        DeviceSlots::RefreshConnectState(dev);
        if (DeviceLink::SerialLink.IsOpen()) DeviceLink::SerialLink.Close();
        port = e.ComPort;
    } else {
        // An off-line device has to be searched for. A result of 0 means not found and leaves the
        // stored port number as it was.
        port = DeviceLink::FindUsbDevice(dev);
        if (port != 0) e.ComPort = port;
        e.Connected = 0;
        DeviceSlots::RefreshConnectState(dev);
    }
    if (port == 0) {  // no port answered: nothing to load into
        Message(m_text("StrDevicenotfound"), m_text("StrFirmwareUpdate"));
        return;
    }
    // Cleared for this load, since a failure left from an earlier attempt would make a good load
    // count as failed.
    m_failureShown = false;
    // Blocks until the load has ended; port 7 is passed as "COM7".
    const qint32 result = FwLoader->LoadSerial(Path, QStringLiteral("COM%1").arg(port), Baud);
    // A failure the loader raised no event for (the device stopped answering) is reported as a
    // time-out; a load that raised a failure is never shown as loaded. The file stays chosen.
    if (result != 0 || m_failureShown) {
        // The time-out message is raised only if no failure was shown, so the user does not get
        // two messages for one load.
        if (!m_failureShown) FwLoader_FwLoadProgress(kTimeout, QString(), 0);
        return;
    }
    ResetProgress();
    Message(m_text("StrFirmwaresuccessfullyloaded"), m_text("StrFirmwareUpdate"));
    accept();
}

void FwUpdateDemo::ResetProgress() {
    StatusLine->setText(m_text("StrStatus") + QStringLiteral(":"));
    ProgressBar->setValue(0);
    LoadingProgress->setText(QStringLiteral(" "));
}

// The load holds the event loop while it runs, so progress is painted at once.
void FwUpdateDemo::FwLoader_FwLoadProgress(qint32 code, const QString& text, qint32 percent) {
    if (code == 0) {
        StatusLine->setText(m_text("StrStatus") + QStringLiteral(":") + text);
        StatusLine->repaint();
        // Bar and percentage are repainted on a change only, the status text on each progress
        // event. After a reset the bar is at 0, so an event with 0 percent leaves the percentage
        // blank and one with 10 shows "10%".
        if (ProgressBar->value() != percent) {
            ProgressBar->setValue(percent);
            ProgressBar->repaint();
            LoadingProgress->setText(QString::number(percent) + QStringLiteral("%"));
            LoadingProgress->repaint();
        }
        return;
    }
    // Indexed by the failure code. Entries 0 and 5 are null because code 0 has returned above and
    // code 5 uses a fixed text below; a new code needs both an entry here and a wider range check.
    static constexpr std::array<const char*, 9> kKeys = {
        nullptr,
        "StrWrongfirmwarefile",
        "StrDeviceFLASHisprotected",
        "StrDeviceFLASHerasfailed",
        "StrDeviceFLASHwritefailed",
        nullptr,
        "StrCommandtimeoutexpiredPleasetryagain",
        "StrCommandchecksumerrorPleasetryagain",
        "StrFirmwareupdatenotavailable"};
    // An unknown code sets no flag and shows nothing, so the return value of LoadSerial still
    // decides the outcome.
    if (code < 1 || code > 8) return;
    m_failureShown = true;
    if (code == 5)
        Message(QStringLiteral("Can't connect device"), QStringLiteral("Firmware Update"));
    else
        Message(m_text(kKeys[std::size_t(code)]), m_text("StrFirmwareUpdate"));
    ResetProgress();
}
