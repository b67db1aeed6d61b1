// rackpilot/app/tests/programfixture.h — the whole program as main() builds it, started offscreen
// in a program folder of its own, with one simulated amplifier on an ephemeral loopback port.
// Calling a hook nothing filled fails the test, unless its window is still awaited.
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "common/widgets/uilayout.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/rackpilotapp.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/sessionfiles.h"
#include "rackpilot/link/tilegrid.h"
#include "rackpilot/mainwin/connectdialog.h"
#include "rackpilot/mainwin/devicetilewidget.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/rackmainwindow.h"
#include "rackpilot/mainwin/searchdialog.h"
#include "rackpilot/mainwin/splashwindow.h"
#include "rackpilot/mainwin/toolbridge.h"
#include "rackpilot/widgets/editpagebar.h"
#include "tools/ampsim/simulator.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ProgramTesting {

inline void FailOnUnsetHook(const char* name) {
    if (!AppHooks::IsAwaited(name)) ADD_FAILURE() << "the program called the unset hook " << name;
}

// Hex of a frame as "F0 46 01 ...".
inline QString Hex(const std::vector<quint8>& bytes) {
    QStringList parts;
    for (quint8 b : bytes) parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

// The frames the simulator logged, in order, without the meter poll's reads: what the user's
// actions sent. The poll runs every 100 ms while a device is connected, so on a loaded machine a
// read can land between any two actions.
inline std::vector<std::vector<quint8>> DeviceFrames(const AmpSim::Simulator& s) {
    return s.FramesWithout(DeviceLink::CmdReadMeters);
}

// A UDP port nobody listens on right now.
inline quint16 FreeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    quint16 port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// Every character of the label is drawn from a font that has it: no empty box in its place.
inline bool DrawnWithoutMissingGlyphs(const QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty()) return false;
    QTextLayout layout(text, label->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QChar c : text)
        if (std::none_of(runs.begin(), runs.end(),
                         [c](const QGlyphRun& run) { return run.rawFont().supportsCharacter(c); }))
            return false;
    return true;
}

}  // namespace ProgramTesting

class ProgramTest : public testing::Test {
protected:
    static constexpr qint16 kSlot = 1;

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("data"));
        ASSERT_TRUE(QFile::copy(RACKPILOT_DATA_DIR "/RackLanguages.ini",
                                home.filePath("RackLanguages.ini")));
        ASSERT_TRUE(
            QFile::copy(RACKPILOT_DATA_DIR "/sysdata.bin", home.filePath("data/sysdata.bin")));
        // The meter poll's reads do not move where an n-th frame fault lands.
        sim.SetUncountedCommand(DeviceLink::CmdReadMeters);
        ASSERT_TRUE(sim.Start(0, "127.0.0.1"));
        qputenv("RACKPILOT_HOME", home.path().toUtf8());
        qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(sim.Port()));
        qputenv("RACKPILOT_UDP_PORT", QByteArray::number(ProgramTesting::FreeUdpPort()));
        ResetGlobals();
        Hooks::SetUnsetReporter(ProgramTesting::FailOnUnsetHook);
        ASSERT_TRUE(Start());
    }

    void TearDown() override {
        // An awaited dialog that never opened leaves its act pending; it must not run in the
        // next test (the driver's waits are the application's only direct child timers).
        for (QTimer* t : qApp->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) delete t;
        app.reset();
        splash.reset();
        Hooks::SetUnsetReporter(nullptr);
        ResetGlobals();
        sim.Stop();
        qunsetenv("RACKPILOT_HOME");
        qunsetenv("RACKPILOT_DEVICE_PORT");
        qunsetenv("RACKPILOT_UDP_PORT");
    }

    // main()'s start-up without waiting for the splash timer: true when the program runs.
    bool Start() {
        app = std::make_unique<RackpilotApp>();
        Main().EndProgram = [this](int code) { ended.push_back(code); };
        splash = std::make_unique<SplashWindow>(&Main(), app->Folders(), app->Locale());
        splash->EndProgram = [this](int code) { ended.push_back(code); };
        if (!splash->Form_Load()) return false;
        splash->SplashTimer_Timer();
        return ended.empty();
    }

    static void ResetGlobals() {
        for (int s = 0; s < DeviceTables::kSlotCount; ++s) DeviceLink::TcpLink.Close(s);
        DeviceSlots::Views = nullptr;
        DeviceTables::DeviceTable.fill(DeviceEntry{});
        DeviceTables::ProgramLists.fill(ProgramListRecord{});
        DeviceTables::ProgramImages.fill({});
        DeviceTables::DeviceSettings.fill({});
        DeviceTables::ChannelIrRecords = {};
        DeviceTables::ViewEntries = {};
        for (auto& t : DeviceTables::FirTaps) t = {};
        DeviceLink::Busy = DeviceLink::CommDisabled = 0;
    }

    RackMainWindow& Main() { return app->MainWindow(); }
    // The texts of the language the program shows (its main window's).
    const LanguageTexts& Texts() { return Main().Language.Texts; }
    // The program's folders, as the start-up form filled them in.
    InstallPaths::Folders& Folders() { return app->Folders(); }
    DeviceTileWidget* Tile(qint16 slot) { return Main().Tile(slot); }

    // The simulated amplifier listed as a LAN device in slot, with its tile, not connected.
    void ListSimulator(qint16 slot = kSlot) { ListAt(slot, sim, "127.0.0.1"); }
    // Simulator s, answering on host, listed the same way.
    void ListAt(qint16 slot, AmpSim::Simulator& s, const char* host) {
        DeviceEntry& e = DeviceTables::DeviceTable[slot];
        e.Listed = -1;
        e.Link = 2;
        e.Address = QString::fromLatin1(host);
        e.ModelCode = qint16(s.GetIdentity().modelByte >> 4);
        e.BusId = s.GetIdentity().busId;
        TileGrid::AssignFreeCell(slot);
        DeviceSlots::ShowDeviceTile(slot);
        ASSERT_NE(Tile(slot), nullptr);
    }

    // A simulated amplifier of modelByte on a pseudo-terminal, listed as the USB device on COM3
    // in kSlot with its tile, not connected. `serial` must outlive the test's program.
    void ListOnUsb(AmpSim::Simulator& serial, quint8 modelByte) {
        AmpSim::Identity id;
        id.modelByte = modelByte;
        serial.SetIdentity(id);
        ASSERT_TRUE(serial.Start(0, "127.0.0.1", true));
        qputenv("RACKPILOT_COM_PORTS", "3=" + QByteArray::fromStdString(serial.PtyPath()));
        DeviceEntry& e = DeviceTables::DeviceTable[kSlot];
        e.Listed = -1;
        e.Link = 0;
        e.ComPort = 3;
        e.Address = QStringLiteral("USB");
        e.ModelCode = qint16(modelByte >> 4);
        e.BusId = id.busId;
        TileGrid::AssignFreeCell(kSlot);
        DeviceSlots::ShowDeviceTile(kSlot);
        ASSERT_NE(Tile(kSlot), nullptr);
    }

    // The settings and program a simulator holds (the fixture's by default), as the amplifier's
    // memory stores them.
    void StoreInSimulator(const DeviceTables::SettingsBlock& settings,
                          const DeviceTables::ProgramImage& program) {
        StoreInSimulator(sim, settings, program);
    }
    static void StoreInSimulator(AmpSim::Simulator& target,
                                 const DeviceTables::SettingsBlock& settings,
                                 const DeviceTables::ProgramImage& program) {
        target.SetMemory(0, DeviceTables::PackSettings(settings));
        target.SetMemory(192, DeviceTables::PackProgram(program));
    }

    // Clicks the toolbar's connect button and confirms the connect dialog in the mode given
    // (1: read the device's settings, 0: load the program's into it).
    void ConnectThroughToolbar(int mode = 1) {
        bool opened = false;
        UserDriver::WhenModal([mode, &opened](QWidget* modal) {
            auto* dialog = qobject_cast<ConnectDialog*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "the connect dialog did not open";
                modal->close();
                return;
            }
            opened = true;
            EXPECT_TRUE(UserDriver::Click(dialog->OptionModeConnect[mode]));
            EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
            if (dialog->isVisible()) dialog->close();
        });
        ASSERT_TRUE(UserDriver::Click(Main().ImageButton[5]));  // CONN
        EXPECT_TRUE(opened);
    }

    // The tile's EDIT: the edit window opens on the slot's device.
    void OpenEditWindow(qint16 slot = kSlot) {
        ASSERT_NE(Tile(slot), nullptr);
        ASSERT_TRUE(UserDriver::Click(Tile(slot)->ImageEditDev));
        ASSERT_TRUE(app->EditWindow().IsOpen());
    }

    // A click on the edit window's page bar: the page of channel 0..7, or the other pages.
    void ShowEditPage(qint16 page) {
        DeviceEditWindow& w = app->EditWindow().Window();
        const QRectF area = w.PageBar->Button(page).ClickArea;
        ASSERT_TRUE(UserDriver::Click(
            w.PageBar, QPoint(UiLayout::Px(area.center().x()), UiLayout::Px(area.center().y()))));
        ASSERT_EQ(Main().Slots().EditChannel[Main().Slots().CurrentDevice], page);
    }

    // The frames of sim (or of s) without the meter poll's reads.
    std::vector<std::vector<quint8>> DeviceFrames() const { return DeviceFrames(sim); }
    static std::vector<std::vector<quint8>> DeviceFrames(const AmpSim::Simulator& s) {
        return ProgramTesting::DeviceFrames(s);
    }

    std::vector<std::vector<quint8>> FramesOf(quint8 cmd) const {
        std::vector<std::vector<quint8>> out;
        for (const auto& f : sim.Frames())
            if (f.size() > 3 && f[3] == cmd) out.push_back(f);
        return out;
    }

    QTemporaryDir home;
    AmpSim::Simulator sim;
    std::unique_ptr<RackpilotApp> app;
    std::unique_ptr<SplashWindow> splash;
    std::vector<int> ended;
};

// A second simulated amplifier, sim2, on the same port at 127.0.0.2 (an identity given to it in
// the constructor of a derived fixture holds); id and id2 are the two bus ids in hex.
class TwoDeviceTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(sim2.Start(sim.Port(), "127.0.0.2"));
        id = ProgramTesting::Hex({sim.GetIdentity().busId});
        id2 = ProgramTesting::Hex({sim2.GetIdentity().busId});
    }
    void TearDown() override {
        ProgramTest::TearDown();
        sim2.Stop();
    }

    AmpSim::Simulator sim2;
    QString id, id2;
};
