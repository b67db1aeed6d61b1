/*
 * Runs the folder rules and MakeFolderPath against real folders in a temporary tree. The
 * table-driven test resolves each layout twice, as rackpilot and then as eqwizard of the same
 * installation, and requires the two to agree on data, user files and hand-over file. Which
 * folders hold a language table is read from disk, while writability comes from a stub.
 */
#include "common/folders/appfolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Both layouts side by side: a portable copy of the build's program folder and an installed
// prefix, plus two RACKPILOT_HOME candidates, the user's data folder and a runtime folder.
class AppFoldersTest : public testing::Test {
protected:
    // Folders come first, because opening a file does not create its parents. xdg/rackpilot is
    // left out on purpose of the tree: the resolver must name the user folder without needing it
    // to exist.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* f : {"port/Bin", "usr/bin", "usr/share/rackpilot/data",
                              "usr/libexec/rackpilot/Bin", "homedata/Bin", "homeempty", "run"})
            ASSERT_TRUE(QDir(root.path()).mkpath(f));
        for (const char* f : {"port/RackLanguages.ini", "usr/share/rackpilot/RackLanguages.ini",
                              "homedata/RackLanguages.ini", "homedata/Bin/eqwizard"}) {
            // Opening for writing creates an empty file, which is enough since the rules only look
            // for its presence. It is closed at the end of each pass.
            QFile file(P(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // An empty argument gives an empty string and not the root, so "" in a case really means an
    // unset home or no runtime folder.
    QString P(const char* relative) const {
        return *relative ? root.path() + QLatin1Char('/') + QLatin1String(relative) : QString();
    }
    // Deletes the tree when the fixture goes, so each test starts from a fresh one.
    QTemporaryDir root;
};

TEST_F(AppFoldersTest, EnvironmentLayoutAndWritabilityDecideTheFolders) {
    struct Case {
        const char* name;
        const char* home;         // RACKPILOT_HOME, "" = unset
        const char* rackpilotAt;  // folder of rackpilot
        const char* eqwizardAt;   // folder of eqwizard in the same layout
        bool writable;            // the portable folder accepts new files
        const char* runtime;      // "" = no runtime folder
        const char *data, *user, *handOver, *tool;
    };
    // The installed layout appears with the flag both true and false to show that writability
    // matters only for a portable folder. homeempty has no language table, so its cases take data
    // from the layout but still keep user files in the home; homedata supplies data and tool as
    // well.
    const Case kCases[] = {
        {"portable", "", "port", "port/Bin", true, "run", "port", "port", "port/Bin/bin.ini",
         "port/Bin/eqwizard"},
        {"read-only portable copy", "", "port", "port/Bin", false, "run", "port", "xdg/rackpilot",
         "run/rackpilot/bin.ini", "port/Bin/eqwizard"},
        {"installed", "", "usr/bin", "usr/libexec/rackpilot/Bin", true, "run",
         "usr/share/rackpilot", "xdg/rackpilot", "run/rackpilot/bin.ini",
         "usr/libexec/rackpilot/Bin/eqwizard"},
        {"installed, read-only", "", "usr/bin", "usr/libexec/rackpilot/Bin", false, "run",
         "usr/share/rackpilot", "xdg/rackpilot", "run/rackpilot/bin.ini",
         "usr/libexec/rackpilot/Bin/eqwizard"},
        {"installed, no runtime folder", "", "usr/bin", "usr/libexec/rackpilot/Bin", false, "",
         "usr/share/rackpilot", "xdg/rackpilot", "xdg/rackpilot/Bin/bin.ini",
         "usr/libexec/rackpilot/Bin/eqwizard"},
        {"installed, empty home", "homeempty", "usr/bin", "usr/libexec/rackpilot/Bin", false, "run",
         "usr/share/rackpilot", "homeempty", "homeempty/Bin/bin.ini",
         "usr/libexec/rackpilot/Bin/eqwizard"},
        {"installed, home with data and tool", "homedata", "usr/bin", "usr/libexec/rackpilot/Bin",
         false, "run", "homedata", "homedata", "homedata/Bin/bin.ini", "homedata/Bin/eqwizard"},
        {"portable, empty home", "homeempty", "port", "port/Bin", true, "run", "port", "homeempty",
         "homeempty/Bin/bin.ini", "port/Bin/eqwizard"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Platform::FolderInputs in;
        in.home = P(c.home);
        in.userDataDir = P("xdg/rackpilot");
        in.runtimeDir = P(c.runtime);
        // Stands in for access(), whose answer would depend on the account running the test; root,
        // for one, may write to a read-only folder.
        in.writable = [&](const QString&) { return c.writable; };
        in.program = Platform::AppProgram::RackPilot;
        in.exeDir = P(c.rackpilotAt);
        const Platform::AppFolders rp = Platform::ResolveAppFolders(in);
        EXPECT_EQ(rp.dataFolder, P(c.data));
        EXPECT_EQ(rp.userFolder, P(c.user));
        EXPECT_EQ(rp.handOverFile, P(c.handOver));
        EXPECT_EQ(rp.toolExe, P(c.tool));

        // eqwizard, started from that rackpilot, finds the same data, files and hand-over.
        in.program = Platform::AppProgram::EqWizard;
        // Only the program and its folder change; home, user data, runtime folder and the stub
        // stay as they were for rackpilot.
        in.exeDir = P(c.eqwizardAt);
        const Platform::AppFolders eq = Platform::ResolveAppFolders(in);
        EXPECT_EQ(eq.userFolder, rp.userFolder);
        EXPECT_EQ(eq.handOverFile, rp.handOverFile);
        EXPECT_EQ(eq.dataFolder, rp.dataFolder);
        // Compared with eqwizard's own folder and not with rp.toolExe, because the two differ when
        // the home supplies a tool: rackpilot then names homedata/Bin/eqwizard.
        EXPECT_EQ(eq.toolExe, P(c.eqwizardAt) + QStringLiteral("/eqwizard"));
    }
}

TEST_F(AppFoldersTest, MakeFolderPathCreatesParentsPrivateWhenAsked) {
    // SetUp made run, so this call has to create both a and b.
    ASSERT_TRUE(Platform::MakeFolderPath(P("run/a/b"), true));
    for (const char* f : {"run/a", "run/a/b"}) {
        const QFile::Permissions p = QFileInfo(P(f)).permissions();
        EXPECT_TRUE(p.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) << f;
        // In QFile's permission flags the lowest hex digit is for others and the next for the
        // group, so 0x0077 covers both.
        EXPECT_EQ(int(p) & 0x0077, 0) << f;  // nothing for group and others
    }
    EXPECT_TRUE(Platform::MakeFolderPath(P("run/a/b"), true));  // exists already
    QFile blocker(P("run/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The climb stops at run/file because it exists; mkdir below a plain file then fails and c is
    // no folder, hence false.
    EXPECT_FALSE(Platform::MakeFolderPath(P("run/file/c"), false));
}

}  // namespace
