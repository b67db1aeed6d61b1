// rackpilot/link/installpaths.h — module InstallPaths: the program's folders (shipped data apart
// from the user's files) and the paths derived from them.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

#include "rackpilot/link/devicetables.h"

namespace Platform {
struct AppFolders;
}

namespace InstallPaths {

// The program's folders and files, found once at start-up. The composition root owns the one
// value and hands it by const reference to the windows and file commands that read it.
struct Folders {
    QString AppPath;       // folder of the user's files and sessions, no trailing separator
    QString DataPath;      // folder of the shipped data (language table, data/)
    QString AeqPath;       // AppPath + "/AEQ"
    QString HandOverPath;  // the hand-over file for eqwizard (Bin/bin.ini)
    QString ToolExePath;   // the eqwizard program (Bin/eqwizard)
};

// What InitInstallPaths found and made.
struct Started {
    Folders Paths;
    QString Missing;  // the first folder that could not be created; empty when all exist
};

// Derives the folders, then creates every missing folder: the user
// folder (with its parents), AEQ and its six sub-folders, FIR, Preset, Project, Backup in that
// order, and the hand-over file's folder (mode 0700 when created). Stops at the first folder
// that could not be created.
Started InitInstallPaths(const Platform::AppFolders& folders);
// The portable layout in one folder: data, user files, Bin/bin.ini and Bin/eqwizard.
Started InitInstallPaths(const QString& appPath);

// Creates the folder when it does not exist (its parent must exist). True when it exists after.
bool EnsureFolder(const QString& path);

}  // namespace InstallPaths
