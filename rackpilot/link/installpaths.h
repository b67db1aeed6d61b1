// rackpilot/link/installpaths.h — the program folder, the paths derived from it and the start-up
// values of the program's version and mode flags (the values live in their modules' headers).
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modinterproc.h"
#include "rackpilot/link/modvar.h"

namespace ModCommon {
// The program folder: RACKPILOT_HOME when set and not empty, else the folder of the running
// executable.
QString ProgramFolder();

// Sets AppPath and the derived paths from appPath, the version texts and the start-up flags,
// then creates every missing data folder (AEQ and its six sub-folders, FIR, Preset, Project,
// Backup) in that order. Returns the first folder that could not be created, or an empty text
// when all of them exist afterwards.
QString InitInstallPaths(const QString& appPath);
}  // namespace ModCommon
