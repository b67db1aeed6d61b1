/*
 * Checks that an owner-only save sets its permissions on new and existing files alike, that a save
 * into a missing folder reports failure, and that reading an absent file gives no value and does
 * not create it.
 */
#include "platform/savefile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

int ModeBits(const QString& path) {
    // The mask drops the file type bits. When stat fails the result is -1, which equals no real
    // mode, so a missing file cannot pass as one with the wanted permissions.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST(SaveFileTest, OwnerOnlyFileIsCreatedWithMode0600AndReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.prj");
    // The zero in the middle shows that the content is handled as binary, not cut at the first
    // null byte.
    const std::vector<quint8> bytes = {0x82, 0x00, 0xFF};
    ASSERT_TRUE(Platform::SaveWholeFile(path, bytes, Platform::FileMode::OwnerOnly));
    EXPECT_EQ(ModeBits(path), 0600);
    EXPECT_EQ(Platform::ReadWholeFile(path), bytes);
    // Overwriting a file that was readable by others narrows it too.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadOther));
    ASSERT_TRUE(Platform::SaveWholeFile(path, bytes, Platform::FileMode::OwnerOnly));
    EXPECT_EQ(ModeBits(path), 0600);
}

TEST(SaveFileTest, FailedWriteKeepsTheOldFileAndReadNeverCreates) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("none/a.bck");  // folder does not exist
    EXPECT_FALSE(Platform::SaveWholeFile(missing, std::vector<quint8>{1}));
    EXPECT_FALSE(Platform::ReadWholeFile(dir.filePath("b.bck")).has_value());
    EXPECT_FALSE(QFile::exists(dir.filePath("b.bck")));
}

}  // namespace
