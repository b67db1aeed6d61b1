// rackpilot/mainwin/tests/mainwinfixture.h — a program folder of its own with the installed data
// files, and the start-up form and main window run without waiting for their timers.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/link/backupfile.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/groupservices.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/sessionfiles.h"
#include "rackpilot/link/tests/sharedstatereset.h"
#include "rackpilot/link/tilegrid.h"
#include "rackpilot/mainwin/devicetilewidget.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/rackmainwindow.h"
#include "rackpilot/mainwin/splashwindow.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("data"));
        ASSERT_TRUE(
            QFile::copy(RACKPILOT_DATA_DIR "/RackLanguages.ini", File("RackLanguages.ini")));
        ASSERT_TRUE(QFile::copy(RACKPILOT_DATA_DIR "/sysdata.bin", File("data/sysdata.bin")));
        qputenv("RACKPILOT_HOME", home.path().toUtf8());
        ResetGlobals();
    }
    void TearDown() override {
        Stop();
        qunsetenv("RACKPILOT_HOME");
        ResetGlobals();
    }
    static void ResetGlobals() {
        DeviceLink::ResetState();
        DeviceSlots::ResetState();
        DeviceSlots::ForgetReadBackup();
        DeviceTables::ResetState();
        ResetSharedState();
    }
    QString File(const QString& name) const { return home.filePath(name); }
    QByteArray Read(const QString& name) const {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The main window with the hooks the composition root points at it.
    std::unique_ptr<RackMainWindow> NewMain() {
        auto w = std::make_unique<RackMainWindow>(folders);
        w->Curves.DeviceHooks = PlotCurves::StoreHooks(w->Curves);
        return w;
    }

    // The start-up form's load and timer; true when the program runs.
    bool Start() {
        main = NewMain();
        main->EndProgram = [this](int code) { ended.push_back(code); };
        splash = std::make_unique<SplashWindow>(main.get(), folders, locale);
        splash->EndProgram = [this](int code) { ended.push_back(code); };
        if (!splash->Form_Load()) return false;
        splash->SplashTimer_Timer();
        return ended.empty();
    }
    void Stop() {
        main.reset();
        splash.reset();
        ended.clear();
    }

    // A listed LAN device in the first free cell, with its tile.
    void AddDevice(qint16 slot, const QString& address, const QString& uid = QString()) {
        DeviceEntry& e = DeviceTables::DeviceTable[slot];
        e.Listed = -1;
        e.Link = 2;
        e.Address = address;
        e.UniqueId = uid;
        TileGrid::AssignFreeCell(slot);
        DeviceSlots::ShowDeviceTile(slot);
    }
    DeviceTileWidget* Tile(qint16 slot) { return main->Tile(slot); }

    QTemporaryDir home;
    InstallPaths::Folders folders;  // the program's, filled in by the start-up form
    LocaleFacts::Facts locale;      // likewise
    std::unique_ptr<RackMainWindow> main;
    std::unique_ptr<SplashWindow> splash;
    std::vector<int> ended;
};
