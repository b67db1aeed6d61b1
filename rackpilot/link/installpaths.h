// rackpilot/link/installpaths.h — the program's folders (shipped data apart from the user's
// files), the paths derived from them and the start-up values of the version and mode flags.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

#include "rackpilot/link/commonhelpers.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/handover.h"

namespace Platform {
struct AppFolders;
}

namespace CommonHelpers {
// Sets the folders and the derived paths, the version texts and the start-up flags, then
// creates every missing folder: the user folder (with its parents), AEQ and its six sub-folders,
// FIR, Preset, Project, Backup in that order, and the hand-over file's folder (mode 0700 when
// created). Returns the first folder that could not be created, or an empty text when all of
// them exist afterwards.
QString InitInstallPaths(const Platform::AppFolders& folders);
// The portable layout in one folder: data, user files, Bin/bin.ini and Bin/eqwizard.
QString InitInstallPaths(const QString& appPath);
}  // namespace CommonHelpers
