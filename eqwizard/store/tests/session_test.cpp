// The session folders: listing with and without sessions, the file lists, the rename rules,
// and names that would reach outside AEQ refused with nothing written or deleted there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "eqwizard/shell/modcommon.h"
#include "eqwizard/store/modaeqsession.h"

namespace {

class SessionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Sessions"));
        eqwizard::ModCommon::AeqFolder = home.filePath("AEQ");
        ModAEQSession::ResetSessionState();
    }
    void TearDown() override {
        eqwizard::ModCommon::ResetState();
        ModAEQSession::ResetSessionState();
    }
    static void Touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QString Sessions(const QString& rest = {}) const {
        return home.filePath("AEQ/Sessions") + (rest.isEmpty() ? QString() : "/" + rest);
    }
    QTemporaryDir home;
};

TEST_F(SessionTest, ListingWithoutAndWithSessions) {
    EXPECT_EQ(ModAEQSession::ListSessions(), QStringLiteral("Add a Session"));
    EXPECT_EQ(ModAEQSession::LastSessionIndex, -1);
    EXPECT_EQ(ModAEQSession::SessionNames, QStringList{QString()});

    for (const char* s : {"Hall", "Club", "Stage"}) ASSERT_TRUE(QDir(Sessions()).mkdir(s));
    ModAEQSession::CurrentSession = 5;
    EXPECT_EQ(ModAEQSession::ListSessions(), QStringLiteral("Stage"));  // clamped to the last
    EXPECT_EQ(ModAEQSession::LastSessionIndex, 2);
    EXPECT_EQ(ModAEQSession::CurrentSession, 2);

    Touch(Sessions("Hall/front.aeq"));
    Touch(Sessions("Hall/rear.aeq"));
    Touch(Sessions("Hall/notes.txt"));
    EXPECT_EQ(ModAEQSession::ListSessionFiles(Sessions("Hall"), "*.aeq"), 1);
    EXPECT_EQ(ModAEQSession::SessionFileList, (QStringList{"front", "rear"}));
    EXPECT_EQ(ModAEQSession::ListSessionFiles(Sessions("Club"), "*.aeq"), -1);
    EXPECT_EQ(ModAEQSession::SessionFileList.size(), 2);  // kept
    EXPECT_EQ(ModAEQSession::ListSubFolders(Sessions("Club")), QStringList{"NO DIR"});
}

TEST_F(SessionTest, RenameRules) {
    ASSERT_TRUE(QDir(Sessions()).mkdir("A"));
    ASSERT_TRUE(QDir(Sessions()).mkdir("B"));
    EXPECT_EQ(ModAEQSession::RenameFileOrDir(Sessions("A"), Sessions("B")), 1);
    EXPECT_EQ(ModAEQSession::RenameFileOrDir(Sessions("none"), Sessions("C")), 2);
    EXPECT_EQ(ModAEQSession::RenameFileOrDir(QString(), Sessions("C")), 2);
    EXPECT_EQ(ModAEQSession::RenameFileOrDir(Sessions("A"), Sessions("C")), 0);
    EXPECT_TRUE(QFileInfo(Sessions("C")).isDir());
}

TEST_F(SessionTest, NamesOutsideTheSessionsFolderAreRefused) {
    ASSERT_TRUE(QDir(Sessions()).mkdir("Keep"));
    Touch(Sessions("Keep/a.aeq"));
    ASSERT_TRUE(QDir(home.path()).mkpath("x"));
    Touch(home.filePath("x/victim.aeq"));
    Touch(home.filePath("AEQ/top.aeq"));
    for (const char* name : {"../x", "a/b", "..", ".", "", "  ", "a\\b", "../../x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ModAEQSession::NameIsOnePathComponent(name));
        EXPECT_FALSE(ModAEQSession::DeleteSession(name));
        EXPECT_FALSE(ModAEQSession::DeleteSessionFile(name, "victim"));
        EXPECT_FALSE(ModAEQSession::DeleteSessionFile("Keep", name));
    }
    EXPECT_TRUE(QFile::exists(home.filePath("x/victim.aeq")));
    EXPECT_TRUE(QFile::exists(home.filePath("AEQ/top.aeq")));
    EXPECT_TRUE(QFile::exists(Sessions("Keep/a.aeq")));

    // A session with a sub-folder keeps what is not its own file; a plain one goes whole.
    ASSERT_TRUE(QDir(Sessions()).mkpath("Nested/inner"));
    Touch(Sessions("Nested/inner/deep.aeq"));
    EXPECT_FALSE(ModAEQSession::DeleteSession("Nested"));
    EXPECT_TRUE(QFile::exists(Sessions("Nested/inner/deep.aeq")));
    EXPECT_TRUE(ModAEQSession::DeleteSession("Keep"));
    EXPECT_FALSE(QFileInfo::exists(Sessions("Keep")));
    EXPECT_TRUE(ModAEQSession::NameIsOnePathComponent("Session 2"));
}

// A typed name never makes a hidden entry; one made elsewhere is listed, not lost.
TEST_F(SessionTest, LeadingDotNamesAreRefusedWhenTypedAndListedWhenFound) {
    for (const char* name : {".s", ".hidden", " .x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ModAEQSession::TypedNameIsAllowed(name));
    }
    EXPECT_TRUE(ModAEQSession::TypedNameIsAllowed("s.1"));
    ASSERT_TRUE(QDir(Sessions()).mkdir(".old"));
    ASSERT_TRUE(QDir(Sessions()).mkdir("Show"));
    Touch(Sessions(".old/.take.aeq"));
    ModAEQSession::ListSessions();
    EXPECT_EQ(ModAEQSession::SessionNames, (QStringList{".old", "Show"}));
    EXPECT_TRUE(ModAEQSession::NameIsOnePathComponent(".old"));
    EXPECT_TRUE(ModAEQSession::DeleteSessionFile(".old", ".take"));
    EXPECT_TRUE(ModAEQSession::DeleteSession(".old"));
}

}  // namespace
