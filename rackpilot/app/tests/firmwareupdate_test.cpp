// The firmware update in the running program: refused on a LAN device and with the program's
// own loader, and a loader that can flash getting the file once the device let go of its port.
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/app/tests/settingsprogramfixture.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/settings/aboutdialog.h"
#include "rackpilot/settings/dspwritewindow.h"
#include "rackpilot/settings/formtestread.h"
#include "rackpilot/settings/fwupdatedemo.h"
#include "rackpilot/settings/passworddialog.h"
#include "rackpilot/settings/settingsdialog.h"
#include "rackpilot/settings/settingsparts.h"
#include "rackpilot/settings/tests/fakefirmwareloader.h"

namespace {

// Firmware goes over the USB link only: on a LAN device the toolbar's firmware button says so,
// opens no window and leaves the device connected with nothing sent.
TEST_F(SettingsProgramTest, OnALanDeviceTheFirmwareButtonSaysUsbOnly) {
    ConnectDevice(0x20);
    OpenEditWindow();
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    Click(app->EditWindow().Window().ToolbarImages[EditToolbar::FirmwareUpdate]);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, InstalledText("StrFunctionavailableinUSBmodeonly"));
    EXPECT_EQ(Boxes()[0].Title, InstalledText("StrFirmwareUpdate"));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<FwUpdateDemo*>(w), nullptr);
    EXPECT_TRUE(DeviceFrames(sim).empty());
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_EQ(DeviceLink::Busy, 0);
}

// The program's own loader cannot flash: the update is refused with its message before the
// device lets go of its port, so the device stays connected and keeps answering.
TEST_F(SettingsProgramTest, WithNoLoaderThatCanFlashTheUpdateIsRefusedAndTheDeviceStaysConnected) {
    AmpSim::Simulator serial;
    ListOnUsb(serial, 0x20);  // model 2, four outputs
    DeviceEntry& e = DeviceTables::DeviceTable[kSlot];
    ConnectThroughToolbar(1);
    ASSERT_EQ(e.Connected, -1);
    OpenEditWindow();
    DeviceEditWindow& edit = app->EditWindow().Window();
    const QString file = home.filePath("update.sfu");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("firmware");
    }

    bool ran = false;
    InNextDialog<FwUpdateDemo>(ran, [&](FwUpdateDemo& w) {
        TestSupport::FileDialogs().QueueAnswer(file);
        Click(w.ImageLoad);
        EXPECT_EQ(w.LabelNameFile->text(), "update.sfu");
        serial.ClearLog();
        TestSupport::MessageBoxes().Clear();
        Click(w.ImageSetDefault);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText("StrFirmwareupdatenotavailable"));
        EXPECT_TRUE(HexFrames(serial).isEmpty());  // no release
        EXPECT_EQ(e.Connected, -1);
        EXPECT_TRUE(DeviceLink::SerialLink.IsOpen());
    });
    Click(edit.ToolbarImages[EditToolbar::FirmwareUpdate]);
    EXPECT_TRUE(ran);
    EXPECT_EQ(e.Connected, -1);
    EXPECT_EQ(DeviceLink::Busy, 0);
    EXPECT_TRUE(app->EditWindow().IsOpen());
    // The link still carries the edit window's commands.
    serial.ClearLog();
    Click(edit.BtnMute[10]);
    EXPECT_FALSE(HexFrames(serial).isEmpty());
    EXPECT_EQ(e.Connected, -1);
    qunsetenv("RACKPILOT_COM_PORTS");
    DeviceLink::SerialLink.Close();
}

// A loader that can flash gets the file only after the device has let go of its port: the
// device is off-line afterwards (it restarts with the new firmware), whatever the outcome.
TEST_F(SettingsProgramTest, ALoaderThatCanFlashGetsTheFileOnceTheDeviceLetGoOfItsPort) {
    AmpSim::Simulator serial;
    AmpSim::Identity id;
    id.modelByte = 0x03;
    serial.SetIdentity(id);
    ASSERT_TRUE(serial.Start(0, "127.0.0.1", true));
    qputenv("RACKPILOT_COM_PORTS", "3=" + QByteArray::fromStdString(serial.PtyPath()));
    constexpr qint16 kSerialSlot = 2;
    DeviceEntry& e = DeviceTables::DeviceTable[kSerialSlot];
    e.Listed = e.Connected = -1;
    e.Link = 0;
    e.ComPort = 3;
    e.Address = QStringLiteral("USB");
    e.BusId = id.busId;
    const QString file = home.filePath("update.sfu");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("firmware");
    }
    TestSupport::FakeFirmwareLoader* fake = nullptr;
    QString script = QStringLiteral("progress:10,10,20,result:0");
    app->FirmwareLoaders = [&] {
        auto f = std::make_unique<TestSupport::FakeFirmwareLoader>(script);
        fake = f.get();
        return f;
    };

    bool ran = false;
    InNextDialog<FwUpdateDemo>(ran, [&](FwUpdateDemo& w) {
        ASSERT_NE(fake, nullptr);
        EXPECT_EQ(fake->Configured, std::vector<quint8>{0xF0});
        EXPECT_EQ(DeviceLink::Busy, -1);
        TestSupport::MessageBoxes().Clear();
        Click(w.ImageSetDefault);  // no file chosen yet
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText("StrPleaseinsertasfufile"));
        TestSupport::FileDialogs().QueueAnswer(file);
        Click(w.ImageLoad);
        EXPECT_EQ(w.LabelNameFile->text(), "update.sfu");

        QStringList statuses;
        QSignalSpy bar(w.ProgressBar, &QProgressBar::valueChanged);
        int barWrites = 0;
        fake->AfterEvent = [&] {
            statuses << w.StatusLine->text();
            barWrites = int(bar.count());
        };
        serial.ClearLog();
        TestSupport::MessageBoxes().Clear();
        Click(w.ImageSetDefault);
        EXPECT_EQ(statuses, (QStringList{"Status:step 1", "Status:step 2", "Status:step 3"}));
        EXPECT_EQ(barWrites, 2);
        EXPECT_EQ(fake->Loads, QStringList{file + "|COM3|115200"});
        EXPECT_EQ(HexFrames(serial), QStringList{"F0 46 01 0F 00 00 00 00 00 00 00 00 F7"});
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, InstalledText("StrFirmwaresuccessfullyloaded"));
        EXPECT_FALSE(w.isVisible());
    });
    Main().Dialogs.ShowFirmwareUpdate(kSerialSlot);
    EXPECT_TRUE(ran);
    EXPECT_EQ(e.Connected, 0);
    EXPECT_EQ(DeviceLink::Busy, 0);
    EXPECT_FALSE(ExchangeOutcome::MessagesHeld());

    // Off-line the device is first found on its port; a failure keeps the window open, also
    // one the loader raised no event for (the device stopped answering mid-way).
    Main().Language.SetLanguage(1);
    const LanguageTable::Table chinese = InstalledLanguageTable(1);
    struct Failure {
        QString Script, Text, Title;
    };
    const Failure kFailures[] = {
        {"result:5", "Can't connect device", "Firmware Update"},
        {"progress:10,40,result:-1", chinese.Text("StrCommandtimeoutexpiredPleasetryagain"),
         chinese.Text("StrFirmwareUpdate")},
    };
    for (const Failure& f : kFailures) {
        SCOPED_TRACE(f.Script.toStdString());
        script = f.Script;
        ran = false;
        InNextDialog<FwUpdateDemo>(ran, [&](FwUpdateDemo& w) {
            TestSupport::FileDialogs().QueueAnswer(file);
            Click(w.ImageLoad);
            TestSupport::MessageBoxes().Clear();
            Click(w.ImageSetDefault);
            EXPECT_EQ(fake->Loads, QStringList{file + "|COM3|115200"});
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].Text, f.Text);
            EXPECT_EQ(Boxes()[0].Title, f.Title);
            EXPECT_EQ(w.ProgressBar->value(), 0);
            EXPECT_EQ(w.LoadingProgress->text(), " ");
            EXPECT_TRUE(w.isVisible());
        });
        Main().Dialogs.ShowFirmwareUpdate(kSerialSlot);
        EXPECT_TRUE(ran);
    }
    qunsetenv("RACKPILOT_COM_PORTS");
    DeviceLink::SerialLink.Close();
}

}  // namespace
