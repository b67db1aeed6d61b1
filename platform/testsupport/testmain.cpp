// Shared main of every test binary: headless Qt, one QApplication, recording dialog answerers
// (no test ever blocks on a dialog), then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSaveFile>
#include <QRegularExpression>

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
// The offscreen screen a user of the program would have: 1366x768 unless TEST_SCREEN says
// WxH. Written as the offscreen platform's configuration file; a real display (xcb under Xvfb)
// keeps its own size.
void ConfigureScreen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return;
    int width = 1366, height = 768;
    const auto m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$"))
                       .match(QString::fromLatin1(qgetenv("TEST_SCREEN")));
    if (m.hasMatch()) {
        width = m.captured(1).toInt();
        height = m.captured(2).toInt();
    }
    // One file per size, replaced atomically: test binaries run in parallel and child
    // processes read it too.
    const QString path =
        QDir::temp().filePath(QStringLiteral("offscreen-%1x%2.json").arg(width).arg(height));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QStringLiteral("{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true, "
                           "\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                           "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                           "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                .arg(width)
                .arg(height)
                .toUtf8());
    if (!f.commit()) return;
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
}
}  // namespace

namespace TestSupport {
Platform::RecordingMessageBox& MessageBoxes() { return g_messageBoxes; }
Platform::RecordingFileDialog& FileDialogs() { return g_fileDialogs; }
}  // namespace TestSupport

int main(int argc, char** argv) {
    ConfigureScreen();
    // The tests measure through the simulated audio interface.
    if (qEnvironmentVariableIsEmpty("RACKPILOT_SIMULATED_AUDIO"))
        qputenv("RACKPILOT_SIMULATED_AUDIO", "1");
    QApplication app(argc, argv);
    Platform::SetMessageBoxService(&g_messageBoxes);
    Platform::SetFileDialogService(&g_fileDialogs);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ClearDialogs);
    return RUN_ALL_TESTS();
}
