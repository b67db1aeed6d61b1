// Shared main of every test binary: headless Qt, one QApplication, recording dialog answerers
// (no test ever blocks on a dialog), then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QRegularExpression>
#include <unistd.h>

#include "platform/testsupport/testdialogs.h"
#include "platform/testsupport/userdriver.h"

namespace {
Platform::RecordingMessageBox g_messageBoxes;
Platform::RecordingFileDialog g_fileDialogs;

// Each test starts with no recorded dialogs and no queued answers.
class ClearDialogs : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        g_messageBoxes.Clear();
        g_fileDialogs.Clear();
    }
    void OnTestEnd(const testing::TestInfo&) override { UserDriver::CancelWaits(); }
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
    // One file per size, shared by the test binaries running in parallel and their child
    // processes. It is never rewritten or removed once there (a rewrite can leave a moment
    // without the file for a process starting then): created through a hard link, which fails
    // if another process made it first; a file with other contents is left alone and this
    // process uses its own.
    const QByteArray config =
        QStringLiteral("{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true, "
                       "\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                       "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                       "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
            .arg(width)
            .arg(height)
            .toUtf8();
    const auto holds = [&config](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) && f.readAll() == config;
    };
    QString path =
        QDir::temp().filePath(QStringLiteral("offscreen-%1x%2.json").arg(width).arg(height));
    if (!holds(path)) {
        QTemporaryFile f(path + QStringLiteral(".XXXXXX"));
        if (!f.open() || f.write(config) != config.size() || !f.flush()) return;
        if (::link(QFile::encodeName(f.fileName()).constData(),
                   QFile::encodeName(path).constData()) != 0 &&
            !holds(path)) {
            f.setAutoRemove(false);  // this process's own file
            path = f.fileName();
        }
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
}
}  // namespace

namespace TestSupport {
Platform::RecordingMessageBox& MessageBoxes() { return g_messageBoxes; }
Platform::RecordingFileDialog& FileDialogs() { return g_fileDialogs; }

RealDialogs::RealDialogs() {
    Platform::SetMessageBoxService(nullptr);
    Platform::SetFileDialogService(nullptr);
}

RealDialogs::~RealDialogs() {
    Platform::SetMessageBoxService(&g_messageBoxes);
    Platform::SetFileDialogService(&g_fileDialogs);
}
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
