// Shared main of every test binary: headless Qt, one QApplication, recording dialog answerers
// (no test ever blocks on a dialog), then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/testsupport/testdialogs.h"

namespace {
Platform::RecordingMessageBox g_messageBoxes;
Platform::RecordingFileDialog g_fileDialogs;

// Each test starts with no recorded dialogs and no queued answers.
class ClearDialogs : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        g_messageBoxes.Clear();
        g_fileDialogs.Clear();
    }
};
}  // namespace

namespace TestSupport {
Platform::RecordingMessageBox& MessageBoxes() { return g_messageBoxes; }
Platform::RecordingFileDialog& FileDialogs() { return g_fileDialogs; }
}  // namespace TestSupport

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Platform::SetMessageBoxService(&g_messageBoxes);
    Platform::SetFileDialogService(&g_fileDialogs);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ClearDialogs);
    return RUN_ALL_TESTS();
}
