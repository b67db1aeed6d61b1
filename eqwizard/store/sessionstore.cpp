/*
 * Lists, renames and deletes session folders and the files in them, and writes a design as an .aeq
 * file. Both deletes go through SessionPath, which turns a session name into a canonical folder
 * path or an empty string, and the empty string stops the delete. The functions keep no state
 * between calls; the session list belongs to the caller. Storing builds the device block, encodes
 * it into the project, encodes the project and saves the bytes last, so an earlier failure touches
 * no file.
 */
#include "eqwizard/store/sessionstore.h"

#include <QDir>
#include <QFileInfo>

#include "platform/blockcodec.h"
#include "platform/savefile.h"

namespace SessionStore {

QString SessionsFolder(const QString& aeqFolder) { return aeqFolder + QStringLiteral("/Sessions"); }

QString ListSessions(const QString& aeqFolder, SessionList& list) {
    const QStringList names =
        QDir(SessionsFolder(aeqFolder))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    // Set ahead of the empty check, so no folders gives -1 while CurrentSession stays as it was.
    // With three folders and CurrentSession 5, the index is clamped to 2 and the third name is
    // returned.
    list.LastSessionIndex = qint32(names.size()) - 1;
    if (names.isEmpty()) {
        list.SessionNames = QStringList{QString()};
        return QStringLiteral("Add a Session");
    }
    list.SessionNames = names;
    if (list.CurrentSession > list.LastSessionIndex) list.CurrentSession = list.LastSessionIndex;
    if (list.CurrentSession < 0) list.CurrentSession = 0;
    return list.SessionNames[list.CurrentSession];
}

namespace {

// The folder path of a direct child name of AEQ/Sessions; empty when name is not one.
QString SessionPath(const QString& aeqFolder, const QString& name) {
    if (!NameIsOnePathComponent(name)) return {};
    const QString base = QDir(SessionsFolder(aeqFolder)).canonicalPath();
    const QFileInfo info(SessionsFolder(aeqFolder) + QLatin1Char('/') + name);
    // A missing Sessions folder has an empty canonical path. isDir follows a link to its target,
    // so links need their own test.
    if (base.isEmpty() || !info.isDir() || info.isSymLink()) return {};
    if (QFileInfo(info.canonicalFilePath()).absolutePath() != base) return {};
    return info.canonicalFilePath();
}

}  // namespace

// Matched case-sensitively: a "Name.AEQ" is not the "Name.aeq" every reader, store and delete
// opens, so listing it would offer a file that cannot be opened.
QStringList ListFolderFiles(const QString& folder, const QString& pattern) {
    const QString p = pattern.trimmed().isEmpty() ? QStringLiteral("*") : pattern.trimmed();
    // As a glob, "*.*" would leave out names without a dot.
    const QString glob = p == QStringLiteral("*.*") ? QStringLiteral("*") : p;
    const QStringList names = QDir(folder).entryList(
        {glob}, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::CaseSensitive,
        QDir::Name);
    QStringList out;
    // "Flat.aeq" becomes "Flat". A three-character name becomes empty; left() would return it
    // whole for a negative length.
    for (const QString& n : names.first(std::min<qsizetype>(names.size(), 32768)))
        out.append(n.left(std::max<qsizetype>(0, n.size() - 4)));
    return out;
}

QStringList ListSubFolders(const QString& path) {
    QStringList names = QDir(path).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    if (names.isEmpty()) names.append(QStringLiteral("NO DIR"));
    return names;
}

bool FileOrDirExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

qint16 RenameFileOrDir(const QString& source, const QString& target) {
    // The source is checked first, so a missing source gives 2 even when the target exists.
    if (source.isEmpty() || target.isEmpty() || !FileOrDirExists(source)) return 2;
    if (FileOrDirExists(target)) return 1;
    return QDir().rename(source, target) ? 0 : 2;
}

bool NameIsOnePathComponent(const QString& name) {
    const QString t = name.trimmed();
    if (t.isEmpty() || t == QStringLiteral(".") || t == QStringLiteral("..")) return false;
    // Scans the untrimmed name, so a tab at either end still refuses it.
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32) return false;
    return true;
}

bool TypedNameIsAllowed(const QString& name) {
    // A leading dot would make the new entry hidden in a file manager's view.
    return NameIsOnePathComponent(name) && !name.trimmed().startsWith(QLatin1Char('.'));
}

bool DeleteSession(const QString& aeqFolder, const QString& name) {
    const QString path = SessionPath(aeqFolder, name);
    if (path.isEmpty()) return false;
    QDir dir(path);
    bool ok = true;
    // remove stands left of the &&, so one failed file does not keep the rest from being tried.
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        ok = dir.remove(f) && ok;
    // rmdir takes an empty folder only: a session with a sub-folder returns false after its own
    // files are gone.
    return ok && QDir(SessionsFolder(aeqFolder)).rmdir(QFileInfo(path).fileName());
}

bool DeleteSessionFile(const QString& aeqFolder, const QString& session, const QString& name) {
    const QString path = SessionPath(aeqFolder, session);
    if (path.isEmpty() || !NameIsOnePathComponent(name)) return false;
    return QFile::remove(path + QLatin1Char('/') + name + QStringLiteral(".aeq"));
}

bool StoreAeq(const QString& path, StoreInputs in, QString* why) {
    auto fail = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    const std::vector<quint8> block =
        AeqDeviceBlock::Build(in.Model, in.When, in.CorrectionType, in.Correction);
    auto encoded = Platform::BlockCodec().Encode(block);
    if (!encoded) return fail(QStringLiteral("the correction block could not be encoded"));
    // in is the function's own copy, so the caller's project keeps its EncodedBlock.
    in.Project.EncodedBlock = std::move(*encoded);
    const auto bytes = AeqProjectFile::Encode(in.Project);
    if (!bytes) return fail(QStringLiteral("the design could not be written as a file"));
    if (!Platform::SaveWholeFile(path + QStringLiteral(".aeq"), *bytes))
        return fail(QStringLiteral("%1.aeq could not be written").arg(path));
    return true;
}

}  // namespace SessionStore
