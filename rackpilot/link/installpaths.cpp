#include "rackpilot/link/installpaths.h"

#include <QDir>
#include <QFileInfo>

#include "platform/appfolders.h"
#include "platform/appinfo.h"
#include "rackpilot/link/modcommon.h"

namespace ModCommon {
QString AppPath;
QString DataPath;
QString AeqPath;
qint16 TestMode = 0;
qint16 StartupFailed = 0;
}  // namespace ModCommon

namespace ModInterproc {
QString HandOverPath;
QString ToolExePath;
}  // namespace ModInterproc

namespace ModVar {
QString SwVersion;
QString VersionSuffix;
std::array<quint8, 2> SupportedFw{};
}  // namespace ModVar

namespace ModDevice {
qint16 FwUpdateActive = 0;
}  // namespace ModDevice

namespace ModCommon {

QString InitInstallPaths(const Platform::AppFolders& folders) {
    ModDevice::FwUpdateActive = -1;
    TestMode = 0;
    ModVar::VersionSuffix = QStringLiteral("?");
    ModVar::SwVersion = Platform::AppVersion();
    ModVar::SupportedFw = {0, 0};

    AppPath = QDir::cleanPath(folders.userFolder);
    DataPath = QDir::cleanPath(folders.dataFolder);
    AeqPath = AppPath + QStringLiteral("/AEQ");
    ModInterproc::HandOverPath = folders.handOverFile;
    ModInterproc::ToolExePath = folders.toolExe;
    if (!Platform::MakeFolderPath(AppPath, false)) return AppPath;

    const QString userFolders[] = {AeqPath,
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
    for (const QString& f : userFolders)
        if (!EnsureFolder(f)) return f;
    const QString handOverFolder = QFileInfo(ModInterproc::HandOverPath).path();
    if (!Platform::MakeFolderPath(handOverFolder, true)) return handOverFolder;
    return QString();
}

QString InitInstallPaths(const QString& appPath) {
    const QString folder = QDir::cleanPath(appPath);
    return InitInstallPaths(Platform::AppFolders{folder, folder,
                                                 folder + QStringLiteral("/Bin/bin.ini"),
                                                 folder + QStringLiteral("/Bin/eqwizard")});
}

}  // namespace ModCommon
