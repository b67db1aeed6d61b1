// rackpilot/mainwin/splashwindow.h — SplashWindow: the start-up form. It sets the locale values and
// the program folder, creates the data folders, and after 2000 ms shows the main window and
// the tiles of the restored devices.
#pragma once
#include <QTimer>
#include <QWidget>
#include <functional>

#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/localefacts.h"

class RackMainWindow;

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    // main is shown by the timer; it must outlive this form. folders and locale are the start-up
    // values the windows read (their owner's): Form_Load fills them in.
    SplashWindow(RackMainWindow* main, InstallPaths::Folders& folders, LocaleFacts::Facts& locale,
                 QWidget* parent = nullptr);

    // Locale, version, window icon, folders (Platform::FindAppFolders) into the start-up value,
    // data folders, timer. False when a data folder could not be created: the user was told and
    // the program ends.
    bool Form_Load();
    // The hidden key pair: K and P in any order and case switch the main window's
    // shared TestMode on.
    void Form_KeyDown(int key);
    // Shows the main window, then the restored tiles; ends the program when its start failed.
    void SplashTimer_Timer();

    QTimer SplashTimer;
    // Ends the program; by default QCoreApplication::exit(code).
    std::function<void(int code)> EndProgram;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    RackMainWindow* m_main;
    InstallPaths::Folders& m_folders;
    LocaleFacts::Facts& m_locale;
    qint16 m_keyK = 0;
    qint16 m_keyP = 0;
};
