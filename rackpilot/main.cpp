#include <QApplication>

#include "rackpilot/mainwin/frmsplash.h"
#include "rackpilot/mainwin/mdifrmmain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);  // the main window's close request ends the program
    MDIFrmMain mainWindow;
    frmSplash splash(&mainWindow);
    if (!splash.Form_Load()) return 1;
    splash.show();
    return app.exec();
}
