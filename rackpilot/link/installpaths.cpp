#include "rackpilot/link/installpaths.h"

#include <QDir>
#include <QFileInfo>

#include "common/folders/appfolders.h"
#include "platform/appinfo.h"

namespace InstallPaths {

QString AppPath;
QString DataPath;
QString AeqPath;
QString LastPath;

void ResetState() {
    AppPath.clear();
    DataPath.clear();
    AeqPath.clear();
    LastPath.clear();
}

bool EnsureFolder(const QString& path) {
    QDir dir(path);
    return dir.exists() || QDir().mkdir(path);
}

QString InitInstallPaths(const Platform::AppFolders& folders) {
    DeviceTables::VersionSuffix = QStringLiteral("?");
    DeviceTables::SwVersion = Platform::AppVersion();
    DeviceTables::SupportedFw = {0, 0};

    AppPath = QDir::cleanPath(folders.userFolder);
    DataPath = QDir::cleanPath(folders.dataFolder);
    AeqPath = AppPath + QStringLiteral("/AEQ");
    Handover::HandOverPath = folders.handOverFile;
    Handover::ToolExePath = folders.toolExe;
    if (!Platform::MakeFolderPath(AppPath, false)) return AppPath;

    const QString userFolders[] = {AeqPath,
                                   AeqPath + QStringLiteral("/Sessions"),
                                   AeqPath + QStringLiteral("/Tmp"),
                                   AeqPath + QStringLiteral("/Target"),
                                   AeqPath + QStringLiteral("/Post Target"),
                                   AeqPath + QStringLiteral("/Project"),
                                   AppPath + QStringLiteral("/FIR"),
                                   AppPath + QStringLiteral("/Preset"),
                                   AppPath + QStringLiteral("/Project"),
                                   AppPath + QStringLiteral("/Backup")};
    for (const QString& f : userFolders)
        if (!EnsureFolder(f)) return f;
    const QString handOverFolder = QFileInfo(Handover::HandOverPath).path();
    if (!Platform::MakeFolderPath(handOverFolder, true)) return handOverFolder;
    return QString();
}

QString InitInstallPaths(const QString& appPath) {
    const QString folder = QDir::cleanPath(appPath);
    return InitInstallPaths(Platform::AppFolders{folder, folder,
                                                 folder + QStringLiteral("/Bin/bin.ini"),
                                                 folder + QStringLiteral("/Bin/eqwizard")});
}

}  // namespace InstallPaths
