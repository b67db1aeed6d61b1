/*
 * Works out where a program's shipped data, user files, hand-over file and eqwizard lie.
 * FindAppFolders gathers the process's surroundings into a FolderInputs, and ResolveAppFolders
 * applies the rules to that value alone plus what it finds on disk, so a test can hand it any
 * layout. Resolving creates nothing, so a returned folder may not exist yet; MakeFolderPath is the
 * separate step that creates one.
 */
#include "common/folders/appfolders.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace Platform {
namespace {

// An empty path becomes the current directory here, so callers must test for empty before
// cleaning. Dots are folded in the text only; symbolic links are not followed.
QString Clean(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }

QString Join(const QString& folder, const QString& relative) {
    return Clean(folder + QLatin1Char('/') + relative);
}

// Only the presence of a regular file counts; its contents are not read.
bool HoldsLanguageTable(const QString& folder) {
    return QFileInfo(Join(folder, QString::fromLatin1(kLanguageTableName))).isFile();
}

// A missing folder counts as not writable, since access() fails for it.
bool AccessWritable(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// The program folder of the portable layout: rackpilot's own folder, the folder above
// eqwizard's Bin.
QString PortableFolder(const FolderInputs& in) {
    if (in.program == AppProgram::RackPilot) return Clean(in.exeDir);
    // For eqwizard in /opt/rp/Bin this gives /opt/rp. The match on "Bin" is case-sensitive; from
    // any other folder eqwizard takes its own.
    return QDir(in.exeDir).dirName() == QLatin1String("Bin") ? Join(in.exeDir, QStringLiteral(".."))
                                                             : Clean(in.exeDir);
}

// <prefix> of an installed layout: rackpilot in <prefix>/bin, eqwizard in
// <prefix>/libexec/rackpilot/Bin.
QString InstallPrefix(const FolderInputs& in) {
    // /usr/bin goes up one level and /usr/libexec/rackpilot/Bin three, so both give /usr.
    return Join(in.exeDir, in.program == AppProgram::RackPilot ? QStringLiteral("..")
                                                               : QStringLiteral("../../.."));
}

}  // namespace

AppFolders ResolveAppFolders(const FolderInputs& in) {
    const auto writable = in.writable ? in.writable : AccessWritable;
    const QString portable = PortableFolder(in);
    const bool portableLayout = HoldsLanguageTable(portable);
    const QString prefix = InstallPrefix(in);
    // Without a table in the portable folder the installed path is assumed, not checked.
    const QString layoutData =
        portableLayout ? portable : Join(prefix, QStringLiteral("share/rackpilot"));
    // eqwizard names itself by its own folder, whatever the layout.
    const QString layoutTool =
        in.program == AppProgram::EqWizard
            ? Join(in.exeDir, QStringLiteral("eqwizard"))
            : (portableLayout ? Join(portable, QStringLiteral("Bin/eqwizard"))
                              : Join(prefix, QStringLiteral("libexec/rackpilot/Bin/eqwizard")));

    AppFolders out;
    out.toolExe = layoutTool;
    // This branch comes before the writability test, so a set home wins even over a writable
    // portable folder.
    if (!in.home.isEmpty()) {
        const QString home = Clean(in.home);
        out.dataFolder = HoldsLanguageTable(home) ? home : layoutData;
        out.userFolder = home;
        out.handOverFile = Join(home, QStringLiteral("Bin/bin.ini"));
        const QString homeTool = Join(home, QStringLiteral("Bin/eqwizard"));
        // Only rackpilot looks for a tool in the home; eqwizard keeps reporting its own path.
        if (in.program == AppProgram::RackPilot && QFileInfo(homeTool).isFile())
            out.toolExe = homeTool;
        return out;
    }
    out.dataFolder = layoutData;
    // writable is asked only about a folder already known to hold the language table.
    if (portableLayout && writable(portable)) {
        out.userFolder = portable;
        out.handOverFile = Join(portable, QStringLiteral("Bin/bin.ini"));
        return out;
    }
    out.userFolder = Clean(in.userDataDir);
    out.handOverFile = in.runtimeDir.isEmpty()
                           ? Join(out.userFolder, QStringLiteral("Bin/bin.ini"))
                           : Join(in.runtimeDir, QStringLiteral("rackpilot/bin.ini"));
    return out;
}

FolderInputs FolderInputsFromSystem(AppProgram program) {
    FolderInputs in;
    in.program = program;
    in.home = qEnvironmentVariable("RACKPILOT_HOME");
    // applicationDirPath needs the application object to exist already.
    in.exeDir = QCoreApplication::applicationDirPath();
    // rackpilot's AppDataLocation, spelt out so that eqwizard finds the same folder.
    in.userDataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/rackpilot");
    in.runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return in;
}

AppFolders FindAppFolders(AppProgram program) {
    return ResolveAppFolders(FolderInputsFromSystem(program));
}

bool MakeFolderPath(const QString& folder, bool privateMode) {
    const QString target = Clean(folder);
    QStringList missing;
    // Climbs to the nearest existing ancestor, prepending so that parents come first: with /run
    // present, /run/a/b gives /run/a, then /run/a/b.
    for (QString f = target; !QFileInfo::exists(f); f = QFileInfo(f).path()) {
        missing.prepend(f);
        if (QFileInfo(f).path() == f) break;  // the root
    }
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const QString& f : missing) {
        // mkdir also fails when another process has just made the folder; the isDir test below
        // accepts that case. Folders that already existed keep their mode.
        const bool made = privateMode ? QDir().mkdir(f, mode) : QDir().mkdir(f);
        if (!made && !QFileInfo(f).isDir()) return false;
    }
    // Also catches a target that exists as a plain file, for which nothing was missing.
    return QFileInfo(target).isDir();
}

}  // namespace Platform
