// eqwizard/store/sessionstore.h — module SessionStore: the session folders under AEQ/Sessions,
// the file lists of a folder, the stored-AEQ store, and the folder helpers (sub-folders, rename,
// existence, the delete of a session or a stored file).
//
// Every name a user types (session, file, project) must be one path component (NameIsOne-
// PathComponent); the helpers that delete check that what they remove lies directly below
// AEQ/Sessions.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

#include "eqwizard/store/aeqdeviceblock.h"
#include "eqwizard/store/aeqprojectfile.h"

// The session folders listed and the current session. One owner (the wizard window) hands it
// to the session box, the session panel, the name entry, the listen page's auto-save and file
// information, and the state files. It starts with no session listed and session 0 current.
struct SessionList {
    QStringList SessionNames{QString()};  // 0..LastSessionIndex; one empty entry without sessions
    qint32 LastSessionIndex = -1;         // -1 without sessions
    qint32 CurrentSession = 0;            // index into SessionNames
    QString CurrentSessionName;  // kept in extra.tmp; empty for "Add a Session"
    // The name at CurrentSession ("" without sessions).
    QString Current() const { return SessionNames.value(CurrentSession); }
};

namespace SessionStore {

// aeqFolder + "/Sessions" (aeqFolder: ToolContext::AeqFolder, as for every function below that
// takes it).
QString SessionsFolder(const QString& aeqFolder);

// Re-reads the session folders into list's SessionNames / LastSessionIndex (sorted by name) and
// clamps its CurrentSession to LastSessionIndex. Returns the caption of the session combo: the
// current session's name, or "Add a Session" when there is none.
QString ListSessions(const QString& aeqFolder, SessionList& list);

// Names (without their last four characters) of the plain files of folder matching pattern
// (empty: every file), sorted, at most 32768; empty when none matched.
QStringList ListFolderFiles(const QString& folder, const QString& pattern);

// Names of the sub-folders of path; one entry "NO DIR" when there is none.
QStringList ListSubFolders(const QString& path);

// 0 renamed, 1 target exists, 2 refused (an empty name, a missing source, a failed rename).
qint16 RenameFileOrDir(const QString& source, const QString& target);

bool FileOrDirExists(const QString& path);

// True when name is usable as one file or folder name: not empty after trimming, not "." or
// "..", and without "/", "\" or a control character. Hidden entries (a leading dot) made by
// other means are listed and reached like the others.
bool NameIsOnePathComponent(const QString& name);
// A name the user types for a new or renamed session or file: one path component that does
// not start with a dot.
bool TypedNameIsAllowed(const QString& name);

// Deletes the session folder named name with its own files; refused (false) unless name is
// one path component naming a folder directly below AEQ/Sessions. Sub-folders are not
// followed.
bool DeleteSession(const QString& aeqFolder, const QString& name);
// Deletes file name + ".aeq" of a session; false when refused or it could not be removed.
bool DeleteSessionFile(const QString& aeqFolder, const QString& session, const QString& name);

// What a store writes besides the block: the project of the current design. The engine's
// correction feeds the block.
struct StoreInputs {
    quint8 Model = 0;
    QDateTime When;
    qint32 CorrectionType = 0;
    AeqDeviceBlock::Correction Correction;
    AeqProjectFile::AeqProject Project;  // EncodedBlock is filled here
};

// Builds and encodes the device block and writes path + ".aeq" whole (a failed write keeps the
// file that was there). False with why set for a block or file that could not be made or
// written.
bool StoreAeq(const QString& path, StoreInputs inputs, QString* why = nullptr);

}  // namespace SessionStore
