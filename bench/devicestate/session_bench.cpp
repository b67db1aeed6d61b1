// Start-up with a session of 32 listed devices: writes the session into a temporary program
// folder, then opens the main window as the program does and reports the time to the shown
// window and the resident memory before and after. Run offscreen unless a display is chosen.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "common/folders/appfolders.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/sessionfiles.h"
#include "rackpilot/mainwin/rackmainwindow.h"
#include "rackpilot/mainwin/splashwindow.h"

namespace {

constexpr int kDevices = 32;

double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// Slots 1..32 listed on the LAN, each with a new device's state, saved as the session.
bool WriteSession() {
    const InstallPaths::Started started =
        InstallPaths::InitInstallPaths(Platform::FindAppFolders(Platform::AppProgram::RackPilot));
    if (!started.Missing.isEmpty()) return false;
    const auto curves = std::make_unique<PlotCurves::CurveStore>();
    curves->DeviceHooks = PlotCurves::StoreHooks(*curves);
    for (qint16 slot = 1; slot <= kDevices; ++slot) {
        DeviceEntry& e = DeviceTables::DeviceTable[slot];
        e.Listed = -1;
        e.Link = 2;
        e.Address = QStringLiteral("10.0.0.%1").arg(slot);
        e.ModelCode = 2;
        e.Variant = 6;
        e.TileCell = e.AuxCell = 255;
        e.TileWindow = e.EditWindow = 255;
        DeviceSlots::ResetDeviceCurves(curves->DeviceHooks, slot);
        DeviceSlots::InitNewDevice(curves->DeviceHooks, slot);
    }
    const bool saved = DeviceSlots::SaveSession(started.Paths.AppPath, Grouping::GroupState{},
                                                curves->DeviceHooks, QString(), 0)
                           .isEmpty();
    // Back to a program that has not started yet.
    DeviceTables::DeviceTable.fill(DeviceEntry{});
    DeviceTables::ProgramImages.fill({});
    DeviceTables::DeviceSettings.fill({});
    for (auto& t : DeviceTables::FirTaps) t = {};
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid() || !QDir(home.path()).mkpath("data") ||
        !QFile::copy(RACKPILOT_DATA_DIR "/RackLanguages.ini", home.filePath("RackLanguages.ini")) ||
        !QFile::copy(RACKPILOT_DATA_DIR "/sysdata.bin", home.filePath("data/sysdata.bin"))) {
        std::fprintf(stderr, "cannot prepare the program folder\n");
        return 1;
    }
    qputenv("RACKPILOT_HOME", home.path().toUtf8());
    if (!WriteSession()) {
        std::fprintf(stderr, "cannot write the session\n");
        return 1;
    }

    const double before = ResidentMb();
    QElapsedTimer clock;
    clock.start();
    InstallPaths::Folders folders;
    LocaleFacts::Facts locale;
    RackMainWindow main(folders);
    int ended = -1;
    main.EndProgram = [&ended](int code) { ended = code; };
    SplashWindow splash(&main, folders, locale);
    splash.EndProgram = [&ended](int code) { ended = code; };
    if (!splash.Form_Load()) return 1;
    splash.SplashTimer_Timer();  // the splash's delay: the main window loads and shows
    app.processEvents();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const double after = ResidentMb();

    int listed = 0;
    for (qint16 slot = 1; slot < DeviceTables::kSlotCount; ++slot)
        listed += DeviceTables::DeviceTable[slot].Listed != 0 ? 1 : 0;
    std::printf("devices listed from the session: %d\n", listed);
    std::printf("time to the main window:         %.1f ms\n", ms);
    std::printf("resident memory before / after:  %.1f MB / %.1f MB   goal < 100 MB\n", before,
                after);
    std::printf("main window shown: %s\n", main.isVisible() && ended < 0 ? "yes" : "no");
    return listed == kDevices ? 0 : 1;
}
