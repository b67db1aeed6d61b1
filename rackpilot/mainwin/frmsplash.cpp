/*
 * Shows a splash window while the program starts, then hands over to the main window. Form_Load
 * has to run first: it sets up the locale, the window size and the install folders and starts a
 * 2000 ms timer. When that fires, the main window is shown, then a tile for each listed device,
 * then the windows of the groups in use. A failure in either stage goes through EndProgram with
 * code 1.
 */
#include "rackpilot/mainwin/frmsplash.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

#include "platform/appfolders.h"
#include "platform/appinfo.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/modcountry.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/mainwin/mdifrmmain.h"

namespace {
constexpr int kSplashDelayMs = 2000;
// Fifteen twips make a pixel at 96 dpi, so 6120 by 1320 is 408 by 88 pixels before scaling.
constexpr double kSplashHeight = 1320;  // twips at 96 dpi
constexpr double kSplashWidth = 6120;
}  // namespace

frmSplash::frmSplash(MDIFrmMain* main, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen), m_main(main) {
    // QCoreApplication::exit only asks the event loop to end and then returns, so the methods that
    // call EndProgram return on their own.
    EndProgram = [](int code) { QCoreApplication::exit(code); };
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

bool frmSplash::Form_Load() {
    // ScreenScale is used for the window size below, so the dpi is handed over first.
    ModCountry::InitLocale(qint32(Platform::LogicalDpi()), QLocale().decimalPoint());
    ModDevice::FwUpdateActive = -1;
    ModCommon::TestMode = 0;
    resize(Platform::TwipsToPx(kSplashWidth / ModCountry::ScreenScale),
           Platform::TwipsToPx(kSplashHeight / ModCountry::ScreenScale));
    QApplication::setWindowIcon(Platform::AppIcon());  // every window of the program
    const QString missing =
        ModCommon::InitInstallPaths(Platform::FindAppFolders(Platform::AppProgram::RackPilot));
    if (!missing.isEmpty()) {
        // The language table is not loaded yet.
        Platform::MsgBox(QStringLiteral("The folder could not be created: ") + missing,
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Critical,
                         QStringLiteral("rackpilot"));
        EndProgram(1);
        return false;
    }
    Timer1.start(kSplashDelayMs);
    return true;
}

void frmSplash::Form_KeyDown(int key) {
    // Each key leaves a mark that is not cleared on release: K and P in either order, not
    // necessarily held together, turn TestMode on.
    if (key == Qt::Key_K) m_keyK = 1;
    if (key == Qt::Key_P) m_keyP = 1;
    if (m_keyK == 1 && m_keyP == 1) ModCommon::TestMode = -1;
}

void frmSplash::keyPressEvent(QKeyEvent* e) { Form_KeyDown(e->key()); }

void frmSplash::Timer1_Timer() {
    Timer1.stop();
    if (!m_main->ShowMain() || ModCommon::StartupFailed == -1) {
        EndProgram(1);
        close();
        return;
    }
    std::array<qint16, ModGroup::kGroupCount> inUse{};
    for (int g = 0; g < ModGroup::kGroupCount; ++g) {
        inUse[g] = ModGroup::GroupTable[g].InUse;
        // Every group reads as not in use while the tiles are shown; the saved values come back
        // before any group window opens.
        ModGroup::GroupTable[g].InUse = 0;
    }
    for (qint16 slot = 1; slot < ModVar::kSlotCount; ++slot)
        if (ModVar::DeviceTable[slot].Listed == -1) ModDevice::ShowDeviceTile(slot);
    for (int g = 0; g < ModGroup::kGroupCount; ++g) ModGroup::GroupTable[g].InUse = inUse[g];
    for (qint16 g = 0; g < ModGroup::kGroupCount; ++g)
        if (inUse[g] == -1)
            Hooks::Call(ModGroup::GroupServices.ShowGroupWindow,
                        "ModGroup::GroupServices.ShowGroupWindow", g);
    close();
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(24, 24, 26));
    p.setPen(QColor(250, 160, 28));
    QFont f = font();
    f.setPointSize(16);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect().adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("rackpilot ") + ModVar::SwVersion);
}
