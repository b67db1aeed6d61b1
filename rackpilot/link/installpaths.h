// rackpilot/link/installpaths.h — module InstallPaths: the program's folders (shipped data apart
// from the user's files), the paths derived from them and the start-up values of the version
// texts.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/handover.h"

namespace Platform {
struct AppFolders;
}

namespace InstallPaths {

// Set by InitInstallPaths.
extern QString AppPath;   // folder of the user's files and sessions, no trailing separator
extern QString DataPath;  // folder of the shipped data (language table, data/)
extern QString AeqPath;   // AppPath + "/AEQ"
extern QString LastPath;  // last used folder; default AppPath + "/Preset/"

// The four paths empty again.
void ResetState();

// Sets the folders and the derived paths and the version texts, then
// creates every missing folder: the user folder (with its parents), AEQ and its six sub-folders,
// FIR, Preset, Project, Backup in that order, and the hand-over file's folder (mode 0700 when
// created). Returns the first folder that could not be created, or an empty text when all of
// them exist afterwards.
QString InitInstallPaths(const Platform::AppFolders& folders);
// The portable layout in one folder: data, user files, Bin/bin.ini and Bin/eqwizard.
QString InitInstallPaths(const QString& appPath);

// Creates the folder when it does not exist (its parent must exist). True when it exists after.
bool EnsureFolder(const QString& path);

}  // namespace InstallPaths
