/*
 * Derives the program's paths from the given folders and creates the folders the user's files
 * need. All paths are filled in before the first folder is made, so a result with Missing set
 * still carries the complete set.
 */
#include "rackpilot/link/installpaths.h"

#include <QDir>
#include <QFileInfo>

#include "common/folders/appfolders.h"
#include "platform/appinfo.h"

namespace InstallPaths {

bool EnsureFolder(const QString& path) {
    QDir dir(path);
    // mkdir fails on a folder that already exists and makes no parents, hence the test first and
    // the need for an existing parent.
    return dir.exists() || QDir().mkdir(path);
}

Started InitInstallPaths(const Platform::AppFolders& folders) {
    Started s;
    Folders& f = s.Paths;
    // cleanPath drops a trailing separator, so "/home/u/rack/" gives "/home/u/rack/AEQ" without a
    // double slash.
    f.AppPath = QDir::cleanPath(folders.userFolder);
    f.DataPath = QDir::cleanPath(folders.dataFolder);
    f.AeqPath = f.AppPath + QStringLiteral("/AEQ");
    f.HandOverPath = folders.handOverFile;
    f.ToolExePath = folders.toolExe;
    if (!Platform::MakeFolderPath(f.AppPath, false)) {
        s.Missing = f.AppPath;
        return s;
    }

    // Order matters: AeqPath must precede its sub-folders because EnsureFolder creates one level
    // only.
    const QString userFolders[] = {f.AeqPath,
                                   f.AeqPath + QStringLiteral("/Sessions"),
                                   f.AeqPath + QStringLiteral("/Tmp"),
                                   f.AeqPath + QStringLiteral("/Target"),
                                   f.AeqPath + QStringLiteral("/Post Target"),
                                   f.AeqPath + QStringLiteral("/Project"),
                                   f.AppPath + QStringLiteral("/FIR"),
                                   f.AppPath + QStringLiteral("/Preset"),
                                   f.AppPath + QStringLiteral("/Project"),
                                   f.AppPath + QStringLiteral("/Backup")};
    for (const QString& folder : userFolders)
        if (!EnsureFolder(folder)) {
            s.Missing = folder;
            return s;
        }
    const QString handOverFolder = QFileInfo(f.HandOverPath).path();
    // This is the last step, so a failure only needs recording before the common return.
    if (!Platform::MakeFolderPath(handOverFolder, true)) s.Missing = handOverFolder;
    return s;
}

Started InitInstallPaths(const QString& appPath) {
    const QString folder = QDir::cleanPath(appPath);
    // User and data folder are the same here, so both leading fields get folder.
    return InitInstallPaths(Platform::AppFolders{folder, folder,
                                                 folder + QStringLiteral("/Bin/bin.ini"),
                                                 folder + QStringLiteral("/Bin/eqwizard")});
}

}  // namespace InstallPaths
