// rackpilot/link/installpaths.h — the program folder, the paths derived from it and the start-up
// values of the program's version and mode flags.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

namespace ModCommon {
extern QString AppPath;        // program folder, no trailing separator
extern QString AeqPath;        // AppPath + "/AEQ"
extern qint16 TestMode;        // -1 once the hidden key pair was pressed on the start-up form
extern qint16 StartupFailed;   // -1 when the main window's start-up could not load its data
}  // namespace ModCommon

namespace ModInterproc {
extern QString HandOverPath;  // AppPath + "/Bin/bin.ini"
extern QString ToolExePath;   // AppPath + "/Bin/eqwizard"
}  // namespace ModInterproc

namespace ModVar {
extern QString SwVersion;                 // "0.1.6"
extern QString VersionSuffix;             // "?"
extern std::array<quint8, 2> SupportedFw; // 0, 0
}  // namespace ModVar

namespace ModDevice {
extern qint16 FwUpdateActive;  // -1 from start-up on
}  // namespace ModDevice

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
