#include <QApplication>

#include "platform/appinfo.h"
#include "rackpilot/app/rackpilotapp.h"
#include "rackpilot/mainwin/splashwindow.h"

int main(int argc, char** argv) {
    if (const auto code = Platform::HandleInfoOptions(
            argc, argv, "rackpilot", "Finds, connects and edits networked DSP power amplifiers."))
        return *code;
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);  // the main window's close request ends the program
    RackpilotApp rackpilot;
    SplashWindow splash(&rackpilot.MainWindow(), rackpilot.Folders(), rackpilot.Locale());
    if (!splash.Form_Load()) return 1;
    splash.show();
    splash.activateWindow();  // the hidden key pair is typed while it shows
    return app.exec();
}
