#include <QApplication>
#include <QMainWindow>

#include "platform/appinfo.h"

int main(int argc, char** argv) {
    if (const auto code = Platform::HandleInfoOptions(
            argc, argv, "eqwizard", "Measures a loudspeaker and computes its correction."))
        return *code;
    QApplication app(argc, argv);
    app.setWindowIcon(Platform::AppIcon());
    QMainWindow w;
    w.setWindowTitle("eqwizard");
    w.show();
    return app.exec();
}
