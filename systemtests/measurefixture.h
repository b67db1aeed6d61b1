// The measurement test bench: the tool built by its composition root, the audio interfaces
// of the audio object, and rackpilot's own bridge server on a thread of its own with the
// amplifier simulator behind it. BeforeTool runs before the tool starts (and lists its
// interfaces). AmpLoopProgramTest measures through the simulated amplifier.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "common/bridge/tests/rawpeer.h"
#include "eqwizard/app/eqwizardapp.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/measure/measuredialog.h"
#include "eqwizard/measure/measurepage.h"
#include "eqwizard/measure/measureplot.h"
#include "eqwizard/measure/mictestdialog.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/store/verification.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/audio/amptap.h"
#include "platform/audio/audiodevicelist.h"
#include "platform/audio/wavfile.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/testsupport/userdriver.h"
#include "rackpilot/dspmath/curvestore.h"
#include "rackpilot/link/backupfile.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/exchangeoutcome.h"
#include "rackpilot/link/handover.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/liveviews.h"
#include "rackpilot/mainwin/toolbridge.h"
#include "systemtests/handoverwriter.h"
#include "tools/ampsim/audiotap.h"
#include "tools/ampsim/factorystate.h"
#include "tools/ampsim/simulator.h"

namespace MeasureTest {

namespace EW = eqwizard;
using Platform::BridgeServer;

constexpr qint16 kSlot = 1;
constexpr qint16 kChannel = 5;  // output 2 (o = 1)

inline std::string Hex(const std::vector<quint8>& f) { return BridgeTest::Hex(std::span(f)); }

class MeasureProgramTest : public testing::Test {
protected:
    // The main window's curve store, as the program hands it to the code under test.
    PlotCurves::CurveStore curves;
    // rackpilot's language table, in English: the texts its bridge tells the user.
    const LanguageTable::Table texts = InstalledLanguageTable();
    virtual void BeforeTool() {}
    // Runs before rackpilot reads the simulated amplifier.
    virtual void BeforeRackpilot() {}
    // The channel rackpilot starts the tool for.
    virtual qint16 Channel() const { return kChannel; }
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("Bin"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(EQWIZARD_DATA_DIR "/RackLanguagesAeq.ini"),
                                home.filePath("RackLanguagesAeq.ini")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RACKPILOT_DATA_DIR "/RackLanguages.ini"),
                                home.filePath("RackLanguages.ini")));
        QString error;
        ASSERT_TRUE(Platform::WriteSweepFiles(home.path(), 0.5, error));
        qputenv("RACKPILOT_HOME", home.path().toUtf8());
        qputenv(Platform::kBridgeTokenEnv, Platform::BridgeTokenToHex(token));
        RackpilotHandOver::Device d;
        d.Slot = kSlot;
        d.Channel = Channel();
        d.Port = server.Port;
        ASSERT_TRUE(RackpilotHandOver::Write(home.filePath("Bin/bin.ini"), d));
        ASSERT_TRUE(sim.Start());
        BeforeRackpilot();
        if (HasFatalFailure()) return;
        RunRackpilot();
        TestSupport::MessageBoxes().Clear();
        BeforeTool();
        if (IsSkipped() || HasFatalFailure()) return;

        tool = std::make_unique<EW::EqWizardApp>([](int) {});
        ASSERT_TRUE(tool->Start({"eqwizard", QString::number(kSlot), QString::number(server.Port)},
                                home.filePath("Bin")));
        ASSERT_TRUE(QTest::qWaitFor([this] { return server.Connected == 1; }, 5000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tool->Wizard()));
        SetImage();
        ChooseSimulatedInterface();
        sim.ClearLog();
    }
    void TearDown() override {
        tool.reset();
        server.Run([this](BridgeServer&) {
            delete bridge;
            DeviceLink::TcpLink.Close(kSlot);
            DeviceTables::ResetState();
            // The slots' state too: the next test reads its amplifier afresh.
            DeviceSlots::ResetState();
            DeviceSlots::ForgetReadBackup();
        });
        sim.Stop();
        qunsetenv("RACKPILOT_HOME");
        qunsetenv(Platform::kBridgeTokenEnv);
    }

    // rackpilot's side: its device table, its link to the simulator, what it read from the
    // amplifier on connecting, the edit window the tool was started from marked open, and its
    // bridge handlers, all on the server's thread, where rackpilot's exchanges block.
    void RunRackpilot() {
        const quint16 port = sim.Port();
        const quint8 busId = sim.GetIdentity().busId;
        const qint16 channel = Channel();
        server.Run([this, port, busId, channel](BridgeServer& s) {
            ASSERT_EQ(DeviceLink::TcpLink.Init(DeviceTables::kSlotCount), 0);
            ASSERT_EQ(DeviceLink::TcpLink.Connect(kSlot, "127.0.0.1", port, 2000), 0);
            DeviceEntry& e = DeviceTables::DeviceTable[kSlot];
            e.Listed = -1;
            e.Connected = -1;
            e.EditOpen = -1;
            e.Link = 2;
            e.Address = QStringLiteral("127.0.0.1");
            e.BusId = busId;
            quiet.emplace();
            Grouping::GroupState groups;  // no groups: the amplifier joins none
            const Grouping::GroupServiceHooks groupServices;
            const DeviceSlots::CurveStoreHooks noCurves;  // no main window: no curves to fill
            ASSERT_TRUE(DeviceSlots::ReadAllFromDevice(kSlot, groups, groupServices, noCurves));
            slotState.SelChannel[kSlot] = channel;
            bridge =
                new ToolBridge(s, session, folders, curves, slotState, blockServices, views, texts);
            bridge->AuthorizeTool(kSlot, token);
        });
    }

    // Stored values, each byte its own offset's low bits, so every frame shows where its bytes
    // came from; output 2 has a FIR crossover, its PEQ bypassed and its FIR active.
    virtual void SetImage() {
        for (int base : {55, 59, 63, 67, 71, 75, 79, 967, 971, 975, 979, 983, 987, 991, 995, 999,
                         1003})
            for (int k = 0; k < 4; ++k)
                tool->Wizard()->Device.ProgramImage.SetByte(base + k, quint8((base + k) & 0x7F));
        tool->Wizard()->Device.ProgramImage.SetByte(378 + 1, 0);
        tool->Wizard()->Device.ProgramImage.SetByte(525, 0x02);
        tool->Wizard()->Device.ProgramImage.SetByte(415, 0x00);
    }

    // Shows page by its page button (nothing when it is shown).
    void ShowPage(int page) {
        if (tool->Wizard()->Navigation.CurrentPage == page) return;
        ASSERT_TRUE(UserDriver::Click(tool->Wizard()->Controls.BtnSelPage[std::size_t(page)]));
        ASSERT_EQ(tool->Wizard()->Navigation.CurrentPage, page);
    }

    // The simulated interface (the last driver), its first input and output, through the
    // measure page's combos and menu.
    void ChooseSimulatedInterface() {
        ShowPage(1);
        Pick(0, -1);
        Pick(1, 0);
        Pick(2, 0);
        ASSERT_TRUE(tool->Wizard()->Audio.Complete());
        EXPECT_EQ(tool->Wizard()->Controls.ComboAsio[3]->MyCaption,
                  Platform::AudioDeviceList::SimulatedDriverName());
    }
    // Opens combo's list by a click and chooses item (-1: the last one).
    void Pick(int combo, int item) {
        EW::WizardWindow& w = *tool->Wizard();
        ASSERT_TRUE(UserDriver::Click(w.Controls.ComboAsio[std::size_t(combo)]));
        ASSERT_TRUE(w.PageMeasure->MenuAsio->isVisible());
        const auto actions = w.PageMeasure->MenuAsio->actions();
        ASSERT_GT(actions.size(), item < 0 ? 0 : item);
        ASSERT_TRUE(UserDriver::ChooseMenuItem(actions[item < 0 ? actions.size() - 1 : item]->text()));
    }

    // True when the last measuring dialog ended well (its measurement stored).
    bool LastRunSucceeded() { return tool->Wizard()->PageMeasure->LastRunSucceeded(); }

    // Clicks measure button (0 measurement on the measure page, 2 verification on the listen
    // page); act runs on the measurement dialog once it is open.
    void Measure(std::function<void(EW::MeasureDialog&)> act, int button = 0) {
        ShowPage(button < 2 ? 1 : 3);
        bool opened = false;
        UserDriver::WhenModal([act, &opened](QWidget* dialog) {
            auto* d = qobject_cast<EW::MeasureDialog*>(dialog);
            if (!d) return;
            opened = true;
            act(*d);
        });
        ASSERT_TRUE(UserDriver::Click(tool->Wizard()->Controls.BtnAsio[std::size_t(button)]));
        EXPECT_TRUE(opened);
    }

    std::vector<std::string> Frames() const {
        std::vector<std::string> out;
        for (const auto& f : sim.Frames()) out.push_back(Hex(f));
        return out;
    }
    std::vector<quint8> Commands() const {
        std::vector<quint8> out;
        for (const auto& f : sim.Frames()) out.push_back(f.size() > 3 ? f[3] : 0);
        return out;
    }

    const Platform::BridgeToken token = Platform::NewBridgeToken();
    QTemporaryDir home;
    AmpSim::Simulator sim;
    std::optional<ExchangeOutcome::Quiet> quiet;  // the link's own failure messages held back
    BridgeTest::ServerThread server;
    ToolSession session;            // the main window's; used on the server's thread
    DeviceSlots::SlotState slotState;  // the main window's
    BlockCommands::ServiceHooks blockServices;  // the program's; none filled: no plot editor
    AutoUpdates::LiveViews views;               // no windows
    ToolBridge* bridge = nullptr;   // lives on the server's thread
    InstallPaths::Folders folders;  // rackpilot's; nothing here reads its files
    std::unique_ptr<EW::EqWizardApp> tool;
};

// The bench with the simulated interface playing through the simulated amplifier's processing
// of the tool's output: the amplifier in its factory state (every output flat, its PEQ and FIR
// bypassed), its audio tap named to the tool, and the tool's copy of the output's crossover mode
// and bypasses as the amplifier holds them.
class AmpLoopProgramTest : public MeasureProgramTest {
protected:
    void BeforeRackpilot() override {
        AmpSim::LoadFactoryState(sim);
        ASSERT_TRUE(tap.Start());
        qputenv(Platform::kAmpTapPortEnv, QByteArray::number(tap.Port()));
    }
    void SetUp() override {
        MeasureProgramTest::SetUp();
        if (HasFatalFailure()) return;
        const int o = Channel() - 4;
        for (int offset : {378 + o, 415, 525})
            tool->Wizard()->Device.ProgramImage.SetByte(offset, sim.Memory(192 + offset, 1)[0]);
    }
    // The sessions reset as well: every test here verifies.
    void TearDown() override {
        MeasureProgramTest::TearDown();
        tap.Stop();
        qunsetenv(Platform::kAmpTapPortEnv);
    }

    AmpSim::AudioTap tap{sim};
};

// Commands of one call with every option: 4 x (gate, loudness filter), 4 x (limiter,
// compressor), PEQ bypass, FIR bypass.
inline std::vector<quint8> AllOptionCommands() {
    std::vector<quint8> c;
    for (int i = 0; i < 4; ++i) c.insert(c.end(), {0x0D, 0x22});
    for (int o = 0; o < 4; ++o) c.insert(c.end(), {0x0B, 0x0A});
    c.insert(c.end(), {0x08, 0x21});
    return c;
}

}  // namespace MeasureTest
