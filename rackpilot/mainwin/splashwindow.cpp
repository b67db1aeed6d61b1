/*
 * Shows the start-up window and brings the program up behind it. Form_Load must run first: it
 * fills the locale and folder values that the caller owns, then starts a single-shot timer. When
 * that fires, SplashTimer_Timer shows the main window, the tiles of listed devices and the group
 * windows, and closes the splash. Until then, key presses can switch on the shared TestMode. A
 * failure on either path goes through EndProgram with code 1.
 */
#include "rackpilot/mainwin/splashwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

#include "common/folders/appfolders.h"
#include "platform/appinfo.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/mainwin/rackmainwindow.h"

namespace {
constexpr int kSplashDelayMs = 2000;
// A pixel at 96 dpi is 15 twips, so 6120 by 1320 is 408 by 88 pixels.
constexpr double kSplashHeight = 1320;  // twips at 96 dpi
constexpr double kSplashWidth = 6120;
}  // namespace

SplashWindow::SplashWindow(RackMainWindow* main, InstallPaths::Folders& folders,
                           LocaleFacts::Facts& locale, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen), m_main(main), m_folders(folders), m_locale(locale) {
    EndProgram = [](int code) { QCoreApplication::exit(code); };
    SplashTimer.setSingleShot(true);
    connect(&SplashTimer, &QTimer::timeout, this, [this] { SplashTimer_Timer(); });
}

bool SplashWindow::Form_Load() {
    // Comes first because the resize below divides by the ScreenScale set here.
    m_locale = LocaleFacts::InitLocale(qint32(Platform::LogicalDpi()), QLocale().decimalPoint());
    m_main->Shared().FwUpdateActive = -1;
    m_main->Shared().TestMode = 0;
    resize(Platform::TwipsToPx(kSplashWidth / m_locale.ScreenScale),
           Platform::TwipsToPx(kSplashHeight / m_locale.ScreenScale));
    QApplication::setWindowIcon(Platform::AppIcon());  // every window of the program
    const InstallPaths::Started started =
        InstallPaths::InitInstallPaths(Platform::FindAppFolders(Platform::AppProgram::RackPilot));
    m_folders = started.Paths;
    if (!started.Missing.isEmpty()) {
        // The language table is not loaded yet.
        Platform::MsgBox(QStringLiteral("The folder could not be created: ") + started.Missing,
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Critical,
                         QStringLiteral("rackpilot"));
        // QCoreApplication::exit() has no effect before the event loop runs, so the caller must
        // also heed the false result. The timer is not started, and the main window stays unshown.
        EndProgram(1);
        return false;
    }
    SplashTimer.start(kSplashDelayMs);
    return true;
}

// The marks are not cleared when a key is released, so K and P need not be held together;
// whichever comes second sets TestMode.
void SplashWindow::Form_KeyDown(int key) {
    if (key == Qt::Key_K) m_keyK = 1;
    if (key == Qt::Key_P) m_keyP = 1;
    if (m_keyK == 1 && m_keyP == 1) m_main->Shared().TestMode = -1;
}

void SplashWindow::keyPressEvent(QKeyEvent* e) { Form_KeyDown(e->key()); }

void SplashWindow::SplashTimer_Timer() {
    SplashTimer.stop();
    if (!m_main->ShowMain()) {
        EndProgram(1);
        close();
        return;
    }
    // The groups are marked unused while the tiles are shown, so ShowDeviceTile runs with no group
    // in use. Their saved marks are put back afterwards.
    std::array<qint16, Grouping::kGroupCount> inUse{};
    for (int g = 0; g < Grouping::kGroupCount; ++g) {
        inUse[g] = m_main->Groups.GroupTable[g].InUse;
        m_main->Groups.GroupTable[g].InUse = 0;
    }
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot)
        if (DeviceTables::DeviceTable[slot].Listed == -1) DeviceSlots::ShowDeviceTile(slot);
    // All marks are restored before the first group window is shown, so the hook sees the complete
    // group table.
    for (int g = 0; g < Grouping::kGroupCount; ++g) m_main->Groups.GroupTable[g].InUse = inUse[g];
    for (qint16 g = 0; g < Grouping::kGroupCount; ++g)
        if (inUse[g] == -1)
            Hooks::Call(m_main->GroupServices.ShowGroupWindow,
                        "Grouping::GroupServices.ShowGroupWindow", g);
    close();
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(24, 24, 26));
    p.setPen(QColor(250, 160, 28));
    QFont f = font();
    f.setPointSize(16);
    f.setBold(true);
    p.setFont(f);
    // Only the left edge moves in, by 20 pixels; the text stays centred vertically.
    p.drawText(rect().adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("rackpilot ") + Platform::AppVersion());
}
