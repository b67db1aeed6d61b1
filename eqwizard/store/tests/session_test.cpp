// The session folders: listing with and without sessions, the file lists, the rename rules,
// and names that would reach outside AEQ refused with nothing written or deleted there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "eqwizard/store/sessionstore.h"

namespace {

// GoogleTest builds a new fixture object for each test, so the temporary folder, the paths and the
// session list start afresh and no test sees another's folders. QTemporaryDir removes the tree
// when the fixture is destroyed.
class SessionTest : public testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on paths
        // below an invalid folder.
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Sessions"));
        aeq = home.filePath("AEQ");
    }
    // The file is closed when f goes out of scope, so it is on disk once the call returns. A
    // failed ASSERT here leaves only this helper, not the calling test.
    static void Touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Builds a path and creates nothing; without an argument it is the Sessions folder itself,
    // with no trailing slash.
    QString Sessions(const QString& rest = {}) const {
        return home.filePath("AEQ/Sessions") + (rest.isEmpty() ? QString() : "/" + rest);
    }
    QTemporaryDir home;
    QString aeq;           // the AEQ folder the store works in
    SessionList sessions;  // the list the window would own
};

TEST_F(SessionTest, ListingWithoutAndWithSessions) {
    EXPECT_EQ(SessionStore::ListSessions(aeq, sessions), QStringLiteral("Add a Session"));
    EXPECT_EQ(sessions.LastSessionIndex, -1);
    // The empty list still holds one empty name, so LastSessionIndex of -1, not the list's size,
    // tells that there is no session.
    EXPECT_EQ(sessions.SessionNames, QStringList{QString()});

    for (const char* s : {"Hall", "Club", "Stage"}) ASSERT_TRUE(QDir(Sessions()).mkdir(s));
    // Index 5 is past the three folders. "Stage" at index 2 is last by name, and it was also
    // created last.
    sessions.CurrentSession = 5;
    // Clamped to the last.
    EXPECT_EQ(SessionStore::ListSessions(aeq, sessions), QStringLiteral("Stage"));
    EXPECT_EQ(sessions.LastSessionIndex, 2);
    EXPECT_EQ(sessions.CurrentSession, 2);

    Touch(Sessions("Hall/front.aeq"));
    Touch(Sessions("Hall/rear.aeq"));
    Touch(Sessions("Hall/notes.txt"));
    EXPECT_EQ(SessionStore::ListFolderFiles(Sessions("Hall"), "*.aeq"),
              (QStringList{"front", "rear"}));
    EXPECT_TRUE(SessionStore::ListFolderFiles(Sessions("Club"), "*.aeq").isEmpty());
    // Without sub-folders the result is a one-entry placeholder, whereas the file list above is
    // truly empty.
    EXPECT_EQ(SessionStore::ListSubFolders(Sessions("Club")), QStringList{"NO DIR"});
}

TEST_F(SessionTest, RenameRules) {
    ASSERT_TRUE(QDir(Sessions()).mkdir("A"));
    ASSERT_TRUE(QDir(Sessions()).mkdir("B"));
    // Code 1 means the target exists, and A must survive this refusal because the last rename
    // moves it. Code 2 is a missing or empty source, 0 success.
    EXPECT_EQ(SessionStore::RenameFileOrDir(Sessions("A"), Sessions("B")), 1);
    EXPECT_EQ(SessionStore::RenameFileOrDir(Sessions("none"), Sessions("C")), 2);
    EXPECT_EQ(SessionStore::RenameFileOrDir(QString(), Sessions("C")), 2);
    EXPECT_EQ(SessionStore::RenameFileOrDir(Sessions("A"), Sessions("C")), 0);
    EXPECT_TRUE(QFileInfo(Sessions("C")).isDir());
}

TEST_F(SessionTest, NamesOutsideTheSessionsFolderAreRefused) {
    ASSERT_TRUE(QDir(Sessions()).mkdir("Keep"));
    Touch(Sessions("Keep/a.aeq"));
    // This folder lies beside AEQ: from Sessions, "../../x" leads to it, while ".." leads to AEQ
    // and its top.aeq.
    ASSERT_TRUE(QDir(home.path()).mkpath("x"));
    Touch(home.filePath("x/victim.aeq"));
    Touch(home.filePath("AEQ/top.aeq"));
    for (const char* name : {"../x", "a/b", "..", ".", "", "  ", "a\\b", "../../x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SessionStore::NameIsOnePathComponent(name));
        EXPECT_FALSE(SessionStore::DeleteSession(aeq, name));
        EXPECT_FALSE(SessionStore::DeleteSessionFile(aeq, name, "victim"));
        // The same bad names are tried as the file part, with a session that does exist.
        EXPECT_FALSE(SessionStore::DeleteSessionFile(aeq, "Keep", name));
    }
    // A false result alone would not show that nothing was deleted, so the files themselves are
    // checked.
    EXPECT_TRUE(QFile::exists(home.filePath("x/victim.aeq")));
    EXPECT_TRUE(QFile::exists(home.filePath("AEQ/top.aeq")));
    EXPECT_TRUE(QFile::exists(Sessions("Keep/a.aeq")));

    // A session with a sub-folder keeps what is not its own file; a plain one goes whole.
    ASSERT_TRUE(QDir(Sessions()).mkpath("Nested/inner"));
    Touch(Sessions("Nested/inner/deep.aeq"));
    EXPECT_FALSE(SessionStore::DeleteSession(aeq, "Nested"));
    EXPECT_TRUE(QFile::exists(Sessions("Nested/inner/deep.aeq")));
    EXPECT_TRUE(SessionStore::DeleteSession(aeq, "Keep"));
    EXPECT_FALSE(QFileInfo::exists(Sessions("Keep")));
    // A blank inside a name is accepted; the loop above refuses names made only of blanks.
    EXPECT_TRUE(SessionStore::NameIsOnePathComponent("Session 2"));
}

// A typed name never makes a hidden entry; one made elsewhere is listed, not lost.
TEST_F(SessionTest, LeadingDotNamesAreRefusedWhenTypedAndListedWhenFound) {
    // " .x" shows that a blank before the dot does not get the name through.
    for (const char* name : {".s", ".hidden", " .x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SessionStore::TypedNameIsAllowed(name));
    }
    EXPECT_TRUE(SessionStore::TypedNameIsAllowed("s.1"));
    ASSERT_TRUE(QDir(Sessions()).mkdir(".old"));
    ASSERT_TRUE(QDir(Sessions()).mkdir("Show"));
    Touch(Sessions(".old/.take.aeq"));
    SessionStore::ListSessions(aeq, sessions);
    EXPECT_EQ(sessions.SessionNames, (QStringList{".old", "Show"}));
    // This check accepts the leading dot that TypedNameIsAllowed refuses, so a hidden session
    // found on disk can still be deleted.
    EXPECT_TRUE(SessionStore::NameIsOnePathComponent(".old"));
    EXPECT_TRUE(SessionStore::DeleteSessionFile(aeq, ".old", ".take"));
    EXPECT_TRUE(SessionStore::DeleteSession(aeq, ".old"));
}

}  // namespace
