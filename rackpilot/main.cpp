#include <QApplication>
#include <memory>

#include "platform/appinfo.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/mainwin/discovery.h"
#include "rackpilot/mainwin/frmsplash.h"
#include "rackpilot/mainwin/mainactionswiring.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/mdifrmmain.h"
#include "rackpilot/mainwin/meterpoll.h"
#include "rackpilot/mainwin/toolbridge.h"

int main(int argc, char** argv) {
    if (const auto code = Platform::HandleInfoOptions(
            argc, argv, "rackpilot", "Finds, connects and edits networked DSP power amplifiers."))
        return *code;
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);  // the main window's close request ends the program
    MDIFrmMain mainWindow;

    AnnounceServices announce;
    announce.InitNewDevice = [](qint16 slot) { ModDevice::InitNewDevice(slot); };
    announce.AeqConnected = [] { return ModDevice::AeqConnected == -1; };
    InstallDiscovery(mainWindow, announce);
    ModMainWin::Services.MeterTick = [&mainWindow] {
        MeterPoll::TimerVuMeter_Timer(&mainWindow.TimerVuMeter);
    };
    std::unique_ptr<ToolBridge> toolBridge;
    mainWindow.Loaded = [&mainWindow, &toolBridge] {
        InstallMainActions(mainWindow);
        if (mainWindow.Server) toolBridge = std::make_unique<ToolBridge>(*mainWindow.Server);
    };

    frmSplash splash(&mainWindow);
    if (!splash.Form_Load()) return 1;
    splash.show();
    const int code = app.exec();
    toolBridge.reset();
    return code;
}
