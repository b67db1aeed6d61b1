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
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modgriglia.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/sessionfiles.h"
#include "rackpilot/mainwin/frmdevice.h"
#include "rackpilot/mainwin/frmsplash.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/mdifrmmain.h"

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
        ModRxTx::ResetState();
        ModDevice::ResetState();
        ModVar::ResetState();
        ModGroup::ResetState();
        ModLanguage::ResetState();
        ModCommon::ResetState();
        ModMainWin::ResetState();
    }
    QString File(const QString& name) const { return home.filePath(name); }
    QByteArray Read(const QString& name) const {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The main window with the hooks the composition root points at it.
    static std::unique_ptr<MDIFrmMain> NewMain() {
        auto w = std::make_unique<MDIFrmMain>();
        MDIFrmMain* p = w.get();
        ModLanguage::LanguageButtonEnabled = [p](bool on) { p->SetLanguageButtonEnabled(on); };
        ModLanguageStrings::ApplyMainWindowCaptions =
            [p](const ModLanguageStrings::MainWindowCaptions& c) { p->ApplyCaptions(c); };
        ModDevice::CurveStore = ModGraph::StoreHooks();
        return w;
    }

    // The start-up form's load and timer; true when the program runs.
    bool Start() {
        main = NewMain();
        main->EndProgram = [this](int code) { ended.push_back(code); };
        splash = std::make_unique<frmSplash>(main.get());
        splash->EndProgram = [this](int code) { ended.push_back(code); };
        if (!splash->Form_Load()) return false;
        splash->Timer1_Timer();
        return ended.empty();
    }
    void Stop() {
        main.reset();
        ModLanguage::LanguageButtonEnabled = nullptr;
        ModLanguageStrings::ApplyMainWindowCaptions = nullptr;
        ModDevice::CurveStore = {};
        splash.reset();
        ended.clear();
    }

    // A listed LAN device in the first free cell, with its tile.
    void AddDevice(qint16 slot, const QString& address, const QString& uid = QString()) {
        DeviceEntry& e = ModVar::DeviceTable[slot];
        e.Listed = -1;
        e.Link = 2;
        e.Address = address;
        e.UniqueId = uid;
        ModGriglia::AssignFreeCell(slot);
        ModDevice::ShowDeviceTile(slot);
    }
    FrmDevice* Tile(qint16 slot) { return main->Tile(slot); }

    QTemporaryDir home;
    std::unique_ptr<MDIFrmMain> main;
    std::unique_ptr<frmSplash> splash;
    std::vector<int> ended;
};
