// Preloaded into an installed program by the install test (LD_PRELOAD): once the main window
// shows, it asks the window to close as a user would and answers the exit question with Yes.
// Every message box text goes to standard error, so the test log shows what the program said.
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int kPollMs = 100;

void Report(const QMessageBox& box) {
    std::fprintf(stderr, "closeagent: message box \"%s\": %s\n",
                 box.windowTitle().toLocal8Bit().constData(), box.text().toLocal8Bit().constData());
}

// One poll: answer an open message box (Yes when offered, else its first button), else close
// the main window once it is visible.
void Poll(bool& closeRequested) {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (!box->isVisible()) return;
        Report(*box);
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        QAbstractButton* answer = yes ? yes : box->buttons().value(0);
        if (answer) answer->click();
        return;
    }
    if (closeRequested) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMainWindow*>(w) || !w->isVisible()) continue;
        closeRequested = true;
        std::fprintf(stderr, "closeagent: closing \"%s\"\n",
                     w->windowTitle().toLocal8Bit().constData());
        // Queued: the exit question runs its own event loop, in which this poll must fire again.
        QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
        return;
    }
}

void StartAgent() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp,
                     [closeRequested = false]() mutable { Poll(closeRequested); });
    timer->start(kPollMs);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartAgent)
