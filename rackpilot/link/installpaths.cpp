#include "rackpilot/link/installpaths.h"

#include <QCoreApplication>
#include <QDir>

#include "rackpilot/link/modcommon.h"

namespace ModCommon {

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("RACKPILOT_HOME");
    const QString folder = home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QString InitInstallPaths(const QString& appPath) {
    ModDevice::FwUpdateActive = -1;
    TestMode = 0;
    ModVar::VersionSuffix = QStringLiteral("?");
    ModVar::SwVersion = QStringLiteral("0.1.6");
    ModVar::SupportedFw = {0, 0};

    AppPath = QDir::cleanPath(appPath);
    AeqPath = AppPath + QStringLiteral("/AEQ");
    ModInterproc::HandOverPath = AppPath + QStringLiteral("/Bin/bin.ini");
    ModInterproc::ToolExePath = AppPath + QStringLiteral("/Bin/eqwizard");

    const QString folders[] = {AeqPath,
                               AeqPath + QStringLiteral("/Sessions"),
                               AeqPath + QStringLiteral("/Tmp"),
                               AeqPath + QStringLiteral("/Target"),
                               AeqPath + QStringLiteral("/Post Target"),
                               AeqPath + QStringLiteral("/IR"),
                               AeqPath + QStringLiteral("/Project"),
                               AppPath + QStringLiteral("/FIR"),
                               AppPath + QStringLiteral("/Preset"),
                               AppPath + QStringLiteral("/Project"),
                               AppPath + QStringLiteral("/Backup")};
    for (const QString& f : folders)
        if (!EnsureFolder(f)) return f;
    return QString();
}

}  // namespace ModCommon
