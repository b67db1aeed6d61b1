/*
 * Answers information options first, then builds the tool with a callback that ends the Qt event
 * loop.
 */
#include <QApplication>

#include "eqwizard/app/eqwizardapp.h"
#include "platform/appinfo.h"

int main(int argc, char** argv) {
    // An option answered here ends the program with its code before QApplication is created.
    if (const auto code = Platform::HandleInfoOptions(
            argc, argv, "eqwizard", "Measures a loudspeaker and computes its correction."))
        return *code;
    QApplication app(argc, argv);
    app.setWindowIcon(Platform::AppIcon());
    eqwizard::EqWizardApp tool([](int code) { QCoreApplication::exit(code); });
    // Any start-up failure ends the tool at once and silently.
    if (!tool.Start(app.arguments(), QCoreApplication::applicationDirPath())) return 1;
    return app.exec();
}
