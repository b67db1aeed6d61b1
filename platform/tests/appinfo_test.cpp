/*
 * Checks the program information that the platform layer gives: the version text, the replies to
 * the help and version options, and the icon. RunWith stands in for a command line; a value means
 * that the program should end with it, nullopt that it should go on.
 */
#include "platform/appinfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

namespace {
std::optional<int> RunWith(std::vector<std::string> args) {
    std::vector<char*> argv;
    // The pointers lead into args, which is held by value and so outlives the call.
    for (std::string& a : args) argv.push_back(a.data());
    return Platform::HandleInfoOptions(int(argv.size()), argv.data(), "rackpilot", "Test.");
}
}  // namespace

TEST(AppInfoTest, VersionComesFromTheBuild) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                    .match(Platform::AppVersion())
                    .hasMatch());
}

// Only --help and --version end the program; eqwizard's own "slot port" pair passes through.
TEST(AppInfoTest, InfoOptionsEndTheProgramOthersPass) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunWith({"rackpilot", "--version"}), 0);
    // Fetching the text also ends the capture, which has to happen before the next one starts.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "rackpilot " + Platform::AppVersion().toStdString() + "\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunWith({"rackpilot", "-h"}), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the very start, so the usage line has
    // to come first.
    EXPECT_EQ(help.rfind("Usage: rackpilot [options]\n", 0), 0u) << help;
    EXPECT_NE(help.find("--version"), std::string::npos);

    EXPECT_EQ(RunWith({"rackpilot"}), std::nullopt);
    EXPECT_EQ(RunWith({"eqwizard", "3", "40123"}), std::nullopt);
    // An unknown option is not an error here; it passes through like the others.
    EXPECT_EQ(RunWith({"rackpilot", "--unknown"}), std::nullopt);
}

TEST(AppInfoTest, IconHasPixmaps) { EXPECT_FALSE(Platform::AppIcon().pixmap(32, 32).isNull()); }
