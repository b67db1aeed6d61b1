/*
 * Checks that EnsureFolder makes a missing folder under an existing parent, accepts one already
 * there, and returns false, creating nothing, when the parent itself is missing.
 */
#include "rackpilot/link/installpaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace InstallPaths;

TEST(InstallPathsTest, EnsureFolderCreatesOnlyUnderAnExistingParent) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.filePath("AEQ");
    EXPECT_TRUE(EnsureFolder(folder));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(EnsureFolder(folder));  // already there
    EXPECT_FALSE(EnsureFolder(tmp.filePath("missing/Sessions")));
    EXPECT_FALSE(QDir(tmp.filePath("missing")).exists());
}
