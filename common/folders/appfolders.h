// common/folders/appfolders.h — where both programs find their shipped data, the user's files, the
// hand-over file and eqwizard, in the portable layout, under RACKPILOT_HOME and when installed.
#pragma once
#include <QString>
#include <functional>

namespace Platform {

enum class AppProgram { RackPilot, EqWizard };

// The shipped language table; a folder holding it is a data folder.
inline constexpr char kLanguageTableName[] = "RackLanguages.ini";

// What the folder rules look at. FolderInputsFromSystem fills it for the running process.
struct FolderInputs {
    AppProgram program = AppProgram::RackPilot;
    QString home;         // RACKPILOT_HOME; empty when unset
    QString exeDir;       // folder of the running executable
    QString userDataDir;  // the user's data folder for rackpilot (~/.local/share/rackpilot)
    QString runtimeDir;   // the user's runtime folder; may be empty
    // True when the program may create files in the folder; by default access(W_OK).
    std::function<bool(const QString& folder)> writable;
};

struct AppFolders {
    QString dataFolder;    // language tables and data/ (read only)
    QString userFolder;    // AEQ/..., FIR, IR, Preset, Project, Backup, TS and the session files
    QString handOverFile;  // the bin.ini that rackpilot writes and eqwizard reads
    QString toolExe;       // eqwizard
};

// The rules, checked against the file system (which folder holds the language table):
// - RACKPILOT_HOME set: user folder and Bin/bin.ini there; the data folder too when it holds the
//   language table, else the data folder of the executable's layout.
// - the executable's layout is portable (rackpilot's folder, or the folder above eqwizard's Bin,
//   holds the language table) and writable: everything in that folder, hand-over in Bin/.
// - otherwise (installed, or a read-only portable copy): data in the portable folder or in
//   <prefix>/share/rackpilot, user files in userDataDir, hand-over file
//   <runtimeDir>/rackpilot/bin.ini (<userFolder>/Bin/bin.ini without a runtime folder).
// eqwizard is <portable folder>/Bin/eqwizard or <prefix>/libexec/rackpilot/Bin/eqwizard; a
// RACKPILOT_HOME that holds Bin/eqwizard supplies it instead. Paths are absolute and clean.
AppFolders ResolveAppFolders(const FolderInputs& in);

// The inputs of the running process: RACKPILOT_HOME, the executable's folder, the user's data
// and runtime folders.
FolderInputs FolderInputsFromSystem(AppProgram program);

// ResolveAppFolders(FolderInputsFromSystem(program)).
AppFolders FindAppFolders(AppProgram program);

// Creates folder and its missing parents; mode 0700 for the ones it creates when privateMode.
// True when the folder exists afterwards.
bool MakeFolderPath(const QString& folder, bool privateMode);

}  // namespace Platform
