// rackpilot/link/installpaths.h — the program's folders (shipped data apart from the user's
// files), the paths derived from them and the start-up values of the version and mode flags.
#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

namespace ModCommon {
extern QString AppPath;       // folder of the user's files and sessions, no trailing separator
extern QString DataPath;      // folder of the shipped data (language table, data/)
extern QString AeqPath;       // AppPath + "/AEQ"
extern qint16 TestMode;       // -1 once the hidden key pair was pressed on the start-up form
extern qint16 StartupFailed;  // -1 when the main window's start-up could not load its data
}  // namespace ModCommon

namespace ModInterproc {
extern QString HandOverPath;  // the hand-over file (Platform::AppFolders::handOverFile)
extern QString ToolExePath;   // eqwizard
}  // namespace ModInterproc

namespace ModVar {
extern QString SwVersion;                  // Platform::AppVersion()
extern QString VersionSuffix;              // "?"
extern std::array<quint8, 2> SupportedFw;  // 0, 0
}  // namespace ModVar

namespace ModDevice {
extern qint16 FwUpdateActive;  // -1 from start-up on
}  // namespace ModDevice

namespace Platform {
struct AppFolders;
}

namespace ModCommon {
// Sets the folders and the derived paths, the version texts and the start-up flags, then
// creates every missing folder: the user folder (with its parents), AEQ and its six sub-folders,
// FIR, Preset, Project, Backup in that order, and the hand-over file's folder (mode 0700 when
// created). Returns the first folder that could not be created, or an empty text when all of
// them exist afterwards.
QString InitInstallPaths(const Platform::AppFolders& folders);
// The portable layout in one folder: data, user files, Bin/bin.ini and Bin/eqwizard.
QString InitInstallPaths(const QString& appPath);
}  // namespace ModCommon
